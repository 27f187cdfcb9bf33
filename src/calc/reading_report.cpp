/*
 * Builds a meter's readings report from the table that buildReadingTable or buildLazyReadingTable
 * produces, plus a head of info lines taken from the meter's record. Both builders start from the
 * same empty report that holds only the columns. They copy the table's read flag, rows and
 * summary, and read the head last. The lazy builder leaves the rows in a shared compact table, and
 * whole() expands them only when asked.
 */
#include "calc/reading_report.h"

#include "calc/number_text.h"
#include "platform/date_text.h"
#include "store/database.h"

namespace zx {

QStringList meterInfoLines(const MeterInfoRecord &info, const QString &currency)
{
    const MeterRecord &m = info.meter;
    QStringList lines;
    lines << m.Bezeichnung;
    lines << QStringLiteral("Zählernummer: ") + m.Nummer;
    lines << QStringLiteral("Zählerstand: ") + m.AnfangsStand + QStringLiteral(" ") + m.Einheit;
    // formatDecimal returns empty text for a cost that is not a number, and then the line is left
    // out. For example, "0.5" becomes "0,50".
    const QString cost = formatDecimal(m.Kosten, 0, 2);
    if (!cost.trimmed().isEmpty())
        lines << QStringLiteral("Kosten pro Einheit: ") + cost + QStringLiteral(" ") + currency;
    QString date;
    // The date line is added only when the stored start date can be converted; otherwise it is
    // left out.
    if (storedDateToDisplay(m.AnfangsDatum, &date))
        lines << QStringLiteral("Datum: ") + date;
    if (!info.Objekt.trimmed().isEmpty())
        lines << QStringLiteral("Objekt: ") + info.Objekt;
    if (!m.Standort.trimmed().isEmpty())
        lines << QStringLiteral("Standort: ") + m.Standort;
    return lines;
}

namespace {

// The head of the report: the meter and its info lines. A meter whose record cannot be read still
// shows its readings, under a plain title.
void readReportHead(Database &db, const QString &meterId, const QString &currency, ReadingReport &report)
{
    // A blank key has no record, so the head stays empty.
    if (meterId.trimmed().isEmpty())
        return;
    try {
        MeterInfoRecord info;
        // Any result other than Loaded leaves the meter absent and the info lines empty, the same
        // as a read error.
        if (loadMeterInfo(db, meterId, &info) == LoadResult::Loaded) {
            report.infoLines = meterInfoLines(info, currency);
            report.meter = std::move(info);
        }
    } catch (const DbError &) {
        // Both are cleared whichever step threw, so the report never carries a meter without its
        // lines, or lines without their meter.
        report.meter.reset();
        report.infoLines.clear();
    }
}

// Builds the starting point that both builders use: key, currency, cost flag and the matching
// column set, with no rows and the no-data summary.
ReadingReport emptyReport(const QString &meterId, bool withCosts, const QString &currency)
{
    ReadingReport report;
    report.meterId = meterId;
    report.currency = currency;
    report.withCosts = withCosts;
    report.columns = readingColumns(withCosts);
    return report;
}

} // namespace

ReadingReport buildReadingReport(Database &db, const QString &meterId, bool withCosts, const QString &currency,
                                 std::optional<QList<ReadingQueryRow>> alreadyRead)
{
    ReadingReport report = emptyReport(meterId, withCosts, currency);
    ReadingTable table = buildReadingTable(db, meterId, withCosts, currency, std::move(alreadyRead));
    report.read = table.read;
    report.rows = std::move(table.rows);
    report.summary = std::move(table.summary);
    // The head is read after the table. A DbError from the readings query therefore propagates
    // before the meter record is touched.
    readReportHead(db, meterId, currency, report);
    return report;
}

ReadingReport LazyReadingReport::whole() const
{
    ReadingReport report = head;
    // Without a compact table the head already holds every row and is returned as it is. With one,
    // the head's rows are empty and are rebuilt here on each call.
    if (compact)
        report.rows = compact->rows();
    return report;
}

LazyReadingReport buildLazyReadingReport(Database &db, const QString &meterId, bool withCosts, const QString &currency,
                                         std::optional<CompactReadings> alreadyRead)
{
    LazyReadingReport lazy;
    lazy.head = emptyReport(meterId, withCosts, currency);
    LazyReadingTable table = buildLazyReadingTable(db, meterId, withCosts, currency, std::move(alreadyRead));
    lazy.head.read = table.table.read;
    lazy.head.rows = std::move(table.table.rows);
    lazy.head.summary = std::move(table.table.summary);
    lazy.compact = std::move(table.compact);
    readReportHead(db, meterId, currency, lazy.head);
    return lazy;
}

} // namespace zx
