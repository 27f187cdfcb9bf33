#pragma once

class QCoreApplication;

namespace zx {

// Enter (and the keypad's Enter) on a focused push button presses that button in every window of the
// program. Qt does this only for buttons that may become the default; the dialogs here have none, so
// that Enter in a field never saves or deletes, yet a keyboard user must still be able to press the
// button the focus is on. Installed once on the application.
void installButtonEnterKey(QCoreApplication *app);

} // namespace zx
