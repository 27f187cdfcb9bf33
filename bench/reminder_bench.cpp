// Start-up figures of the reminder Ablesewecker, each paired with its baseline in the same run:
//   ReminderNothingDue   Ablesewecker on a database of 30 meters x 120 readings of which none is
//                        due, from process start to its end; paired with a bare Qt Widgets program
//                        that starts and quits at once (counters program_ms, bare_ms, pair_ratio)
//   ReminderTenDue       Ablesewecker with 10 due meters among them, from process start to the first
//                        painted window (--quit-after-show); paired with a bare Qt window
// Each pair runs back to back, the order alternating, and the ratio is taken pair by pair, so a busy
// moment of the machine hits both sides alike. bench/run prints the medians with their budgets.

#include "store/database.h"
#include "store/schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace {

// A small landlord's file: 30 meters read monthly for ten years. The query looks up each meter's
// latest reading among all readings, so its cost grows with meters x readings.
constexpr int kMeters = 30;
constexpr int kReadingsPerMeter = 120;

struct Homes
{
    QTemporaryDir root;
    QString binDir;
    QString nothingDue;
    QString tenDue;
};
Homes *g = nullptr;

QString makeHome(const QString &name)
{
    const QString home = g->root.path() + QLatin1Char('/') + name;
    for (const char *sub : {"/Documents/Zaehlix", "/.config", "/.cache", "/.local/share", "/run"})
        QDir().mkpath(home + QLatin1String(sub));
    QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    return home;
}

// Monthly meters with the reminder on, read on the 1st of each month up to last month, so their next
// date lies ahead; the first `due` of them were last read a year earlier and are overdue.
bool fillHome(const QString &home, int due)
{
    zx::Database db;
    if (!zx::openProgramDatabase(db, home + QStringLiteral("/Documents/Zaehlix/Rivadivir.dbs")).opened)
        return false;
    const QDate lastRead = QDate::currentDate().addDays(-3);
    zx::TransactionGuard t(db);
    int reading = 0;
    for (int m = 0; m < kMeters; ++m) {
        const QString id = QStringLiteral("ZH%1").arg(m + 1, 8, 10, QLatin1Char('0'));
        db.execute(QStringLiteral("INSERT INTO tab_zaehler (Zaehler_ID, Objekt_ID, PositionNr, Bezeichnung, "
                                  "AnfangsDatum, Intervall, Erinnerung, Standort) VALUES (?, '', ?, ?, ?, 3, 1, ?)"),
                   {id, m + 1, QStringLiteral("Zähler %1").arg(m + 1), QStringLiteral("2015-01-01"),
                    QStringLiteral("Keller")});
        const QDate newest = m < due ? lastRead.addYears(-1) : lastRead;
        for (int r = 0; r < kReadingsPerMeter; ++r)
            db.execute(QStringLiteral("INSERT INTO tab_daten (Daten_ID, Zaehler_ID, Datum, Stand) VALUES (?, ?, ?, ?)"),
                       {QStringLiteral("DT%1").arg(++reading, 8, 10, QLatin1Char('0')), id,
                        newest.addMonths(-r).toString(QStringLiteral("yyyy-MM-dd")), QString::number(1000 - r)});
    }
    t.commit();
    return true;
}

// One run of a program in a home; seconds from spawn to exit, or a negative value on failure.
double runProgram(const QString &program, const QStringList &args, const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<QByteArray> argStore{(g->binDir + QLatin1Char('/') + program).toLocal8Bit()};
    for (const QString &a : args)
        argStore.push_back(a.toLocal8Bit());
    std::vector<QByteArray> envStore;
    for (const QString &e : env.toStringList())
        envStore.push_back(e.toLocal8Bit());
    std::vector<char *> argv, envp;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The rows that --quit-after-show writes are of no interest here.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void pairedRuns(benchmark::State &state, const QString &home, const QStringList &reminderArgs, const QString &bare)
{
    std::vector<double> program, baseline, ratios;
    bool bareFirst = false;
    for (auto _ : state) {
        double r = 0, b = 0;
        if (bareFirst) {
            b = runProgram(bare, {}, home);
            r = runProgram(QStringLiteral("Ablesewecker"), reminderArgs, home);
        } else {
            r = runProgram(QStringLiteral("Ablesewecker"), reminderArgs, home);
            b = runProgram(bare, {}, home);
        }
        bareFirst = !bareFirst;
        if (r < 0 || b < 0) {
            state.SkipWithError("a program did not end normally");
            return;
        }
        state.SetIterationTime(r);
        program.push_back(r * 1e3);
        baseline.push_back(b * 1e3);
        ratios.push_back(r / b);
    }
    state.counters["program_ms"] = medianOf(program);
    state.counters["bare_ms"] = medianOf(baseline);
    state.counters["pair_ratio"] = medianOf(ratios);
}

void ReminderNothingDue(benchmark::State &state)
{
    pairedRuns(state, g->nothingDue, {}, QStringLiteral("zx_bare_quit"));
}

void ReminderTenDue(benchmark::State &state)
{
    pairedRuns(state, g->tenDue, {QStringLiteral("--quit-after-show")}, QStringLiteral("zx_bare_window"));
}

BENCHMARK(ReminderNothingDue)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(ReminderTenDue)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Homes homes;
    g = &homes;
    homes.binDir = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    for (const char *program : {"/Ablesewecker", "/zx_bare_quit", "/zx_bare_window"})
        if (!QFileInfo(homes.binDir + QLatin1String(program)).isExecutable()) {
            std::fprintf(stderr, "%s%s is missing; build it first\n", qPrintable(homes.binDir), program);
            return 1;
        }
    homes.nothingDue = makeHome(QStringLiteral("nothing-due"));
    homes.tenDue = makeHome(QStringLiteral("ten-due"));
    if (!homes.root.isValid() || !fillHome(homes.nothingDue, 0) || !fillHome(homes.tenDue, 10))
        return 1;
    // One run each first: the nothing-due home must end without a window, the other must show one.
    if (runProgram(QStringLiteral("Ablesewecker"), {}, homes.nothingDue) < 0 ||
        runProgram(QStringLiteral("Ablesewecker"), {QStringLiteral("--quit-after-show")}, homes.tenDue) < 0) {
        std::fprintf(stderr, "Ablesewecker did not end normally\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g = nullptr;
    return 0;
}
