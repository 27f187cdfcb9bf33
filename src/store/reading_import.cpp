/*
 * Bulk-inserts readings into tab_daten with one prepared SQLite statement inside a single
 * transaction, and lists tab_zaehler's meters for the import. insertReadings takes the first new
 * key from newRecordKey and numbers the following rows upward from it, so ImportWrite can rebuild
 * any row's key from firstNumber afterwards. Texts are encoded to Windows-1252 into per-parameter
 * buffers that are bound without copying. keepGoing is asked every kRowsPerStep rows and once more
 * before the commit; a false answer returns Cancelled and the uncommitted transaction is rolled
 * back.
 */
#include "store/reading_import.h"

#include "platform/codepage.h"
#include "store/database.h"
#include "store/records.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace zx {

namespace {

struct StatementDeleter
{
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// "DT" and at least 8 digits, as newRecordKey makes them.
void keyInto(QByteArray &buffer, qint64 number)
{
    // Digits are collected lowest first: 42 gives "24" with n = 2 and width 8, and the loop writes
    // six zeros, then digits[1] and digits[0], making DT00000042. A ninth digit widens the key
    // instead of cutting it.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0);
    const int width = qMax(n, 8);
    buffer.resize(2 + width);
    char *out = buffer.data();
    out[0] = 'D';
    out[1] = 'T';
    for (int i = 0; i < width; ++i)
        out[2 + i] = i < width - n ? '0' : digits[width - 1 - i];
}

// How many rows go in between two questions whether to go on: often enough for a progress bar
// that answers at once, rarely enough to cost nothing.
constexpr qsizetype kRowsPerStep = 256;

[[noreturn]] void fail(sqlite3 *h, const QString &step, int code)
{
    throw DbError(step, QString::fromUtf8(sqlite3_errmsg(h)), code);
}

// Text as Windows-1252 into `buffer`, which stays bound (unchanged) until the next row: plain ASCII,
// the common case, without the code page table.
void encodeInto(QByteArray &buffer, QStringView text)
{
    // Latin-1 is the same byte in Windows-1252; the bytes 0x80-0x9F stand for the characters
    // below. Anything else becomes "?", as toAnsi() writes it (one for a surrogate pair).
    static const std::array<char16_t, 32> block = [] {
        std::array<char16_t, 32> a{};
        for (int b = 0x80; b < 0xA0; ++b)
            a[b - 0x80] = fromAnsi(QByteArray(1, char(b))).at(0).unicode();
        return a;
    }();
    const qsizetype n = text.size();
    // Each UTF-16 unit yields at most one byte, and a surrogate pair yields only one, so n bytes
    // always suffice and the buffer is shrunk to o at the end.
    buffer.resize(n);
    char *out = buffer.data();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        // For example, é (U+00E9) becomes the byte 0xE9 without a lookup in the table.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out[o++] = char(u);
            continue;
        }
        const auto at = std::find(block.begin(), block.end(), u);
        if (at != block.end()) {
            out[o++] = char(0x80 + (at - block.begin()));
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        out[o++] = '?';
    }
    buffer.resize(o);
}

void bindText(sqlite3 *h, sqlite3_stmt *s, int pos, QByteArray &buffer, QStringView text, bool nullWhenEmpty)
{
    int rc;
    // Only Datum asks for NULL on empty text; the other columns store an empty string.
    if (nullWhenEmpty && text.isEmpty()) {
        rc = sqlite3_bind_null(s, pos);
    } else {
        encodeInto(buffer, text);
        rc = sqlite3_bind_text(s, pos, buffer.constData(), int(buffer.size()), SQLITE_STATIC);
    }
    if (rc != SQLITE_OK)
        fail(h, QStringLiteral("Parameter binden"), rc);
}

} // namespace

QList<ImportMeter> listImportMeters(Database &db)
{
    QList<ImportMeter> meters;
    if (!db.tableExists(QStringLiteral("tab_zaehler")))
        return meters;
    // Ordered by PositionNr as a number, so 10 sorts after 9, with Zaehler_ID breaking ties.
    db.forEachRow(QStringLiteral("SELECT Zaehler_ID, Bezeichnung, Nummer, ZaehlerTyp, Anfangsstand, AnfangsDatum "
                                 "FROM tab_zaehler ORDER BY CAST(PositionNr AS INTEGER), Zaehler_ID"),
                  {}, [&](const QueryRow &r) {
                      ImportMeter m;
                      m.id = r.fieldAsText(0);
                      m.bezeichnung = r.fieldAsText(1);
                      m.nummer = r.fieldAsText(2);
                      bool ok = false;
                      // A type that is not a number, such as empty text, becomes 0; blanks around
                      // a number are ignored.
                      const int typ = r.fieldAsText(3).trimmed().toInt(&ok);
                      m.typ = ok ? typ : 0;
                      m.anfangsStand = r.fieldAsText(4);
                      m.anfangsDatum = r.fieldAsText(5);
                      meters.append(std::move(m));
                  });
    return meters;
}

ImportWrite insertReadings(Database &db, const QList<ReadingRecord> &rows,
                           const std::function<bool(qsizetype done)> &keepGoing)
{
    // The lambda copies rows.at(i) and holds rows by reference, which holds up because the call
    // returns before rows can go away.
    return insertReadings(
        db, ReadingSource{rows.size(), [&rows](qsizetype i, ReadingRecord &out) { out = rows.at(i); }}, keepGoing);
}

ImportWrite insertReadings(Database &db, const ReadingSource &rows,
                           const std::function<bool(qsizetype done)> &keepGoing)
{
    ImportWrite out;
    const QString table = QStringLiteral("tab_daten");
    if (!db.tableExists(table)) {
        out.result = ImportWriteResult::NoTable;
        return out;
    }
    TransactionGuard transaction(db);
    const QString prefix = QStringLiteral("DT");
    const QString first = newRecordKey(db, prefix, table, QStringLiteral("Daten_ID"));
    bool numeric = false;
    const qint64 firstNumber = first.mid(prefix.size()).toLongLong(&numeric);
    // The check keeps firstNumber + count from overflowing qint64 while numbering; an empty or
    // non-numeric first key throws as well, and the guard rolls back.
    if (first.isEmpty() || !numeric || firstNumber > std::numeric_limits<qint64>::max() - rows.count)
        throw DbError(QStringLiteral("Schlüssel erzeugen"), QStringLiteral("Fehler beim Erstellen der \"Daten_ID\"!"));

    sqlite3 *h = db.handle();
    sqlite3_stmt *raw = nullptr;
    const QByteArray sql = toAnsi(
        QStringLiteral("INSERT INTO tab_daten (Daten_ID, Zaehler_ID, Datum, Stand, Bemerkung) VALUES (?, ?, ?, ?, ?)"));
    int rc = sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &raw, nullptr);
    StatementPtr insert(raw);
    if (rc != SQLITE_OK)
        fail(h, QStringLiteral("Anweisung vorbereiten"), rc);

    // One buffer per parameter: with SQLITE_STATIC, SQLite reads the bytes at step time, so each
    // buffer must stay untouched until its row is inserted.
    QByteArray buffers[5];
    ReadingRecord r;
    for (qsizetype i = 0; i < rows.count; ++i) {
        // With i > 0 the first question comes after 256 rows; for 600 rows, keepGoing sees 256 and
        // 512, then 600 after the loop.
        if (keepGoing && i % kRowsPerStep == 0 && i > 0 && !keepGoing(i)) {
            out.result = ImportWriteResult::Cancelled;
            return out; // the guard rolls back
        }
        rows.rowAt(i, r);
        sqlite3_reset(insert.get());
        keyInto(buffers[0], firstNumber + i);
        rc = sqlite3_bind_text(insert.get(), 1, buffers[0].constData(), int(buffers[0].size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            fail(h, QStringLiteral("Parameter binden"), rc);
        bindText(h, insert.get(), 2, buffers[1], r.Zaehler_ID, false);
        bindText(h, insert.get(), 3, buffers[2], r.Datum, true);
        bindText(h, insert.get(), 4, buffers[3], r.Stand, false);
        bindText(h, insert.get(), 5, buffers[4], r.Bemerkung, false);
        rc = sqlite3_step(insert.get());
        if (rc != SQLITE_DONE)
            fail(h, QStringLiteral("Anweisung ausführen"), rc);
    }
    // Finalized before the last question, so the statement is released whether the import is
    // cancelled or committed.
    insert.reset();
    if (keepGoing && !keepGoing(rows.count)) {
        out.result = ImportWriteResult::Cancelled;
        return out;
    }
    transaction.commit();
    out.firstNumber = firstNumber;
    out.count = rows.count;
    return out;
}

// Rebuilds the key the insert gave that row: with firstNumber 1000, row 5 is DT00001005.
QString ImportWrite::key(qsizetype row) const
{
    QByteArray bytes;
    keyInto(bytes, firstNumber + row);
    return QString::fromLatin1(bytes);
}

QStringList ImportWrite::keys() const
{
    QStringList out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        out << key(i);
    return out;
}

} // namespace zx
