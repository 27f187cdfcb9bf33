/*
 * Sends each save request to the installed handler when one is set, otherwise to Qt's save dialog
 * with its overwrite question turned off.
 */
#include "output/print_save_dialog.h"

#include <QDir>
#include <QFileDialog>

namespace zx {

namespace {
std::function<QString(const SaveFileRequest &)> g_handler;
}

QString getSaveFileName(const SaveFileRequest &request)
{
    if (g_handler)
        return g_handler(request);
    // An empty directory leaves the bare suggested name as the starting path.
    const QString start =
        request.directory.isEmpty() ? request.fileName : QDir(request.directory).filePath(request.fileName);
    return QFileDialog::getSaveFileName(request.parent, request.title, start, request.filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void setSaveFileNameHandler(std::function<QString(const SaveFileRequest &)> handler)
{
    g_handler = std::move(handler);
}

} // namespace zx
