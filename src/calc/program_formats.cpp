#include "calc/program_formats.h"

#include "calc/number_text.h"

#include <QLocale>

#include <clocale>

namespace zx {

const QLocale &programLocale()
{
    static const QLocale locale = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

void applyProgramFormats()
{
    QLocale::setDefault(programLocale());
    // The application object sets the C library to the user's locale; printf/strtod-style
    // conversions in libraries we call must not start writing decimal commas.
    std::setlocale(LC_NUMERIC, "C");
}

QString formatLongDate(const QDate &date)
{
    return date.isValid() ? programLocale().toString(date, QString(kLongDateFormat)) : QString();
}

QString formatShortTime(const QTime &time)
{
    return time.isValid() ? time.toString(QString(kShortTimeFormat)) : QString();
}

QString formatLongTime(const QTime &time)
{
    return time.isValid() ? time.toString(QString(kLongTimeFormat)) : QString();
}

QString formatCurrency(double amount, const QString &symbol)
{
    const QString number = formatNumber(amount, 0, 2);
    if (number.isEmpty())
        return QString();
    return number + QLatin1Char(' ') + symbol;
}

} // namespace zx
