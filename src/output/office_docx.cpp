/*
 * Builds a word-processor document as an ordered list of blocks, each either a paragraph or a
 * table, with a selection index pointing at one paragraph. Typing appends runs to that paragraph,
 * a paragraph break inserts a new one after it, and a table is inserted before it. DocxXmlStream
 * turns the blocks into word/document.xml one piece per call: the document start, each paragraph,
 * each table start and each table row. Table rows not filled through cell() come from a row source
 * only while they are written. saveAs streams that part into a temporary file and zips it with
 * fixed package parts into a file that replaces the target only on success.
 */
#include "output/office_docx.h"

#include "output/office_libs.h"
#include "platform/safe_file.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamWriter>

namespace zx::office {

// Both counts are raised to at least 1. With 4 columns each starts at 453.6 / 4 = 113.4 points.
DocxTable::DocxTable(int rows, int columns, const DocxFont &font, int alignment)
    : m_rows(qMax(1, rows)), m_columns(qMax(1, columns))
{
    // A new table spreads over 453.6 points (16 cm of text width) in equal columns.
    m_widths.assign(size_t(m_columns), 453.6 / m_columns);
    m_default.m_font = font;
    m_default.m_alignment = alignment;
    // Each row holds a null pointer until cell() touches it, so untouched rows cost no cell
    // storage.
    m_cells.resize(size_t(m_rows));
}

void DocxTable::setColumnWidth(int column, double points)
{
    // A column outside 1..columnCount, or a width of zero or less, is ignored.
    if (column >= 1 && column <= m_columns && points > 0)
        m_widths[size_t(column - 1)] = points;
}

// Expects row in 1..rowCount and column in 1..columnCount. Its first access to a row creates every
// cell of that row as a copy of the default cell, in the table's font and alignment.
DocxCell &DocxTable::cell(int row, int column)
{
    auto &cells = m_cells[size_t(row - 1)];
    if (!cells)
        cells = std::make_unique<std::vector<DocxCell>>(size_t(m_columns), m_default);
    return (*cells)[size_t(column - 1)];
}

void DocxTable::setRowSource(int firstRow, RowSource source)
{
    m_sourceFrom = firstRow;
    m_source = std::move(source);
}

const std::vector<DocxCell> &DocxTable::rowCells(int row, std::vector<DocxCell> &scratch) const
{
    // A row touched through cell() is used as stored, and the row source is not consulted for it.
    if (const auto &cells = m_cells[size_t(row - 1)])
        return *cells;
    scratch.assign(size_t(m_columns), m_default);
    // Rows before firstRow, or every row when no source is set, are written as default cells with
    // empty text.
    if (m_source && row >= m_sourceFrom)
        m_source(row, scratch);
    return scratch;
}

DocxDocument::DocxDocument()
{
    // The document always holds at least one paragraph, and the selection (index 0) starts there.
    m_blocks.push_back(Block{std::make_unique<DocxParagraph>(), nullptr});
}

DocxDocument::~DocxDocument() = default;

DocxParagraph &DocxDocument::current()
{
    return *m_blocks[m_selection].paragraph;
}

void DocxDocument::setAlignment(int alignment)
{
    current().alignment = alignment;
}

void DocxDocument::typeText(const QString &text)
{
    if (text.isEmpty())
        return;
    DocxParagraph &p = current();
    // Text in the same font name, size and boldness as the last run is appended to that run. A
    // font change starts a new run, so "a" then "b" in one font makes one run "ab".
    if (!p.runs.isEmpty() && p.runs.last().font.name == m_font.name && p.runs.last().font.size == m_font.size &&
        p.runs.last().font.bold == m_font.bold)
        p.runs.last().text += text;
    else
        p.runs.append(DocxRun{text, m_font});
}

void DocxDocument::typeParagraph()
{
    DocxParagraph &p = current();
    // The finished paragraph's mark takes the current font. The new paragraph keeps the alignment
    // and gets the same mark font, so an empty line has the height of the text typed before it.
    p.markFont = m_font;
    auto next = std::make_unique<DocxParagraph>();
    next->alignment = p.alignment;
    next->markFont = m_font;
    m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(m_selection + 1), Block{std::move(next), nullptr});
    ++m_selection;
}

DocxTable &DocxDocument::addTable(int rows, int columns)
{
    auto table = std::make_unique<DocxTable>(rows, columns, m_font, current().alignment);
    DocxTable &ref = *table;
    current().markFont = m_font;
    // Inserting at the selection's index puts the table before the selection's paragraph; the
    // increment keeps the selection on that same paragraph. Every table is therefore followed by a
    // paragraph.
    m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(m_selection), Block{nullptr, std::move(table)});
    ++m_selection;
    return ref;
}

void DocxDocument::endKey()
{
    // Searches backwards for the last paragraph block. Tables are always inserted before a
    // paragraph, so that search ends at the document's last block.
    for (size_t i = m_blocks.size(); i-- > 0;) {
        if (m_blocks[i].paragraph) {
            m_selection = i;
            return;
        }
    }
}

namespace {

const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

int halfPoints(double pt)
{
    // WordprocessingML gives font sizes in half points: 12 pt becomes 24.
    return qRound(pt * 2);
}
int twips(double pt)
{
    // Widths and margins are in twips, twenty per point: 113.4 pt becomes 2268.
    return qRound(pt * 20);
}

QString hexColor(int bgr)
{
    // Swaps the red and blue bytes of a 0xBBGGRR value into RRGGBB: 0x0000FF becomes "FF0000".
    const int rgb = ((bgr & 0xff) << 16) | (bgr & 0xff00) | ((bgr >> 16) & 0xff);
    return QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

QString jc(int alignment)
{
    switch (alignment) {
    case wdAlignCenter:
        return QStringLiteral("center");
    case wdAlignRight:
        return QStringLiteral("right");
    case 3:
        return QStringLiteral("both");
    default:
        // Left and any unknown alignment are written as "left".
        return QStringLiteral("left");
    }
}

void writeVal(QXmlStreamWriter &x, const QString &element, const QString &value)
{
    x.writeEmptyElement(W, element);
    x.writeAttribute(W, QStringLiteral("val"), value);
}

void writeRunProperties(QXmlStreamWriter &x, const DocxFont &f)
{
    x.writeStartElement(W, QStringLiteral("rPr"));
    x.writeEmptyElement(W, QStringLiteral("rFonts"));
    x.writeAttribute(W, QStringLiteral("ascii"), f.name);
    x.writeAttribute(W, QStringLiteral("hAnsi"), f.name);
    x.writeAttribute(W, QStringLiteral("cs"), f.name);
    writeVal(x, QStringLiteral("b"), f.bold ? QStringLiteral("1") : QStringLiteral("0"));
    writeVal(x, QStringLiteral("sz"), QString::number(halfPoints(f.size)));
    writeVal(x, QStringLiteral("szCs"), QString::number(halfPoints(f.size)));
    x.writeEndElement();
}

// Text with its line breaks and tabs as the word processor's own break and tab elements.
void writeText(QXmlStreamWriter &x, const QString &text)
{
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        if (end > start) {
            x.writeStartElement(W, QStringLiteral("t"));
            // Without xml:space="preserve", leading and trailing spaces of a text piece could be
            // dropped when the file is read.
            x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            x.writeCharacters(text.mid(start, end - start));
            x.writeEndElement();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            flush(i);
            if (c == QLatin1Char('\t'))
                x.writeEmptyElement(W, QStringLiteral("tab"));
            else {
                x.writeEmptyElement(W, QStringLiteral("br"));
                // "\r\n" gives a single break and a lone "\r" or "\n" gives one each. So
                // "a\r\nb\tc" becomes text "a", break, text "b", tab, text "c".
                if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                    ++i;
            }
            start = i + 1;
        } else if (c.unicode() < 0x20) {
            // Other control characters are not allowed in the file.
            flush(i);
            start = i + 1;
        }
    }
    // Writes the text after the last break, tab or dropped character. Empty text produces no text
    // element at all.
    flush(text.size());
}

void writeParagraph(QXmlStreamWriter &x, int alignment, const DocxFont &mark, const QList<DocxRun> &runs)
{
    x.writeStartElement(W, QStringLiteral("p"));
    x.writeStartElement(W, QStringLiteral("pPr"));
    writeVal(x, QStringLiteral("jc"), jc(alignment));
    // The run properties inside pPr belong to the paragraph mark and set the height of a paragraph
    // without runs.
    writeRunProperties(x, mark);
    x.writeEndElement();
    for (const DocxRun &r : runs) {
        x.writeStartElement(W, QStringLiteral("r"));
        writeRunProperties(x, r.font);
        writeText(x, r.text);
        x.writeEndElement();
    }
    x.writeEndElement();
}

void writeBorder(QXmlStreamWriter &x, const QString &side, int style)
{
    x.writeEmptyElement(W, side);
    x.writeAttribute(W, QStringLiteral("val"),
                     style == wdLineStyleNone ? QStringLiteral("nil") : QStringLiteral("single"));
    if (style != wdLineStyleNone) {
        // Border sizes count eighths of a point, so 4 is a half-point line. A "nil" border has no
        // size or color.
        x.writeAttribute(W, QStringLiteral("sz"), QStringLiteral("4"));
        x.writeAttribute(W, QStringLiteral("space"), QStringLiteral("0"));
        x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
    }
}

// The table's properties and column grid; the rows follow one at a time.
QStringList writeTableStart(QXmlStreamWriter &x, const DocxTable &t)
{
    x.writeStartElement(W, QStringLiteral("tbl"));
    x.writeStartElement(W, QStringLiteral("tblPr"));
    x.writeEmptyElement(W, QStringLiteral("tblW"));
    // The table width is automatic, so the fixed column grid below alone sets how wide the table
    // is.
    x.writeAttribute(W, QStringLiteral("w"), QStringLiteral("0"));
    x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("auto"));
    x.writeStartElement(W, QStringLiteral("tblBorders"));
    for (const char *side : {"top", "left", "bottom", "right"})
        writeBorder(x, QString::fromLatin1(side), t.outsideLineStyle());
    writeBorder(x, QStringLiteral("insideH"), t.insideLineStyle());
    writeBorder(x, QStringLiteral("insideV"), t.insideLineStyle());
    x.writeEndElement();
    // Column widths are fixed: the program sets them, the word processor must not fit them.
    x.writeEmptyElement(W, QStringLiteral("tblLayout"));
    x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("fixed"));
    x.writeStartElement(W, QStringLiteral("tblCellMar"));
    for (const char *side : {"left", "right"}) {
        x.writeEmptyElement(W, QString::fromLatin1(side));
        // Left and right cell padding of 108 twips (5.4 pt), the same values as the default table
        // style in styles().
        x.writeAttribute(W, QStringLiteral("w"), QStringLiteral("108"));
        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
    }
    x.writeEndElement();
    x.writeEmptyElement(W, QStringLiteral("tblLook"));
    x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("0000"));
    x.writeEndElement(); // tblPr

    x.writeStartElement(W, QStringLiteral("tblGrid"));
    QStringList widths;
    for (int c = 1; c <= t.columnCount(); ++c) {
        widths << QString::number(twips(t.columnWidth(c)));
        x.writeEmptyElement(W, QStringLiteral("gridCol"));
        x.writeAttribute(W, QStringLiteral("w"), widths.last());
    }
    x.writeEndElement();
    // The column widths in twips, kept as strings so that every row's tcW reuses them instead of
    // recomputing them.
    return widths;
}

void writeTableRow(QXmlStreamWriter &x, const std::vector<DocxCell> &cells, const QStringList &widths)
{
    x.writeStartElement(W, QStringLiteral("tr"));
    for (size_t c = 0; c < cells.size(); ++c) {
        const DocxCell &cell = cells[c];
        x.writeStartElement(W, QStringLiteral("tc"));
        x.writeStartElement(W, QStringLiteral("tcPr"));
        x.writeEmptyElement(W, QStringLiteral("tcW"));
        // Relies on each row having exactly columnCount cells, as rowCells provides.
        x.writeAttribute(W, QStringLiteral("w"), widths.at(qsizetype(c)));
        x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
        // A shading of -1 means no shd element at all.
        if (cell.shading() >= 0) {
            x.writeEmptyElement(W, QStringLiteral("shd"));
            x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("clear"));
            x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
            x.writeAttribute(W, QStringLiteral("fill"), hexColor(cell.shading()));
        }
        x.writeEndElement();
        QList<DocxRun> runs;
        // An empty cell still gets a paragraph with no runs; its mark in the cell's font sets the
        // row's height.
        if (!cell.text().isEmpty())
            runs.append(DocxRun{cell.text(), cell.font()});
        writeParagraph(x, cell.alignment(), cell.font(), runs);
        x.writeEndElement(); // tc
    }
    x.writeEndElement(); // tr
}

QByteArray contentTypes()
{
    // The content types cover the .rels and .xml extensions and name the document, styles and
    // settings parts that saveAs adds.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "</Types>");
}

QByteArray packageRels()
{
    // The package relationship points at word/document.xml as the main document.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/>"
        "</Relationships>");
}

QByteArray documentRels()
{
    // Links the document to styles.xml and settings.xml, the two parts besides it that saveAs
    // writes.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
        "Target=\"settings.xml\"/>"
        "</Relationships>");
}

// The defaults of a new, empty document: paragraphs without spacing, single line height.
QByteArray styles()
{
    // The default run size 24 half points is 12 pt in Times New Roman, the same as DocxFont's
    // defaults.
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr>"
        "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
        "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/><w:lang w:val=\"de-DE\"/>"
        "</w:rPr></w:rPrDefault>"
        "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
        "</w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Standard\"><w:name "
        "w:val=\"Normal\"/><w:qFormat/></w:style>"
        "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"NormaleTabelle\"><w:name w:val=\"Normal Table\"/>"
        "<w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
        "<w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
        "</w:tblCellMar></w:tblPr></w:style>"
        "</w:styles>");
}

QByteArray settings()
{
    // The default tab stop is 708 twips (35.4 pt).
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                             "<w:defaultTabStop w:val=\"708\"/><w:compat><w:compatSetting w:name=\"compatibilityMode\" "
                             "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
                             "</w:settings>");
}

} // namespace

// word/document.xml written a piece at a time (a paragraph, the start of a table, one table row),
// so the document's largest part never lies in memory whole.
class DocxXmlStream
{
public:
    DocxXmlStream(const DocxDocument &doc, QIODevice *out) : m_doc(doc), m_x(out) {}

    // Writes the next piece; false once the document is complete.
    bool writeNext()
    {
        if (m_done)
            return false;
        // The first call writes only the XML declaration and the opening document and body
        // elements.
        if (!m_started) {
            m_x.writeStartDocument(QStringLiteral("1.0"), true);
            m_x.writeNamespace(W, QStringLiteral("w"));
            m_x.writeStartElement(W, QStringLiteral("document"));
            m_x.writeStartElement(W, QStringLiteral("body"));
            m_started = true;
            return true;
        }
        if (m_block < m_doc.m_blocks.size()) {
            const DocxDocument::Block &b = m_doc.m_blocks[m_block];
            if (!b.table) {
                // An empty paragraph holding the selection shows the current font as its mark, so
                // its height follows the font that would be typed next.
                const bool selection = m_block == m_doc.m_selection && b.paragraph->runs.isEmpty();
                writeParagraph(m_x, b.paragraph->alignment, selection ? m_doc.m_font : b.paragraph->markFont,
                               b.paragraph->runs);
                ++m_block;
            } else if (m_row == 0) {
                // A table takes rowCount + 1 calls: one for its start, then one per row. With 2
                // rows, m_row goes 0 → 1 → 2 → 3, and the third call closes tbl, resets m_row to 0
                // and moves to the next block.
                m_widths = writeTableStart(m_x, *b.table);
                m_row = 1;
            } else {
                writeTableRow(m_x, b.table->rowCells(m_row, m_scratch), m_widths);
                if (++m_row > b.table->rowCount()) {
                    m_x.writeEndElement(); // tbl
                    m_row = 0;
                    ++m_block;
                }
            }
            return true;
        }
        // After the last block, one more call writes the section properties and closes the
        // document; the call after that returns false.
        writeSection();
        m_x.writeEndElement(); // body
        m_x.writeEndElement(); // document
        m_x.writeEndDocument();
        m_done = true;
        return true;
    }

private:
    // A4 portrait with the usual margins (2.5 cm, bottom 2 cm).
    void writeSection()
    {
        m_x.writeStartElement(W, QStringLiteral("sectPr"));
        m_x.writeEmptyElement(W, QStringLiteral("pgSz"));
        m_x.writeAttribute(W, QStringLiteral("w"), QStringLiteral("11906"));
        m_x.writeAttribute(W, QStringLiteral("h"), QStringLiteral("16838"));
        m_x.writeEmptyElement(W, QStringLiteral("pgMar"));
        for (auto [k, v] : {std::pair{"top", "1417"},
                            {"right", "1417"},
                            {"bottom", "1134"},
                            {"left", "1417"},
                            {"header", "708"},
                            {"footer", "708"},
                            {"gutter", "0"}})
            m_x.writeAttribute(W, QString::fromLatin1(k), QString::fromLatin1(v));
        m_x.writeEndElement();
    }

    const DocxDocument &m_doc;
    QXmlStreamWriter m_x;
    bool m_started = false;
    bool m_done = false;
    size_t m_block = 0;
    // While this is 0 the current table's start is still to come; after that it counts the next
    // row to write, from 1.
    int m_row = 0; // 0: the current table's start is still to come
    QStringList m_widths;
    // Holds a row built by the row source, reused from one row to the next.
    std::vector<DocxCell> m_scratch;
};

QByteArray DocxDocument::documentXml() const
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    DocxXmlStream stream(*this, &buffer);
    // The writer keeps the whole part in `out`; saveAs streams the same part into a file instead.
    while (stream.writeNext()) {
    }
    return out;
}

bool DocxDocument::saveAs(const QString &path, QString *error) const
{
    // zip_source_buffer keeps pointers to the buffers: they live until zip_close.
    const QByteArray parts[] = {contentTypes(), packageRels(), documentRels(), styles(), settings()};
    // Each name is paired by index with the part in `parts`.
    const char *names[] = {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/styles.xml",
                           "word/settings.xml"};
    const ZipLibrary *library = ZipLibrary::get(error);
    if (!library)
        return false;
    const ZipLibrary &z = *library;
    // The archive is written under a temporary name beside the target and takes its place only
    // once it was closed without an error.
    SafeFile target(path);
    auto fail = [&](const QString &why, int err) {
        target.fail(why, err);
        target.discard();
        if (error)
            *error = target.errorText();
        return false;
    };
    if (!target.create())
        return fail(QString(), 0);
    // The document part, the largest by far, is written piece by piece into a file of its own
    // beside the target (never held whole in memory) and read from there into the archive.
    SafeFile part(path);
    if (!part.create())
        return fail(part.errorText(), part.errorCode());
    {
        DocxXmlStream stream(*this, &part);
        while (stream.writeNext()) {
        }
    }
    // The temporary file must be fully written before libzip reads it by its path below.
    if (!part.writeOut())
        return fail(part.errorText(), part.errorCode());
    const QByteArray partFile = QFile::encodeName(part.temporaryPath());
    int zerr = 0;
    const QByteArray file = QFile::encodeName(target.temporaryPath());
    // ZIP_TRUNCATE starts an empty archive even if the temporary file exists. Without an archive
    // handle, the open error code is turned into text through a fresh zip_error_t.
    zip_t *za = z.zip_open(file.constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!za) {
        zip_error_t ze;
        z.zip_error_init_with_code(&ze, zerr);
        const QString why = QString::fromLocal8Bit(z.zip_error_strerror(&ze));
        z.zip_error_fini(&ze);
        return fail(why, 0);
    }
    for (size_t i = 0; i < std::size(parts); ++i) {
        // The last argument 0 tells libzip not to free the buffer, which the QByteArray still
        // owns.
        zip_source_t *src = z.zip_source_buffer(za, parts[i].constData(), zip_uint64_t(parts[i].size()), 0);
        if (!src || z.zip_file_add(za, names[i], src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add does not take a source it failed to add, so the source is freed here.
            if (src)
                z.zip_source_free(src);
            const QString why = QString::fromLocal8Bit(z.zip_strerror(za));
            z.zip_discard(za);
            return fail(why, 0);
        }
    }
    // Length -1 reads the part file from offset 0 to its end. The file is read only when zip_close
    // writes the archive.
    zip_source_t *src = z.zip_source_file(za, partFile.constData(), 0, -1);
    if (!src || z.zip_file_add(za, "word/document.xml", src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        if (src)
            z.zip_source_free(src);
        const QString why = QString::fromLocal8Bit(z.zip_strerror(za));
        z.zip_discard(za);
        return fail(why, 0);
    }
    // zip_close does the actual writing and reading of all sources, so errors can show up only
    // here. The archive is then discarded instead of left half-written.
    if (z.zip_close(za) != 0) {
        const QString why = QString::fromLocal8Bit(z.zip_strerror(za));
        z.zip_discard(za);
        return fail(why, 0);
    }
    // The target file is replaced only once the archive has been closed without an error.
    if (!target.commit()) {
        if (error)
            *error = target.errorText();
        return false;
    }
    return true;
}

} // namespace zx::office
