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
    const QString cost = formatDecimal(m.Kosten, 0, 2);
    if (!cost.trimmed().isEmpty())
        lines << QStringLiteral("Kosten pro Einheit: ") + cost + QStringLiteral(" ") + currency;
    QString date;
    if (storedDateToDisplay(m.AnfangsDatum, &date))
        lines << QStringLiteral("Datum: ") + date;
    if (!info.Objekt.trimmed().isEmpty())
        lines << QStringLiteral("Objekt: ") + info.Objekt;
    if (!m.Standort.trimmed().isEmpty())
        lines << QStringLiteral("Standort: ") + m.Standort;
    return lines;
}

ReadingReport buildReadingReport(Database &db, const QString &meterId, bool withCosts, const QString &currency,
                                 std::optional<QList<ReadingQueryRow>> alreadyRead)
{
    ReadingReport report;
    report.meterId = meterId;
    report.currency = currency;
    report.withCosts = withCosts;
    report.columns = readingColumns(withCosts);
    ReadingTable table = buildReadingTable(db, meterId, withCosts, currency, std::move(alreadyRead));
    report.read = table.read;
    report.rows = std::move(table.rows);
    report.summary = std::move(table.summary);
    if (meterId.trimmed().isEmpty())
        return report;
    // The head of the report is a description only: a meter whose record cannot be read still
    // shows its readings, under a plain title.
    try {
        MeterInfoRecord info;
        if (loadMeterInfo(db, meterId, &info) == LoadResult::Loaded) {
            report.infoLines = meterInfoLines(info, currency);
            report.meter = std::move(info);
        }
    } catch (const DbError &) {
        report.meter.reset();
        report.infoLines.clear();
    }
    return report;
}

} // namespace zx
