/*
 * Turns cell texts into numbers and dates. decimalHintOf guesses the decimal separator from a
 * sample, and parseNumberText uses that hint to settle ambiguous forms such as "1.234".
 * parseNumberText tries an allocation-free reader first and falls back to a full one for signs,
 * blanks and groupings. parseDateText reads German dotted and ISO dates, and dateFromSerial
 * converts spreadsheet day counts under three date systems. storedNumber writes a Decimal back as
 * text with a point.
 */
#include "import/import_values.h"

#include <QList>

namespace zx::import {

namespace {

bool isGroupChar(QChar c)
{
    // These characters are skipped when separator positions are counted and removed before a
    // number is read.
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QLatin1Char('\'') ||
           c == QChar(0x2019);
}

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Whole part split at `sep`: the first group 1-3 digits, every further group exactly 3.
bool validGroups(QStringView whole, QChar sep)
{
    // Without the separator the whole part must be plain digits. With '.', "1.234.567" passes,
    // while "12.34" and "1234.567" fail.
    const QList<QStringView> parts = whole.split(sep);
    if (parts.size() < 2)
        return allDigits(whole);
    if (!allDigits(parts.first()) || parts.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i).size() != 3 || !allDigits(parts.at(i)))
            return false;
    }
    return true;
}

QString withoutGroupChars(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isGroupChar(c))
            out += c;
    }
    return out;
}

// Reads an unsigned plain number "digits[.digits]" (or one exponent form) once separators are known.
std::optional<Decimal> plain(QStringView digitsWithPoint, bool negative)
{
    // The text arrives without its sign, so the sign is applied afterwards. Decimal::fromText
    // decides on form and range.
    std::optional<Decimal> d = Decimal::fromText(digitsWithPoint);
    if (!d)
        return std::nullopt;
    return negative ? -*d : *d;
}

} // namespace

DecimalHint decimalHintOf(QStringView text)
{
    // Positions count without the grouping blanks, as the reader sees the number.
    qsizetype len = 0, lastComma = -1, lastPoint = -1, commas = 0, points = 0;
    // With both separators present, the later one is decimal: "1.234,5" gives Comma. One kind
    // repeated must be grouping: "1,234,567" gives Point. A single separator followed by other
    // than three digits is decimal: "12,5" gives Comma. A single one followed by exactly three
    // digits, as in "1,234", stays Unknown.
    for (QChar c : text.trimmed()) {
        if (isGroupChar(c))
            continue;
        if (c == QLatin1Char(',')) {
            lastComma = len;
            ++commas;
        } else if (c == QLatin1Char('.')) {
            lastPoint = len;
            ++points;
        }
        ++len;
    }
    if (lastComma >= 0 && lastPoint >= 0)
        return lastComma > lastPoint ? DecimalHint::Comma : DecimalHint::Point;
    const qsizetype at = lastComma >= 0 ? lastComma : lastPoint;
    if (at < 0)
        return DecimalHint::Unknown;
    const bool comma = lastComma >= 0;
    if ((comma ? commas : points) > 1)
        return comma ? DecimalHint::Point : DecimalHint::Comma;
    if (len - at - 1 != 3)
        return comma ? DecimalHint::Comma : DecimalHint::Point;
    return DecimalHint::Unknown;
}

namespace {

// The common case without allocations: digits with at most one separator, no sign, no blanks.
// Nothing when the text needs the full reader.
std::optional<std::optional<Decimal>> plainNumber(QStringView t, DecimalHint hint)
{
    // An outer nullopt sends the text to the full reader in parseNumberText. An inner nullopt is a
    // final "no number", either for an impossible grouping or for a whole part of kMaxWhole or
    // more.
    if (t.isEmpty() || t.size() > 24)
        return std::nullopt;
    qsizetype sepAt = -1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t u = t[i].unicode();
        if (u >= u'0' && u <= u'9')
            continue;
        if ((u == u',' || u == u'.') && sepAt < 0) {
            sepAt = i;
            continue;
        }
        return std::nullopt;
    }
    // A separator at either end, as in ".5" or "5.", goes to the full reader.
    if (sepAt == 0 || sepAt == t.size() - 1)
        return std::nullopt;
    qsizetype wholeEnd = sepAt < 0 ? t.size() : sepAt;
    qsizetype fracLen = sepAt < 0 ? 0 : t.size() - sepAt - 1;
    // Three digits after the only separator mean grouping only when the hint names the other
    // separator. With hint Comma, "1.234" reads as 1234, while "12345.678" has too many digits
    // before its group and is refused.
    if (fracLen == 3) {
        const bool comma = t[sepAt].unicode() == u',';
        if ((comma && hint == DecimalHint::Point) || (!comma && hint == DecimalHint::Comma)) {
            // A thousands separator: one group of three after one to three digits.
            if (sepAt > 3)
                return std::optional<Decimal>();
            wholeEnd = t.size();
            fracLen = 0;
        }
    }
    // Beyond six fraction digits or twelve whole digits the qint64 arithmetic is not tried, and
    // the full reader decides. The one subtracted is a group separator still inside the whole
    // part.
    if (fracLen > 6 || wholeEnd - (wholeEnd == t.size() && sepAt >= 0 ? 1 : 0) > 12)
        return std::nullopt;
    qint64 whole = 0;
    for (qsizetype i = 0; i < wholeEnd; ++i) {
        // Skips the group separator, which lies inside the whole part when it was taken as
        // grouping.
        if (i != sepAt)
            whole = whole * 10 + (t[i].unicode() - u'0');
    }
    qint64 fraction = 0;
    for (qsizetype i = 0; i < fracLen; ++i)
        fraction = fraction * 10 + (t[sepAt + 1 + i].unicode() - u'0');
    // Pads the fraction to six digits: "12,5" gives whole 12 and fraction 500000.
    for (qsizetype i = fracLen; i < 6; ++i)
        fraction *= 10;
    if (whole >= Decimal::kMaxWhole)
        return std::optional<Decimal>();
    return std::optional<Decimal>(Decimal::fromRaw(whole * Decimal::kOne + fraction));
}

} // namespace

std::optional<Decimal> parseNumberText(QStringView text, DecimalHint hint)
{
    if (const auto quick = plainNumber(text.trimmed(), hint))
        return *quick;
    // Reached when plainNumber declines, for example for a sign, blanks or several separators.
    QString t = text.trimmed().toString();
    if (t.isEmpty())
        return std::nullopt;
    // An exponent form is a machine's number: no grouping in it.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return Decimal::fromText(t);
    bool negative = false;
    // Accepts both the ASCII minus and the Unicode minus sign. The sign is cut off here and
    // applied only at the end.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212))) {
        negative = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    t = t.trimmed();
    // Tested on the text with its group characters still in, to choose between the two reading
    // paths below.
    const bool hadBlankGroups = t.contains(QLatin1Char(' ')) || t.contains(QChar(0x00A0)) ||
                                t.contains(QChar(0x202F)) || t.contains(QLatin1Char('\'')) || t.contains(QChar(0x2019));
    const QString bare = withoutGroupChars(t);
    if (bare.isEmpty())
        return std::nullopt;
    // After the group characters are removed, only ASCII digits, commas and points may remain;
    // digits from other scripts are refused.
    for (QChar c : bare) {
        if (!(c.isDigit() && c.unicode() < 0x80) && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return std::nullopt;
    }
    if (hadBlankGroups) {
        // Blanks or apostrophes group the digits: a comma or point can then only be the decimal one.
        QString g = t;
        for (QChar &c : g) {
            if (isGroupChar(c))
                c = QLatin1Char(' ');
        }
        // "1 234,5" becomes whole "1 234" and fraction "5"; the groups check out, and 1234.5 is
        // read. "1 234.567,8" holds two separators and is refused.
        if (g.count(QLatin1Char(',')) + g.count(QLatin1Char('.')) > 1)
            return std::nullopt;
        const qsizetype at = qMax(g.lastIndexOf(QLatin1Char(',')), g.lastIndexOf(QLatin1Char('.')));
        QString whole = at >= 0 ? g.left(at) : g;
        const QString fraction = at >= 0 ? g.mid(at + 1) : QString();
        if (!validGroups(whole, QLatin1Char(' ')) || (at >= 0 && !allDigits(fraction)))
            return std::nullopt;
        whole.remove(QLatin1Char(' '));
        return plain(fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction, negative);
    }
    const qsizetype comma = bare.lastIndexOf(QLatin1Char(','));
    const qsizetype point = bare.lastIndexOf(QLatin1Char('.'));
    QChar decimalSep;
    QChar groupSep;
    // With both separators present, the later one is decimal and the other groups. The decimal one
    // may occur only once, so "1.234,5" gives 1234.5.
    if (comma >= 0 && point >= 0) {
        decimalSep = comma > point ? QLatin1Char(',') : QLatin1Char('.');
        groupSep = comma > point ? QLatin1Char('.') : QLatin1Char(',');
        if (bare.count(decimalSep) > 1)
            return std::nullopt;
    } else if (comma >= 0 || point >= 0) {
        const QChar sep = comma >= 0 ? QLatin1Char(',') : QLatin1Char('.');
        const qsizetype at = comma >= 0 ? comma : point;
        // A lone kind of separator groups when it repeats, or when three digits follow and the
        // hint points to the other one; otherwise it is decimal. With hint Unknown, "1,234" is
        // therefore read as 1.234.
        const bool threeAfter = bare.size() - at - 1 == 3;
        const bool hintSaysOther = (sep == QLatin1Char(',') && hint == DecimalHint::Point) ||
                                   (sep == QLatin1Char('.') && hint == DecimalHint::Comma);
        if (bare.count(sep) > 1 || (threeAfter && hintSaysOther))
            groupSep = sep;
        else
            decimalSep = sep;
    }
    QString whole = bare;
    QString fraction;
    if (!decimalSep.isNull()) {
        const qsizetype at = bare.lastIndexOf(decimalSep);
        whole = bare.left(at);
        fraction = bare.mid(at + 1);
        // A decimal separator at the end, as in "12,", is refused; one at the start, as in ",5",
        // gets a whole part of 0.
        if (fraction.isEmpty() || !allDigits(fraction))
            return std::nullopt;
        if (whole.isEmpty())
            whole = QStringLiteral("0");
    }
    if (!groupSep.isNull()) {
        // The whole part must group correctly: "1.234.567" passes, "1.23.456" does not.
        if (!validGroups(whole, groupSep))
            return std::nullopt;
        whole.remove(groupSep);
    }
    if (!allDigits(whole))
        return std::nullopt;
    return plain(fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction, negative);
}

// An impossible day such as 31.02. gives an invalid QDate, because QDate refuses it on
// construction.
QDate parseDateText(QStringView text)
{
    // The two usual forms at once, without splitting.
    if (text.size() == 10) {
        const auto d = [&](int i) { return int(text[i].unicode()) - '0'; };
        const auto digits = [&](std::initializer_list<int> at) {
            for (int i : at) {
                if (text[i].unicode() < u'0' || text[i].unicode() > u'9')
                    return false;
            }
            return true;
        };
        // Exactly ten characters, with separators in place and digits everywhere else, build the
        // date directly from the digit values; this path does no trimming.
        if (text[2] == QLatin1Char('.') && text[5] == QLatin1Char('.') && digits({0, 1, 3, 4, 6, 7, 8, 9}))
            return QDate(d(6) * 1000 + d(7) * 100 + d(8) * 10 + d(9), d(3) * 10 + d(4), d(0) * 10 + d(1));
        if (text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-') && digits({0, 1, 2, 3, 5, 6, 8, 9}))
            return QDate(d(0) * 1000 + d(1) * 100 + d(2) * 10 + d(3), d(5) * 10 + d(6), d(8) * 10 + d(9));
    }
    QStringView t = text.trimmed();
    // A time after the date ("2024-03-05T00:00:00", "05.03.2024 12:00") is no part of a reading.
    qsizetype cut = t.indexOf(QLatin1Char('T'));
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (cut < 0 || (blank >= 0 && blank < cut))
        cut = blank;
    if (cut > 0)
        t = t.left(cut);
    const auto number = [](QStringView s, int minLen, int maxLen, int *out) {
        if (s.size() < minLen || s.size() > maxLen || !allDigits(s))
            return false;
        *out = s.toInt();
        return true;
    };
    int d = 0, m = 0, y = 0;
    const QList<QStringView> dotted = t.split(QLatin1Char('.'));
    if (dotted.size() == 3) {
        if (!number(dotted.at(0), 1, 2, &d) || !number(dotted.at(1), 1, 2, &m))
            return QDate();
        const QStringView ys = dotted.at(2);
        // Two-digit years below 70 fall in the 2000s, the rest in the 1900s: "05.03.24" is 2024
        // and "05.03.85" is 1985.
        if (ys.size() == 2 && number(ys, 2, 2, &y))
            y += y < 70 ? 2000 : 1900;
        else if (!number(ys, 4, 4, &y))
            return QDate();
        return QDate(y, m, d);
    }
    const QList<QStringView> dashed = t.split(QLatin1Char('-'));
    if (dashed.size() == 3) {
        // The dashed form needs a four-digit year first, so "05-03-2024" is refused.
        if (!number(dashed.at(0), 4, 4, &y) || !number(dashed.at(1), 1, 2, &m) || !number(dashed.at(2), 1, 2, &d))
            return QDate();
        return QDate(y, m, d);
    }
    return QDate();
}

QDate dateFromSerial(const Decimal &serial, DateSystem system)
{
    // Counts whole days from each system's origin. Negative serials, and results past the year
    // 9999, give an invalid date.
    if (serial.isNegative())
        return QDate();
    const qint64 day = serial.raw() / Decimal::kOne; // the time of day is dropped
    // Serials far beyond any real date are refused before addDays is called.
    if (day > 3000000)
        return QDate();
    QDate date;
    switch (system) {
    case DateSystem::Excel1900:
        // Serials 1 to 59 count from 31.12.1899, so 1 is 01.01.1900 and 59 is 28.02.1900. From 61
        // on they count from 30.12.1899 to skip the missing day, so 61 is 01.03.1900. Day 0 has no
        // date.
        if (day == 0 || day == 60)
            return QDate(); // day 60 is the 29.02.1900 that never was
        date = day < 60 ? QDate(1899, 12, 31).addDays(day) : QDate(1899, 12, 30).addDays(day);
        break;
    case DateSystem::Excel1904:
        // Here day 0 is 01.01.1904.
        date = QDate(1904, 1, 1).addDays(day);
        break;
    case DateSystem::Ods:
        // Day 0 is 30.12.1899, and there is no leap-day gap to skip.
        date = QDate(1899, 12, 30).addDays(day);
        break;
    }
    return date.isValid() && date.year() <= 9999 ? date : QDate();
}

QString storedNumber(const Decimal &value)
{
    // Writes no grouping and a point as decimal separator. Trailing fraction zeros are dropped,
    // and so is the point when the fraction is zero.
    const qint64 raw = value.raw();
    // Negating raw + 1 before the cast keeps the most negative value from overflowing.
    const quint64 magnitude = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    quint64 whole = magnitude / quint64(Decimal::kOne);
    quint64 fraction = magnitude % quint64(Decimal::kOne);
    char buf[40];
    int n = 0;
    if (raw < 0)
        buf[n++] = '-';
    char digits[24];
    int k = 0;
    do {
        digits[k++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (k > 0)
        buf[n++] = digits[--k];
    if (fraction > 0) {
        buf[n++] = '.';
        int width = Decimal::kDecimals;
        // Each trailing zero removed narrows the printed width, so leading zeros of the fraction
        // are still written. With kDecimals 6, a fraction of 50 prints as 00005.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        // Digits are filled from the right end of the field, so any zeros pad it on the left.
        for (int i = width - 1; i >= 0; --i) {
            buf[n + i] = char('0' + fraction % 10);
            fraction /= 10;
        }
        n += width;
    }
    return QString::fromLatin1(buf, n);
}

} // namespace zx::import
