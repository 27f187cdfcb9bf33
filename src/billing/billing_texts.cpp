/*
 * Two small text helpers that the tariff dialog and the bill view share: a warning about
 * unreadable stored rows, and a number format for edit fields.
 */
#include "billing/billing_texts.h"

namespace zx {

QString billingDamagedRowsText(const QString &meterName, int damaged)
{
    // Exactly one damaged row gets singular wording, and any other count gets the plural.
    if (damaged == 1)
        return QStringLiteral("Beim Zähler \"%1\" ist eine gespeicherte Preis- oder Abschlagszeile nicht lesbar "
                              "(Datum oder Betrag ungültig). Sie wird nicht angezeigt, nicht berechnet und bleibt in "
                              "der Datei unverändert.")
            .arg(meterName);
    return QStringLiteral("Beim Zähler \"%1\" sind %2 gespeicherte Preis- oder Abschlagszeilen nicht lesbar (Datum "
                          "oder Betrag ungültig). Sie werden nicht angezeigt, nicht berechnet und bleiben in der Datei "
                          "unverändert.")
        .arg(meterName)
        .arg(damaged);
}

QString priceTextForEdit(Decimal value)
{
    QString text = value.toDisplay(Decimal::kDecimals);
    // Removes every trailing zero and then a bare comma: 0,300000 becomes "0,3" and 2,000000
    // becomes "2".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

} // namespace zx
