#pragma once

#include "store/record_outcome.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The readings (tab_daten): the readings query behind the readings table, the editor's record,
// deletion.
namespace zx {

class Database;

// One row of the readings query (readings joined to their meter, ordered by date), every column
// as the text read from the database.
struct ReadingQueryRow
{
    QString Daten_ID;
    QString ZaehlerTyp;
    QString Zusatzzahl;
    QString Brennwert;
    QString Datum; // stored form, or empty
    QString Stand;
    QString Anfangsstand; // the meter's start reading
    QString AnfangsDatum; // the meter's start date, stored form
    QString Kosten;       // the meter's cost per unit
    QString Bemerkung;
};

// The readings query of one meter. The caller makes sure tab_daten exists. Throws DbError.
QList<ReadingQueryRow> queryReadings(Database &db, const QString &meterId);

// The readings query of one meter in compact form, for meters with very many readings: the meter's
// columns once, and each reading's own columns (Daten_ID, Datum, Stand, Bemerkung) as ranges of one
// shared text, so a reading costs no allocation of its own.
class CompactReadings
{
public:
    qsizetype size() const { return qsizetype(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // The meter's columns of every row (ZaehlerTyp, Zusatzzahl, Brennwert, Anfangsstand, AnfangsDatum,
    // Kosten); its Daten_ID, Datum, Stand and Bemerkung are empty.
    const ReadingQueryRow &meter() const { return m_meter; }
    QStringView id(qsizetype i) const { return field(i, 0); }
    QStringView datum(qsizetype i) const { return field(i, 1); }
    QStringView stand(qsizetype i) const { return field(i, 2); }
    QStringView bemerkung(qsizetype i) const { return field(i, 3); }
    // The row as queryReadings() gives it.
    ReadingQueryRow row(qsizetype i) const;
    QList<ReadingQueryRow> rows() const;
    // The first row with that Daten_ID, or -1.
    qsizetype indexOf(QStringView id) const;

    // Builds the compact form of query rows of one meter; empty when their meter columns differ.
    static std::optional<CompactReadings> fromRows(const QList<ReadingQueryRow> &rows);

private:
    friend std::optional<CompactReadings> queryCompactReadings(Database &db, const QString &meterId);
    QStringView field(qsizetype i, int f) const
    {
        const quint32 *at = m_rows[size_t(i)].start;
        return QStringView(m_texts).sliced(at[f], at[f + 1] - at[f]);
    }
    void append(QStringView id, QStringView datum, QStringView stand, QStringView bemerkung);

    // Where each field of a row starts in m_texts; start[4] is where the row ends.
    struct Row
    {
        quint32 start[5];
    };
    ReadingQueryRow m_meter;
    QString m_texts;
    std::vector<Row> m_rows;
};

// The readings query of one meter in compact form; empty when the meter's columns differ between
// the rows (the meter table holds the meter's key twice), for the caller to take queryReadings().
// Also empty when the readings' texts exceed what the compact form can address. The caller makes
// sure tab_daten exists. Throws DbError.
std::optional<CompactReadings> queryCompactReadings(Database &db, const QString &meterId);

// One row of tab_daten as the reading editor loads and saves it.
struct ReadingRecord
{
    QString Daten_ID; // empty for a reading not stored yet
    QString Zaehler_ID;
    QString Datum; // stored form; empty: stored as NULL
    QString Stand; // stored form (decimal point)
    QString Bemerkung;
};

// Reads the reading with that key into *reading. Throws DbError.
LoadResult loadReading(Database &db, const QString &readingId, ReadingRecord *reading);
// Updates the reading with reading.Daten_ID, or inserts it with a new key, in one transaction. The
// new key is put into reading.Daten_ID only once it is committed. Throws DbError (nothing written).
SaveResult saveReading(Database &db, ReadingRecord &reading);

// Deletes one reading in a transaction. An empty key deletes nothing (not deleted, no failure);
// a failure rolls back and gives the database's reason in failure. Never throws.
DeleteOutcome deleteReading(Database &db, const QString &readingId);

} // namespace zx
