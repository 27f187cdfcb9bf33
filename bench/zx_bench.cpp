// Speed and memory figures of the main program, each next to its baseline from the same run:
//   ReadingsTable/N        fill the readings table of a meter with N readings (query, formulas,
//                          list view rows, summary, the repaint that follows)
//   ReadingsQueryFloor/N   the same query on bare SQLite, every column of every row read
//   MeterList              reload the meter list of the main window with 1 000 meters
//   MeterListQueryFloor    its query on bare SQLite
//   Startup                Rivadivir from process start to the first painted main window,
//                          1 000 meters x 100 readings (whole process, offscreen), each start
//                          paired with one of a bare Qt program showing an empty main window
//                          (counters bare_ms, pair_ratio)
//   PeakMemory             largest resident size of Rivadivir started with the 100 000-reading
//                          meter selected (counter peak_MB)
//   PeakMemoryBareWindow   the same for the bare Qt program
// bench/run prints the medians as a table with the ratios and budgets.

#include "app/form_verbrauch.h"
#include "app/readings_view.h"
#include "app/startup.h"
#include "app_core/message_log.h"
#include "app_core/settings.h"
#include "controls/tavo_dsg_list_view.h"
#include "demo_data.h"
#include "platform/codepage.h"
#include "store/database.h"
#include "store/schema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The statements as the program runs them (readings_view.cpp, meter_list.cpp).
const QString kReadingsSql =
    QStringLiteral("SELECT d.Daten_ID, z.ZaehlerTyp, z.Zusatzzahl, z.Brennwert, d.Datum, d.Stand, "
                   "z.Anfangsstand, z.AnfangsDatum, z.Kosten, d.Bemerkung "
                   "FROM tab_daten d LEFT JOIN tab_zaehler z ON d.Zaehler_ID = z.Zaehler_ID "
                   "WHERE d.Zaehler_ID = ? ORDER BY d.Datum");
const QString kMeterListSql =
    QStringLiteral("SELECT z.Zaehler_ID, z.Objekt_ID, z.Bezeichnung, z.Nummer, z.ZaehlerTyp, z.Farbe, z.AnfangsDatum, "
                   "z.AnfangsStand, z.Einheit, z.Standort, z.PositionNr, "
                   "(SELECT o.Bezeichnung FROM tab_objekte o WHERE o.Objekt_ID = z.Objekt_ID) AS Objekt "
                   "FROM tab_zaehler z ORDER BY z.PositionNr, z.rowid");

constexpr int kMemoryMeterIndex = 2; // the 100 000-reading meter's place in the memory database

struct BenchData
{
    QTemporaryDir root;
    // Runtime folders live in memory, as /run/user/<uid> does on a desktop, when /dev/shm allows.
    QTemporaryDir runtimeRoot{QStringLiteral("/dev/shm/zx-bench-XXXXXX")};
    QString binDir;
    QProcessEnvironment childBase; // the environment the bench was started with

    zx::Database readingsDb;
    std::map<int, QString> readingMeters; // number of readings -> meter

    QString startupHome; // 1 000 meters x 100 readings
    zx::Database startupDb;
    QString memoryHome; // five meters, the third with 100 000 readings, remembered as selected
};
BenchData *g = nullptr;

QString homeDatabase(const QString &home)
{
    return home + QStringLiteral("/Documents/Zaehlix/Rivadivir.dbs");
}

// The private runtime folder of a home: in memory when possible, else inside the home.
QString runtimeDir(const QString &home)
{
    if (g->runtimeRoot.isValid())
        return g->runtimeRoot.filePath(QFileInfo(home).fileName());
    return home + QStringLiteral("/run");
}

// A fresh home as a new user has it: documents folder, config, cache, a private runtime folder.
QString makeHome(const QString &name)
{
    const QString home = g->root.path() + QLatin1Char('/') + name;
    for (const char *sub : {"/Documents/Zaehlix", "/.config", "/.cache", "/.local/share"})
        QDir().mkpath(home + QLatin1String(sub));
    QDir().mkpath(runtimeDir(home));
    QFile::setPermissions(runtimeDir(home), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    }
    return home;
}

void fillDatabase(zx::Database &db, const QString &path, const zx::DemoDataOptions &options,
                  zx::DemoDataSummary *summary = nullptr)
{
    if (!zx::openProgramDatabase(db, path).opened)
        throw zx::DbError(QStringLiteral("open"), path);
    const zx::DemoDataSummary s = zx::writeDemoData(db, options);
    if (summary)
        *summary = s;
}

// ---- processes ---------------------------------------------------------------------------------

struct ProcessRun
{
    double seconds = 0;
    double maxRssMb = 0;
    int status = -1;
};

// Programs are started by a small launcher forked before the bench has grown: Linux counts the
// resident size of the process that calls exec into the new program's peak, so starting them from
// the bench itself (which holds the test databases) would hide the program's own peak.
class Launcher
{
public:
    bool start()
    {
        int request[2], reply[2];
        if (pipe(request) != 0 || pipe(reply) != 0)
            return false;
        m_pid = fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            close(request[1]);
            close(reply[0]);
            serve(request[0], reply[1]);
            _exit(0);
        }
        close(request[0]);
        close(reply[1]);
        m_request = request[1];
        m_reply = reply[0];
        return true;
    }

    ~Launcher()
    {
        if (m_pid > 0) {
            close(m_request);
            close(m_reply);
            waitpid(m_pid, nullptr, 0);
        }
    }

    ProcessRun run(const std::vector<QByteArray> &args, const std::vector<QByteArray> &env)
    {
        QByteArray message;
        for (const std::vector<QByteArray> *list : {&args, &env}) {
            appendNumber(&message, quint32(list->size()));
            for (const QByteArray &item : *list) {
                appendNumber(&message, quint32(item.size()));
                message += item;
            }
        }
        ProcessRun run;
        if (!writeAll(m_request, message.constData(), size_t(message.size())) || !readAll(m_reply, &run, sizeof run))
            run.status = -1;
        return run;
    }

private:
    static void appendNumber(QByteArray *out, quint32 n) { out->append(reinterpret_cast<const char *>(&n), sizeof n); }
    static bool writeAll(int fd, const void *data, size_t size)
    {
        const char *p = static_cast<const char *>(data);
        while (size > 0) {
            const ssize_t n = write(fd, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }
    static bool readAll(int fd, void *data, size_t size)
    {
        char *p = static_cast<char *>(data);
        while (size > 0) {
            const ssize_t n = read(fd, p, size);
            if (n <= 0)
                return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }
    static bool readList(int fd, std::vector<std::string> *out)
    {
        quint32 count = 0;
        if (!readAll(fd, &count, sizeof count))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            quint32 size = 0;
            if (!readAll(fd, &size, sizeof size))
                return false;
            std::string item(size, '\0');
            if (!readAll(fd, item.data(), size))
                return false;
            out->push_back(std::move(item));
        }
        return true;
    }

    static void serve(int requests, int replies)
    {
        for (;;) {
            std::vector<std::string> args, env;
            if (!readList(requests, &args) || !readList(requests, &env) || args.empty())
                return;
            std::vector<char *> argv, envp;
            for (std::string &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            for (std::string &e : env)
                envp.push_back(e.data());
            envp.push_back(nullptr);

            ProcessRun run;
            const auto begin = std::chrono::steady_clock::now();
            pid_t pid = 0;
            int status = 0;
            rusage usage{};
            if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 &&
                wait4(pid, &status, 0, &usage) == pid) {
                run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                run.maxRssMb = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
                run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (!writeAll(replies, &run, sizeof run))
                return;
        }
    }

    pid_t m_pid = -1;
    int m_request = -1;
    int m_reply = -1;
};
Launcher *launcher = nullptr;

ProcessRun runProcess(const QString &program, const QStringList &args, const QString &home)
{
    QProcessEnvironment env = g->childBase;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir(home));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    std::vector<QByteArray> argv{program.toLocal8Bit()};
    for (const QString &a : args)
        argv.push_back(a.toLocal8Bit());
    std::vector<QByteArray> envp;
    for (const QString &e : env.toStringList())
        envp.push_back(e.toLocal8Bit());
    return launcher->run(argv, envp);
}

ProcessRun runRivadivir(const QString &home)
{
    return runProcess(
        g->binDir + QStringLiteral("/Rivadivir"),
        {QStringLiteral("--quit-after-show"), QStringLiteral("--message-log"), home + QStringLiteral("/messages.log")},
        home);
}

ProcessRun runBareWindow(const QString &home)
{
    return runProcess(g->binDir + QStringLiteral("/zx_bare_window"), {}, home);
}

void timeProcesses(benchmark::State &state, const std::function<ProcessRun()> &start)
{
    double peak = 0;
    for (auto _ : state) {
        const ProcessRun run = start();
        if (run.status != 0) {
            state.SkipWithError("the program did not end normally");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.maxRssMb);
    }
    state.counters["peak_MB"] = peak;
}

// ---- benchmarks --------------------------------------------------------------------------------

void ReadingsTable(benchmark::State &state)
{
    const QString meter = g->readingMeters.at(int(state.range(0)));
    TTavoDsgListView view;
    view.resize(650, 450);
    view.show();
    zx::ReadingsView readings(g->readingsDb, &view);
    readings.buildColumns(true);
    // One fill before timing, so every run measures switching to the meter in a running program
    // rather than the first touch of fresh memory.
    readings.fill(meter, QStringLiteral("€"));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        readings.fill(meter, QStringLiteral("€"));
        // What the fill leaves to the event loop (layout, repaint) belongs to what the user waits for.
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(readings.rows().size());
    if (readings.rows().size() != state.range(0))
        state.SkipWithError("unexpected number of rows");
}

void ReadingsQueryFloor(benchmark::State &state)
{
    const QByteArray sql = zx::toAnsi(kReadingsSql);
    const QByteArray meter = zx::toAnsi(g->readingMeters.at(int(state.range(0))));
    sqlite3 *db = g->readingsDb.handle();
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_bind_text(st, 1, meter.constData(), int(meter.size()), SQLITE_STATIC);
        rows = 0;
        qint64 bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 10; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                bytes += sqlite3_column_bytes(st, c);
            }
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = double(rows);
}

void MeterList(benchmark::State &state)
{
    zx::settings().reset(zx::SettingsEnvironment::fromSystem(0, -1));
    TForm_Verbrauch window(g->startupDb);
    window.initialize();
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.fillMeterList(false);
        QCoreApplication::processEvents();
    }
}

void MeterListQueryFloor(benchmark::State &state)
{
    const QByteArray sql = zx::toAnsi(kMeterListSql);
    sqlite3 *db = g->startupDb.handle();
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        rows = 0;
        qint64 bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 12; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                bytes += sqlite3_column_bytes(st, c);
            }
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = double(rows);
}

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Rivadivir and the bare window started in pairs, one right after the other (which one first
// alternates), so both see the machine in the same state; the ratio is taken pair by pair.
// The time is Rivadivir's; counters: bare_ms (the bare window's median), pair_ratio (the median
// ratio of the pairs).
void Startup(benchmark::State &state)
{
    std::vector<double> program, bare, ratios;
    bool bareFirst = false;
    for (auto _ : state) {
        ProcessRun b, r;
        if (bareFirst) {
            b = runBareWindow(g->startupHome);
            r = runRivadivir(g->startupHome);
        } else {
            r = runRivadivir(g->startupHome);
            b = runBareWindow(g->startupHome);
        }
        bareFirst = !bareFirst;
        if (r.status != 0 || b.status != 0) {
            state.SkipWithError("a program did not end normally");
            return;
        }
        state.SetIterationTime(r.seconds);
        program.push_back(r.seconds * 1e3);
        bare.push_back(b.seconds * 1e3);
        ratios.push_back(r.seconds / b.seconds);
    }
    state.counters["program_ms"] = medianOf(program);
    state.counters["bare_ms"] = medianOf(bare);
    state.counters["pair_ratio"] = medianOf(ratios);
}

void PeakMemory(benchmark::State &state)
{
    timeProcesses(state, [] { return runRivadivir(g->memoryHome); });
}

void PeakMemoryBareWindow(benchmark::State &state)
{
    timeProcesses(state, [] { return runBareWindow(g->memoryHome); });
}

BENCHMARK(ReadingsTable)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadingsQueryFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(MeterList)->Unit(benchmark::kMillisecond);
BENCHMARK(MeterListQueryFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(Startup)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemoryBareWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Databases and homes for every benchmark; the in-process part runs in a home of its own, so
// nothing reaches the real user's files.
bool prepare(const char *argv0)
{
    g->childBase = QProcessEnvironment::systemEnvironment();
    g->binDir = QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    for (const char *program : {"/Rivadivir", "/zx_bare_window"})
        if (!QFileInfo(g->binDir + QLatin1String(program)).isExecutable()) {
            std::fprintf(stderr, "%s%s is missing; build it first\n", qPrintable(g->binDir), program);
            return false;
        }

    const QString self = makeHome(QStringLiteral("bench"));
    qputenv("HOME", self.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (self + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (self + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (self + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir(self).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // ZX_BENCH_KEEP=1 leaves the homes and databases behind for a look afterwards.
    g->root.setAutoRemove(qEnvironmentVariableIsEmpty("ZX_BENCH_KEEP"));
    std::fprintf(stderr, "Writing the benchmark databases to %s ...\n", qPrintable(g->root.path()));
    // Three gas meters (the most work per row) with 1 000, 10 000 and 100 000 readings.
    zx::DemoDataOptions readings;
    readings.objects = 1;
    readings.meters = 3;
    readings.kind = zx::demoGasMeterKind();
    readings.readingCounts = {1000, 10000, 100000};
    readings.readingsPerMeter = 1;
    readings.counterEvents = false; // plain readings, as the bare query reads them
    zx::DemoDataSummary s;
    fillDatabase(g->readingsDb, self + QStringLiteral("/Documents/Zaehlix/Rivadivir.dbs"), readings, &s);
    for (int i = 0; i < 3; ++i)
        g->readingMeters[readings.readingCounts.at(i)] = s.meterIds.at(i);

    zx::DemoDataOptions startup;
    startup.objects = 20;
    startup.meters = 1000;
    startup.readingsPerMeter = 100;
    g->startupHome = makeHome(QStringLiteral("startup"));
    fillDatabase(g->startupDb, homeDatabase(g->startupHome), startup);

    zx::DemoDataOptions memory;
    memory.objects = 2;
    memory.meters = 5;
    memory.kind = zx::demoGasMeterKind();
    memory.readingCounts = {100, 100, 100000, 100, 100};
    g->memoryHome = makeHome(QStringLiteral("memory"));
    {
        zx::Database db;
        fillDatabase(db, homeDatabase(g->memoryHome), memory);
    }
    QDir().mkpath(g->memoryHome + QStringLiteral("/.config/Zaehlix"));
    {
        QFile ini(g->memoryHome + QStringLiteral("/.config/Zaehlix/Rivadivir.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(QByteArray("[LAST]\r\nZaehler=") + QByteArray::number(kMemoryMeterIndex) + "\r\n");
    }

    // One start each, so the measured runs find the homes as a returning user leaves them, and
    // the messages the program gave can be checked.
    for (const QString &home : {g->startupHome, g->memoryHome}) {
        const ProcessRun run = runRivadivir(home);
        QFile log(home + QStringLiteral("/messages.log"));
        if (log.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Messages of Rivadivir in %s:\n%s", qPrintable(home), log.readAll().constData());
            log.close();
            log.remove();
        }
        if (run.status != 0) {
            std::fprintf(stderr, "Rivadivir ended with %d in %s\n", run.status, qPrintable(home));
            return false;
        }
    }
    // The databases just written go to the disk now, not while the figures are taken.
    ::sync();
    // The program writes the selected meter back at its end: it must still be the big one.
    const QSettings ini(g->memoryHome + QStringLiteral("/.config/Zaehlix/Rivadivir.ini"), QSettings::IniFormat);
    if (ini.value(QStringLiteral("LAST/Zaehler")).toInt() != kMemoryMeterIndex) {
        std::fprintf(stderr, "Rivadivir did not select the 100 000-reading meter\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Launcher processes;
    if (!processes.start())
        return 1;
    launcher = &processes;
    BenchData data;
    g = &data;
    if (!data.root.isValid() || !prepare(argv[0]))
        return 1;
    zx::installMessageLog(data.root.path() + QStringLiteral("/bench-messages.log"));
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g = nullptr;
    return 0;
}
