#pragma once

#include "calc/billing.h"
#include "calc/reading_report.h"

#include <QString>

// A bill as a table of lines under a few head lines: what the bill view shows and what the print
// preview and the CSV export take, so that paper, file and window show the same figures.
namespace zx {

// The German words for how a reading at the period's start or end was obtained.
QString billSourceText(ValueSource source);
// Why a meter could not be billed; empty for a bill that was computed.
QString billStatusText(const MeterBill &bill);
// "Nachzahlung" for an amount owed, "Guthaben" for one paid too much.
QString differenceLabel(Decimal difference);
// The period's first and last day: "01.01.2024 – 31.12.2024" for from = 01.01.2024, next = 01.01.2025.
QString periodText(const QDate &from, const QDate &next);
// A price with at least 2 and at most 6 decimals, as many as it has.
QString priceText(Decimal value);

// The bill of one meter or one object as a report: info lines (the first is the title) and rows
// under the columns Posten, Zeitraum, Menge, Preis, Betrag, Bemerkung.
ReadingReport meterBillReport(const MeterBill &bill, const QString &currency);
ReadingReport objectBillReport(const ObjectBill &bill, const QString &objectName, const QString &currency);

} // namespace zx
