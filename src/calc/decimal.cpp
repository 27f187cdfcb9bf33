#include "calc/decimal.h"

#include "calc/number_text.h"

#include <QLocale>

#include <cmath>

namespace zx {

namespace {

__extension__ typedef __int128 Wide;

// q = n / d rounded half away from zero; d != 0.
Wide divideRounded(Wide n, Wide d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const bool negative = n < 0;
    const Wide magnitude = negative ? -n : n;
    Wide q = magnitude / d;
    const Wide r = magnitude % d;
    if (2 * r >= d)
        ++q;
    return negative ? -q : q;
}

constexpr qint64 kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// The value of a plain decimal text ("-12.345", "12,3", ".5"); nothing when it is not one.
std::optional<Decimal> parsePlain(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    Wide whole = 0;
    int wholeDigits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        whole = whole * 10 + (text[i].unicode() - '0');
        if (whole >= Decimal::kMaxWhole)
            return std::nullopt;
        ++wholeDigits;
        ++i;
    }
    Wide fraction = 0; // in units of 10^-7, one digit more than kept, for the rounding
    int fractionDigits = 0;
    if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            const int digit = text[i].unicode() - '0';
            if (fractionDigits < Decimal::kDecimals + 1)
                fraction = fraction * 10 + digit;
            ++fractionDigits;
            ++i;
        }
    }
    if (i != text.size() || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    for (int k = fractionDigits; k < Decimal::kDecimals + 1; ++k)
        fraction *= 10;
    // The seventh decimal rounds the sixth, half away from zero; later digits cannot change that.
    Wide millionths = fraction / 10 + (fraction % 10 >= 5 ? 1 : 0);
    Wide raw = whole * Decimal::kOne + millionths;
    if (raw >= Wide(Decimal::kMaxWhole) * Decimal::kOne)
        return std::nullopt;
    return Decimal::fromRaw(qint64(negative ? -raw : raw));
}

QString fixedText(qint64 raw, int decimals, QChar separator)
{
    decimals = qBound(0, decimals, Decimal::kDecimals);
    const Wide step = kPowers[Decimal::kDecimals - decimals];
    const Wide units = divideRounded(raw, step); // value in 10^-decimals
    const bool negative = units < 0;
    const Wide magnitude = negative ? -units : units;
    const Wide scale = kPowers[decimals];
    const qint64 whole = qint64(magnitude / scale);
    const qint64 part = qint64(magnitude % scale);
    QString text;
    if (negative)
        text += QLatin1Char('-');
    text += QString::number(whole);
    if (decimals > 0) {
        text += separator;
        text += QStringLiteral("%1").arg(part, decimals, 10, QLatin1Char('0'));
    }
    return text;
}

} // namespace

std::optional<Decimal> Decimal::fromText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (auto plain = parsePlain(trimmed))
        return plain;
    // An exponent form ("1,5e3") is rare in stored texts; it goes through the double reading.
    if (!trimmed.contains(u'e') && !trimmed.contains(u'E'))
        return std::nullopt;
    const auto value = readDecimal(trimmed);
    return value ? fromDouble(*value) : std::nullopt;
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= double(kMaxWhole))
        return std::nullopt;
    // The shortest text of the double, so 0.1 reads as 0.1 and not as 0.1000000000000000055...
    return parsePlain(QString::number(value, 'f', QLocale::FloatingPointShortest));
}

Decimal Decimal::times(Decimal other) const
{
    return fromRaw(qint64(divideRounded(Wide(m_raw) * other.m_raw, kOne)));
}

Decimal Decimal::scaled(qint64 numerator, qint64 denominator) const
{
    if (denominator == 0)
        return Decimal();
    return fromRaw(qint64(divideRounded(Wide(m_raw) * numerator, denominator)));
}

Decimal Decimal::dividedBy(Decimal other) const
{
    if (other.m_raw == 0)
        return Decimal();
    return fromRaw(qint64(divideRounded(Wide(m_raw) * kOne, other.m_raw)));
}

Decimal Decimal::rounded(int decimals) const
{
    decimals = qBound(0, decimals, kDecimals);
    const qint64 step = kPowers[kDecimals - decimals];
    return fromRaw(qint64(divideRounded(m_raw, step)) * step);
}

QString Decimal::toStored(int decimals) const
{
    // The rounded value carries the sign, so a value that rounds to zero has none.
    return fixedText(m_raw, decimals, QLatin1Char('.'));
}

QString Decimal::toDisplay(int decimals) const
{
    QString text = toStored(decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

} // namespace zx
