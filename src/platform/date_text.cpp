#include "date_text.h"

#include <QStringList>

namespace zx {

namespace {

bool toNumber(const QString &part, int minLen, int maxLen, int *out)
{
    if (part.size() < minLen || part.size() > maxLen)
        return false;
    for (QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    *out = part.toInt();
    return true;
}

}  // namespace

QString dateToDisplay(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString dateToStored(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QDate parseDisplayDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    int d = 0, m = 0, y = 0;
    if (parts.size() != 3 || !toNumber(parts[0], 1, 2, &d) || !toNumber(parts[1], 1, 2, &m) ||
        !toNumber(parts[2], 4, 4, &y))
        return QDate();
    return QDate(y, m, d);  // invalid when the day does not exist
}

QDate parseStoredDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    int d = 0, m = 0, y = 0;
    if (parts.size() != 3 || !toNumber(parts[0], 4, 4, &y) || !toNumber(parts[1], 1, 2, &m) ||
        !toNumber(parts[2], 1, 2, &d))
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

}  // namespace zx
