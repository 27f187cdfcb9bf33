#pragma once

#include "calc/decimal.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// Numbers and dates as files from other programs write them.
namespace zx::import {

// Which character a column uses between whole part and decimals when a value alone does not
// tell ("12.345" may be twelve thousand or twelve).
enum class DecimalHint { Unknown, Comma, Point };

// A number with a decimal comma or point and optional thousands separators ("1.234,5",
// "1,234.5", "1 234,5", "1'234.5"), an optional sign. Groups after a thousands separator must
// have three digits. A single separator followed by three digits counts as the decimal separator
// unless `hint` names the other one.
std::optional<Decimal> parseNumberText(QStringView text, DecimalHint hint = DecimalHint::Unknown);

// The column's decimal separator, from a value that shows it beyond doubt (both separators,
// or one not followed by exactly three digits); Unknown when the value does not tell.
DecimalHint decimalHintOf(QStringView text);

// "dd.mm.yyyy", "d.m.yy" (two-digit years 00-69 are 20xx, 70-99 19xx), "yyyy-mm-dd", also with a
// time after it ("2024-03-05T00:00:00", "05.03.2024 12:00"). Invalid when the text is none of
// these or the day does not exist.
QDate parseDateText(QStringView text);

enum class DateSystem {
    Excel1900, // day 1 = 01.01.1900, with the spreadsheet's nonexistent 29.02.1900 as day 60
    Excel1904, // day 0 = 01.01.1904
    Ods        // day 0 = 30.12.1899
};
// A spreadsheet's date cell stored as a day number (the time of day after the point is ignored).
// Invalid for day 60 of the 1900 system, for negative numbers and beyond the year 9999.
QDate dateFromSerial(const Decimal &serial, DateSystem system);

// The shortest stored text of a value: decimal point, no trailing zeros ("12600.6", "17", "-0.25").
QString storedNumber(const Decimal &value);

} // namespace zx::import
