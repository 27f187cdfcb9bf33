/*
 * Reads and writes tab_daten, the readings. queryReadings walks the readings of one meter, joined
 * to their meter's columns, into one ReadingQueryRow each. queryCompactReadings walks the same
 * statement but keeps the meter's columns once and appends each reading's four own columns to one
 * shared QString, with their offsets kept in a Row; CompactReadings::fromRows builds that form
 * from rows already read. MeterColumns compares raw SQLite values between rows, so rows with equal
 * meter columns share one set of texts. loadReading, saveReading and deleteReading handle single
 * records; saving and deleting run inside a TransactionGuard.
 */
#include "store/readings.h"

#include "store/database.h"
#include "store/records.h"

#include "platform/codepage.h"

#include <sqlite3.h>

#include <limits>

namespace zx {

namespace {

// The table whose existence loadReading and saveReading check before touching it.
const QString kTable = QStringLiteral("tab_daten");

} // namespace

namespace {

// The one parameter is the meter key. The LEFT JOIN keeps readings whose meter row is missing;
// their meter columns then come back NULL.
const QString kReadingsSql =
    QStringLiteral("SELECT d.Daten_ID, z.ZaehlerTyp, z.Zusatzzahl, z.Brennwert, d.Datum, d.Stand, "
                   "z.Anfangsstand, z.AnfangsDatum, z.Kosten, d.Bemerkung "
                   "FROM tab_daten d LEFT JOIN tab_zaehler z ON d.Zaehler_ID = z.Zaehler_ID "
                   "WHERE d.Zaehler_ID = ? ORDER BY d.Datum");

// The columns of kReadingsSql.
enum ReadingColumn {
    // Fields are read by position, so this order must match the SELECT list of kReadingsSql; a
    // column added there needs its value here at the same place.
    ColId,
    ColTyp,
    ColZusatzzahl,
    ColBrennwert,
    ColDatum,
    ColStand,
    ColAnfangsstand,
    ColAnfangsDatum,
    ColKosten,
    ColBemerkung
};
// The columns that come from tab_zaehler. MeterColumns keeps its raw values in this same order.
constexpr int kMeterColumns[] = {ColTyp, ColZusatzzahl, ColBrennwert, ColAnfangsstand, ColAnfangsDatum, ColKosten};

// A value of a row as it came from SQLite, to tell whether the next row's is the same.
struct RawValue
{
    // SQLite's storage class of the value; bytes stay empty for NULL, so two NULLs compare equal.
    int type = SQLITE_NULL;
    QByteArray bytes;
    bool operator==(const RawValue &) const = default;
};

// Keeps the bytes in a QByteArray of its own so the value can be compared with later rows.
RawValue rawValue(const QueryRow &row, int column)
{
    const int type = row.rawType(column);
    return {type, type == SQLITE_NULL ? QByteArray() : row.rawBytes(column).toByteArray()};
}

// Compares without copying: the storage class first, then the bytes. For example, the integer 5
// and the text "5" differ because their types differ.
bool sameRaw(const QueryRow &row, int column, const RawValue &value)
{
    const int type = row.rawType(column);
    if (type != value.type)
        return false;
    return type == SQLITE_NULL || row.rawBytes(column) == QByteArrayView(value.bytes);
}

// The meter's columns repeat in every row: a row whose stored values equal the row before shares
// that row's texts rather than holding copies.
class MeterColumns
{
public:
    // True when the row's meter columns are those of the rows before (always for the first row).
    // Puts the row's meter columns into `into` when given.
    bool take(const QueryRow &row, ReadingQueryRow *into)
    {
        // First call only: the raw values are kept and the texts converted once; later calls reuse
        // them.
        if (!m_read) {
            for (size_t i = 0; i < std::size(kMeterColumns); ++i)
                m_raw[i] = rawValue(row, kMeterColumns[i]);
            m_texts.ZaehlerTyp = row.fieldAsText(ColTyp);
            m_texts.Zusatzzahl = row.fieldAsText(ColZusatzzahl);
            m_texts.Brennwert = row.fieldAsText(ColBrennwert);
            m_texts.Anfangsstand = row.fieldAsText(ColAnfangsstand);
            m_texts.AnfangsDatum = row.fieldAsText(ColAnfangsDatum);
            m_texts.Kosten = row.fieldAsText(ColKosten);
            m_read = true;
        }
        // The first row is compared with its own values and so comes out the same.
        bool same = true;
        for (size_t i = 0; i < std::size(kMeterColumns) && same; ++i)
            same = sameRaw(row, kMeterColumns[i], m_raw[i]);
        // Without `into`, only the comparison is wanted.
        if (!into)
            return same;
        if (same) {
            // QString assignment shares the kept texts, so an equal row stores no copy of its own.
            into->ZaehlerTyp = m_texts.ZaehlerTyp;
            into->Zusatzzahl = m_texts.Zusatzzahl;
            into->Brennwert = m_texts.Brennwert;
            into->Anfangsstand = m_texts.Anfangsstand;
            into->AnfangsDatum = m_texts.AnfangsDatum;
            into->Kosten = m_texts.Kosten;
        } else {
            // A differing row gets texts of its own. m_raw keeps the first row's values, so the
            // rows after it are still compared with the first row, not with this one.
            into->ZaehlerTyp = row.fieldAsText(ColTyp);
            into->Zusatzzahl = row.fieldAsText(ColZusatzzahl);
            into->Brennwert = row.fieldAsText(ColBrennwert);
            into->Anfangsstand = row.fieldAsText(ColAnfangsstand);
            into->AnfangsDatum = row.fieldAsText(ColAnfangsDatum);
            into->Kosten = row.fieldAsText(ColKosten);
        }
        return same;
    }

private:
    bool m_read = false;
    RawValue m_raw[std::size(kMeterColumns)];
    ReadingQueryRow m_texts;
};

// Appends a column's text the way fieldAsText() gives it, without a text of its own for ASCII.
void appendField(QString &to, const QueryRow &row, int column)
{
    // NULL adds nothing, so a NULL field and an empty text both give an empty range.
    if (row.rawType(column) == SQLITE_NULL)
        return;
    // Integers go through fieldAsText so that their text is the same as in queryReadings.
    if (row.isIntegerKind(column)) {
        to += row.fieldAsText(column);
        return;
    }
    const QByteArrayView bytes = row.rawBytes(column);
    // Any byte at or above 0x80 sends the whole column through fromAnsi. Otherwise the bytes are
    // plain ASCII, which Latin-1 reads unchanged, and no temporary QString is built.
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            to += fromAnsi(bytes);
            return;
        }
    }
    to += QLatin1StringView(bytes.data(), bytes.size());
}

} // namespace

QList<ReadingQueryRow> queryReadings(Database &db, const QString &meterId)
{
    QList<ReadingQueryRow> rows;
    MeterColumns meter;
    // Walked rather than read whole, so the rows are not held twice.
    db.forEachRow(kReadingsSql, {meterId}, [&](const QueryRow &r) {
        ReadingQueryRow q;
        q.Daten_ID = r.fieldAsText(ColId);
        // take fills the six meter fields of q; whether they matched is not needed here.
        meter.take(r, &q);
        q.Datum = r.fieldAsText(ColDatum);
        q.Stand = r.fieldAsText(ColStand);
        q.Bemerkung = r.fieldAsText(ColBemerkung);
        rows.append(std::move(q));
    });
    return rows;
}

// Starts from m_meter so the meter texts are shared, then copies the four own fields out of
// m_texts.
ReadingQueryRow CompactReadings::row(qsizetype i) const
{
    ReadingQueryRow r = m_meter;
    r.Daten_ID = id(i).toString();
    r.Datum = datum(i).toString();
    r.Stand = stand(i).toString();
    r.Bemerkung = bemerkung(i).toString();
    return r;
}

// Builds every row in full, so the result holds all the texts a second time.
QList<ReadingQueryRow> CompactReadings::rows() const
{
    QList<ReadingQueryRow> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(row(i));
    return out;
}

// Linear scan comparing views, with no allocation; with duplicate keys the lowest index wins.
qsizetype CompactReadings::indexOf(QStringView key) const
{
    for (qsizetype i = 0; i < size(); ++i)
        if (id(i) == key)
            return i;
    return -1;
}

// Each start is the length of m_texts before that field is appended; start[4] is the row's end, so
// field f spans start[f] to start[f+1]. Example on an empty m_texts: id of 10 characters, datum of
// 10, stand "123.5", empty bemerkung give starts 0, 10, 20, 25, 25.
void CompactReadings::append(QStringView id, QStringView datum, QStringView stand, QStringView bemerkung)
{
    Row r;
    r.start[0] = quint32(m_texts.size());
    m_texts += id;
    r.start[1] = quint32(m_texts.size());
    m_texts += datum;
    r.start[2] = quint32(m_texts.size());
    m_texts += stand;
    r.start[3] = quint32(m_texts.size());
    m_texts += bemerkung;
    r.start[4] = quint32(m_texts.size());
    m_rows.push_back(r);
}

// The meter columns come from the first row, and every row must match them exactly. An empty list
// gives an empty CompactReadings with an empty meter.
std::optional<CompactReadings> CompactReadings::fromRows(const QList<ReadingQueryRow> &rows)
{
    CompactReadings out;
    if (!rows.isEmpty()) {
        const ReadingQueryRow &first = rows.constFirst();
        out.m_meter.ZaehlerTyp = first.ZaehlerTyp;
        out.m_meter.Zusatzzahl = first.Zusatzzahl;
        out.m_meter.Brennwert = first.Brennwert;
        out.m_meter.Anfangsstand = first.Anfangsstand;
        out.m_meter.AnfangsDatum = first.AnfangsDatum;
        out.m_meter.Kosten = first.Kosten;
    }
    out.m_rows.reserve(size_t(rows.size()));
    for (const ReadingQueryRow &r : rows) {
        if (r.ZaehlerTyp != out.m_meter.ZaehlerTyp || r.Zusatzzahl != out.m_meter.Zusatzzahl ||
            r.Brennwert != out.m_meter.Brennwert || r.Anfangsstand != out.m_meter.Anfangsstand ||
            r.AnfangsDatum != out.m_meter.AnfangsDatum || r.Kosten != out.m_meter.Kosten)
            return std::nullopt;
        // Checked before appending and including the new row, so no offset can pass the quint32
        // maximum.
        if (out.m_texts.size() + r.Daten_ID.size() + r.Datum.size() + r.Stand.size() + r.Bemerkung.size() >=
            qsizetype(std::numeric_limits<quint32>::max()))
            return std::nullopt;
        out.append(r.Daten_ID, r.Datum, r.Stand, r.Bemerkung);
    }
    return out;
}

std::optional<CompactReadings> queryCompactReadings(Database &db, const QString &meterId)
{
    // With the meter's key held once, every row carries the same meter columns: the first row's.
    // (A key held twice gives each reading once per meter row, with either's columns.)
    const QueryResult twice =
        db.query(QStringLiteral("SELECT COUNT(*) FROM tab_zaehler WHERE Zaehler_ID = ?"), {meterId});
    // A meter key that is not stored (count 0) passes: every row then carries NULL meter columns
    // alike.
    if (twice.rowCount() != 1 || twice.fieldAsText(0).toLongLong() > 1)
        return std::nullopt;
    CompactReadings out;
    bool first = true;
    bool compact = true;
    db.forEachRow(kReadingsSql, {meterId}, [&](const QueryRow &r) {
        // Once the texts grew too long, the remaining rows are ignored and the result is dropped
        // below.
        if (!compact)
            return;
        // Only the first row's meter columns are read. The count check above is what makes the
        // other rows equal, so they are not compared.
        if (first) {
            MeterColumns meter;
            meter.take(r, &out.m_meter);
            first = false;
        }
        // The same offset layout as append(), but appendField writes from the raw bytes without a
        // QString for each field.
        CompactReadings::Row row;
        row.start[0] = quint32(out.m_texts.size());
        appendField(out.m_texts, r, ColId);
        row.start[1] = quint32(out.m_texts.size());
        appendField(out.m_texts, r, ColDatum);
        row.start[2] = quint32(out.m_texts.size());
        appendField(out.m_texts, r, ColStand);
        row.start[3] = quint32(out.m_texts.size());
        appendField(out.m_texts, r, ColBemerkung);
        row.start[4] = quint32(out.m_texts.size());
        // Offsets beyond 32 bits cannot be kept; such a meter is read the usual way.
        if (out.m_texts.size() >= qsizetype(std::numeric_limits<quint32>::max()))
            compact = false;
        out.m_rows.push_back(row);
    });
    if (!compact)
        return std::nullopt;
    // Frees the spare capacity left by growing, since the result may be kept for long.
    out.m_texts.squeeze();
    out.m_rows.shrink_to_fit();
    return out;
}

// *reading is changed only when Loaded is returned. SELECT * is read by column name, so the order
// of the file's columns does not matter.
LoadResult loadReading(Database &db, const QString &readingId, ReadingRecord *reading)
{
    if (!db.tableExists(kTable))
        return LoadResult::NoTable;
    QueryResult row = db.query(QStringLiteral("SELECT * FROM tab_daten WHERE Daten_ID = ?"), {readingId});
    if (row.rowCount() == 0)
        return LoadResult::NotFound;
    ReadingRecord r;
    // The key is taken from the argument, not from the row.
    r.Daten_ID = readingId;
    r.Zaehler_ID = row.text(QStringLiteral("Zaehler_ID"));
    r.Datum = row.text(QStringLiteral("Datum"));
    r.Stand = row.text(QStringLiteral("Stand"));
    r.Bemerkung = row.text(QStringLiteral("Bemerkung"));
    *reading = std::move(r);
    return LoadResult::Loaded;
}

SaveResult saveReading(Database &db, ReadingRecord &reading)
{
    if (!db.tableExists(kTable))
        return SaveResult::NoTable;
    // An empty date is bound as a null QVariant so that it is stored as NULL.
    const QVariant datum = reading.Datum.isEmpty() ? QVariant() : QVariant(reading.Datum);

    // Returning NotFound or NoKey leaves the guard without commit, as does an exception from
    // execute.
    TransactionGuard transaction(db);
    QString key = reading.Daten_ID;
    if (!key.isEmpty()) {
        db.execute(QStringLiteral("UPDATE tab_daten SET Zaehler_ID = ?, Datum = ?, Stand = ?, Bemerkung = ? "
                                  "WHERE Daten_ID = ?"),
                   {reading.Zaehler_ID, datum, reading.Stand, reading.Bemerkung, key});
        // Nothing changed means the row was deleted meanwhile: saving it must not be reported.
        if (db.changes() == 0)
            return SaveResult::NotFound;
    } else {
        // Made inside the same transaction as the insert, so reading the maximum key and inserting
        // happen together.
        key = newRecordKey(db, QStringLiteral("DT"), kTable, QStringLiteral("Daten_ID"));
        if (key.isEmpty())
            return SaveResult::NoKey;
        db.execute(QStringLiteral("INSERT INTO tab_daten (Daten_ID, Zaehler_ID, Datum, Stand, Bemerkung) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {key, reading.Zaehler_ID, datum, reading.Stand, reading.Bemerkung});
    }
    transaction.commit();
    // Set only after the commit, so after a throw the record still counts as new, and a retry
    // makes a key afresh.
    reading.Daten_ID = key;
    return SaveResult::Saved;
}

DeleteOutcome deleteReading(Database &db, const QString &readingId)
{
    DeleteOutcome outcome;
    // Deleted stays false, with neither refusal nor failure.
    if (readingId.isEmpty())
        return outcome;
    try {
        TransactionGuard tx(db);
        // A key that matches no row still ends as deleted: the number of changed rows is not
        // checked here.
        db.execute(QStringLiteral("DELETE FROM tab_daten WHERE Daten_ID = ?"), {readingId});
        tx.commit();
        outcome.deleted = true;
    } catch (const DbError &e) {
        // The guard has rolled back; the caller tells the user why.
        outcome.failure = e.message();
    }
    return outcome;
}

} // namespace zx
