#pragma once

#include "app/meter_entries.h"
#include "calc/reading_report.h"
#include "calc/reading_table.h"

#include <QList>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace zx {

class Database;

// Reads what the main window shows first - the meter list and the readings of the remembered
// meter - on a read-only connection of its own in a second thread, in one snapshot of the file,
// while the window is being built. The window takes the results once and reads everything else
// itself. Any failure here only means the window reads the data the usual way.
class StartupPrefetch
{
public:
    // For that object filter and meter index; start it after the database has been opened and
    // brought up to date.
    StartupPrefetch(const QString &databasePath, const QString &objectFilter, int rememberedMeterIndex);
    // For the filter and meter the settings file remembers, read in the second thread too: made at
    // the very start of the program, before its own settings and database are open. Call
    // expectSchema() once the program has opened the database.
    // The two paths are asked for in the second thread as well (finding the documents folder reads
    // a file); an empty settings path reads for no filter and the first meter.
    static std::unique_ptr<StartupPrefetch> forRememberedSelection(std::function<QString()> databasePath,
                                                                   std::function<QString()> settingsPath);
    ~StartupPrefetch();

    // What was read counts only when it was read from the file as the program has it open: the
    // same schema counter, and nothing changed by the program's own connection (opening brings an
    // old file up to date). Otherwise every take gives nothing.
    void expectSchema(int schemaVersion, bool unchangedSinceOpen);
    // The program's database as it is now.
    void expectSchemaOf(Database &db);
    StartupPrefetch(const StartupPrefetch &) = delete;
    StartupPrefetch &operator=(const StartupPrefetch &) = delete;

    // Started at the very start (forRememberedSelection), the thread first loads the system's font
    // configuration, which the first text the window measures would otherwise load on the
    // program's thread. Returns once that is done (at once for the other constructor or without a
    // thread): the window is built after it, so the program's thread does not load it a second time.
    void waitForFontConfiguration();

    // The meter list for that object filter, once; empty when the read failed, was taken
    // already or was made for another filter.
    std::optional<QList<MeterListEntry>> takeMeters(const QString &objectFilter);
    // The readings query of that meter, once; empty when it was not read for this meter.
    std::optional<QList<ReadingQueryRow>> takeReadings(const QString &meterId);
    // The same in the compact form the readings table keeps, once.
    std::optional<CompactReadings> takeCompactReadings(const QString &meterId);
    // The readings table of that meter as the window shows it - with or without the cost columns,
    // in that currency - once; only made when the settings file was read here
    // (forRememberedSelection), and empty when it was made with other choices or could not be made.
    std::optional<LazyReadingReport> takeReport(const QString &meterId, bool withCosts, const QString &currency);

private:
    StartupPrefetch(std::function<QString()> databasePath, std::function<QString()> settingsPath);
    void start();
    void run();
    bool readFromExpectedFile() const;
    void wait();
    static void waitFor(std::future<void> &ready);

    QString m_path;
    // Asked for in the thread when set, and then the settings file read for m_filter and m_remembered.
    std::function<QString()> m_pathOf;
    std::function<QString()> m_settingsPathOf;
    QString m_filter;
    int m_remembered = -1;
    // Set when the settings file was read: the readings table is made here as well.
    bool m_makeReport = false;
    bool m_withCosts = true;
    QString m_currency;
    // The schema counter the reads saw (written by the thread before m_metersRead is ready), and
    // what the program expects (set on the program's thread).
    int m_schemaVersion = -1;
    std::optional<int> m_expectedSchema;
    bool m_expectUnchanged = true;
    std::thread m_thread;
    // Written by the thread only. The meter list is read once m_metersRead is ready (the window
    // builds its cards while the readings are still being read), the readings once m_readingsRead
    // is (the thread closes its connection after that).
    std::promise<void> m_fontsDone;
    std::future<void> m_fontsLoaded;
    std::promise<void> m_metersDone;
    std::future<void> m_metersRead;
    std::promise<void> m_readingsDone;
    std::future<void> m_readingsRead;
    std::optional<QList<MeterListEntry>> m_meters;
    QString m_meterId;
    // Compact: a remembered meter may have hundreds of thousands of readings.
    std::optional<CompactReadings> m_readings;
    std::optional<LazyReadingReport> m_report;
};

} // namespace zx
