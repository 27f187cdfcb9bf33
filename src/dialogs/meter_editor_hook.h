#pragma once

class QString;
class QWidget;

namespace zx {

class Database;

// Opens the meter editor for one meter and returns true when the user saved it. Windows that offer
// "edit this meter" (the schedule) sit beside the editors, not above them, so the editors install
// the opener and such windows call it.
using MeterEditorOpener = bool (*)(Database &db, const QString &meterId, QWidget *parent);

void setMeterEditorOpener(MeterEditorOpener opener);
// Null while no editor is linked into the program.
MeterEditorOpener meterEditorOpener();

} // namespace zx
