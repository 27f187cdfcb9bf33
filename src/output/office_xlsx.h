#pragma once

#include <QString>

#include <memory>
#include <vector>

// A spreadsheet built cell by cell the way a spreadsheet program is driven (fonts, number format,
// value, alignment, column width, fill, borders), then written as a real .xlsx file.
namespace zx::office {

// Horizontal alignment values as the spreadsheet program numbers them.
constexpr int xlLeft = -4131;
constexpr int xlRight = -4152;
constexpr int xlCenter = -4108;
// Border weight "thin"; page orientation.
constexpr int xlThin = 2;
constexpr int xlPortrait = 1;
constexpr int xlLandscape = 2;

struct XlsxCellData
{
    QString value;
    QString numberFormat; // empty: general
    QString fontName;     // empty: the sheet's default font
    double fontSize = 0;  // 0: default size
    bool bold = false;
    int alignment = 0;      // 0 general, else xlLeft / xlRight / xlCenter
    int interiorColor = -1; // colour as 0xBBGGRR, -1 none
    int borderWeight = 0;   // 0 none, else xlThin
    bool used = false;
};

class XlsxSheet;

// One cell of a sheet (row and column counted from 1); every setter changes the cell at once.
class XlsxCell
{
public:
    XlsxCell(XlsxSheet &sheet, int row, int column) : m_sheet(sheet), m_row(row), m_column(column) {}

    XlsxCell &setFontName(const QString &name);
    XlsxCell &setFontBold(bool bold);
    XlsxCell &setFontSize(double size);
    XlsxCell &setNumberFormat(const QString &format);
    XlsxCell &setValue(const QString &value);
    XlsxCell &setHorizontalAlignment(int alignment);
    // The width of the cell's column, in character units.
    XlsxCell &setColumnWidth(double width);
    XlsxCell &setInteriorColor(int bgr);
    XlsxCell &setBordersWeight(int weight);

private:
    XlsxCellData &data();
    XlsxSheet &m_sheet;
    int m_row;
    int m_column;
};

class XlsxSheet
{
public:
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    XlsxCell cell(int row, int column) { return {*this, row, column}; }
    void setColumnWidth(int column, double width);
    void setOrientation(int orientation) { m_orientation = orientation; }
    int orientation() const { return m_orientation; }

    // Null when the cell was never touched.
    const XlsxCellData *cellData(int row, int column) const;
    XlsxCellData &touch(int row, int column);
    int rowCount() const { return int(m_rows.size()); }
    int columnCount(int row) const { return row >= 1 && row <= rowCount() ? int(m_rows[row - 1].size()) : 0; }
    const std::vector<double> &columnWidths() const { return m_widths; }

private:
    QString m_name = QStringLiteral("Tabelle1");
    std::vector<std::vector<XlsxCellData>> m_rows; // [row - 1][column - 1]
    std::vector<double> m_widths;                  // [column - 1]; < 0: default
    int m_orientation = xlPortrait;
};

// A new workbook of one sheet.
class XlsxWorkbook
{
public:
    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxSheet &activeSheet() { return *m_sheet; }

    // Writes the workbook; the file is complete when this returns true. On failure a file already
    // at `path` keeps its bytes, nothing else is left, and *error holds the reason, cause first.
    bool saveAs(const QString &path, QString *error) const;

private:
    std::unique_ptr<XlsxSheet> m_sheet;
};

} // namespace zx::office
