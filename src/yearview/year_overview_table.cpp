/*
 * Turns a YearOverview into the texts shown for it. buildYearTable formats each block's rows into
 * a year label, a period, twelve month cells with their marks, a total and a change against the
 * year before, and it gathers the notes that explain the marks and the billing years.
 * yearTableReport lays that table out flat as a ReadingReport, with one report row for each table
 * row. yearTablePrintReport turns it for paper, so that months are rows and years are columns, cut
 * into sections by unit. Both report functions read only the YearTable, so its captions, cells and
 * notes must be built first.
 */
#include "yearview/year_overview_table.h"

#include "platform/date_text.h"

#include <functional>

namespace zx {

QString monthAbbreviation(int month)
{
    // The array is indexed by month - 1. A month outside 1 to 12 gives an empty string instead of
    // reading past the array.
    static const char16_t *const names[] = {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun",
                                            u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"};
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

YearTable buildYearTable(const YearOverview &overview)
{
    YearTable table;
    // Only the first block sets the captions, and with no blocks they start at January. For
    // example, billingMonth 6 gives m = 0 → (5 + 0) % 12 + 1 = 6 "Jun" and m = 7 → (5 + 7) % 12 +
    // 1 = 1 "Jan".
    const YearBlock *first = overview.blocks.isEmpty() ? nullptr : &overview.blocks.constFirst();
    const int startMonth = first ? first->billingMonth : 1;
    for (int m = 0; m < kMonthsPerYear; ++m)
        table.monthCaptions << monthAbbreviation((startMonth - 1 + m) % kMonthsPerYear + 1);

    QStringList billingNotes;
    for (const YearBlock &block : overview.blocks) {
        // Only a block that does not use calendar years adds a note. Blocks with the same billing
        // day and month build the same text, so the contains check keeps one note per distinct
        // start. For example, day 15 and month 6 give "Abrechnungsjahr ab 15.06.: ein Monat reicht
        // vom 15. bis zum 14. des Folgemonats", while day 1 leaves out the part after the colon.
        if (!block.calendarYears()) {
            const QString start = QStringLiteral("%1.%2.")
                                      .arg(block.billingDay, 2, 10, QLatin1Char('0'))
                                      .arg(block.billingMonth, 2, 10, QLatin1Char('0'));
            QString note = QStringLiteral("Abrechnungsjahr ab ") + start;
            if (block.billingDay != 1)
                note += QStringLiteral(": ein Monat reicht vom %1. bis zum %2. des Folgemonats")
                            .arg(block.billingDay)
                            .arg(block.billingDay - 1);
            if (!billingNotes.contains(note))
                billingNotes << note;
        }
        for (const YearRow &row : block.rows) {
            YearTableRow r;
            // The label is a single year when the block uses calendar years or when the row starts
            // and ends in the same year. Otherwise year 2024 gives "2024/25", and the % 100 with
            // zero padding turns 2099 into "2099/00".
            r.year = block.calendarYears() || row.start.year() == row.end.year()
                         ? QString::number(row.year)
                         : QStringLiteral("%1/%2").arg(row.year).arg((row.year + 1) % 100, 2, 10, QLatin1Char('0'));
            r.period = dateToDisplay(row.start) + QStringLiteral(" – ") + dateToDisplay(row.end);
            for (const YearCell &c : row.months) {
                YearTableCell cell;
                // A month without a value keeps an empty text and both flags false. The table-wide
                // any flags can only be switched on here, never back off.
                if (c.value) {
                    cell.interpolated = c.interpolated;
                    cell.partial = c.missingMeters > 0;
                    cell.text = c.value->toDisplay(block.decimals);
                    // The interpolated mark comes before the partial mark, so a value with both
                    // reads like "123,4*#".
                    if (cell.interpolated)
                        cell.text += kInterpolatedMark;
                    if (cell.partial)
                        cell.text += kPartialMark;
                    table.anyInterpolated = table.anyInterpolated || cell.interpolated;
                    table.anyPartial = table.anyPartial || cell.partial;
                }
                r.months << cell;
            }
            if (row.total)
                r.total = row.total->toDisplay(block.decimals);
            // Only a positive change gets an added "+". Zero and negative values get no added
            // sign, which gives texts like "+12,5 %". The change is always shown with one decimal,
            // whatever the block's decimals are.
            if (row.changePercent)
                r.change =
                    (row.changePercent->isNegative() || row.changePercent->isZero() ? QString() : QStringLiteral("+")) +
                    row.changePercent->toDisplay(1) + QStringLiteral(" %");
            r.unit = block.unit;
            table.rows << r;
        }
    }
    // The notes come in a fixed order: the two mark explanations (each only if some cell carries
    // that mark), then the billing-year notes, then the general line, which is added only when
    // there is at least one row.
    if (table.anyInterpolated)
        table.notes << QString(kInterpolatedMark) +
                           QStringLiteral(" interpoliert: das Monatsende lag zwischen zwei Ablesungen");
    if (table.anyPartial)
        table.notes << QString(kPartialMark) + QStringLiteral(" nicht alle Zähler haben für diesen Monat Werte");
    table.notes << billingNotes;
    if (!table.rows.isEmpty())
        table.notes << QStringLiteral("Leere Monate liegen außerhalb der Ablesungen; die Veränderung zum Vorjahr "
                                      "steht nur bei zwei vollständigen Jahren.");
    return table;
}

ReadingReport yearTableReport(const YearTable &table, const QString &title, const QStringList &infoLines)
{
    ReadingReport report;
    report.read = true;
    report.withCosts = false;
    // The notes appear twice: in the info lines after the title and the caller's lines, and again
    // as the summary text.
    report.infoLines << title << infoLines << table.notes;
    report.columns.append({QStringLiteral("Nr"), Qt::AlignLeft});
    report.columns.append({QStringLiteral("Jahr"), Qt::AlignLeft});
    for (const QString &caption : table.monthCaptions)
        report.columns.append({caption, Qt::AlignRight});
    report.columns.append({QStringLiteral("Summe"), Qt::AlignRight});
    report.columns.append({QStringLiteral("Einheit"), Qt::AlignLeft});
    report.columns.append({QStringLiteral("Vorjahr"), Qt::AlignRight});
    for (const YearTableRow &r : table.rows) {
        ReadingRow row;
        // Each row's cells start with the year text, followed by the months, the total, the unit
        // and the change.
        row.cells << r.year;
        for (const YearTableCell &c : r.months)
            row.cells << c.text;
        row.cells << r.total << r.unit << r.change;
        report.rows << row;
    }
    report.summary.text = table.notes.join(QLatin1Char('\n'));
    return report;
}

ReadingReport yearTablePrintReport(const YearTable &table, const QString &title, const QStringList &infoLines)
{
    ReadingReport report;
    report.read = true;
    report.withCosts = false;
    report.infoLines << title << infoLines << table.notes;

    // Sections: runs of rows of one unit, cut after kPrintedYears years.
    QList<QList<const YearTableRow *>> sections;
    // A new section starts at the first row, at a change of unit, or when the current section
    // already holds kPrintedYears rows. For example, 8 rows in kWh followed by 2 rows in m³ give
    // sections of 6, 2 and 2 rows. The sections hold pointers into table.rows, which stays
    // unchanged while the report is built.
    for (const YearTableRow &r : table.rows) {
        if (sections.isEmpty() || sections.constLast().constFirst()->unit != r.unit ||
            sections.constLast().size() >= kPrintedYears)
            sections.append(QList<const YearTableRow *>());
        sections.last().append(&r);
    }

    const QString empty(kPrintedEmpty);
    // shown puts kPrintedEmpty in place of an empty month, total or change text. Padding cells
    // past the end of a short section and the cells of the "Jahr" row stay empty.
    const auto shown = [&](const QString &text) { return text.isEmpty() ? empty : text; };
    report.columns.append({QStringLiteral("Nr"), Qt::AlignLeft});
    report.columns.append({QStringLiteral("Monat"), Qt::AlignLeft});
    // The year column headers come from the first section only; later sections name their own
    // years in a "Jahr" row. With no rows at all, every year header is empty.
    for (int i = 0; i < kPrintedYears; ++i) {
        const QList<const YearTableRow *> *first = sections.isEmpty() ? nullptr : &sections.constFirst();
        report.columns.append({first && i < first->size() ? first->at(i)->year : QString(), Qt::AlignRight});
    }
    report.columns.append({QStringLiteral("Einheit"), Qt::AlignLeft});

    // Each row holds the caption, exactly kPrintedYears year cells and one last cell. A section
    // with fewer years fills the remaining year columns with empty strings.
    const auto addRow = [&](const QString &caption, const QList<const YearTableRow *> &years,
                            const std::function<QString(const YearTableRow &)> &cell, const QString &last) {
        ReadingRow row;
        row.cells << caption;
        for (int i = 0; i < kPrintedYears; ++i)
            row.cells << (i < years.size() ? cell(*years.at(i)) : QString());
        row.cells << last;
        report.rows << row;
    };
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const QList<const YearTableRow *> &years = sections.at(s);
        if (s > 0)
            addRow(
                QStringLiteral("Jahr"), years, [](const YearTableRow &r) { return r.year; }, QString());
        // value(m) gives an empty string for an index that is not there, so a short captions list
        // or month list cannot read out of range.
        for (int m = 0; m < kMonthsPerYear; ++m)
            addRow(
                table.monthCaptions.value(m), years,
                [&](const YearTableRow &r) { return shown(r.months.value(m).text); }, QString());
        // Every section holds at least one row, and all rows in a section share one unit, so the
        // unit in the "Summe" row's last column comes from the section's first row.
        addRow(
            QStringLiteral("Summe"), years, [&](const YearTableRow &r) { return shown(r.total); },
            years.constFirst()->unit);
        addRow(
            QStringLiteral("Vorjahr"), years, [&](const YearTableRow &r) { return shown(r.change); }, QString());
    }
    return report;
}

} // namespace zx
