#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Numbers live as text: stored with a decimal point ("12345.6"), shown and entered with a decimal
// comma ("12345,6"). Both forms are accepted wherever a number is read.
namespace zx {

// Trimmed of blanks, every "," replaced by ".".
QString toStoredForm(const QString &text);
// Trimmed of blanks, every "." replaced by ",".
QString toDisplayForm(const QString &text);

// Reads a number in either form: optional sign, digits, optional decimal separator with digits,
// optional exponent ("1,5e3"). There are no thousands separators, so "1.234,5" fails (it has two
// decimal separators). Empty text, "inf", "nan" and values beyond the range of a double fail;
// values too small for a double read as 0.
std::optional<double> readDecimal(QStringView text);

// Fixed-point text of a number with exactly `decimals` decimals after the comma, padded with
// blanks on the left to at least `width` characters, never with digit grouping. The value is
// taken as its shortest decimal text that reads back as the same double (so 2.675 counts as
// 2,675, not as 2,67499999999999982...) and limited to 18 significant digits, then rounded at
// the last shown decimal with halves away from zero (12,25 -> 12,3; -12,25 -> -12,3). A value
// that rounds to zero has no minus sign. Infinity and NaN give the empty text.
QString formatNumber(double value, int width, int decimals);

// formatNumber of readDecimal(text); empty text when the text is not a number.
QString formatDecimal(QStringView text, int width, int decimals);

} // namespace zx
