// The two workbook formats: .xlsx (Office Open XML) and .ods (OpenDocument), each a zip archive of
// XML parts read with QXmlStreamReader.
#include "import/import_source.h"
#include "import/zip_archive.h"

#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

namespace zx::import {

namespace {

// The limit is printed with German digit grouping; for example, a limit of 100000 shows as
// "100.000", matching the German message.
QString tooManyRows()
{
    return QStringLiteral("Die Tabelle enthält mehr als %1 Zeilen. So viele Ablesungen können nicht auf einmal "
                          "importiert werden; bitte teilen Sie die Datei auf.")
        .arg(QLocale(QLocale::German).toString(qlonglong(kMaxRows)));
}

// Used both for a reference past the column limit and for a reference without letters, which
// columnOfReference reports as -1.
QString tooManyColumns()
{
    return QStringLiteral("Die Tabelle hat mehr als %1 Spalten; die Datei ist beschädigt.").arg(kMaxColumns);
}

// Names the part and the reader's current line, then adds the reader's own error text on a new
// line.
QString xmlDamaged(const QString &part, const QXmlStreamReader &xml)
{
    return QStringLiteral("Die Arbeitsmappe ist beschädigt: der Teil \"%1\" ist kein gültiges XML (Zeile %2).\n%3")
        .arg(part)
        .arg(xml.lineNumber())
        .arg(xml.errorString());
}

QString noSheet()
{
    return QStringLiteral("Die Arbeitsmappe enthält kein Tabellenblatt.");
}

// Stores the message only when the caller passed somewhere to put it, and always returns false so
// that failures can be written as return fail(...).
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Puts a cell into a row at column `col`, filling the gap before it with empty cells.
void placeCell(ImportRow &row, int col, ImportCell cell)
{
    // Example: with one cell present and col 3, two empty cells are appended at indices 1 and 2
    // and the cell lands at index 3. A col already inside the row overwrites that slot instead.
    while (row.cells.size() < col)
        row.cells.append(ImportCell());
    if (row.cells.size() == col)
        row.cells.append(std::move(cell));
    else
        row.cells[col] = std::move(cell);
}

// ---- .xlsx

// "BC12" -> column 54 (from 0); -1 when there are no letters or too many.
int columnOfReference(QStringView ref)
{
    // Letters are read as a bijective base-26 number: "BC" gives 2 * 26 + 3 = 55, and subtracting
    // one to count from 0 gives 54. Lower case counts too, and reading stops at the first digit.
    int col = 0;
    int letters = 0;
    for (QChar c : ref) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            col = col * 26 + (u - u'A' + 1);
        else if (u >= u'a' && u <= u'z')
            col = col * 26 + (u - u'a' + 1);
        else
            break;
        // A fourth letter returns -1 at once, which keeps col small and makes the caller reject
        // the cell as having too many columns.
        if (++letters > 3)
            return -1;
    }
    // A reference without a leading letter, such as "12", also gives -1.
    return letters == 0 ? -1 : col - 1;
}

// The text of the element the reader stands on, with every <t> inside it (rich text runs), but not
// the phonetic guides (<rPh>).
QString xlsxText(QXmlStreamReader &xml)
{
    QString text;
    // depth counts the open elements, starting with the one the reader stands on. The loop ends
    // after consuming that element's end tag, which leaves the reader there for the caller.
    int depth = 1;
    bool inPhonetic = false;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            // Inside <rPh>, the <t> elements are walked like any other child so that depth stays
            // correct, but their text is not taken.
            if (xml.name() == QLatin1String("rPh"))
                inPhonetic = true;
            else if (xml.name() == QLatin1String("t") && !inPhonetic) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth; // the reader stands on its end now
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                inPhonetic = false;
        }
    }
    return text;
}

// Relationship targets are relative to the workbook part in xl/ unless they begin with '/'. Both
// "/xl/worksheets/sheet1.xml" and "./worksheets/sheet1.xml" give "xl/worksheets/sheet1.xml"; other
// relative forms are used as they stand.
QString resolvedTarget(const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QString t = target;
    while (t.startsWith(QLatin1String("./")))
        t = t.mid(2);
    return QStringLiteral("xl/") + t;
}

} // namespace

// Reads four parts in order. workbook.xml gives the sheet names, their relation ids and the date
// system. The relations file locates the chosen sheet's part, and the shared strings are read
// before the sheet itself, whose cells point into them. sheetNames and sheet are written only at
// the end, together, on success.
bool readXlsx(const QByteArray &bytes, int sheetIndex, QStringList *sheetNames, ImportSheet *sheet, QString *error)
{
    std::unique_ptr<ZipArchive> zip = ZipArchive::open(bytes, error);
    if (!zip)
        return false;
    // Sheet names and their parts: workbook.xml names them by relation id, the relations file says
    // which part each id is.
    QByteArray part;
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (!zip->read(workbookPart, &part, kMaxPartBytes, error))
        return false;
    QStringList names;
    QStringList relationIds;
    DateSystem dates = DateSystem::Excel1900;
    {
        QXmlStreamReader xml(part);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("sheet")) {
                // Names and relation ids are appended together, so entry i of one list belongs to
                // entry i of the other; a sheet without an id attribute gets an empty id.
                names << xml.attributes().value(QLatin1String("name")).toString();
                QString rid;
                for (const QXmlStreamAttribute &a : xml.attributes()) {
                    // The id attribute is matched by its local name, whatever prefix its namespace
                    // has.
                    if (a.name() == QLatin1String("id"))
                        rid = a.value().toString();
                }
                relationIds << rid;
            } else if (xml.name() == QLatin1String("workbookPr")) {
                const QStringView d = xml.attributes().value(QLatin1String("date1904"));
                // Only "1" and "true" switch to the 1904 system; any other value, or no attribute,
                // keeps 1900.
                if (d == QLatin1String("1") || d == QLatin1String("true"))
                    dates = DateSystem::Excel1904;
            }
        }
        if (xml.hasError())
            return fail(error, xmlDamaged(workbookPart, xml));
    }
    if (names.isEmpty())
        return fail(error, noSheet());
    // An out-of-range sheetIndex is clamped to the first or last sheet. For example, -1 reads the
    // first sheet, and 7 in a three-sheet workbook reads the third.
    const int index = qBound(0, sheetIndex, int(names.size()) - 1);
    // Fallback path by position, used when the relations file is missing or names no part for the
    // sheet's id.
    QString sheetPart = QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1);
    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (zip->contains(relsPart)) {
        if (!zip->read(relsPart, &part, kMaxPartBytes, error))
            return false;
        QXmlStreamReader xml(part);
        while (!xml.atEnd()) {
            // If several relationships carry the same id, the last one wins.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship") &&
                xml.attributes().value(QLatin1String("Id")) == relationIds.at(index))
                sheetPart = resolvedTarget(xml.attributes().value(QLatin1String("Target")).toString());
        }
        if (xml.hasError())
            return fail(error, xmlDamaged(relsPart, xml));
    }

    QStringList shared;
    const QString sharedPart = QStringLiteral("xl/sharedStrings.xml");
    if (zip->contains(sharedPart)) {
        if (!zip->read(sharedPart, &part, kMaxPartBytes, error))
            return false;
        QXmlStreamReader xml(part);
        while (!xml.atEnd()) {
            // Each <si> becomes one entry, so a cell's shared-string number is its position in
            // this list.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                shared << xlsxText(xml);
        }
        if (xml.hasError())
            return fail(error, xmlDamaged(sharedPart, xml));
    }

    if (!zip->read(sheetPart, &part, kMaxPartBytes, error))
        return false;
    ImportSheet out;
    out.dates = dates;
    QXmlStreamReader xml(part);
    ImportRow row;
    bool inRow = false;
    // A row without an r attribute takes the number after the previous row, and a cell without r
    // takes the column after the previous cell.
    int nextRowNumber = 1;
    int nextColumn = 0;
    // Finishes the current row. A row whose cells are all blank after trimming is dropped; any
    // other row is appended and may widen columnCount. Returns false only when the row limit is
    // already reached.
    const auto endRow = [&]() -> bool {
        inRow = false;
        bool any = false;
        for (const ImportCell &c : row.cells)
            any = any || !c.text.trimmed().isEmpty();
        if (!any)
            return true;
        // Checked before appending, so at most kMaxRows rows are kept.
        if (out.rows.size() >= kMaxRows)
            return fail(error, tooManyRows());
        out.columnCount = qMax(out.columnCount, int(row.cells.size()));
        out.rows.append(std::move(row));
        return true;
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("row")) {
            row = ImportRow();
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            row.line = ok && r > 0 ? r : nextRowNumber;
            nextRowNumber = row.line + 1;
            nextColumn = 0;
            inRow = true;
        } else if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("row")) {
            if (!endRow())
                return false;
        } else if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("c") && inRow) {
            const QXmlStreamAttributes attrs = xml.attributes();
            int col = nextColumn;
            if (attrs.hasAttribute(QLatin1String("r")))
                col = columnOfReference(attrs.value(QLatin1String("r")));
            // Covers both a reference that columnOfReference rejected (-1) and one past the column
            // limit.
            if (col < 0 || col >= kMaxColumns)
                return fail(error, tooManyColumns());
            nextColumn = col + 1;
            const QString type = attrs.value(QLatin1String("t")).toString();
            QString value;
            QString inlineText;
            bool hasInline = false;
            // The cell's children: <v> the value, <is> inline text, <f> a formula (its cached
            // value is in <v>).
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType ct = xml.readNext();
                if (ct == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                    break;
                if (ct != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = xlsxText(xml);
                    hasInline = true;
                } else {
                    // Everything else, <f> included, is skipped whole so that its text is not read
                    // as the value.
                    xml.skipCurrentElement();
                }
            }
            ImportCell cell;
            // For type "s", the value is an index into the shared strings; a non-number or
            // out-of-range index fails the whole read.
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int i = value.trimmed().toInt(&ok);
                if (!ok || i < 0 || i >= shared.size())
                    return fail(error, QStringLiteral("Die Arbeitsmappe ist beschädigt: eine Zelle verweist auf einen "
                                                      "Text, den es nicht gibt."));
                cell.text = shared.at(i);
            } else if (type == QLatin1String("inlineStr")) {
                cell.text = hasInline ? inlineText : value;
            } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("b")) {
                cell.text = value;
            } else if (type == QLatin1String("d")) {
                // A date-typed cell keeps only its first ten characters, the "yyyy-mm-dd" part,
                // dropping any time after it.
                cell.text = value.left(10);
                cell.kind = ImportCell::Date;
            } else if (!value.trimmed().isEmpty()) {
                cell.text = value.trimmed();
                cell.kind = ImportCell::Number;
            }
            // Cells with empty text are not placed, so the gaps before a later cell are filled by
            // placeCell only when that cell needs them.
            if (!cell.text.isEmpty())
                placeCell(row, col, std::move(cell));
        }
    }
    if (xml.hasError())
        return fail(error, xmlDamaged(sheetPart, xml));
    // A row still open when the stream ends is finished here so that its cells are kept.
    if (inRow && !endRow())
        return false;
    *sheetNames = names;
    *sheet = std::move(out);
    return true;
}

// ---- .ods

namespace {

// The text of a <table:table-cell>: its paragraphs joined by line breaks, with spaces, tabs and
// line breaks inside them.
QString odsCellText(QXmlStreamReader &xml)
{
    // Tracks depth the same way as xlsxText and returns after the cell's end tag. Characters
    // outside paragraphs are ignored.
    QString text;
    int paragraphs = 0;
    int depth = 1;
    int inParagraph = 0;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView n = xml.name();
            if (n == QLatin1String("p") || n == QLatin1String("h")) {
                // Each paragraph after the first is preceded by a line break, so two paragraphs
                // "a" and "b" give "a\nb".
                if (paragraphs++ > 0)
                    text += QLatin1Char('\n');
                // A counter rather than a flag, so that a paragraph nested inside another keeps it
                // above zero until the outer one closes.
                ++inParagraph;
            } else if (n == QLatin1String("s")) {
                bool ok = false;
                const int c = xml.attributes().value(QLatin1String("text:c")).toInt(&ok);
                // <text:s text:c="3"/> gives three spaces. A missing or unreadable count gives one
                // space, and any count is clamped to 1..1000.
                text += QString(ok ? qBound(1, c, 1000) : 1, QLatin1Char(' '));
            } else if (n == QLatin1String("tab")) {
                text += QLatin1Char('\t');
            } else if (n == QLatin1String("line-break")) {
                text += QLatin1Char('\n');
            } else if (n == QLatin1String("annotation")) {
                xml.skipCurrentElement(); // a comment on the cell is no part of its value
                // skipCurrentElement consumes the annotation's end tag, so depth is lowered here
                // instead of in the EndElement branch.
                --depth;
            }
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
            const QStringView n = xml.name();
            if (n == QLatin1String("p") || n == QLatin1String("h"))
                --inParagraph;
        } else if (t == QXmlStreamReader::Characters && inParagraph > 0) {
            text += xml.text();
        }
    }
    return text;
}

} // namespace

// Reads only content.xml. Every sheet's name is collected, but only the sheet at sheetIndex is
// parsed; the others are skipped whole. When sheetIndex matches no sheet, the whole read is done
// once more with sheet 0, which exists because names is not empty.
bool readOds(const QByteArray &bytes, int sheetIndex, QStringList *sheetNames, ImportSheet *sheet, QString *error)
{
    std::unique_ptr<ZipArchive> zip = ZipArchive::open(bytes, error);
    if (!zip)
        return false;
    QByteArray part;
    const QString contentPart = QStringLiteral("content.xml");
    if (!zip->read(contentPart, &part, kMaxPartBytes, error))
        return false;
    QStringList names;
    ImportSheet out;
    out.dates = DateSystem::Ods;
    QXmlStreamReader xml(part);
    // Counts every sheet row, repeated and empty ones included, so row.line is the 1-based row
    // number the spreadsheet shows.
    qint64 line = 0;
    while (!xml.atEnd()) {
        // The namespace URI is matched as well, so only the table namespace's <table> starts a
        // sheet.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("table") ||
            xml.namespaceUri() != QLatin1String("urn:oasis:names:tc:opendocument:xmlns:table:1.0"))
            continue;
        names << xml.attributes().value(QLatin1String("table:name")).toString();
        // names keeps growing past the chosen sheet, so that sheetNames lists every sheet.
        if (names.size() - 1 != sheetIndex) {
            xml.skipCurrentElement();
            continue;
        }
        // The chosen sheet: rows anywhere inside it (header rows and row groups wrap some).
        int depth = 1;
        // depth counts wrapper elements such as header rows and row groups. Rows are read to their
        // own end tag further down, so they leave depth unchanged.
        while (depth > 0 && !xml.atEnd()) {
            const QXmlStreamReader::TokenType t = xml.readNext();
            if (t == QXmlStreamReader::EndElement) {
                --depth;
                continue;
            }
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() != QLatin1String("table-row")) {
                // Column definitions, shapes and named expressions hold no rows and are skipped
                // whole.
                if (xml.name() == QLatin1String("table-column") || xml.name() == QLatin1String("shapes") ||
                    xml.name() == QLatin1String("named-expressions"))
                    xml.skipCurrentElement();
                else
                    ++depth;
                continue;
            }
            bool ok = false;
            // A missing or non-numeric repeat count parses as 0 and becomes 1.
            const qint64 rowRepeat =
                qMax<qint64>(1, xml.attributes().value(QLatin1String("table:number-rows-repeated")).toLongLong(&ok));
            ImportRow row;
            // Clamped so that a sheet with very many repeated rows cannot overflow int.
            row.line = int(qMin<qint64>(line + 1, std::numeric_limits<int>::max()));
            int col = 0;
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType ct = xml.readNext();
                if (ct == QXmlStreamReader::EndElement && xml.name() == QLatin1String("table-row"))
                    break;
                if (ct != QXmlStreamReader::StartElement)
                    continue;
                // Covered (merged-away) cells take up a column just like ordinary ones.
                const bool cellElement =
                    xml.name() == QLatin1String("table-cell") || xml.name() == QLatin1String("covered-table-cell");
                if (!cellElement) {
                    xml.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes a = xml.attributes();
                const qint64 colRepeat =
                    qMax<qint64>(1, a.value(QLatin1String("table:number-columns-repeated")).toLongLong(&ok));
                const QStringView type = a.value(QLatin1String("office:value-type"));
                ImportCell cell;
                // Numeric cells take the stored value from office:value, not the displayed text,
                // and their children are skipped.
                if (type == QLatin1String("float") || type == QLatin1String("percentage") ||
                    type == QLatin1String("currency")) {
                    cell.text = a.value(QLatin1String("office:value")).toString().trimmed();
                    cell.kind = ImportCell::Number;
                    xml.skipCurrentElement();
                } else if (type == QLatin1String("date")) {
                    // Keeps the "yyyy-mm-dd" part of an ISO date or date-time.
                    cell.text = a.value(QLatin1String("office:date-value")).left(10).toString();
                    cell.kind = ImportCell::Date;
                    xml.skipCurrentElement();
                } else {
                    cell.text = odsCellText(xml);
                }
                if (cell.text.isEmpty()) {
                    // Empty cells, often repeated to the sheet's edge: only a later cell with
                    // content makes them count, and it must still lie inside the sheet.
                    col = int(qMin<qint64>(col + colRepeat, kMaxColumns + 1));
                    continue;
                }
                // A content cell repeated past the column limit fails the read instead of being
                // cut off.
                if (col + colRepeat > kMaxColumns)
                    return fail(error, tooManyColumns());
                // Each repeat gets its own copy, at consecutive columns.
                for (qint64 i = 0; i < colRepeat; ++i)
                    placeCell(row, col++, cell);
            }
            // Advanced before the empty check so that blank rows still count toward later line
            // numbers.
            line += rowRepeat;
            if (row.cells.isEmpty())
                continue;
            // All the repeats are checked against the limit together, before any of them is
            // appended.
            if (out.rows.size() + rowRepeat > kMaxRows)
                return fail(error, tooManyRows());
            out.columnCount = qMax(out.columnCount, int(row.cells.size()));
            for (qint64 i = 0; i < rowRepeat; ++i) {
                ImportRow copy = row;
                copy.line = int(qMin<qint64>(row.line + i, std::numeric_limits<int>::max()));
                out.rows.append(std::move(copy));
            }
        }
    }
    if (xml.hasError())
        return fail(error, xmlDamaged(contentPart, xml));
    if (names.isEmpty())
        return fail(error, noSheet());
    if (sheetIndex < 0 || sheetIndex >= names.size())
        return readOds(bytes, 0, sheetNames, sheet, error);
    *sheetNames = names;
    *sheet = std::move(out);
    return true;
}

} // namespace zx::import
