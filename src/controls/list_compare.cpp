/*
 * Supplies the report list's sort comparisons: integers read the way the classic parser does,
 * German-style dates and times as day numbers, and locale-aware text otherwise. `compareListTexts`
 * picks the reader by sort style and falls back to `QString::localeAwareCompare` for `sAlphaNum`.
 */
#include "controls/list_compare.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace zx {

namespace {

// Value of one hexadecimal digit in either case, or -1 for any other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

template <typename T> int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

ListInteger parseListInteger(const QString &text)
{
    ListInteger result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i < n && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }

    // Decimal values are limited to the signed range; hexadecimal ones to 32 bits, read as signed.
    quint64 value = 0;
    qsizetype digits = 0;
    // A negative decimal may reach one more than a positive one, so "-2147483648" still reads
    // completely.
    const quint64 decimalLimit = negative ? 2147483648ULL : 2147483647ULL;
    for (; i < n; ++i) {
        int d = -1;
        if (hex) {
            d = hexDigit(text.at(i));
        } else if (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
            d = text.at(i).unicode() - u'0';
        }
        if (d < 0)
            break;
        const quint64 next = value * (hex ? 16 : 10) + quint64(d);
        // E.g. "3000000000" stops before its last digit with value 300000000 and is incomplete.
        if (hex ? next > 0xFFFFFFFFULL : next > decimalLimit)
            break; // overflow counts as an unexpected character
        value = next;
        ++digits;
    }

    // Hexadecimal keeps its 32 bits as signed, so "$FFFFFFFF" reads as -1 before any sign is
    // applied.
    qint64 signedValue = hex ? qint64(qint32(quint32(value))) : qint64(value);
    if (negative)
        signedValue = -signedValue;
    result.value = qint32(signedValue);
    // Complete needs at least one digit and nothing left over; a trailing blank makes "12 "
    // incomplete, value 12.
    result.complete = digits > 0 && i == n;
    return result;
}

std::optional<double> parseListDateTime(const QString &text)
{
    // Both date and time are optional in the pattern; a text with neither is refused below.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(?:(\d{1,2})\.(\d{1,2})\.(\d{4}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool hasDate = m.capturedLength(1) > 0;
    const bool hasTime = m.capturedLength(4) > 0;
    if (!hasDate && !hasTime)
        return std::nullopt;

    double value = 0;
    if (hasDate) {
        const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (!date.isValid())
            return std::nullopt;
        // Day count from 30.12.1899, e.g. 01.01.1900 gives 2.
        value = double(QDate(1899, 12, 30).daysTo(date));
    }
    if (hasTime) {
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(),
                         m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0);
        if (!time.isValid())
            return std::nullopt;
        // The time adds its share of a day, e.g. 12:00 adds 0.5.
        value += time.msecsSinceStartOfDay() / 86400000.0;
    }
    return value;
}

int compareListTexts(TSortStyle style, const QString &a, const QString &b)
{
    switch (style) {
    case sNumeric: {
        const ListInteger x = parseListInteger(a);
        const ListInteger y = parseListInteger(b);
        // Two unreadable texts are equal; if only one is unreadable, its partial value still takes
        // part.
        if (!x.complete && !y.complete)
            return 0;
        return threeWay(x.value, y.value);
    }
    case sDateTime: {
        const std::optional<double> x = parseListDateTime(a);
        const std::optional<double> y = parseListDateTime(b);
        if (!x && !y)
            return 0;
        // A text that is no date counts as 0, so it sorts before every date after 30.12.1899.
        return threeWay(x.value_or(0.0), y.value_or(0.0));
    }
    case sAlphaNum:
        break;
    }
    return QString::localeAwareCompare(a, b);
}

} // namespace zx
