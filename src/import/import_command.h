#pragma once

#include "import/dlg_import.h"

#include <QString>

#include <functional>

class QWidget;

namespace zx {
class Database;
} // namespace zx

namespace zx::import {

// The whole import after the command was chosen: file dialog, reading the file (a message when
// it cannot be read), the preview and the write. True when rows were stored; *result then says
// what. The caller refreshes its windows, then shows importSummary().
bool runReadingImport(Database &db, const QString &selectedMeterId, QWidget *parent, ImportResult *result);

// The closing message's text: how many readings were stored and how many rows were left out why.
QString importSummary(const ImportResult &result);

// ---- the open dialog, fixed in tests
struct OpenDialogRequest
{
    QString title;
    QString filter;
    QString directory;
};
// Shows the dialog; empty text when cancelled.
QString askOpenFileName(const OpenDialogRequest &request, QWidget *parent);
// For tests: answers in place of the dialog; an empty function restores the dialog.
void setOpenFileDialogHandler(std::function<QString(const OpenDialogRequest &)> handler);

} // namespace zx::import
