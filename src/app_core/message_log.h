#pragma once

#include <QString>

namespace zx {

// For a test run of either program (--message-log FILE): every message is appended to the file as
// "caption: text" and answered with the first of OK, Ja, Nein, Abbrechen that it offers, so the run
// never waits for a user. A plain message carries the program's title as its caption.
void installMessageLog(const QString &path);

} // namespace zx
