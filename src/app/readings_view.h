#pragma once

#include "calc/reading_report.h"

#include <QList>
#include <QString>

#include <optional>

class TTavoDsgListView;
class TVistaGradPanel;

namespace zx {

class Database;
class StartupPrefetch;

// Pixel widths of the readings table's columns in the order of readingColumns(); -1 for the
// remark, which takes the rest of the list width (remarkColumnWidth).
QList<int> readingColumnWidths(bool withCosts);
// Width of the last column: the list width minus the other columns and 2 pixels for the frame.
int remarkColumnWidth(int listWidth, bool withCosts);

// The start-date error of the readings table (error kind and sound, OK button).
void showStartDateError();

// Binds the readings table of the selected meter to its list view: columns, rows, summary.
class ReadingsView
{
public:
    ReadingsView(Database &db, TTavoDsgListView *view);

    // Clears rows and columns and creates the columns for the cost setting.
    void buildColumns(bool withCosts);
    // Removes every row; the status text becomes "Keine Daten vorhanden".
    void clear();
    // Fills the rows of a meter (nothing for an empty key) and computes the summary. Shows the
    // start-date error when the meter's start date lies after its latest reading. Returns
    // true when the readings table existed and was read. Throws DbError when the query fails.
    // `alreadyRead` is the meter's readings query when it was read beforehand.
    bool fill(const QString &meterId, const QString &currency,
              std::optional<QList<ReadingQueryRow>> alreadyRead = std::nullopt);
    bool fill(const QString &meterId, const QString &currency, std::optional<CompactReadings> alreadyRead);

    QString statusText() const { return m_report->summary.text; }
    // Every row of the table (made when first asked for, for a table kept compact).
    const QList<ReadingRow> &rows() const { return report()->rows; }
    bool withCosts() const { return m_withCosts; }
    // The report the table shows now. Holders keep it as it is: a later fill makes a new one.
    ReadingReportPtr report() const;
    // The pixel widths the columns are shown at, in the report's column order: the printed
    // table follows them.
    QList<int> shownColumnWidths() const;

    QString selectedReadingKey() const;
    // The selected row is a counter exchange (its key is the exchange's), not a reading.
    bool selectedIsExchange() const;
    int rowOfReading(const QString &key) const;

    // ---- in the main window, where panels name the meter and show the summary
    // The panel captioning the table, and the status bar's meter name and summary; also makes
    // the first Down in the table without a selection take the first row.
    void setPanels(TVistaGradPanel *caption, TVistaGradPanel *statusName, TVistaGradPanel *statusText);
    // The readings read beforehand; fillTable() takes them when they are the meter's.
    void setPrefetch(StartupPrefetch *prefetch) { m_prefetch = prefetch; }
    // Empties the table and the summary.
    void clearTable();
    // Shows a meter's readings (none for an empty key) in the currency of the settings, and their
    // summary. Returns what fill() returns.
    bool fillTable(const QString &meterId);
    // The table's caption and the status bar's meter name: `title` of the meter, or that no meter
    // is chosen when the key is empty.
    void updateCaptions(const QString &meterId, const QString &title);
    // Selects a row (none for -1) and gives the table the keyboard focus; after a reading was
    // saved or deleted.
    void focusRow(int row);

private:
    Database &m_db;
    TTavoDsgListView *m_view;
    TVistaGradPanel *m_caption = nullptr;
    TVistaGradPanel *m_statusName = nullptr;
    TVistaGradPanel *m_statusText = nullptr;
    StartupPrefetch *m_prefetch = nullptr;
    bool m_withCosts = true;
    // The report shown; while m_compact is set, without its rows, which m_compact holds until a
    // consumer asks for the whole report. Most fills are only looked at, and a meter may have
    // hundreds of thousands of readings.
    mutable ReadingReportPtr m_report;
    mutable std::shared_ptr<const CompactReadingTable> m_compact;

    bool show(LazyReadingReport lazy);
};

} // namespace zx
