#pragma once

#include "controls/tavo_dsg_styles.h"

#include <QString>

#include <optional>

// The comparisons a report list view sorts its rows with.
namespace zx {

// Result of reading a text as a 32-bit integer the way the classic integer parser does: leading
// blanks, an optional sign, then decimal digits or hexadecimal digits after "$", "x" or "0x".
// A text that does not parse completely keeps the value read before the first unexpected
// character (0 when nothing was read).
struct ListInteger
{
    qint32 value = 0;
    bool complete = false;
};
ListInteger parseListInteger(const QString &text);

// A date with optional time ("dd.mm.yyyy", "dd.mm.yyyy hh:mm[:ss]") or a time alone, as days since
// 30.12.1899 with the time as the fraction of a day. No value when the text is neither.
std::optional<double> parseListDateTime(const QString &text);

// Negative, zero or positive as a sorts before, equal to or after b under the given style.
int compareListTexts(TSortStyle style, const QString &a, const QString &b);

} // namespace zx
