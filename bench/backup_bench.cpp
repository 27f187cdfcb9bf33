// The backup of a 50 MB database next to what the system's own tools take for the same file:
//   BackupCopy        the backup's file work: copy into a temporary file beside the old backup,
//                     flush it to disk, compare sizes, open it read-only for SQLite's quick check,
//                     rename it over the old backup (counter MB: the file's size); the old
//                     backup's space is given back after the user's wait, outside the timing
//   BackupCopyFloor   `cp` of the same file onto an old copy, then `sync`
// bench/run prints both medians with the ratio and the budget.

#include "backup/backup_files.h"
#include "demo_data.h"
#include "store/backup_check.h"
#include "store/database.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

constexpr qint64 kTargetSize = 50LL * 1000 * 1000;

struct BackupBenchData
{
    QTemporaryDir root;
    QString source;
    QString backup;   // the program's backup
    QString baseline; // cp's copy
    qint64 size = 0;
};

// The database is written once, on first use, and grown until it reaches 50 MB.
BackupBenchData *data()
{
    static std::unique_ptr<BackupBenchData> d = [] {
        auto made = std::make_unique<BackupBenchData>();
        made->root.setAutoRemove(qEnvironmentVariableIsEmpty("ZX_BENCH_KEEP"));
        made->source = made->root.filePath(QStringLiteral("Rivadivir.dbs"));
        QFile::remove(made->source);
        made->backup = made->root.filePath(QStringLiteral("Sicherung/Rivadivir.dbs"));
        made->baseline = made->root.filePath(QStringLiteral("cp/Rivadivir.dbs"));
        QDir(made->root.path()).mkpath(QStringLiteral("Sicherung"));
        QDir(made->root.path()).mkpath(QStringLiteral("cp"));
        zx::Database db;
        if (!zx::openProgramDatabase(db, made->source).opened)
            return made;
        zx::DemoDataOptions options;
        options.objects = 1;
        options.meters = 10;
        options.readingsPerMeter = 20000;
        while (QFileInfo(made->source).size() < kTargetSize) {
            zx::writeDemoData(db, options);
            ++options.seed;
        }
        db.close();
        made->size = QFileInfo(made->source).size();
        return made;
    }();
    return d.get();
}

bool runTool(const std::vector<const char *> &args)
{
    std::vector<char *> argv;
    for (const char *a : args)
        argv.push_back(const_cast<char *>(a));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BackupCopy(benchmark::State &state)
{
    BackupBenchData *d = data();
    if (d->size < kTargetSize) {
        state.SkipWithError("the database could not be written");
        return;
    }
    // The first backup: every measured run replaces an old one, as the user's backups do.
    zx::copyFileSafely(d->source, d->backup, {});
    for (auto _ : state) {
        if (zx::copyFileSafely(d->source, d->backup, &zx::isSoundDatabaseFile) != zx::SafeCopyResult::Ok) {
            state.SkipWithError("the backup failed");
            return;
        }
        // Not timed, and not left to slow the next run or the baseline.
        state.PauseTiming();
        zx::finishBackgroundCloses();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(d->size) / 1e6;
}

void BackupCopyFloor(benchmark::State &state)
{
    BackupBenchData *d = data();
    if (d->size < kTargetSize) {
        state.SkipWithError("the database could not be written");
        return;
    }
    const QByteArray source = QFile::encodeName(d->source);
    const QByteArray target = QFile::encodeName(d->baseline);
    runTool({"cp", source.constData(), target.constData()});
    for (auto _ : state) {
        if (!runTool({"cp", source.constData(), target.constData()}) || !runTool({"sync"})) {
            state.SkipWithError("cp or sync failed");
            return;
        }
    }
    state.counters["MB"] = double(d->size) / 1e6;
}

} // namespace

BENCHMARK(BackupCopy)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BackupCopyFloor)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
