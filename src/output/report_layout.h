#pragma once

#include "calc/reading_report.h"

#include <QHash>
#include <QList>

class QPaintDevice;
class QPainter;

// The readings report on paper: a title block with the meter's info lines on the first page, then
// the table under a header band on every page, in the columns and widths the main window shows.
// Page coordinates are hundredths of a millimetre.
namespace zx {

// What a report prints: the readings report and the pixel widths its columns are shown at (one per
// column of the report; the printed table follows what is shown).
struct ReportTable
{
    ReadingReportPtr report;
    QList<int> columnWidths;
    // The line above the title on the first page: what kind of report this is.
    QString heading = QStringLiteral("Verbrauchsdaten");
};

class ReportLayout
{
public:
    explicit ReportLayout(ReportTable table);

    bool hasTable() const { return m_table.report != nullptr; }

    // Starts a new document: the first row again, nothing measured yet.
    void begin();
    // Breaks the document into pages of paper `height` drawn on `device` without drawing
    // anything: row heights and the title block fix where each page starts. Gives the number of
    // pages; the rows all count as laid out.
    int paginate(const QPaintDevice *device, int height);
    // Draws page `index` (from 0) of a paginated document, in any order, as drawPage would have
    // drawn it in sequence.
    void drawPageAt(QPainter &c, int width, int height, int index);
    // Draws the next page onto `c`, paper `width` x `height`; the first page carries the title
    // block. True while rows remain for further pages.
    bool drawPage(QPainter &c, int width, int height, bool firstPage);
    // The line and "Seite n" at the foot of a page.
    static void drawPageFoot(QPainter &c, int width, int height, int pageNumber);

    // Rows laid out so far in this document.
    int lastIndex() const { return m_lastIndex; }
    // Characters measured while laying out this document: the work long texts cost.
    qint64 measuredCharacters() const { return m_measuredChars; }

private:
    ReportTable m_table;
    int m_lastIndex = 0;
    QHash<QString, int> m_widths; // text widths in the table's regular font, per document
    QList<int> m_paperWidths;     // column widths on paper, per document
    QList<int> m_pageStarts;      // first row of each page, once paginated
    qint64 m_measuredChars = 0;
};

} // namespace zx
