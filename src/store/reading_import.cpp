#include "store/reading_import.h"

#include "platform/codepage.h"
#include "store/database.h"
#include "store/records.h"

#include <sqlite3.h>

#include <limits>
#include <memory>

namespace zx {

namespace {

struct StatementDeleter
{
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// How many rows go in between two questions whether to go on: often enough for a progress bar
// that answers at once, rarely enough to cost nothing.
constexpr qsizetype kRowsPerStep = 256;

[[noreturn]] void fail(sqlite3 *h, const QString &step, int code)
{
    throw DbError(step, QString::fromUtf8(sqlite3_errmsg(h)), code);
}

void bindText(sqlite3 *h, sqlite3_stmt *s, int pos, const QString &text, bool nullWhenEmpty)
{
    int rc;
    if (nullWhenEmpty && text.isEmpty()) {
        rc = sqlite3_bind_null(s, pos);
    } else {
        const QByteArray bytes = toAnsi(text);
        rc = sqlite3_bind_text(s, pos, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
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
    db.forEachRow(QStringLiteral("SELECT Zaehler_ID, Bezeichnung, Nummer, ZaehlerTyp, Anfangsstand, AnfangsDatum "
                                 "FROM tab_zaehler ORDER BY CAST(PositionNr AS INTEGER), Zaehler_ID"),
                  {}, [&](const QueryRow &r) {
                      ImportMeter m;
                      m.id = r.fieldAsText(0);
                      m.bezeichnung = r.fieldAsText(1);
                      m.nummer = r.fieldAsText(2);
                      bool ok = false;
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
    if (first.isEmpty() || !numeric || firstNumber > std::numeric_limits<qint64>::max() - rows.size())
        throw DbError(QStringLiteral("Schlüssel erzeugen"), QStringLiteral("Fehler beim Erstellen der \"Daten_ID\"!"));

    sqlite3 *h = db.handle();
    sqlite3_stmt *raw = nullptr;
    const QByteArray sql = toAnsi(
        QStringLiteral("INSERT INTO tab_daten (Daten_ID, Zaehler_ID, Datum, Stand, Bemerkung) VALUES (?, ?, ?, ?, ?)"));
    int rc = sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &raw, nullptr);
    StatementPtr insert(raw);
    if (rc != SQLITE_OK)
        fail(h, QStringLiteral("Anweisung vorbereiten"), rc);

    QStringList keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (keepGoing && i % kRowsPerStep == 0 && i > 0 && !keepGoing(i)) {
            out.result = ImportWriteResult::Cancelled;
            return out; // the guard rolls back
        }
        const ReadingRecord &r = rows.at(i);
        const QString key = prefix + QString::number(firstNumber + i).rightJustified(8, QLatin1Char('0'));
        sqlite3_reset(insert.get());
        bindText(h, insert.get(), 1, key, false);
        bindText(h, insert.get(), 2, r.Zaehler_ID, false);
        bindText(h, insert.get(), 3, r.Datum, true);
        bindText(h, insert.get(), 4, r.Stand, false);
        bindText(h, insert.get(), 5, r.Bemerkung, false);
        rc = sqlite3_step(insert.get());
        if (rc != SQLITE_DONE)
            fail(h, QStringLiteral("Anweisung ausführen"), rc);
        keys.append(key);
    }
    insert.reset();
    if (keepGoing && !keepGoing(rows.size())) {
        out.result = ImportWriteResult::Cancelled;
        return out;
    }
    transaction.commit();
    out.keys = std::move(keys);
    return out;
}

} // namespace zx
