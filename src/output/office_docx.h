#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// A text document built the way a word processor is driven through its selection (font, paragraph
// alignment, typing text and paragraph breaks, inserting a table at the selection and filling its
// cells), then written as a real .docx file (WordprocessingML in a zip archive).
namespace zx::office {

// Paragraph alignment values as the word processor numbers them.
constexpr int wdAlignLeft = 0;
constexpr int wdAlignCenter = 1;
constexpr int wdAlignRight = 2;
// Line styles of table borders.
constexpr int wdLineStyleNone = 0;
constexpr int wdLineStyleSingle = 1;

struct DocxFont
{
    QString name = QStringLiteral("Times New Roman");
    double size = 12; // points
    bool bold = false;
};

struct DocxRun
{
    QString text;
    DocxFont font;
};

struct DocxParagraph
{
    int alignment = wdAlignLeft;
    QList<DocxRun> runs;
    DocxFont markFont; // the paragraph mark's font: sets the height of an empty paragraph
};

class DocxTable;

// A table cell: shading, the font and alignment of its text, and the text.
class DocxCell
{
public:
    void setShading(int bgr) { m_shading = bgr; }
    int shading() const { return m_shading; }
    void setBold(bool bold) { m_font.bold = bold; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    int alignment() const { return m_alignment; }
    void setText(const QString &text) { m_text = text; }
    const QString &text() const { return m_text; }
    const DocxFont &font() const { return m_font; }

private:
    friend class DocxTable;
    QString m_text;
    DocxFont m_font;
    int m_alignment = wdAlignLeft;
    int m_shading = -1; // 0xBBGGRR, -1 none
};

class DocxTable
{
public:
    DocxTable(int rows, int columns, const DocxFont &font, int alignment);
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // Width of a column in points.
    void setColumnWidth(int column, double points);
    double columnWidth(int column) const { return m_widths.at(column - 1); }
    void setOutsideLineStyle(int style) { m_outside = style; }
    void setInsideLineStyle(int style) { m_inside = style; }
    int outsideLineStyle() const { return m_outside; }
    int insideLineStyle() const { return m_inside; }
    // Row and column counted from 1.
    DocxCell &cell(int row, int column);

    // Rows filled one at a time while the file is written, so a long table is never held cell by
    // cell: from `firstRow` on, a row not set through cell() gets its cells (in the table's font
    // and alignment) from `source`, which must stay valid until the document is saved.
    using RowSource = std::function<void(int row, std::vector<DocxCell> &cells)>;
    void setRowSource(int firstRow, RowSource source);
    // The cells of a row as they are written; `scratch` holds a row made by the source.
    const std::vector<DocxCell> &rowCells(int row, std::vector<DocxCell> &scratch) const;

private:
    int m_rows;
    int m_columns;
    std::vector<double> m_widths;
    DocxCell m_default;
    std::vector<std::unique_ptr<std::vector<DocxCell>>> m_cells; // per row; empty until set
    int m_sourceFrom = 0;
    RowSource m_source;
    int m_outside = wdLineStyleNone;
    int m_inside = wdLineStyleNone;
};

class DocxDocument
{
public:
    DocxDocument();
    ~DocxDocument();

    // ---- the selection (always a caret; it starts in the document's only paragraph)
    DocxFont &font() { return m_font; }
    void setAlignment(int alignment);
    void typeText(const QString &text);
    void typeParagraph();
    // Inserts a table before the selection's paragraph, its cells in the selection's font and
    // alignment; the selection stays in the (empty) paragraph that follows the table.
    DocxTable &addTable(int rows, int columns);
    // Moves the selection to the end of the document.
    void endKey();

    // Writes the document; the file is complete when this returns true. On failure a file already
    // at `path` keeps its bytes, nothing else is left, and *error holds the reason, cause first.
    bool saveAs(const QString &path, QString *error) const;
    // The main part (word/document.xml), for tests and the benchmark.
    QByteArray documentXml() const;

private:
    friend class DocxXmlStream;
    struct Block
    {
        std::unique_ptr<DocxParagraph> paragraph;
        std::unique_ptr<DocxTable> table;
    };
    DocxParagraph &current();

    std::vector<Block> m_blocks;
    size_t m_selection = 0; // index of the selection's paragraph block
    DocxFont m_font;
};

} // namespace zx::office
