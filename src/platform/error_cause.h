#pragma once

#include <QString>

// German causes for failures reported by the system or a library in English ("No space left on
// device", "ZIP_ER_WRITE", "database disk image is malformed"). A message shows the cause first,
// so the user knows what to do, and the library's own text after it for whoever looks closer.
namespace zx {

// The cause for an errno value; empty when it is none of the common ones a user can act on.
QString errnoCause(int err);

// The cause read from a library's English message text (strerror texts inside it, SQLite's
// texts for a damaged file or a missing column); empty when none is recognised.
QString causeFromText(const QString &text);

// "<cause>\n<detail>" when a cause is known (from errnoCause(err) when err is not 0, else from
// the text), otherwise the detail alone.
QString explainFailure(const QString &detail, int err = 0);

} // namespace zx
