#include "app/startup_prefetch.h"

#include "store/database.h"

#include <QFileInfo>

namespace zx {

namespace {

constexpr int kScanCacheKib = 256;

} // namespace

StartupPrefetch::StartupPrefetch(const QString &databasePath, const QString &objectFilter, int rememberedMeterIndex)
    : m_path(databasePath), m_filter(objectFilter), m_remembered(rememberedMeterIndex)
{
    if (!QFileInfo::exists(m_path))
        return;
    m_metersRead = m_metersDone.get_future();
    m_readingsRead = m_readingsDone.get_future();
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // No thread to spare: the window reads everything itself.
        m_metersRead = {};
        m_readingsRead = {};
    }
}

StartupPrefetch::~StartupPrefetch()
{
    wait();
}

void StartupPrefetch::run()
{
    // A failed read is left to the window, which reports its own errors.
    Database db;
    QString id;
    try {
        db.open(m_path, Database::OpenMode::ReadOnly);
        // The readings query walks the whole readings table once.
        db.limitPageCache(kScanCacheKib);
        QList<MeterListEntry> meters = queryMeterEntries(db, m_filter);
        // The same choice as the meter list makes when it restores the selection.
        if (!meters.isEmpty()) {
            const int index = m_remembered >= 0 && m_remembered < meters.size() ? m_remembered : 0;
            id = meters.at(index).id;
        }
        m_meters = std::move(meters);
    } catch (...) {
        m_meters.reset();
    }
    m_metersDone.set_value();
    if (!id.isEmpty()) {
        try {
            if (db.tableExists(QStringLiteral("tab_daten"))) {
                m_readings = queryCompactReadings(db, id);
                m_meterId = id;
            }
        } catch (...) {
            m_readings.reset();
            m_meterId.clear();
        }
    }
    m_readingsDone.set_value();
}

void StartupPrefetch::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void StartupPrefetch::waitFor(std::future<void> &ready)
{
    if (ready.valid())
        ready.wait();
}

std::optional<QList<MeterListEntry>> StartupPrefetch::takeMeters(const QString &objectFilter)
{
    waitFor(m_metersRead);
    std::optional<QList<MeterListEntry>> out;
    if (objectFilter == m_filter)
        out.swap(m_meters);
    m_meters.reset();
    return out;
}

std::optional<QList<ReadingQueryRow>> StartupPrefetch::takeReadings(const QString &meterId)
{
    const std::optional<CompactReadings> compact = takeCompactReadings(meterId);
    if (!compact)
        return std::nullopt;
    return compact->rows();
}

std::optional<CompactReadings> StartupPrefetch::takeCompactReadings(const QString &meterId)
{
    waitFor(m_readingsRead);
    std::optional<CompactReadings> out;
    if (!meterId.isEmpty() && meterId == m_meterId)
        out.swap(m_readings);
    m_readings.reset();
    return out;
}

} // namespace zx
