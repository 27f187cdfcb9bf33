#include "fuzz_database_reads.h"

#include "database.h"
#include "fuzz_common.h"
#include "meter_list.h"
#include "reading_table.h"
#include "readings_view.h"
#include "schema.h"

namespace zxfuzz {

namespace {
// Enough to reach every code path of the list and the table; a file may hold millions of rows.
constexpr int kMetersRead = 24;
} // namespace

OpenResult openAsAtStartup(zx::Database &db, const QString &path)
{
    takeMessages();
    OpenResult result;
    result.opened = zx::openProgramDatabase(db, path);
    result.messages = takeMessages();
    result.refusedAtOpen = !result.opened && !db.isOpen();
    return result;
}

void readAsAtStartup(zx::Database &db)
{
    const QList<zx::MeterListEntry> meters = zx::queryMeterEntries(db, QString());
    int n = 0;
    for (const zx::MeterListEntry &m : meters) {
        if (++n > kMetersRead)
            break;
        const QList<zx::ReadingRow> rows = zx::computeReadingRows(zx::queryReadings(db, m.id), true);
        for (const zx::ReadingRow &r : rows)
            ZX_FUZZ_CHECK(r.cells.size() == zx::readingColumns(true).size() - 1, r.Daten_ID);
    }
}

} // namespace zxfuzz
