/*
 * Lets the user choose a folder in Qt's folder browser, or asks a function set for tests; the
 * function lives in a local static and persists until it is replaced.
 */
#include "backup/folder_dialog.h"

#include <QFileDialog>

namespace zx {

namespace {
std::function<QString(QWidget *, const QString &)> &handler()
{
    static std::function<QString(QWidget *, const QString &)> h;
    return h;
}
} // namespace

QString chooseFolder(QWidget *parent, const QString &title)
{
    // An empty std::function tests false, so clearing the handler brings QFileDialog back.
    if (handler())
        return handler()(parent, title);
    return QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
}

void setFolderChooserHandler(std::function<QString(QWidget *, const QString &)> h)
{
    handler() = std::move(h);
}

} // namespace zx
