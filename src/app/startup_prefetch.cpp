#include "app/startup_prefetch.h"

#include "app_core/settings.h"
#include "platform/font_configuration.h"
#include "platform/heap_pages.h"
#include "store/database.h"

#include <QFileInfo>

namespace zx {

namespace {

constexpr int kScanCacheKib = 256;

} // namespace

StartupPrefetch::StartupPrefetch(const QString &databasePath, const QString &objectFilter, int rememberedMeterIndex)
    : m_path(databasePath), m_filter(objectFilter), m_remembered(rememberedMeterIndex)
{
    start();
}

StartupPrefetch::StartupPrefetch(std::function<QString()> databasePath, std::function<QString()> settingsPath)
    : m_pathOf(std::move(databasePath)), m_settingsPathOf(std::move(settingsPath))
{
    start();
}

std::unique_ptr<StartupPrefetch> StartupPrefetch::forRememberedSelection(std::function<QString()> databasePath,
                                                                         std::function<QString()> settingsPath)
{
    return std::unique_ptr<StartupPrefetch>(new StartupPrefetch(std::move(databasePath), std::move(settingsPath)));
}

void StartupPrefetch::start()
{
    // With the path still to be found, the thread looks for the file itself.
    if (!m_pathOf && !QFileInfo::exists(m_path))
        return;
    if (m_pathOf)
        m_fontsLoaded = m_fontsDone.get_future();
    m_metersRead = m_metersDone.get_future();
    m_readingsRead = m_readingsDone.get_future();
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        // No thread to spare: the window reads everything itself.
        m_fontsLoaded = {};
        m_metersRead = {};
        m_readingsRead = {};
    }
}

StartupPrefetch::~StartupPrefetch()
{
    wait();
}

void StartupPrefetch::expectSchema(int schemaVersion, bool unchangedSinceOpen)
{
    m_expectedSchema = schemaVersion;
    m_expectUnchanged = unchangedSinceOpen;
}

void StartupPrefetch::expectSchemaOf(Database &db)
{
    try {
        expectSchema(db.schemaVersion(), db.totalChanges() == 0);
    } catch (...) {
        expectSchema(-1, false);
    }
}

bool StartupPrefetch::readFromExpectedFile() const
{
    if (!m_expectedSchema)
        return true;
    return m_expectUnchanged && *m_expectedSchema == m_schemaVersion && m_schemaVersion >= 0;
}

void StartupPrefetch::run()
{
    // What this thread reads is a heap of its own: in large pages too.
    const LargeThreadHeap largePages;
    if (m_pathOf) {
        // Made at the start of the program: the window needs the fonts before the lists.
        loadSystemFontConfiguration();
        m_fontsDone.set_value();
        m_path = m_pathOf();
        if (!QFileInfo::exists(m_path)) {
            m_metersDone.set_value();
            m_readingsDone.set_value();
            return;
        }
        const QString settingsPath = m_settingsPathOf ? m_settingsPathOf() : QString();
        const RememberedSelection remembered =
            settingsPath.isEmpty() ? RememberedSelection() : readRememberedSelection(settingsPath);
        m_filter = remembered.objekt;
        m_remembered = remembered.zaehler;
        m_withCosts = remembered.kosten;
        m_currency = remembered.waehrung;
        m_makeReport = true;
    }
    // A failed read is left to the window, which reports its own errors.
    Database db;
    QString id;
    try {
        db.open(m_path, Database::OpenMode::ReadOnly);
        // The readings query walks the whole readings table once.
        db.limitPageCache(kScanCacheKib);
        // Both lists from one state of the file, whose schema counter says which state it was.
        db.beginTransaction();
        m_schemaVersion = db.schemaVersion();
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
        // The table's rows too, from the same snapshot; the readings stay for takeReadings().
        if (m_makeReport && !m_meterId.isEmpty()) {
            try {
                m_report = buildLazyReadingReport(db, id, m_withCosts, m_currency, m_readings);
            } catch (...) {
                m_report.reset();
            }
        }
    }
    m_readingsDone.set_value();
}

void StartupPrefetch::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void StartupPrefetch::waitForFontConfiguration()
{
    waitFor(m_fontsLoaded);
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
    if (objectFilter == m_filter && readFromExpectedFile())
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

std::optional<LazyReadingReport> StartupPrefetch::takeReport(const QString &meterId, bool withCosts,
                                                             const QString &currency)
{
    waitFor(m_readingsRead);
    std::optional<LazyReadingReport> out;
    if (m_report && m_report->head.read && !meterId.isEmpty() && meterId == m_meterId && withCosts == m_withCosts &&
        currency == m_currency && readFromExpectedFile())
        out.swap(m_report);
    m_report.reset();
    return out;
}

std::optional<CompactReadings> StartupPrefetch::takeCompactReadings(const QString &meterId)
{
    waitFor(m_readingsRead);
    std::optional<CompactReadings> out;
    if (!meterId.isEmpty() && meterId == m_meterId && readFromExpectedFile())
        out.swap(m_readings);
    m_readings.reset();
    return out;
}

} // namespace zx
