// Whole database files: a damaged file, a foreign SQLite file, an old layout, odd values. Each goes
// through the program's start-up (open, create missing tables, add missing columns) and the reads
// that follow it, on a copy.
#include "fuzz_common.h"
#include "fuzz_database_reads.h"
#include "store/database.h"
#include "store/schema.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zxfuzz::installSilentMessages();
    const QString path = zxfuzz::scratchFolder() + QStringLiteral("/Rivadivir.dbs");
    const QByteArray input = zxfuzz::bytes(data, size);
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
            zxfuzz::fail("write input file", path);
    }

    {
        zx::Database db;
        const zxfuzz::OpenResult opened = zxfuzz::openAsAtStartup(db, path);
        if (opened.opened) {
            try {
                zxfuzz::readAsAtStartup(db);
            } catch (const zx::DbError &) {
                // Reported to the user by the window that asked; the reads themselves must not crash.
            }
        } else if (opened.refusedAtOpen) {
            // A file the program cannot open is left exactly as it was.
            db.close();
            QFile f(path);
            ZX_FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == input, opened.messages.join(QLatin1Char('\n')));
        }
    }
    zxfuzz::takeMessages();
    return 0;
}
