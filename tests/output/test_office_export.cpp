/*
 * Tests the Excel and Word exports (ExportExcel, ExportWord) end to end: each written file is read
 * back by an inline Python script using openpyxl or python-docx, and its cells, fonts, widths,
 * block order and table layout are compared with values derived from the same inputs. The helpers
 * table and infoLines build inputs with 5 or 7 data columns and 0 to 4 info lines. init installs
 * recorders for opening a URL and for the default-application lookup, a message presenter, a
 * temporary home and a fixed clock, so file names carry a known time stamp; cleanup undoes them in
 * reverse order. Further tests cover the failure message when no program opens the file, numbered
 * names for repeated exports, the export folder, shortening of long names, null input, conversion
 * to PDF by LibreOffice and the waiting window.
 */
#include "app_core/desktop_services.h"
#include "calc/reading_report.h"
#include "output/dlg_export_message.h"
#include "output/office_docx.h"
#include "output/office_export.h"
#include "output/office_xlsx.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Builds a report whose columns list starts with "Nr", so data column c (1-based) has its caption
// at columns.at(c) and its cell at cells.at(c - 1). Any dataColumns other than 7 gives 5 captions.
// For example, table(5, 2) has the columns Nr, Datum, Zählerstand, Verbrauch, Ø Monat and
// Bemerkung, and two rows of 5 cells each.
zx::ReadingReport table(int dataColumns, int rows)
{
    zx::ReadingReport t;
    QStringList captions = {QStringLiteral("Datum"), QStringLiteral("Zählerstand"), QStringLiteral("Verbrauch"),
                            QStringLiteral("Ø Monat")};
    if (dataColumns == 7)
        captions << QStringLiteral("Kosten") << QStringLiteral("Ø Kosten");
    captions << QStringLiteral("Bemerkung");
    // Only 7 columns add the two cost columns and set withCosts.
    t.withCosts = dataColumns == 7;
    t.columns.append({QStringLiteral("Nr"), Qt::AlignRight});
    for (int c = 0; c < captions.size(); ++c)
        t.columns.append({captions.at(c), c == 0 || c == captions.size() - 1 ? Qt::AlignLeft : Qt::AlignRight});
    for (int r = 0; r < rows; ++r) {
        zx::ReadingRow row;
        row.Daten_ID = QString::number(r);
        // The day is padded to two digits: r = 0 gives "01.02.2024" and the reading "12.300,5".
        row.cells = QStringList{QStringLiteral("%1.02.2024").arg(r + 1, 2, 10, QLatin1Char('0')),
                                QStringLiteral("12.%1,5").arg(300 + r), QStringLiteral("12,5"), QStringLiteral("0,4")};
        if (dataColumns == 7)
            row.cells << QStringLiteral("3,90") << QStringLiteral("0,13");
        // Only the first row has a remark, with umlauts and a dash to test encoding; later rows
        // leave the last cell empty.
        row.cells << (r == 0 ? QStringLiteral("Ablesung für Müller – Keller") : QString());
        t.rows.append(row);
    }
    return t;
}

QStringList infoLines(int count)
{
    const QStringList all = {QStringLiteral("Strom Büro"), QStringLiteral("Zählernummer: 4711"),
                             QStringLiteral("Zählerstand: 100 kWh"), QStringLiteral("Kosten pro Einheit: 0,30 €")};
    // mid clamps, so a count of 0 gives an empty list and any count above 4 gives all four lines.
    return all.mid(0, count);
}

// Runs one of the readers of tests/output and returns its JSON.
QJsonObject readBack(const char *script, const QString &path)
{
    // The script goes in through -c and the file path becomes sys.argv[1]. A timeout after 60 s or
    // a non-zero exit logs stderr and returns an empty object, which callers treat as a failed
    // read.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Lists every cell that has a value or a style, in row-major order, skipping bare empty cells.
// Fill is reported only for solid fills, and widths only for columns with a custom width.
const char *kXlsxReader = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
cells = []
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style:
            continue
        cells.append(dict(r=c.row, c=c.column, v=c.value, font=c.font.name, size=c.font.sz, bold=bool(c.font.b),
                          fmt=c.number_format, align=c.alignment.horizontal,
                          fill=c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else None,
                          border=[c.border.left.style, c.border.right.style, c.border.top.style, c.border.bottom.style]))
widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
print(json.dumps(dict(sheets=wb.sheetnames, title=ws.title, orientation=ws.page_setup.orientation, cells=cells,
                      widths=widths)))
)";

// Walks the body's children in document order, so paragraphs and tables come out interleaved as
// they are stored. For each table cell it reports the first paragraph's runs and alignment, the
// shading fill and the width, and for each table its column widths and the val of each tblBorders
// side.
const char *kDocxReader = R"(
import json, sys, docx
import docx.table, docx.text.paragraph
from docx.oxml.ns import qn
d = docx.Document(sys.argv[1])
def runs(p):
    return [dict(text=r.text, font=r.font.name, size=r.font.size.pt if r.font.size else None, bold=r.font.bold)
            for r in p.runs]
def align(p):
    return None if p.alignment is None else int(p.alignment)
blocks = []
for child in d.element.body.iterchildren():
    tag = child.tag.split('}')[1]
    if tag == 'p':
        p = docx.text.paragraph.Paragraph(child, d)
        blocks.append(dict(kind='p', text=p.text, align=align(p), runs=runs(p)))
    elif tag == 'tbl':
        t = docx.table.Table(child, d)
        rows = []
        for row in t.rows:
            cells = []
            for cell in row.cells:
                p = cell.paragraphs[0]
                shd = cell._tc.tcPr.find(qn('w:shd'))
                cells.append(dict(text=cell.text, align=align(p), runs=runs(p),
                                  fill=None if shd is None else shd.get(qn('w:fill')),
                                  width=cell.width.pt if cell.width is not None else None))
            rows.append(cells)
        borders = t._tbl.tblPr.find(qn('w:tblBorders'))
        blocks.append(dict(kind='tbl', rows=rows, widths=[c.width.pt for c in t.columns],
                           borders={b.tag.split('}')[1]: b.get(qn('w:val')) for b in borders}))
print(json.dumps(dict(blocks=blocks)))
)";

// libxlsxwriter writes a column width as the pixels it takes (7 per character plus 5 padding), in
// 1/256 characters: what a reader gets back for a given width.
double paddedWidth(double chars)
{
    // A width of 10 gives int(70.5) + 5 = 75 pixels, then int(75 / 7 * 256) = 2742, and 2742 / 256
    // = 10.7109375; 9 gives 9.7109375 and 40 gives 40.7109375.
    const int pixels = int(chars * 7 + 0.5) + 5;
    return double(int(double(pixels) / 7 * 256)) / 256;
}

QString columnLetter(int c)
{
    // Single letters only, valid for c from 1 to 26, which covers the at most 7 columns used here.
    return QString(QChar(QLatin1Char('A').unicode() + c - 1));
}

} // namespace

class TestOfficeExport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Every test gets a fresh home, presenter and recorders, so files and messages from one
        // test never reach the next.
        m_home = std::make_unique<zxtest::TempHome>();
        qunsetenv("XDG_CACHE_HOME");
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        m_opened.clear();
        m_lookups.clear();
        m_openResult = true;
        // The name returned by the lookup; tests clear it to act as if no program were registered.
        m_program = QStringLiteral("libreoffice-calc.desktop");
        zx::setOpenUrlHandler([this](const QUrl &url) {
            // The file must be complete when the office program gets it.
            QFile f(url.toLocalFile());
            // The file must already start with the zip signature "PK" and be over 1000 bytes when
            // the opener is called, which proves the export finished writing before handing the
            // file over.
            m_completeWhenOpened = f.open(QIODevice::ReadOnly) && f.read(2) == "PK" && f.size() > 1000;
            m_opened << url;
            return m_openResult;
        });
        zx::setDefaultApplicationLookup([this](const QString &mime) {
            m_lookups << mime;
            // The lookup runs while the export is still working, so this is where the test records
            // the visible waiting message as "title|text" and whether the wait cursor is set.
            const QWidgetList tops = QApplication::topLevelWidgets();
            for (QWidget *w : tops)
                if (auto *msg = qobject_cast<TDLG_Message *>(w); msg && msg->isVisible())
                    m_waitTitle = msg->title() + QLatin1Char('|') + msg->text();
            m_cursorWhileWorking =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            return m_program;
        });
        // A fixed clock makes the time stamp in every generated file name predictable.
        zx::setNowOverride(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    }
    void cleanup()
    {
        zx::setNowOverride({});
        zx::setOpenUrlHandler({});
        zx::setDefaultApplicationLookup({});
        m_messages.reset();
        m_home.reset();
    }

    void excelWorkbookReadBack_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("no info lines, 5 columns") << 0 << 5 << 2;
        QTest::newRow("one info line, 7 columns") << 1 << 7 << 2;
        QTest::newRow("four info lines, 7 columns") << 4 << 7 << 3;
        QTest::newRow("four info lines, 5 columns, no readings") << 4 << 5 << 0;
    }
    void excelWorkbookReadBack()
    {
        QFETCH(int, lines);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const QStringList info = infoLines(lines);
        const zx::ReadingReport t = table(columns, rows);
        const QString summary =
            rows ? QStringLiteral("Verbrauch gesamt: 37,5 kWh") : QStringLiteral("Keine Daten vorhanden");
        // Info lines and report are passed by pointer; missingInputDoesNothing covers the null
        // case.
        QVERIFY(zx::ExportExcel(&info, &t, summary));
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_completeWhenOpened);
        // Exactly one lookup, for the xlsx MIME type.
        QCOMPARE(m_lookups, QStringList{QString::fromLatin1(zx::xlsxMimeType())});
        QCOMPARE(
            m_waitTitle,
            QStringLiteral("Excel-Tabelle wird erstellt...|Bitte warten Sie, bis dieser Vorgang abgeschlossen ist."));
        QVERIFY(m_cursorWhileWorking);
        // The override cursor is gone once the export returns.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(m_messages->messages.isEmpty());
        const QString path = m_opened.first().toLocalFile();
        QCOMPARE(QFileInfo(path).absolutePath(), zx::exportFolder());
        // The name starts with the first info line, or "Ablesedaten" without info lines, followed
        // by the time stamp.
        QCOMPARE(QFileInfo(path).fileName(), (lines ? QStringLiteral("Strom Büro") : QStringLiteral("Ablesedaten")) +
                                                 QStringLiteral(" 2026-03-04 10-20-30.xlsx"));

        const QJsonObject book = readBack(kXlsxReader, path);
        QVERIFY(!book.isEmpty());
        // One sheet named "Ablesedaten", in portrait orientation.
        QCOMPARE(book[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("Ablesedaten")});
        QCOMPARE(book[QStringLiteral("orientation")].toString(), QStringLiteral("portrait"));

        // Expected cells: row, column -> value, font, size, bold, format, alignment, fill, borders.
        struct Cell
        {
            int r, c;
            QString v;
            QString font;
            double size;
            bool bold;
            QString fmt, align;
            bool fill, border;
        };
        QList<Cell> expected;
        const QString arial = QStringLiteral("Arial"), text = QStringLiteral("@"), left = QStringLiteral("left"),
                      right = QStringLiteral("right");
        expected.append(
            {1, 1, lines ? info.first() : QStringLiteral("Ablesedaten"), arial, 14, false, text, left, false, false});
        for (int i = 2; i <= lines; ++i)
            expected.append({i + 1, 1, info.at(i - 1), arial, 10, false, text, left, false, false});
        const int h = lines + 3;
        for (int c = 1; c <= columns; ++c) {
            const bool r = c > 1 && c < columns;
            // Header cells alone get the grey fill; header and data cells both get borders.
            expected.append({h, c, t.columns.at(c).caption, arial, 8, true, text, r ? right : left, true, true});
        }
        for (int k = 0; k < rows; ++k)
            for (int c = 1; c <= columns; ++c) {
                const bool r = c > 1 && c < columns;
                expected.append(
                    {h + 1 + k, c, t.rows.at(k).cells.at(c - 1), arial, 8, false, text, r ? right : left, false, true});
            }
        expected.append({h + rows + 2, 1, summary, QStringLiteral("Calibri"), 11, false, QStringLiteral("General"),
                         left, false, false});

        const QJsonArray cells = book[QStringLiteral("cells")].toArray();
        // Equal counts mean no extra cell carries a value or a style.
        QCOMPARE(cells.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const Cell &e = expected.at(i);
            const QJsonObject got = cells.at(i).toObject();
            const QString where = QStringLiteral("cell %1,%2").arg(e.r).arg(e.c);
            QCOMPARE(got[QStringLiteral("r")].toInt(), e.r);
            QCOMPARE(got[QStringLiteral("c")].toInt(), e.c);
            // Empty cells keep their format but have no value.
            QCOMPARE(got[QStringLiteral("v")].toString(), e.v);
            QCOMPARE(got[QStringLiteral("font")].toString(), e.font);
            QCOMPARE(got[QStringLiteral("size")].toDouble(), e.size);
            QCOMPARE(got[QStringLiteral("bold")].toBool(), e.bold);
            QCOMPARE(got[QStringLiteral("fmt")].toString(), e.fmt);
            QCOMPARE(got[QStringLiteral("align")].toString(), e.align);
            // The fill is compared as ARGB "FFC0C0C0" and must appear exactly on header cells.
            QVERIFY2((got[QStringLiteral("fill")].toString() == QStringLiteral("FFC0C0C0")) == e.fill,
                     qPrintable(where));
            const QJsonArray border = got[QStringLiteral("border")].toArray();
            // Every side of a table cell is thin, and no side is thin outside the table.
            for (const QJsonValue &side : border)
                QVERIFY2((side.toString() == QStringLiteral("thin")) == e.border, qPrintable(where));
        }

        QJsonObject widths;
        for (int c = 1; c <= columns; ++c)
            widths[columnLetter(c)] = paddedWidth(c == 1 ? 9 : c == columns ? 40 : 10);
        QCOMPARE(book[QStringLiteral("widths")].toObject(), widths);
    }

    void wordDocumentReadBack_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("no info lines, 5 columns") << 0 << 5 << 2;
        QTest::newRow("one info line, 7 columns") << 1 << 7 << 1;
        QTest::newRow("four info lines, 7 columns") << 4 << 7 << 3;
        QTest::newRow("three info lines, 5 columns, no readings") << 3 << 5 << 0;
    }
    void wordDocumentReadBack()
    {
        QFETCH(int, lines);
        QFETCH(int, columns);
        QFETCH(int, rows);
        // The lookup now names a writer program, though the test only checks the MIME type asked
        // for.
        m_program = QStringLiteral("libreoffice-writer.desktop");
        const QStringList info = infoLines(lines);
        const zx::ReadingReport t = table(columns, rows);
        const QString summary =
            rows ? QStringLiteral("Verbrauch gesamt: 37,5 kWh") : QStringLiteral("Keine Daten vorhanden");
        QVERIFY(zx::ExportWord(&info, &t, summary));
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_completeWhenOpened);
        QCOMPARE(m_lookups, QStringList{QString::fromLatin1(zx::docxMimeType())});
        QCOMPARE(
            m_waitTitle,
            QStringLiteral("Word-Dokument wird erstellt...|Bitte warten Sie, bis dieser Vorgang abgeschlossen ist."));
        QVERIFY(m_messages->messages.isEmpty());
        const QString path = m_opened.first().toLocalFile();
        // Only the ending is checked here; the naming rule is covered by the Excel test.
        QVERIFY(path.endsWith(QStringLiteral(" 2026-03-04 10-20-30.docx")));

        const QJsonArray blocks = readBack(kDocxReader, path)[QStringLiteral("blocks")].toArray();
        // Title, empty paragraph, the further info lines and an empty paragraph after them, the
        // table, the paragraph the table was put before, the summary.
        QStringList expectedKinds{QStringLiteral("p:") + (lines ? info.first() : QStringLiteral("Ablesedaten")),
                                  QStringLiteral("p:")};
        // Info lines after the first follow the empty paragraph, and one more empty paragraph
        // follows them only when there are at least two. With 4 lines: title, empty, 3 lines,
        // empty, tbl, empty, summary gives 9 blocks. With 0 lines: "Ablesedaten", empty, tbl,
        // empty, summary.
        for (int i = 1; i < lines; ++i)
            expectedKinds << QStringLiteral("p:") + info.at(i);
        if (lines > 1)
            expectedKinds << QStringLiteral("p:");
        expectedKinds << QStringLiteral("tbl") << QStringLiteral("p:") << QStringLiteral("p:") + summary;
        QStringList kinds;
        for (const QJsonValue &b : blocks) {
            const QJsonObject o = b.toObject();
            kinds << (o[QStringLiteral("kind")].toString() == QStringLiteral("p")
                          ? QStringLiteral("p:") + o[QStringLiteral("text")].toString()
                          : QStringLiteral("tbl"));
        }
        QCOMPARE(kinds, expectedKinds);

        // Every run must be Arial at the given size and boldness, and the paragraph left-aligned
        // (0 in python-docx). toInt(-1) makes a missing alignment fail instead of reading as 0.
        auto checkRuns = [](const QJsonObject &o, double size, bool bold) {
            for (const QJsonValue &rv : o[QStringLiteral("runs")].toArray()) {
                const QJsonObject r = rv.toObject();
                QCOMPARE(r[QStringLiteral("font")].toString(), QStringLiteral("Arial"));
                QCOMPARE(r[QStringLiteral("size")].toDouble(), size);
                QCOMPARE(r[QStringLiteral("bold")].toBool(), bold);
            }
            QCOMPARE(o[QStringLiteral("align")].toInt(-1), 0);
        };
        // The title is 14 pt bold in a single run.
        checkRuns(blocks.first().toObject(), 14, true);
        QCOMPARE(blocks.first().toObject()[QStringLiteral("runs")].toArray().size(), 1);
        for (int i = 1; i < lines; ++i)
            checkRuns(blocks.at(i + 1).toObject(), 10, false);
        const QJsonObject last = blocks.last().toObject();
        checkRuns(last, 10, false);
        QCOMPARE(last[QStringLiteral("align")].toInt(), 0);

        // The table's block index is taken from expectedKinds, which has already matched the real
        // order.
        const QJsonObject tbl = blocks.at(expectedKinds.indexOf(QStringLiteral("tbl"))).toObject();
        QJsonArray widths;
        for (int c = 1; c <= columns; ++c)
            widths.append(c == 1 ? 65 : c <= 4 ? 60 : c < columns ? 50 : columns == 7 ? 160 : 180);
        QCOMPARE(tbl[QStringLiteral("widths")].toArray(), widths);
        const QJsonObject borders = tbl[QStringLiteral("borders")].toObject();
        // All four outer and both inner borders are single lines.
        for (const char *side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            QCOMPARE(borders[QString::fromLatin1(side)].toString(), QStringLiteral("single"));
        const QJsonArray trs = tbl[QStringLiteral("rows")].toArray();
        // One header row plus one row per reading, each with a cell for every data column.
        QCOMPARE(trs.size(), rows + 1);
        for (int r = 0; r <= rows; ++r) {
            const QJsonArray tcs = trs.at(r).toArray();
            QCOMPARE(tcs.size(), columns);
            for (int c = 1; c <= columns; ++c) {
                const QJsonObject cell = tcs.at(c - 1).toObject();
                const QString want = r == 0 ? t.columns.at(c).caption : t.rows.at(r - 1).cells.at(c - 1);
                QCOMPARE(cell[QStringLiteral("text")].toString(), want);
                // Interior columns are right-aligned (2) and the first and last left (0), as in
                // table().
                QCOMPARE(cell[QStringLiteral("align")].toInt(), c > 1 && c < columns ? 2 : 0);
                // Only the header row is shaded; in Word its text is neither bold nor larger, all
                // cells being 10 pt.
                QCOMPARE(cell[QStringLiteral("fill")].toString(), r == 0 ? QStringLiteral("C0C0C0") : QString());
                QCOMPARE(cell[QStringLiteral("width")].toDouble(), widths.at(c - 1).toDouble());
                for (const QJsonValue &rv : cell[QStringLiteral("runs")].toArray()) {
                    QCOMPARE(rv.toObject()[QStringLiteral("bold")].toBool(), false);
                    QCOMPARE(rv.toObject()[QStringLiteral("size")].toDouble(), 10.0);
                }
            }
        }
    }

    void noOfficeProgramNamesTheSavedFile_data()
    {
        QTest::addColumn<bool>("word");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("message");
        QTest::newRow("Excel, nothing registered")
            << false << false
            << QStringLiteral("Excel konnte nicht gestartet werden!\n\nDie Tabelle wurde gespeichert unter:\n");
        QTest::newRow("Excel, program does not start")
            << false << true
            << QStringLiteral("Excel konnte nicht gestartet werden!\n\nDie Tabelle wurde gespeichert unter:\n");
        QTest::newRow("Word, nothing registered")
            << true << false
            << QStringLiteral("Word konnte nicht gestartet werden!\n\nDas Dokument wurde gespeichert unter:\n");
    }
    void noOfficeProgramNamesTheSavedFile()
    {
        QFETCH(bool, word);
        QFETCH(bool, registered);
        QFETCH(QString, message);
        // With no registered program the opener is never called; with one, the opener is called
        // once but fails.
        if (!registered)
            m_program.clear();
        // Opening fails in both cases, so the export returns false after saving the file.
        m_openResult = false;
        const QStringList info = infoLines(2);
        const zx::ReadingReport t = table(5, 1);
        QVERIFY(
            !(word ? zx::ExportWord(&info, &t, QStringLiteral("x")) : zx::ExportExcel(&info, &t, QStringLiteral("x"))));
        QCOMPARE(m_opened.size(), registered ? 1 : 0);
        QCOMPARE(m_messages->messages.size(), 1);
        const zx::MessageRequest &m = m_messages->messages.first();
        QCOMPARE(m.kind, zx::DialogKind::Error);
        QCOMPARE(m.sound, zx::SoundKind::Error);
        const QString path = zx::exportFolder() + QStringLiteral("/Strom Büro 2026-03-04 10-20-30.") +
                             (word ? QStringLiteral("docx") : QStringLiteral("xlsx"));
        // The error names the full path of the saved file, which must still exist with real
        // content.
        QCOMPARE(m.text, message + path);
        QVERIFY(QFileInfo(path).size() > 1000);
        QVERIFY(!QApplication::overrideCursor());
    }

    void laterExportNeverOverwritesAnOpenOne()
    {
        const QStringList info = infoLines(1);
        const zx::ReadingReport t = table(5, 1);
        QVERIFY(zx::ExportExcel(&info, &t, QStringLiteral("a")));
        // The fixed clock gives all three exports the same time stamp, so later ones get " (2)"
        // and " (3)" instead of replacing a file that may be open.
        QVERIFY(zx::ExportExcel(&info, &t, QStringLiteral("b")));
        QVERIFY(zx::ExportExcel(&info, &t, QStringLiteral("c")));
        QCOMPARE(m_opened.size(), 3);
        QStringList names;
        for (const QUrl &u : m_opened)
            names << QFileInfo(u.toLocalFile()).fileName();
        QCOMPARE(names, (QStringList{QStringLiteral("Strom Büro 2026-03-04 10-20-30.xlsx"),
                                     QStringLiteral("Strom Büro 2026-03-04 10-20-30 (2).xlsx"),
                                     QStringLiteral("Strom Büro 2026-03-04 10-20-30 (3).xlsx")}));
    }

    // Exports go where people look, and stay there: earlier ones, however old, are never removed.
    void exportsGoToTheDocumentsFolderAndStay()
    {
        const QString folder = m_home->documentsDir() + QStringLiteral("/Zaehlix/Export");
        QCOMPARE(zx::exportFolder(), folder);
        QVERIFY(QDir().mkpath(folder));
        const QString old = folder + QStringLiteral("/Strom 2020-01-01 10-00-00.xlsx");
        {
            QFile file(old);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
            file.flush();
            // The old file's date lies long before the fixed clock, so age alone could be a reason
            // to delete it.
            QVERIFY(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(10, 0)), QFileDevice::FileModificationTime));
        }
        const QStringList info = infoLines(1);
        const zx::ReadingReport t = table(5, 1);
        QVERIFY(zx::ExportExcel(&info, &t, QStringLiteral("a")));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(QFileInfo(m_opened.first().toLocalFile()).absolutePath(), folder);
        QVERIFY(QFile::exists(old));
    }

    // A meter name as long as a file name may be: the generated name is shortened, whole
    // characters, keeping time stamp and extension; the title in the file keeps the whole name.
    void longMeterNameIsShortened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("word");
        // 'Z' takes one UTF-8 byte and U+00FC two, so the byte limit cuts at a different character
        // count in each row.
        QTest::newRow("254 plain characters, Excel") << QString(254, QLatin1Char('Z')) << false;
        QTest::newRow("254 umlauts, Word") << QString(254, QChar(0xfc)) << true;
    }
    void longMeterNameIsShortened()
    {
        QFETCH(QString, name);
        QFETCH(bool, word);
        const QStringList info{name};
        const zx::ReadingReport t = table(5, 1);
        QVERIFY(word ? zx::ExportWord(&info, &t, QStringLiteral("x"))
                     : zx::ExportExcel(&info, &t, QStringLiteral("x")));
        QVERIFY(m_messages->messages.isEmpty());
        QCOMPARE(m_opened.size(), 1);
        const QString file = QFileInfo(m_opened.first().toLocalFile()).fileName();
        const QString tail =
            QStringLiteral(" 2026-03-04 10-20-30.") + (word ? QStringLiteral("docx") : QStringLiteral("xlsx"));
        QVERIFY2(file.endsWith(tail), qPrintable(file));
        // What is left before the time stamp must be a prefix of the name, so the cut never splits
        // a character.
        QVERIFY(name.startsWith(file.chopped(tail.size())));
        // Room left for " (999)".
        QVERIFY2(file.toUtf8().size() + 6 <= 255, qPrintable(file));
        // The name also uses the room: for Excel, 249 bytes at most and more than 244.
        QVERIFY2(file.toUtf8().size() + 6 > 250, qPrintable(file));
    }

    void missingInputDoesNothing()
    {
        const QStringList info = infoLines(1);
        const zx::ReadingReport t = table(5, 1);
        // A null info list or null report returns false before any lookup, opening or message.
        QVERIFY(!zx::ExportExcel(nullptr, &t, QString()));
        QVERIFY(!zx::ExportWord(&info, nullptr, QString()));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(m_lookups.isEmpty());
        QVERIFY(m_messages->messages.isEmpty());
    }

    // The office program itself opens what we write: LibreOffice converts both files to PDF.
    void libreOfficeConvertsBoth()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/soffice")))
            QSKIP("LibreOffice is not installed (scripts/install-deps installs it)");
        QStringList info = infoLines(4);
        zx::ReadingReport t = table(7, 3);
        const QString summary = QStringLiteral("Gesamtverbrauch: 37,5 kWh in 3 Monaten");
        QVERIFY(zx::ExportExcel(&info, &t, summary));
        QVERIFY(zx::ExportWord(&info, &t, summary));
        QCOMPARE(m_opened.size(), 2);
        QTemporaryDir out;
        QProcess lo;
        lo.setProcessChannelMode(QProcess::MergedChannels);
        // The profile lives in the temporary directory, so the conversion does not depend on the
        // user's own LibreOffice profile.
        lo.start(QStringLiteral("/usr/bin/soffice"),
                 {QStringLiteral("-env:UserInstallation=") +
                      QUrl::fromLocalFile(out.filePath(QStringLiteral("profile"))).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                  QStringLiteral("--outdir"), out.path(), m_opened.at(0).toLocalFile(), m_opened.at(1).toLocalFile()});
        QVERIFY(lo.waitForFinished(240000));
        QCOMPARE(lo.exitCode(), 0);
        for (const QUrl &u : m_opened) {
            // Each converted file is named after its source's complete base name with ".pdf", in
            // the output directory.
            const QString pdf = out.filePath(QFileInfo(u.toLocalFile()).completeBaseName() + QStringLiteral(".pdf"));
            QVERIFY2(QFileInfo::exists(pdf), qPrintable(QString::fromLocal8Bit(lo.readAll())));
            QProcess text;
            // pdftotext writes to stdout ("-"); the text must contain the captions, the non-ASCII
            // remark, the summary and the info lines.
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(60000));
            const QString content = QString::fromUtf8(text.readAllStandardOutput());
            for (const QString &want :
                 {QStringLiteral("Zählerstand"), QStringLiteral("Ø Monat"), QStringLiteral("Bemerkung"),
                  QStringLiteral("Ablesung für Müller – Keller"), summary, QStringLiteral("Strom Büro"),
                  QStringLiteral("Kosten pro Einheit: 0,30 €")})
                QVERIFY2(content.contains(want),
                         qPrintable(u.fileName() + QStringLiteral(": ") + want + QStringLiteral("\n") + content));
        }
    }

    void waitingWindowLooksRight()
    {
        TDLG_Message msg;
        msg.setTitle(QStringLiteral("Word-Dokument wird erstellt..."));
        msg.setText(QStringLiteral("Bitte warten Sie, bis dieser Vorgang abgeschlossen ist."));
        // The waiting window has a fixed size and stays on top without a frame, the same window
        // whose texts the exports show.
        QCOMPARE(msg.size(), QSize(380, 80));
        QVERIFY(msg.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(msg.windowFlags() & Qt::FramelessWindowHint);
        msg.showNow();
        QVERIFY(msg.isVisible());
        const QString png = zxtest::saveScreenshot(&msg, QStringLiteral("export_waiting_window"));
        QVERIFY(!png.isEmpty());
    }

private:
    // Recreated in each init and dropped in cleanup.
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    // URLs passed to the opener, in call order.
    QList<QUrl> m_opened;
    // MIME types asked of the lookup, in call order.
    QStringList m_lookups;
    QString m_program;
    // Title and text of the waiting message seen during the lookup, joined by "|".
    QString m_waitTitle;
    // Value the opener returns; false makes the export report failure.
    bool m_openResult = true;
    bool m_completeWhenOpened = false;
    bool m_cursorWhileWorking = false;
};

QTEST_MAIN(TestOfficeExport)
#include "test_office_export.moc"
