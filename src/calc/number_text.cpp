#include "calc/number_text.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace zx {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Up to 18 significant digits are kept; the shortest round-trip text of a double never has more
// than 17, so this is only a bound.
constexpr int kSignificantDigits = 18;

} // namespace

QString toStoredForm(const QString &text)
{
    QString out = text.trimmed();
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

QString toDisplayForm(const QString &text)
{
    QString out = text.trimmed();
    out.replace(QLatin1Char('.'), QLatin1Char(','));
    return out;
}

std::optional<double> readDecimal(QStringView text)
{
    text = trimmedView(text);
    const qsizetype len = text.size();
    if (len == 0)
        return std::nullopt;

    // Check the grammar here (from_chars would also take "inf", "nan" and hex forms) and copy the
    // text as ASCII with a decimal point for from_chars.
    QVarLengthArray<char, 64> buf;
    buf.reserve(len + 1);
    qsizetype i = 0;
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')) {
        if (text[i] == QLatin1Char('-'))
            buf.append('-');
        ++i;
    }
    qsizetype mantissaDigits = 0;
    qsizetype leadingIntDigits = 0; // integer digits after leading zeros
    qsizetype leadingFracZeros = 0; // zeros right after the separator, while the integer part is zero
    bool nonZeroSeen = false;
    while (i < len && isDigit(text[i])) {
        const char c = char(text[i].unicode());
        if (c != '0')
            nonZeroSeen = true;
        if (nonZeroSeen)
            ++leadingIntDigits;
        buf.append(c);
        ++mantissaDigits;
        ++i;
    }
    // Either separator: the text counts as in display form, where "." has become ",".
    if (i < len && (text[i] == QLatin1Char(',') || text[i] == QLatin1Char('.'))) {
        buf.append('.');
        ++i;
        while (i < len && isDigit(text[i])) {
            const char c = char(text[i].unicode());
            if (c != '0')
                nonZeroSeen = true;
            else if (!nonZeroSeen)
                ++leadingFracZeros;
            buf.append(c);
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (i < len && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        buf.append('e');
        ++i;
        bool negativeExp = false;
        if (i < len && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
            negativeExp = text[i] == QLatin1Char('-');
            if (negativeExp)
                buf.append('-');
            ++i;
        }
        qsizetype expDigits = 0;
        while (i < len && isDigit(text[i])) {
            const char c = char(text[i].unicode());
            if (exponent < 1000000000)
                exponent = exponent * 10 + (c - '0');
            buf.append(c);
            ++expDigits;
            ++i;
        }
        if (expDigits == 0)
            return std::nullopt;
        if (negativeExp)
            exponent = -exponent;
    }
    if (i != len)
        return std::nullopt;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(buf.constData(), buf.constData() + buf.size(), value);
    if (ec == std::errc() && ptr == buf.constData() + buf.size())
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    if (ec != std::errc::result_out_of_range)
        return std::nullopt;
    // Out of range: too large fails, too small is zero. The decimal exponent of the first
    // significant digit tells which.
    const long long magnitude = (leadingIntDigits > 0 ? leadingIntDigits - 1 : -(leadingFracZeros + 1)) + exponent;
    if (magnitude > 0)
        return std::nullopt;
    return buf.front() == '-' ? -0.0 : 0.0;
}

QString formatNumber(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    if (decimals < 0)
        decimals = 0;

    // Shortest decimal text of |value| in scientific form: d[.ddd]e±x.
    char sci[64];
    const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific);
    char digits[kSignificantDigits + 2];
    int nd = 0;
    const char *p = sci;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && nd < kSignificantDigits)
            digits[nd++] = *p;
    }
    int exp10 = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp10);

    // value = 0.d1d2d3... x 10^intLen. Keep intLen + decimals leading digits and round on the next.
    int intLen = exp10 + 1;
    int keep = intLen + decimals;
    if (keep < 0) {
        nd = 0; // below half a unit of the last decimal
    } else if (keep < nd) {
        const bool roundUp = digits[keep] >= '5';
        nd = keep;
        if (roundUp) {
            int k = nd - 1;
            while (k >= 0 && digits[k] == '9')
                digits[k--] = '0';
            if (k >= 0) {
                ++digits[k];
            } else {
                // All nines (or nothing kept): the carry adds a leading digit.
                for (int j = nd; j > 0; --j)
                    digits[j] = digits[j - 1];
                digits[0] = '1';
                ++nd;
                ++intLen;
            }
        }
    }

    bool nonZero = false;
    for (int j = 0; j < nd; ++j)
        nonZero = nonZero || digits[j] != '0';
    const bool negative = std::signbit(value) && nonZero;

    auto digitAt = [&](int index) { return index >= 0 && index < nd ? digits[index] : '0'; };
    QVarLengthArray<char, 64> out;
    if (negative)
        out.append('-');
    if (intLen <= 0) {
        out.append('0');
    } else {
        for (int j = 0; j < intLen; ++j)
            out.append(digitAt(j));
    }
    if (decimals > 0) {
        out.append(',');
        for (int j = 0; j < decimals; ++j)
            out.append(digitAt(intLen + j));
    }

    const qsizetype pad = width > out.size() ? width - out.size() : 0;
    QString text(pad + out.size(), QLatin1Char(' '));
    QChar *dst = text.data() + pad;
    for (char c : out)
        *dst++ = QLatin1Char(c);
    return text;
}

QString formatDecimal(QStringView text, int width, int decimals)
{
    const std::optional<double> value = readDecimal(text);
    return value ? formatNumber(*value, width, decimals) : QString();
}

} // namespace zx
