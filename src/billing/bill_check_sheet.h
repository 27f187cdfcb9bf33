#pragma once

#include "calc/bill_check.h"
#include "calc/reading_report.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A checked bill in words: the comparison table, each finding as a sentence, the own readings of
// the period as evidence, and the letter to the supplier.
namespace zx {

// The bill as read from its stored row; false (and *bill untouched) when a field is damaged.
bool supplierBillFromRow(const struct BillRow &row, SupplierBill *bill);

// Why the period cannot be checked; empty when it can.
QString billPeriodProblem(BillCheck::Status status);

// One sentence per finding.
QString findingSentence(const CheckFinding &finding, const BillMeter &meter, const QString &currency);
QStringList findingSentences(const BillCheck &check, const BillMeter &meter, const QString &currency);

// "dd.MM.yyyy: <reading> <remark>" for each own reading of the period.
QStringList ownReadingLines(const BillCheck &check, const BillMeter &meter, const QHash<QString, QString> &remarks);

// The comparison as a report: head lines (title, bill, period, findings, own readings) and one row
// per compared figure under Posten, Rechnung, Eigene Werte, Differenz, Bewertung, then the own
// readings.
ReadingReport billCheckReport(const BillCheck &check, const SupplierBill &bill, const BillMeter &meter,
                              const QHash<QString, QString> &remarks, const QString &currency);

// The prepared objection letter.
QString objectionLetter(const BillCheck &check, const SupplierBill &bill, const BillMeter &meter,
                        const QString &meterNumber, const QHash<QString, QString> &remarks, const QString &currency);

} // namespace zx
