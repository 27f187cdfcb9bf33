#pragma once

#include "app/meter_entries.h"
#include "calc/reading_table.h"

#include <QList>
#include <QString>

#include <future>
#include <optional>
#include <thread>

namespace zx {

// Reads what the main window shows first - the meter list and the readings of the remembered
// meter - on a read-only connection of its own in a second thread, while the window is being
// built. Start it after the database has been opened and brought up to date; the window takes the
// results once and reads everything else itself. Any failure here only means the window reads
// the data the usual way.
class StartupPrefetch
{
public:
    StartupPrefetch(const QString &databasePath, const QString &objectFilter, int rememberedMeterIndex);
    ~StartupPrefetch();
    StartupPrefetch(const StartupPrefetch &) = delete;
    StartupPrefetch &operator=(const StartupPrefetch &) = delete;

    // The meter list for that object filter, once; empty when the read failed, was taken
    // already or was made for another filter.
    std::optional<QList<MeterListEntry>> takeMeters(const QString &objectFilter);
    // The readings query of that meter, once; empty when it was not read for this meter.
    std::optional<QList<ReadingQueryRow>> takeReadings(const QString &meterId);
    // The same in the compact form the readings table keeps, once.
    std::optional<CompactReadings> takeCompactReadings(const QString &meterId);

private:
    void run();
    void wait();
    static void waitFor(std::future<void> &ready);

    QString m_path;
    QString m_filter;
    int m_remembered;
    std::thread m_thread;
    // Written by the thread only. The meter list is read once m_metersRead is ready (the window
    // builds its cards while the readings are still being read), the readings once m_readingsRead
    // is (the thread closes its connection after that).
    std::promise<void> m_metersDone;
    std::future<void> m_metersRead;
    std::promise<void> m_readingsDone;
    std::future<void> m_readingsRead;
    std::optional<QList<MeterListEntry>> m_meters;
    QString m_meterId;
    // Compact: a remembered meter may have hundreds of thousands of readings.
    std::optional<CompactReadings> m_readings;
};

} // namespace zx
