#include "import/import_values.h"

#include <QList>

namespace zx::import {

namespace {

bool isGroupChar(QChar c)
{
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
    std::optional<Decimal> d = Decimal::fromText(digitsWithPoint);
    if (!d)
        return std::nullopt;
    return negative ? -*d : *d;
}

} // namespace

DecimalHint decimalHintOf(QStringView text)
{
    const QString t = withoutGroupChars(text.trimmed());
    const qsizetype comma = t.lastIndexOf(QLatin1Char(','));
    const qsizetype point = t.lastIndexOf(QLatin1Char('.'));
    if (comma >= 0 && point >= 0)
        return comma > point ? DecimalHint::Comma : DecimalHint::Point;
    const qsizetype at = comma >= 0 ? comma : point;
    if (at < 0)
        return DecimalHint::Unknown;
    const QChar sep = t.at(at);
    if (t.count(sep) > 1)
        return sep == QLatin1Char(',') ? DecimalHint::Point : DecimalHint::Comma;
    if (t.size() - at - 1 != 3)
        return sep == QLatin1Char(',') ? DecimalHint::Comma : DecimalHint::Point;
    return DecimalHint::Unknown;
}

std::optional<Decimal> parseNumberText(QStringView text, DecimalHint hint)
{
    QString t = text.trimmed().toString();
    if (t.isEmpty())
        return std::nullopt;
    // An exponent form is a machine's number: no grouping in it.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return Decimal::fromText(t);
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212))) {
        negative = true;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    t = t.trimmed();
    const bool hadBlankGroups = t.contains(QLatin1Char(' ')) || t.contains(QChar(0x00A0)) ||
                                t.contains(QChar(0x202F)) || t.contains(QLatin1Char('\'')) || t.contains(QChar(0x2019));
    const QString bare = withoutGroupChars(t);
    if (bare.isEmpty())
        return std::nullopt;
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
    if (comma >= 0 && point >= 0) {
        decimalSep = comma > point ? QLatin1Char(',') : QLatin1Char('.');
        groupSep = comma > point ? QLatin1Char('.') : QLatin1Char(',');
        if (bare.count(decimalSep) > 1)
            return std::nullopt;
    } else if (comma >= 0 || point >= 0) {
        const QChar sep = comma >= 0 ? QLatin1Char(',') : QLatin1Char('.');
        const qsizetype at = comma >= 0 ? comma : point;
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
        if (fraction.isEmpty() || !allDigits(fraction))
            return std::nullopt;
        if (whole.isEmpty())
            whole = QStringLiteral("0");
    }
    if (!groupSep.isNull()) {
        if (!validGroups(whole, groupSep))
            return std::nullopt;
        whole.remove(groupSep);
    }
    if (!allDigits(whole))
        return std::nullopt;
    return plain(fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction, negative);
}

QDate parseDateText(QStringView text)
{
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
        if (ys.size() == 2 && number(ys, 2, 2, &y))
            y += y < 70 ? 2000 : 1900;
        else if (!number(ys, 4, 4, &y))
            return QDate();
        return QDate(y, m, d);
    }
    const QList<QStringView> dashed = t.split(QLatin1Char('-'));
    if (dashed.size() == 3) {
        if (!number(dashed.at(0), 4, 4, &y) || !number(dashed.at(1), 1, 2, &m) || !number(dashed.at(2), 1, 2, &d))
            return QDate();
        return QDate(y, m, d);
    }
    return QDate();
}

QDate dateFromSerial(const Decimal &serial, DateSystem system)
{
    if (serial.isNegative())
        return QDate();
    const qint64 day = serial.raw() / Decimal::kOne; // the time of day is dropped
    if (day > 3000000)
        return QDate();
    QDate date;
    switch (system) {
    case DateSystem::Excel1900:
        if (day == 0 || day == 60)
            return QDate(); // day 60 is the 29.02.1900 that never was
        date = day < 60 ? QDate(1899, 12, 31).addDays(day) : QDate(1899, 12, 30).addDays(day);
        break;
    case DateSystem::Excel1904:
        date = QDate(1904, 1, 1).addDays(day);
        break;
    case DateSystem::Ods:
        date = QDate(1899, 12, 30).addDays(day);
        break;
    }
    return date.isValid() && date.year() <= 9999 ? date : QDate();
}

QString storedNumber(const Decimal &value)
{
    QString s = value.toStored(Decimal::kDecimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace zx::import
