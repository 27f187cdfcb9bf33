#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zx {

// What a save dialog is asked to show.
struct SaveFileRequest
{
    QWidget *parent = nullptr;
    QString title;
    QString directory;
    QString fileName; // suggested name, without folder
    QString filter;   // Qt filter text, e.g. "PDF - Portable Document Format (*.pdf)"
};

// The save dialog: returns the chosen path, or an empty text when the user cancels. It never asks
// about an existing file itself; the caller asks in its own words.
QString getSaveFileName(const SaveFileRequest &request);

// For tests: answers the save dialog instead of the user; an empty function restores the dialog.
void setSaveFileNameHandler(std::function<QString(const SaveFileRequest &)> handler);

} // namespace zx
