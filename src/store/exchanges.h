#pragma once

#include "store/record_outcome.h"

#include <QList>
#include <QSet>
#include <QString>

// Counter exchanges (tab_wechsel) and readings the user declared a rollover of the counter
// (tab_ueberlauf). Both sit beside the four tables, so a program that knows only those still opens
// and writes the file; the readings themselves stay as they were entered.
namespace zx {

class Database;

// One exchange as stored: the old counter's last reading and the new counter's first on one day.
struct ExchangeRecord
{
    QString Wechsel_ID; // empty for an exchange not stored yet
    QString Zaehler_ID;
    QString Datum;           // stored form ("yyyy-mm-dd")
    QString AltEndstand;     // stored form (decimal point)
    QString NeuAnfangsstand; // stored form (decimal point)
    QString AltNummer;       // the meter's number before the exchange
    QString NeuNummer;       // empty: the number stays
    QString Bemerkung;
};

// The exchanges of a meter by date; none when the table is missing. Throws DbError.
QList<ExchangeRecord> queryExchanges(Database &db, const QString &meterId);

// Reads the exchange with that key. Throws DbError.
LoadResult loadExchange(Database &db, const QString &exchangeId, ExchangeRecord *exchange);

// Updates the exchange with exchange.Wechsel_ID, or inserts it with a new key ("ZW"), in one
// transaction. When it names a new number, the meter takes it in the same transaction. The new key
// is put into exchange.Wechsel_ID only once it is committed. Throws DbError (nothing written).
SaveResult saveExchange(Database &db, ExchangeRecord &exchange);

// Deletes an exchange; a meter that still carries the exchange's new number gets its old number
// back in the same transaction. Never throws: a failure is rolled back and given in failure.
DeleteOutcome deleteExchange(Database &db, const QString &exchangeId);

// A reading the user declared a rollover: the declaration holds only while the reading keeps the
// date and the reading it had then (a key can be given again after its reading was deleted).
struct RolloverRecord
{
    QString Daten_ID;
    QString Zaehler_ID;
    QString Datum; // stored form
    QString Stand; // stored form
};

// The keys of the meter's readings that are declared a rollover and still read as declared.
// Empty when a table is missing. Throws DbError.
QSet<QString> queryRolloverReadingIds(Database &db, const QString &meterId);

// Declares a stored reading a rollover (replacing an older declaration of that key). Throws DbError.
SaveResult saveRollover(Database &db, const RolloverRecord &rollover);

} // namespace zx
