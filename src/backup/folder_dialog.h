#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zx {

// The system's folder browser with the given title, no folder preselected and a button for a new
// folder. Returns the chosen folder, or an empty text when the user cancelled.
QString chooseFolder(QWidget *parent, const QString &title);

// For tests: answers in place of the folder browser; an empty handler brings the browser back.
void setFolderChooserHandler(std::function<QString(QWidget *parent, const QString &title)> handler);

} // namespace zx
