#include "platform/date_text.h"

namespace zx {

namespace {

// Reads the digits of [from, to) as a number; false when the run is empty, too long or holds
// anything but digits. Dates are read for every row of long lists, so this avoids splitting.
bool digits(QStringView text, qsizetype from, qsizetype to, int minLen, int maxLen, int *out)
{
    const qsizetype len = to - from;
    if (len < minLen || len > maxLen)
        return false;
    int v = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    *out = v;
    return true;
}

// Three numbers separated by exactly two `sep` characters.
bool threeParts(QStringView text, QChar sep, qsizetype *a, qsizetype *b)
{
    *a = text.indexOf(sep);
    if (*a < 0)
        return false;
    *b = text.indexOf(sep, *a + 1);
    return *b >= 0 && text.indexOf(sep, *b + 1) < 0;
}

void appendTwo(QString &out, int v)
{
    out += QChar(u'0' + v / 10);
    out += QChar(u'0' + v % 10);
}

} // namespace

QString dateToDisplay(const QDate &date)
{
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
        return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    QString out;
    out.reserve(10);
    appendTwo(out, date.day());
    out += QLatin1Char('.');
    appendTwo(out, date.month());
    out += QLatin1Char('.');
    appendTwo(out, date.year() / 100);
    appendTwo(out, date.year() % 100);
    return out;
}

QString dateToStored(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QDate parseDisplayDate(const QString &input)
{
    const QStringView text = QStringView(input).trimmed();
    qsizetype a = 0, b = 0;
    int d = 0, m = 0, y = 0;
    if (!threeParts(text, QLatin1Char('.'), &a, &b) || !digits(text, 0, a, 1, 2, &d) ||
        !digits(text, a + 1, b, 1, 2, &m) || !digits(text, b + 1, text.size(), 4, 4, &y))
        return QDate();
    return QDate(y, m, d); // invalid when the day does not exist
}

QDate parseStoredDate(const QString &input)
{
    const QStringView text = QStringView(input).trimmed();
    qsizetype a = 0, b = 0;
    int d = 0, m = 0, y = 0;
    if (!threeParts(text, QLatin1Char('-'), &a, &b) || !digits(text, 0, a, 4, 4, &y) ||
        !digits(text, a + 1, b, 1, 2, &m) || !digits(text, b + 1, text.size(), 1, 2, &d))
        return QDate();
    return QDate(y, m, d);
}

QDate readDate(const QString &text)
{
    const QDate shown = parseDisplayDate(text);
    return shown.isValid() ? shown : parseStoredDate(text);
}

bool storedDateToDisplay(const QString &text, QString *display)
{
    const QDate d = readDate(text);
    if (!d.isValid())
        return false;
    if (display)
        *display = dateToDisplay(d);
    return true;
}

} // namespace zx
