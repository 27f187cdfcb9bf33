// Export of a 10 000-reading table to CSV, .xlsx and .docx, each next to a bare loop that writes
// the same cells with the same library (for CSV: the same bytes) in the same run.
#include "calc/reading_report.h"
#include "controls/tavo_dsg_list_view.h"
#include "output/csv_export.h"
#include "output/office_docx.h"
#include "output/office_export.h"
#include "output/office_xlsx.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

// The first entry is the title and the rest are info lines; the CSV and the two baselines write
// the first on its own, then an empty line, then the others, then another empty line before the
// header row.
const QStringList kInfo = {QStringLiteral("Strom Haushalt"),         QStringLiteral("Zählernummer: 1ESY1160 4711"),
                           QStringLiteral("Zählerstand: 12000 kWh"), QStringLiteral("Kosten pro Einheit: 0,31 €"),
                           QStringLiteral("Datum: 01.01.2000"),      QStringLiteral("Objekt: Wohnhaus"),
                           QStringLiteral("Standort: Keller")};
const QString kSummary = QStringLiteral("Verbrauch gesamt: 123.456,7 kWh; Ø Monat: 1.028,8 kWh; Kosten: 38.518,49 €");

// Built once on the first call, then shared by every benchmark. Column 0 holds a running number
// that all three baselines skip by starting at c = 1. For r = 3 the row reads "4", "04.01.2000",
// "12030,3", "10,3", "304,3", "3,12", "94,85" and an empty remark.
const TListSnapshot &bigTable()
{
    static const TListSnapshot t = [] {
        TListSnapshot s;
        const QStringList captions = {QStringLiteral("Nr"),          QStringLiteral("Datum"),
                                      QStringLiteral("Zählerstand"), QStringLiteral("Verbrauch"),
                                      QStringLiteral("Ø Monat"),     QStringLiteral("Kosten"),
                                      QStringLiteral("Ø Kosten"),    QStringLiteral("Bemerkung")};
        for (int c = 0; c < captions.size(); ++c)
            s.columns.append({captions.at(c), 80, c >= 2 && c <= 6 ? Qt::AlignRight : Qt::AlignLeft});
        const QDate start(2000, 1, 1);
        for (int r = 0; r < 10000; ++r) {
            // Every fifth row (r % 5 == 0, so 2000 of them) has a remark with embedded quotes and
            // a semicolon, so CSV quoting and escaping are always exercised; the other rows leave
            // the last cell empty.
            s.rows.append({QString::number(r + 1), start.addDays(r).toString(QStringLiteral("dd.MM.yyyy")),
                           QStringLiteral("%1,%2").arg(12000 + r * 10).arg(r % 10), QStringLiteral("10,%1").arg(r % 10),
                           QStringLiteral("304,%1").arg(r % 7), QStringLiteral("3,12"), QStringLiteral("94,85"),
                           r % 5 == 0 ? QStringLiteral("Ablesung durch \"Mieter\"; Zähler getauscht") : QString()});
            // Keys run "0" to "9999", one per row in row order.
            s.keys.append(QString::number(r));
        }
        return s;
    }();
    return t;
}

// The same table as the report the exports take; the baselines write the cells above.
const zx::ReadingReport &bigReport()
{
    // Copies every column's caption and alignment, but each row's cells start at the second column
    // (mid(1)), so the running number is not carried as a cell; the row's key becomes its
    // Daten_ID.
    static const zx::ReadingReport r = [] {
        const TListSnapshot &t = bigTable();
        zx::ReadingReport report;
        for (const TListSnapshot::Column &c : t.columns)
            report.columns.append({c.caption, c.alignment});
        for (qsizetype k = 0; k < t.rows.size(); ++k) {
            zx::ReadingRow row;
            row.Daten_ID = t.keys.at(k);
            row.cells = t.rows.at(k).mid(1);
            report.rows.append(row);
        }
        return report;
    }();
    return r;
}

// One temporary directory for all benchmarks, made on the first call; every iteration overwrites
// the same few files in it.
QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

// Each iteration builds the whole CSV in memory and writes it, so both the formatting and the disk
// write are timed.
void CsvExport(benchmark::State &state)
{
    const zx::ReadingReport &t = bigReport();
    const QString path = dir().filePath(QStringLiteral("export.csv"));
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and commit() puts it in place only if all the
        // writing went through; the baseline writes the same way, so both pay the same file cost.
        QSaveFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(zx::buildCsv(kInfo, t));
        benchmark::DoNotOptimize(f.commit());
    }
}

// The same bytes: each field encoded and quoted straight into one buffer, written the same way.
void CsvBytesFloor(benchmark::State &state)
{
    const TListSnapshot &t = bigTable();
    const QString path = dir().filePath(QStringLiteral("floor.csv"));
    for (auto _ : state) {
        // Windows-1252 output; the encoder is made inside the loop, so its setup is timed in every
        // iteration.
        QStringEncoder enc("windows-1252");
        QByteArray out;
        // Quotes every field and doubles each quote byte after encoding, e.g. Ablesung durch
        // "Mieter"; … becomes "Ablesung durch ""Mieter""; …". Checking bytes is enough because
        // Windows-1252 encodes '"' as the one byte 0x22 and no other character as that byte.
        auto field = [&](const QString &s) {
            out += '"';
            const QByteArray b = enc.encode(s);
            for (char ch : b) {
                if (ch == '"')
                    out += '"';
                out += ch;
            }
            out += '"';
        };
        field(kInfo.first());
        // An empty quoted field on its own line separates the title from the info lines; every
        // line ends in CRLF.
        out += "\r\n\"\"\r\n";
        for (int i = 1; i < kInfo.size(); ++i) {
            field(kInfo.at(i));
            out += "\r\n";
        }
        out += "\"\"\r\n";
        // Seven header fields from column 1 on, with ';' before each field but the first.
        for (int c = 1; c < t.columns.size(); ++c) {
            if (c > 1)
                out += ';';
            field(t.columns.at(c).caption);
        }
        out += "\r\n";
        // A row with an empty remark ends in "" because empty fields are quoted too.
        for (const QStringList &row : t.rows) {
            for (int c = 1; c < row.size(); ++c) {
                if (c > 1)
                    out += ';';
                field(row.at(c));
            }
            out += "\r\n";
        }
        QSaveFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(out);
        benchmark::DoNotOptimize(f.commit());
    }
}

// A new workbook each iteration, filled and saved, so building the sheet and writing the .xlsx are
// both timed.
void XlsxExport(benchmark::State &state)
{
    const zx::ReadingReport &t = bigReport();
    const QString path = dir().filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        zx::office::XlsxWorkbook wb;
        zx::fillExcelWorkbook(wb, kInfo, t, kSummary);
        benchmark::DoNotOptimize(wb.saveAs(path, nullptr));
    }
}

// The same cells straight into libxlsxwriter with the formats made once.
void XlsxFloor(benchmark::State &state)
{
    const TListSnapshot &t = bigTable();
    const QByteArray path = QFile::encodeName(dir().filePath(QStringLiteral("floor.xlsx")));
    for (auto _ : state) {
        // workbook_close at the end writes the file and frees the workbook, so sheet and formats
        // are made again in every iteration.
        lxw_workbook *wb = workbook_new(path.constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Ablesedaten");
        // Every cell format uses text number format "@" and Arial; fill gives a solid silver
        // background and border a thin frame.
        auto format = [&](double size, bool bold, bool right, bool fill, bool border) {
            lxw_format *f = workbook_add_format(wb);
            format_set_num_format(f, "@");
            format_set_font_name(f, "Arial");
            format_set_font_size(f, size);
            if (bold)
                format_set_bold(f);
            format_set_align(f, right ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
            if (fill) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, 0xC0C0C0);
            }
            if (border)
                format_set_border(f, LXW_BORDER_THIN);
            return f;
        };
        lxw_format *title = format(14, false, false, false, false);
        lxw_format *info = format(10, false, false, false, false);
        // Indexed by the bool right: [0] is left-aligned, [1] right-aligned. Header cells are bold
        // with fill and border; data cells get only the border.
        lxw_format *head[2] = {format(8, true, false, true, true), format(8, true, true, true, true)};
        lxw_format *data[2] = {format(8, false, false, false, true), format(8, false, true, false, true)};
        lxw_format *sum = workbook_add_format(wb);
        format_set_align(sum, LXW_ALIGN_LEFT);
        // Title in row 0, info lines in rows 2 to 7 (i + 1 for i ≥ 1), so row 1 stays empty.
        worksheet_write_string(ws, 0, 0, kInfo.first().toUtf8().constData(), title);
        for (int i = 1; i < kInfo.size(); ++i)
            worksheet_write_string(ws, lxw_row_t(i + 1), 0, kInfo.at(i).toUtf8().constData(), info);
        const int n = int(t.columns.size()) - 1;
        // With 7 info entries h = 9, which leaves row 8 empty; the data then fills rows 10 to
        // 10009.
        const int h = int(kInfo.size()) + 2; // zero-based header row
        for (int c = 1; c <= n; ++c) {
            const bool right = c > 1 && c < n;
            // Sheet column c − 1 takes table column c; widths are 9 for the first, 40 for the
            // remark column (c == n) and 10 for the rest.
            worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), c == 1 ? 9 : c == n ? 40 : 10, nullptr);
            worksheet_write_string(ws, lxw_row_t(h), lxw_col_t(c - 1), t.columns.at(c).caption.toUtf8().constData(),
                                   head[right]);
        }
        for (int k = 0; k < t.rows.size(); ++k) {
            const QStringList &row = t.rows.at(k);
            for (int c = 1; c <= n; ++c) {
                const bool right = c > 1 && c < n;
                // Empty cells are written as blanks, so they still carry the border format.
                if (row.at(c).isEmpty())
                    worksheet_write_blank(ws, lxw_row_t(h + 1 + k), lxw_col_t(c - 1), data[right]);
                else
                    worksheet_write_string(ws, lxw_row_t(h + 1 + k), lxw_col_t(c - 1), row.at(c).toUtf8().constData(),
                                           data[right]);
            }
        }
        // Row h + 10000 + 1 = 10010 comes right after the last data row.
        worksheet_write_string(ws, lxw_row_t(h + t.rows.size() + 1), 0, kSummary.toUtf8().constData(), sum);
        worksheet_set_portrait(ws);
        benchmark::DoNotOptimize(workbook_close(wb));
    }
}

// Fills a document and saves it each iteration, so building and writing the .docx are both timed.
void DocxExport(benchmark::State &state)
{
    const zx::ReadingReport &t = bigReport();
    const QString path = dir().filePath(QStringLiteral("export.docx"));
    for (auto _ : state) {
        zx::office::DocxDocument doc;
        zx::fillWordDocument(doc, kInfo, t, kSummary);
        benchmark::DoNotOptimize(doc.saveAs(path, nullptr));
    }
}

// The same table cells written with QXmlStreamWriter in one loop and zipped with libzip.
void DocxFloor(benchmark::State &state)
{
    const TListSnapshot &t = bigTable();
    const QByteArray path = QFile::encodeName(dir().filePath(QStringLiteral("floor.docx")));
    // Every element below is written in this namespace, which QXmlStreamWriter declares once with
    // the prefix w.
    const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    for (auto _ : state) {
        QByteArray xml;
        QXmlStreamWriter x(&xml);
        x.writeStartDocument();
        x.writeNamespace(W, QStringLiteral("w"));
        x.writeStartElement(W, QStringLiteral("document"));
        x.writeStartElement(W, QStringLiteral("body"));
        // One paragraph; with a non-empty width it is wrapped in a table cell whose tcPr gives the
        // width in dxa and, when fill is set, a clear shading of that colour.
        auto para = [&](const QString &text, const QString &align, const QString &size, bool bold, const QString &fill,
                        const QString &width) {
            if (!width.isEmpty()) {
                x.writeStartElement(W, QStringLiteral("tc"));
                x.writeStartElement(W, QStringLiteral("tcPr"));
                x.writeEmptyElement(W, QStringLiteral("tcW"));
                x.writeAttribute(W, QStringLiteral("w"), width);
                x.writeAttribute(W, QStringLiteral("type"), QStringLiteral("dxa"));
                if (!fill.isEmpty()) {
                    x.writeEmptyElement(W, QStringLiteral("shd"));
                    x.writeAttribute(W, QStringLiteral("val"), QStringLiteral("clear"));
                    x.writeAttribute(W, QStringLiteral("color"), QStringLiteral("auto"));
                    x.writeAttribute(W, QStringLiteral("fill"), fill);
                }
                // Closes only tcPr; the cell itself is closed after the paragraph.
                x.writeEndElement();
            }
            auto rpr = [&] {
                x.writeStartElement(W, QStringLiteral("rPr"));
                x.writeEmptyElement(W, QStringLiteral("rFonts"));
                x.writeAttribute(W, QStringLiteral("ascii"), QStringLiteral("Arial"));
                x.writeAttribute(W, QStringLiteral("hAnsi"), QStringLiteral("Arial"));
                x.writeAttribute(W, QStringLiteral("cs"), QStringLiteral("Arial"));
                x.writeEmptyElement(W, QStringLiteral("b"));
                // Bold is always written, as "1" or "0".
                x.writeAttribute(W, QStringLiteral("val"), bold ? QStringLiteral("1") : QStringLiteral("0"));
                x.writeEmptyElement(W, QStringLiteral("sz"));
                // sz and szCs are in half-points: "20" is 10 pt and "28" is 14 pt.
                x.writeAttribute(W, QStringLiteral("val"), size);
                x.writeEmptyElement(W, QStringLiteral("szCs"));
                x.writeAttribute(W, QStringLiteral("val"), size);
                x.writeEndElement();
            };
            x.writeStartElement(W, QStringLiteral("p"));
            x.writeStartElement(W, QStringLiteral("pPr"));
            x.writeEmptyElement(W, QStringLiteral("jc"));
            x.writeAttribute(W, QStringLiteral("val"), align);
            // The same run properties go into the paragraph mark and into the text run.
            rpr();
            x.writeEndElement();
            // Empty text writes a paragraph with no run, as for the spacer lines and the empty
            // remark cells.
            if (!text.isEmpty()) {
                x.writeStartElement(W, QStringLiteral("r"));
                rpr();
                x.writeStartElement(W, QStringLiteral("t"));
                // xml:space="preserve" keeps spaces at the edges of a cell's text.
                x.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                x.writeCharacters(text);
                x.writeEndElement();
                x.writeEndElement();
            }
            x.writeEndElement();
            if (!width.isEmpty())
                x.writeEndElement();
        };
        const QString left = QStringLiteral("left"), right = QStringLiteral("right"), s10 = QStringLiteral("20");
        // Bold 14 pt title, an empty line, the info lines, another empty line, as in the other two
        // formats.
        para(kInfo.first(), left, QStringLiteral("28"), true, {}, {});
        para({}, left, s10, false, {}, {});
        for (int i = 1; i < kInfo.size(); ++i)
            para(kInfo.at(i), left, s10, false, {}, {});
        para({}, left, s10, false, {}, {});
        const int n = int(t.columns.size()) - 1;
        // Indexed by table column; index 0 is empty because column 0 is never written. The seven
        // widths add up to 10100 twips.
        const QStringList widths = {{},
                                    QStringLiteral("1300"),
                                    QStringLiteral("1200"),
                                    QStringLiteral("1200"),
                                    QStringLiteral("1200"),
                                    QStringLiteral("1000"),
                                    QStringLiteral("1000"),
                                    QStringLiteral("3200")};
        x.writeStartElement(W, QStringLiteral("tbl"));
        // The grid has one gridCol per written column, with the same widths the cells carry.
        x.writeStartElement(W, QStringLiteral("tblGrid"));
        for (int c = 1; c <= n; ++c) {
            x.writeEmptyElement(W, QStringLiteral("gridCol"));
            x.writeAttribute(W, QStringLiteral("w"), widths.at(c));
        }
        x.writeEndElement();
        x.writeStartElement(W, QStringLiteral("tr"));
        // Header row with C0C0C0 shading; columns 2 to 6 are right-aligned like in the sheet.
        for (int c = 1; c <= n; ++c)
            para(t.columns.at(c).caption, c > 1 && c < n ? right : left, s10, false, QStringLiteral("C0C0C0"),
                 widths.at(c));
        x.writeEndElement();
        for (const QStringList &row : t.rows) {
            x.writeStartElement(W, QStringLiteral("tr"));
            for (int c = 1; c <= n; ++c)
                para(row.at(c), c > 1 && c < n ? right : left, s10, false, {}, widths.at(c));
            x.writeEndElement();
        }
        x.writeEndElement();
        para({}, left, s10, false, {}, {});
        para(kSummary, left, s10, false, {}, {});
        // Closes the still-open body and document elements.
        x.writeEndDocument();

        int err = 0;
        // ZIP_TRUNCATE replaces the previous iteration's file.
        zip_t *za = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        // With freep 0 libzip does not free the buffer, and it reads it only at zip_close, so xml
        // must stay alive until then, which it does inside this iteration.
        zip_file_add(za, "word/document.xml", zip_source_buffer(za, xml.constData(), zip_uint64_t(xml.size()), 0),
                     ZIP_FL_ENC_UTF_8);
        benchmark::DoNotOptimize(zip_close(za));
    }
}

} // namespace

// Each export is registered next to its baseline; the library picks the iteration counts.
BENCHMARK(CsvExport)->Unit(benchmark::kMillisecond);
BENCHMARK(CsvBytesFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(XlsxExport)->Unit(benchmark::kMillisecond);
BENCHMARK(XlsxFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(DocxExport)->Unit(benchmark::kMillisecond);
BENCHMARK(DocxFloor)->Unit(benchmark::kMillisecond);
