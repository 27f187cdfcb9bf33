// The readings report laid out and saved as PDF, against a bare QPainter loop that draws the same
// texts and rectangles into a QPdfWriter:
//   ReportPdf/N       "Als PDF speichern" in an open preview: the report laid out again straight
//                     into the file, written and closed
//   ReportPreview/N   opening the preview: the report laid out for the window and the window
//                     rendered once as it opens (the page in view, the thumbnails in sight)
//   ReportPdfFloor/N  the bare loop

#include "app_core/printers.h"
#include "controls/tavo_dsg_list_view.h"
#include "output/dlg_preview.h"
#include "output/print_preview.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Eight columns as the main window shows them with costs.
TListSnapshot reportTable(int rows)
{
    // Each row gets eight cells matching the columns; the date cycles day by i % 28 + 1, month by
    // i % 12 + 1 and year by i / 365. For example, i = 400 gives "09.05.1991". The Bemerkung cell
    // is filled only on every third row.
    TListSnapshot s;
    s.columns = {
        {QStringLiteral("Nr"), 40, Qt::AlignHCenter},         {QStringLiteral("Datum"), 80, Qt::AlignLeft},
        {QStringLiteral("Zählerstand"), 100, Qt::AlignRight}, {QStringLiteral("Verbrauch"), 90, Qt::AlignRight},
        {QStringLiteral("Ø Monat"), 80, Qt::AlignRight},      {QStringLiteral("Kosten"), 80, Qt::AlignRight},
        {QStringLiteral("Ø Kosten"), 80, Qt::AlignRight},     {QStringLiteral("Bemerkung"), 150, Qt::AlignLeft}};
    for (int i = 0; i < rows; ++i) {
        s.rows << QStringList{QString::number(i + 1),
                              QStringLiteral("%1.%2.%3")
                                  .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                  .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                  .arg(1990 + i / 365),
                              QStringLiteral("%1,0").arg(10000 + i * 31),
                              QStringLiteral("31,0"),
                              QStringLiteral("30,5"),
                              QStringLiteral("9,67 €"),
                              QStringLiteral("9,51 €"),
                              i % 3 == 0 ? QStringLiteral("Ablesung Nr. %1").arg(i) : QString()};
        // One empty key per row keeps keys the same length as rows.
        s.keys << QString();
    }
    return s;
}

// The same table as the report and widths the report command hands the preview.
zx::ReportTable printedTable(const TListSnapshot &shown)
{
    // Captions and alignments go into the shared report, while widths go into the table alongside
    // it. Column order is kept, so widths line up with captions by index.
    auto report = std::make_shared<zx::ReadingReport>();
    zx::ReportTable table;
    for (const TListSnapshot::Column &c : shown.columns) {
        report->columns.append({c.caption, c.alignment});
        table.columnWidths.append(c.width);
    }
    for (const QStringList &cells : shown.rows) {
        zx::ReadingRow row;
        // The first cell (the running number) is dropped, so each ReadingRow holds the seven cells
        // that follow it even though the report has eight columns.
        row.cells = cells.mid(1);
        report->rows.append(row);
    }
    table.report = report;
    return table;
}

struct NoPrinter
{
    // While this object lives, the printer lookup is overridden with an empty list. The destructor
    // clears the override, so it lasts only for the benchmark function that declares it.
    NoPrinter() { zx::setPrinterListOverride(zx::PrinterList{}); }
    ~NoPrinter() { zx::setPrinterListOverride(std::nullopt); }
};

void ReportPdf(benchmark::State &state)
{
    const NoPrinter noPrinter;
    const zx::ReportTable table = printedTable(reportTable(int(state.range(0))));
    QTemporaryDir dir;
    // Setting ZX_BENCH_KEEP to any non-empty value leaves the PDF on disk afterwards.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZX_BENCH_KEEP"));
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        // Building the dialog (its own layout for the window) and tearing it down are both outside
        // the timed span, so only SaveAsPDF is measured. Each iteration overwrites the same file.
        state.PauseTiming();
        auto preview = std::make_unique<TDLG_Preview>(nullptr, table);
        state.ResumeTiming();
        if (!preview->PrintPreview->SaveAsPDF(path))
            state.SkipWithError("PDF not written");
        state.PauseTiming();
        benchmark::DoNotOptimize(preview->PrintPreview->pageCount());
        preview.reset();
        state.ResumeTiming();
    }
}

void ReportPreview(benchmark::State &state)
{
    const NoPrinter noPrinter;
    const zx::ReportTable table = printedTable(reportTable(int(state.range(0))));
    for (auto _ : state) {
        TDLG_Preview preview(nullptr, table);
        // grab() paints the dialog into a pixmap, which forces the first render. The check below
        // requires that this render drew at least one page whenever the preview has pages.
        benchmark::DoNotOptimize(preview.grab());
        if (preview.PrintPreview->pageCount() > 0 && preview.PrintPreview->drawnPageCount() == 0)
            state.SkipWithError("no page drawn");
    }
}

// The same texts, rectangles and lines with a QPainter straight into the PDF.
void ReportPdfFloor(benchmark::State &state)
{
    const TListSnapshot table = reportTable(int(state.range(0)));
    QTemporaryDir dir;
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZX_BENCH_KEEP"));
    const QString path = dir.filePath(QStringLiteral("floor.pdf"));
    QFont font(QStringLiteral("Arial"));
    // Coordinates are in hundredths of a millimetre (2540 per inch). A 10 pt font is therefore 10
    // × 2540 / 72 ≈ 352.8, rounded to 353 units.
    font.setPixelSize(qRound(10 * 2540.0 / 72.0));
    QFont bold = font;
    bold.setBold(true);
    // A4 is 210 × 297 mm, with 10 mm side margins, so L = 1000 and R = 20000.
    const int W = 21000, H = 29700, L = 1000, R = W - 1000;
    const QColor shade(218, 218, 219);
    for (auto _ : state) {
        QPdfWriter pdf(path);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        // This scale maps one painter unit to 0.01 mm at whatever resolution the writer reports.
        p.scale(pdf.resolution() / 2540.0, pdf.resolution() / 2540.0);
        const QFontMetrics fm(font, p.device());
        const int h = fm.height();
        int k = 0;
        int page = 0;
        do {
            if (page > 0)
                pdf.newPage();
            ++page;
            p.setFont(font);
            p.drawLine(1000, H - 1000, W - 1000, H - 1000);
            p.drawText(QPointF(W / 2 - 500, H - 1000 + fm.ascent()), QStringLiteral("Seite %1").arg(page));
            // The table starts 50 mm down on the first page, leaving room for the title. Later
            // pages start it at 10 mm.
            const int T = page == 1 ? 5000 : 1000;
            if (page == 1)
                p.drawText(QPointF(W / 2 - 1500, 500 + fm.ascent()), QStringLiteral("Verbrauchsdaten"));
            p.fillRect(QRect(L, T - 10, R - L, h + 20), shade);
            p.drawLine(L, T - 10, R, T - 10);
            p.setFont(bold);
            int x = L;
            for (const auto &c : table.columns) {
                p.drawText(QPointF(x + 125, T + fm.ascent()), c.caption);
                // Each list width unit becomes 25 painter units; width 40 gives 10 mm. The eight
                // widths sum to 700, which makes 17500 and fits inside the 19000 between L and R.
                x += 25 * c.width;
            }
            p.setFont(font);
            int y = T + h + 10;
            p.drawLine(L, y, R, y);
            y += 25;
            // k carries over between pages, so each page continues from the first row not yet
            // drawn. A page ends once y passes 27700, which is 10 mm above the footer line. The
            // do-while still emits one page when there are no rows.
            for (; k < table.rows.size();) {
                p.fillRect(QRect(L, y, R - L, h), k % 2 ? shade : QColor(Qt::white));
                x = L;
                for (qsizetype j = 0; j < table.columns.size(); ++j) {
                    // The first column prints k + 1, which is the same text as that row's first
                    // cell.
                    p.drawText(QPointF(x + 125, y + fm.ascent()), j == 0 ? QString::number(k + 1) : table.rows[k][j]);
                    x += 25 * table.columns[j].width;
                }
                y += h;
                ++k;
                if (y > H - 2000)
                    break;
            }
        } while (k < table.rows.size());
        // Ending the painter finishes the PDF, before the writer is destroyed at the end of the
        // iteration.
        p.end();
    }
}

} // namespace

// Each report benchmark runs at 1 000 and 10 000 rows.
BENCHMARK(ReportPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportPreview)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportPdfFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
