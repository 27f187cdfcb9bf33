#pragma once

#include "store/record_outcome.h"

#include <QList>
#include <QString>

// Suppliers' bills of a meter (tab_rechnungen), as stored texts: dates "yyyy-mm-dd", numbers with a
// decimal point, the billed price periods as "yyyy-mm-dd=price;...", the two estimate marks 1 or 0.
namespace zx {

class Database;

inline const QString kBillTable = QStringLiteral("tab_rechnungen");

struct BillRow
{
    QString Rechnung_ID; // empty for a bill not stored yet
    QString Zaehler_ID;
    QString Nummer;
    QString Datum;
    QString Von;
    QString Bis;
    QString Anfangsstand;
    bool AnfangGeschaetzt = false;
    QString Endstand;
    bool EndGeschaetzt = false;
    QString Verbrauch;
    QString Arbeitspreise;
    QString Grundpreis;
    QString Gesamt;
    QString Abschlaege;
    QString Betrag;
};

// The meter's bills, latest period first; none when the table is missing. Throws DbError.
QList<BillRow> queryBills(Database &db, const QString &meterId);

// Updates the bill with bill.Rechnung_ID, or inserts it with a new key ("RE"), in one transaction.
// NotFound when the meter (or the bill to change) is no longer stored. The new key is put into
// bill.Rechnung_ID only once committed. Throws DbError (nothing written).
SaveResult saveBill(Database &db, BillRow &bill);

// Deletes one bill in a transaction; never throws.
DeleteOutcome deleteBill(Database &db, const QString &billId);

} // namespace zx
