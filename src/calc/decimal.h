#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

// Exact decimal numbers for money and meter figures: a signed count of millionths. Readings,
// prices and factors are stored as decimal texts; reading them into binary floating point and
// adding them up rounds on the way (0,1 + 0,2), so bills and sums are computed here instead and
// rounded once, for display.
namespace zx {

class Decimal
{
public:
    static constexpr int kDecimals = 6;
    static constexpr qint64 kOne = 1000000;
    // Texts beyond this magnitude are refused, so that sums and products of figures a meter or a
    // bill can hold stay far inside the 64-bit range.
    static constexpr qint64 kMaxWhole = 1000000000000LL; // 10^12

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(qint64 millionths)
    {
        Decimal d;
        d.m_raw = millionths;
        return d;
    }
    static constexpr Decimal fromInt(qint64 whole) { return fromRaw(whole * kOne); }

    // Reads a number in either form ("12345,6", "12345.6", "-0.25", blanks around it, an exponent
    // as "1,5e3"). Digits beyond the sixth decimal are rounded half away from zero. Empty text,
    // thousands separators, text that is no number and magnitudes of 10^12 or more give nothing.
    static std::optional<Decimal> fromText(QStringView text);
    // The nearest Decimal of a double (half away from zero at the sixth decimal); nothing for
    // infinity, NaN and magnitudes of 10^12 or more.
    static std::optional<Decimal> fromDouble(double value);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(kOne); }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    constexpr Decimal operator-() const { return fromRaw(-m_raw); }
    constexpr Decimal operator+(Decimal o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Decimal operator-(Decimal o) const { return fromRaw(m_raw - o.m_raw); }
    Decimal &operator+=(Decimal o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Decimal &operator-=(Decimal o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    constexpr auto operator<=>(const Decimal &) const = default;

    // this x other, rounded half away from zero at the sixth decimal.
    Decimal times(Decimal other) const;
    // this x numerator / denominator, rounded half away from zero at the sixth decimal (the
    // share of days of a period, for example). The denominator must not be 0 (gives 0).
    Decimal scaled(qint64 numerator, qint64 denominator) const;
    // this / other, rounded half away from zero at the sixth decimal; 0 when other is 0.
    Decimal dividedBy(Decimal other) const;

    // Rounded to `decimals` (0 to 6) decimals, half away from zero: 12,345 -> 12,35; -0,125 -> -0,13.
    Decimal rounded(int decimals) const;

    // Fixed-point text with exactly `decimals` decimals (rounded half away from zero), the
    // decimal point in stored form, a comma in display form; no digit grouping; no minus sign on
    // a value that rounds to zero.
    QString toStored(int decimals) const;
    QString toDisplay(int decimals) const;

private:
    qint64 m_raw = 0;
};

} // namespace zx
