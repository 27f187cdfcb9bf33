/*
 * Replays the program's start-up without its window. The file is opened through
 * openProgramDatabase, and then the meter list and the readings tables are built. The checks cover
 * the colour range of each meter card, the cell count of each row and the summary text of each
 * table.
 */
#include "fuzz_database_reads.h"

#include "calc/reading_table.h"
#include "fuzz_common.h"
#include "store/database.h"
#include "store/meters.h"
#include "store/schema.h"

namespace zxfuzz {

namespace {
// Enough to reach every code path of the list and the table; a file may hold millions of rows.
constexpr int kMetersRead = 24;
} // namespace

OpenResult openAsAtStartup(zx::Database &db, const QString &path)
{
    OpenResult result;
    const zx::DatabaseOpenOutcome outcome = zx::openProgramDatabase(db, path);
    result.opened = outcome.opened;
    result.messages = outcome.errors;
    // Tells a file SQLite would not open at all apart from one that opened but failed a later step
    // (creating tables, adding columns); in the second case the connection stays open.
    result.refusedAtOpen = !outcome.opened && !db.isOpen();
    return result;
}

void readAsAtStartup(zx::Database &db)
{
    const QList<zx::MeterCard> meters = zx::listMeterCards(db, QString());
    int n = 0;
    for (const zx::MeterCard &m : meters) {
        ZX_FUZZ_CHECK(m.colourCode >= 0 && m.colourCode < zx::kMeterColourCount, m.id);
        // Tables are built for 24 meters; a 25th meter still has its colour checked before the
        // loop stops.
        if (++n > kMetersRead)
            break;
        for (bool withCosts : {true, false}) {
            const zx::ReadingTable table = zx::buildReadingTable(db, m.id, withCosts, QStringLiteral("€"));
            // Minus one: the column list includes the "Nr" column, which a row does not hold as a
            // cell.
            const qsizetype cells = zx::readingColumns(withCosts).size() - 1; // without "Nr"
            for (const zx::ReadingRow &r : table.rows)
                ZX_FUZZ_CHECK(r.cells.size() == cells, r.Daten_ID);
            ZX_FUZZ_CHECK(!table.summary.text.isEmpty(), m.id);
        }
    }
}

} // namespace zxfuzz
