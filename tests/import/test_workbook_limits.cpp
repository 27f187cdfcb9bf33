// Workbooks as other programs and hostile files leave them: repeated rows and columns are bounded,
// a chosen sheet is read, a damaged part gives a German message instead of a crash.
#include "import/import_source.h"

#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace zx::import;

namespace {

// A zip archive of the given parts, "mimetype" first and stored, as OpenDocument wants it.
QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &parts)
{
    // libzip writes the archive to a file on zip_close, so it is built in a temporary folder and
    // read back; a failure to open or close gives an empty QByteArray.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.zip"));
    int err = 0;
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return QByteArray();
    for (const auto &[name, bytes] : parts) {
        // With freep 0 libzip does not take over the buffer and reads it only at zip_close, so the
        // caller's parts must stay alive until then, as they do here.
        zip_source_t *s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t i = zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        // The compression is set through the index zip_file_add returned, so only the mimetype
        // entry is stored uncompressed.
        if (name == QLatin1String("mimetype"))
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0)
        return QByteArray();
    QFile f(path);
    // The archive is read before the temporary folder is removed on return.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Wraps the given table elements in a minimal OpenDocument spreadsheet: content.xml holding the
// tables, and a manifest declaring the spreadsheet type and content.xml.
QByteArray ods(const QByteArray &tables)
{
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet>" +
        tables + "</office:spreadsheet></office:body></office:document-content>";
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\"><manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    return zipOf({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                  {QStringLiteral("content.xml"), content},
                  {QStringLiteral("META-INF/manifest.xml"), manifest}});
}

// A row with a date cell whose shown text (05.03.24) differs from its office:date-value, and a
// float cell. The expected "2:2024-03-05 1:12.5" shows that the ISO attribute is read and the
// shown text is not.
const QByteArray kOdsRow = "<table:table-row><table:table-cell office:value-type=\"date\" "
                           "office:date-value=\"2024-03-05\"><text:p>05.03.24</text:p></table:table-cell>"
                           "<table:table-cell office:value-type=\"float\" office:value=\"12.5\"/></table:table-row>";

// Two sheets whose relation ids (rId7, rId3) do not follow their numbers. The first target is
// relative to xl/ and the second is absolute, so choosing index 1 must go through the relations to
// reach b.xml. sharedStrings.xml is added only when text is given.
QByteArray xlsx(const QByteArray &sheet, const QByteArray &shared = QByteArray())
{
    const QByteArray workbook =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"Erstes\" sheetId=\"1\" r:id=\"rId7\"/><sheet name=\"Zweites\" sheetId=\"2\" r:id=\"rId3\"/>"
        "</sheets></workbook>";
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId7\" Type=\"worksheet\" Target=\"worksheets/a.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"worksheet\" Target=\"/xl/worksheets/b.xml\"/></Relationships>";
    const QByteArray first = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>erstes "
                             "Blatt</t></is></c></row></sheetData></worksheet>";
    QList<std::pair<QString, QByteArray>> parts = {{QStringLiteral("xl/workbook.xml"), workbook},
                                                   {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                                                   {QStringLiteral("xl/worksheets/a.xml"), first},
                                                   {QStringLiteral("xl/worksheets/b.xml"), sheet}};
    if (!shared.isEmpty())
        parts.append({QStringLiteral("xl/sharedStrings.xml"), shared});
    return zipOf(parts);
}

// Writes the bytes under the given file name and opens them. With sheet at -1 the sheet the opener
// picks stays; otherwise sheetIndex is set and the file is reloaded. Everything must be read
// before the temporary folder goes away on return.
bool openBytes(const QByteArray &bytes, const QString &name, ImportFile *file, QString *error, int sheet = -1)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    if (!openImportFile(path, file, error))
        return false;
    if (sheet < 0)
        return true;
    file->sheetIndex = sheet;
    return reloadImportFile(file, error);
}

// Renders a row as kind number, colon and text per cell, joined by spaces, e.g. "2:2024-03-05
// 1:12.5".
QString cells(const ImportRow &row)
{
    QStringList out;
    for (const ImportCell &c : row.cells)
        out << QString::number(int(c.kind)) + QLatin1Char(':') + c.text;
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestWorkbookLimits : public QObject
{
    Q_OBJECT
private slots:
    // LibreOffice repeats empty cells and rows to the sheet's edge: they cost nothing.
    void odsEmptyRepeatsToTheEdgeAreFree()
    {
        // After one real row come 1048570 repeated rows, each with 16384 repeated empty cells;
        // only the real row may come out.
        const QByteArray bytes = ods("<table:table table:name=\"Blatt\">" + kOdsRow +
                                     "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
                                     "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>");
        ImportFile file;
        QString error;
        QVERIFY2(openBytes(bytes, QStringLiteral("a.ods"), &file, &error), qPrintable(error));
        QCOMPARE(file.kind, FileKind::Ods);
        QCOMPARE(file.sheet.rows.size(), 1);
        QCOMPARE(cells(file.sheet.rows.first()), QStringLiteral("2:2024-03-05 1:12.5"));
    }

    void odsRepeatsBeyondTheLimits_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("message");
        // Repeats that carry content are bounded: 1000001 rows with a value pass the million-row
        // limit.
        QTest::newRow("a row with content repeated past a million rows")
            << QByteArray("<table:table table:name=\"B\"><table:table-row table:number-rows-repeated=\"1000001\">"
                          "<table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>"
                          "</table:table>")
            << "mehr als 1.000.000 Zeilen";
        // 2,000,000,000 repeated cells with a value pass the 16384-column width.
        QTest::newRow("a cell with content repeated past the sheet's width")
            << QByteArray("<table:table table:name=\"B\"><table:table-row><table:table-cell "
                          "table:number-columns-repeated=\"2000000000\" office:value-type=\"float\" "
                          "office:value=\"1\"/></table:table-row></table:table>")
            << "mehr als 16384 Spalten";
        // The repeat count does not fit in a 32-bit int, and the value cell after the empty run
        // would still lie past the width.
        QTest::newRow("content after empty cells past the sheet's width")
            << QByteArray("<table:table table:name=\"B\"><table:table-row><table:table-cell "
                          "table:number-columns-repeated=\"99999999999\"/><table:table-cell "
                          "office:value-type=\"float\" office:value=\"1\"/></table:table-row></table:table>")
            << "mehr als 16384 Spalten";
        // Unclosed elements must give the "beschädigt" message and not a crash.
        QTest::newRow("broken XML") << QByteArray("<table:table table:name=\"B\"><table:table-row>") << "beschädigt";
    }
    void odsRepeatsBeyondTheLimits()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, message);
        ImportFile file;
        QString error;
        QVERIFY(!openBytes(ods(table), QStringLiteral("a.ods"), &file, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void odsChosenSheet()
    {
        const QByteArray bytes =
            ods("<table:table table:name=\"Eins\"><table:table-row><table:table-cell office:value-type=\"string\">"
                "<text:p>eins</text:p></table:table-cell></table:table-row></table:table><table:table "
                "table:name=\"Zwei\">" +
                kOdsRow + "</table:table>");
        ImportFile file;
        QString error;
        // Index 1 chooses "Zwei"; sheetNames still lists both sheets in document order.
        QVERIFY2(openBytes(bytes, QStringLiteral("a.ods"), &file, &error, 1), qPrintable(error));
        QCOMPARE(file.sheetNames, (QStringList{"Eins", "Zwei"}));
        QCOMPARE(cells(file.sheet.rows.first()), QStringLiteral("2:2024-03-05 1:12.5"));
    }

    // The sheet's part comes from the relations, not from its number; every kind of cell is read.
    void xlsxChosenSheetAndCellKinds()
    {
        // Row 3 holds an untyped number in A3, shared string 1 in C3, a formula with cached text
        // in D3 and inline rich text in two runs in E3. B3 is absent and must come out as an empty
        // kind-0 cell. The number stays kind 1 and is not taken as a date.
        const QByteArray sheet =
            "<worksheet><sheetData><row r=\"3\"><c r=\"A3\"><v>45356</v></c><c r=\"C3\" t=\"s\"><v>1</v></c>"
            "<c r=\"D3\" t=\"str\"><f>A1</f><v>formel</v></c><c r=\"E3\" t=\"inlineStr\"><is><r><t>rei</t></r>"
            "<r><t>ch</t></r></is></c></row></sheetData></worksheet>";
        // Entry 1 is split into runs with a character reference, giving "Grün"; the phonetic rPh
        // text must not be appended.
        const QByteArray shared = "<sst><si><t>null</t></si><si><r><t>Gr&#252;</t></r><r><t>n</t></r>"
                                  "<rPh><t>ignored</t></rPh></si></sst>";
        ImportFile file;
        QString error;
        QVERIFY2(openBytes(xlsx(sheet, shared), QStringLiteral("a.xlsx"), &file, &error, 1), qPrintable(error));
        QCOMPARE(file.kind, FileKind::Xlsx);
        QCOMPARE(file.sheetNames, (QStringList{"Erstes", "Zweites"}));
        QCOMPARE(file.sheet.rows.size(), 1);
        // The line comes from the row's r attribute (3), not from its position in the sheet (1).
        QCOMPARE(file.sheet.rows.first().line, 3);
        QCOMPARE(cells(file.sheet.rows.first()), QStringLiteral("1:45356 0: 0:Grün 0:formel 0:reich"));
    }

    void xlsxDamaged_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut-off XML") << QByteArray("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1")
                                     << "beschädigt";
        // Shared string index 99 with no sharedStrings part at all.
        QTest::newRow("text that is not there")
            << QByteArray("<worksheet><sheetData><row><c t=\"s\"><v>99</v></c></row></sheetData></worksheet>")
            << "beschädigt";
        // ZZZZ is column 26·26³+26·26²+26·26+26 = 475254, far past 16384.
        QTest::newRow("column past the sheet's width")
            << QByteArray("<worksheet><sheetData><row><c r=\"ZZZZ1\"><v>1</v></c></row></sheetData></worksheet>")
            << "Spalten";
    }
    void xlsxDamaged()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, message);
        ImportFile file;
        QString error;
        // Index 1 is chosen so that the damaged b.xml is the part that gets read.
        QVERIFY(!openBytes(xlsx(sheet), QStringLiteral("a.xlsx"), &file, &error, 1));
        QVERIFY2(error.contains(message), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestWorkbookLimits)
#include "test_workbook_limits.moc"
