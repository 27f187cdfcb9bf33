#include "platform/codepage.h"

#include <QHash>

#include <array>

namespace zx {

namespace {

// Both directions as tables. Windows-1252 is Latin-1 except for 0x80-0x9F; the table below is
// that block as Windows (and ICU) map it, the five unused bytes as the C1 controls of the same
// value. Fixed tables keep the unmappable character under our control (ICU's encoder would write
// 0x1A, not "?") and spare opening a converter at start-up.
struct CodePage
{
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;
    CodePage()
    {
        for (int i = 0; i < 256; ++i) {
            const char16_t u = (i >= 0x80 && i < 0xA0) ? kC1Block[i - 0x80] : char16_t(i);
            toUnicode[i] = u;
            fromUnicode.insert(u, char(i));
        }
    }
    static constexpr char16_t kC1Block[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
};

const CodePage &codePage()
{
    static const CodePage table;
    return table;
}

} // namespace

QByteArray toAnsi(QStringView text)
{
    const CodePage &cp = codePage();
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i; // one character, one "?"
        const auto it = cp.fromUnicode.constFind(u);
        out.append(it != cp.fromUnicode.cend() ? *it : '?');
    }
    return out;
}

QString fromAnsi(QByteArrayView bytes)
{
    const CodePage &cp = codePage();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(cp.toUnicode[uchar(bytes[i])]);
    return out;
}

} // namespace zx
