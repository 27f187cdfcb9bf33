#pragma once

#include "calc/reading_table.h"

#include <QList>
#include <QString>

#include <optional>

class TTavoDsgListView;

namespace zx {

class Database;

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

    QString statusText() const { return m_status; }
    const QList<ReadingRow> &rows() const { return m_rows; }
    bool withCosts() const { return m_withCosts; }

    QString selectedReadingKey() const;
    int rowOfReading(const QString &key) const;

private:
    Database &m_db;
    TTavoDsgListView *m_view;
    bool m_withCosts = true;
    QList<ReadingRow> m_rows;
    QString m_status;
};

} // namespace zx
