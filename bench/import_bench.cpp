// The import of 100 000 readings from CSV next to the bare write of the same rows:
//   ImportCsv          the whole import behind "Importieren" after the file was chosen: read and
//                      decode the file, find the columns, check every row against the meter's
//                      stored readings, write the accepted rows in one transaction
//   ImportInsertFloor  the same rows, already as bytes, inserted by a bare loop of one prepared
//                      INSERT in one transaction
// Each iteration starts from the same empty program database; copying it is not timed.
// bench/run prints both medians with the ratio and the budget.

#include "import/import_plan.h"
#include "import/import_source.h"
#include "platform/codepage.h"
#include "store/database.h"
#include "store/reading_import.h"
#include "store/readings.h"
#include "store/records.h"
#include "store/schema.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;

struct ImportBenchData
{
    QTemporaryDir root;
    QString empty; // a program database with one meter and no readings
    QString work;  // the copy each iteration writes to
    QString csv;   // the file to import
    QString meterId;
    // The rows as the floor binds them: key, meter, date, reading, remark in Windows-1252.
    std::vector<std::array<QByteArray, 5>> rows;
    bool ok = false;
};

ImportBenchData *data()
{
    static std::unique_ptr<ImportBenchData> d = [] {
        auto made = std::make_unique<ImportBenchData>();
        made->empty = made->root.filePath(QStringLiteral("leer.dbs"));
        made->work = made->root.filePath(QStringLiteral("Rivadivir.dbs"));
        made->csv = made->root.filePath(QStringLiteral("ablesungen.csv"));
        {
            zx::Database db;
            if (!zx::openProgramDatabase(db, made->empty).opened)
                return made;
            zx::MeterRecord meter;
            meter.Bezeichnung = QStringLiteral("Strom");
            meter.Nummer = QStringLiteral("4711");
            meter.AnfangsStand = QStringLiteral("0");
            if (zx::saveMeter(db, meter) != zx::SaveResult::Saved)
                return made;
            made->meterId = meter.Zaehler_ID;
        }
        QByteArray csv = "Datum;Zählerstand;Bemerkung\r\n";
        const QDate start(1800, 1, 1);
        for (int i = 0; i < kRows; ++i) {
            const QDate day = start.addDays(i);
            const QString stand = QString::number(1000 + i) + QStringLiteral(",5");
            const QString remark = QStringLiteral("Ablesung Nr. %1 – Küche").arg(i);
            csv += day.toString(QStringLiteral("dd.MM.yyyy")).toUtf8() + ';' + stand.toUtf8() + ";\"" +
                   remark.toUtf8() + "\"\r\n";
            made->rows.push_back({("DT" + QString::number(i + 1).rightJustified(8, QLatin1Char('0'))).toLatin1(),
                                  zx::toAnsi(made->meterId), day.toString(QStringLiteral("yyyy-MM-dd")).toLatin1(),
                                  (QString::number(1000 + i) + QStringLiteral(".5")).toLatin1(), zx::toAnsi(remark)});
        }
        QFile f(made->csv);
        made->ok = f.open(QIODevice::WriteOnly) && f.write(csv) == csv.size() && f.flush();
        return made;
    }();
    return d.get();
}

bool freshCopy(ImportBenchData *d)
{
    QFile::remove(d->work);
    return QFile::copy(d->empty, d->work);
}

void ImportCsv(benchmark::State &state)
{
    ImportBenchData *d = data();
    if (!d->ok) {
        state.SkipWithError("no bench data");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshCopy(d)) {
            state.SkipWithError("copy failed");
            return;
        }
        zx::Database db;
        db.open(d->work);
        state.ResumeTiming();
        zx::import::ImportFile file;
        QString error;
        if (!zx::import::openImportFile(d->csv, &file, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        const zx::import::SheetLayout layout = zx::import::guessLayout(file.sheet);
        const zx::import::ImportPlan plan =
            zx::import::planImport(file.sheet, layout, d->meterId, zx::listImportMeters(db),
                                   [&db](const QString &id) { return zx::queryReadings(db, id); });
        const zx::ImportWrite w = zx::insertReadings(db, zx::import::acceptedReadings(plan));
        if (w.count != kRows) {
            state.SkipWithError("not every row was imported");
            return;
        }
        state.PauseTiming();
        db.close();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void ImportInsertFloor(benchmark::State &state)
{
    ImportBenchData *d = data();
    if (!d->ok) {
        state.SkipWithError("no bench data");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshCopy(d)) {
            state.SkipWithError("copy failed");
            return;
        }
        sqlite3 *db = nullptr;
        if (sqlite3_open(d->work.toUtf8().constData(), &db) != SQLITE_OK) {
            state.SkipWithError("open failed");
            return;
        }
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO tab_daten (Daten_ID, Zaehler_ID, Datum, Stand, Bemerkung) "
                           "VALUES (?, ?, ?, ?, ?)",
                           -1, &s, nullptr);
        for (const auto &row : d->rows) {
            for (int c = 0; c < 5; ++c)
                sqlite3_bind_text(s, c + 1, row[c].constData(), int(row[c].size()), SQLITE_STATIC);
            if (sqlite3_step(s) != SQLITE_DONE) {
                state.SkipWithError("insert failed");
                break;
            }
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

} // namespace

BENCHMARK(ImportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportInsertFloor)->Unit(benchmark::kMillisecond);
