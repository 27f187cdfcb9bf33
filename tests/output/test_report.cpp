// The readings report as it comes out of "Als PDF speichern": title block, table, page breaks,
// shortening, columns, read back from the PDF with poppler's tools.

#include "app_core/printers.h"
#include "db_fixture.h"
#include "output/dlg_preview.h"
#include "output/print_preview.h"
#include "output/print_save_dialog.h"
#include "recording_presenter.h"
#include "temp_home.h"
#include "test_report_support.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPicture>
#include <QTest>
#include <QToolButton>

#include <memory>

using zxtest::pdfPageCount;
using zxtest::pdfPageText;
using zxtest::pdfText;
using zxtest::readingsTable;

// Each test builds a report, opens it in TDLG_Preview, saves it through the Save button, and reads
// the PDF back.
class TestReport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;

    // Saves the preview's pages through its "Speichern" button.
    QString save(TDLG_Preview &dlg, const QString &name)
    {
        // The documents directory is created in init. The handler is set only around the click and
        // cleared right after, so no later Save reuses this path. The dialog is shown before its
        // button is clicked.
        const QString path = QDir(m_home->documentsDir()).filePath(name);
        zx::setSaveFileNameHandler([path](const zx::SaveFileRequest &) { return path; });
        dlg.show();
        QTest::mouseClick(dlg.tb_Save, Qt::LeftButton);
        zx::setSaveFileNameHandler({});
        return path;
    }

    // Number of table rows shown on a page: rows carry the key text "Zeile-nnnn".
    static QList<int> rowNumbersOn(const QString &pageText)
    {
        QList<int> numbers;
        // Matches a row number, whitespace, a date in 2024, and later "Zeile-" with four digits.
        // For example, "7  01.07.2024 ... Zeile-0007" yields 7. Only rows that keep the default
        // remark match, so a table with its own remark gives an empty list.
        const QRegularExpression re(QStringLiteral("(\\d+)\\s+\\d\\d\\.\\d\\d\\.2024.*Zeile-(\\d{4})"));
        for (const QString &line : pageText.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = re.match(line);
            if (m.hasMatch()) {
                // The shown row number and the row's own remark must belong together.
                if (m.captured(1).toInt() != m.captured(2).toInt())
                    return {-1};
                numbers << m.captured(1).toInt();
            }
        }
        return numbers;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->documentsDir());
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // An empty PrinterList: no printer is available.
        zx::setPrinterListOverride(zx::PrinterList{}); // no printer: A4 portrait
    }
    void cleanup()
    {
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    // The info lines come from the database because printed() is given it. The reading "12.5" is
    // printed as stored, while the cost "0.5" becomes "0,50 €".
    void meterWithoutReadingsGivesOnePageWithTitleBlock()
    {
        zxtest::DbFixture fx;
        zxtest::MeterValues m;
        m.bezeichnung = QStringLiteral("Wasser Küche");
        m.nummer = QStringLiteral("W-17");
        m.anfangsStand = QStringLiteral("12.5");
        m.einheit = QStringLiteral("m³");
        m.kosten = QStringLiteral("0.5");
        m.standort = QStringLiteral("Keller");
        const QString id = fx.addMeter(m);

        TDLG_Preview dlg(nullptr, zxtest::printed(readingsTable(false, 0), &fx.db(), id));
        // lastIndex is 0 for a table with no rows.
        QCOMPARE(dlg.lastIndex(), 0);
        QCOMPARE(dlg.PrintPreview->pageCount(), 1);
        const QString pdf = save(dlg, QStringLiteral("leer.pdf"));
        QCOMPARE(pdfPageCount(pdf), 1);
        const QString text = pdfPageText(pdf, 1);
        for (const QString &expected :
             {QStringLiteral("Verbrauchsdaten"), QStringLiteral("Wasser Küche"), QStringLiteral("Zählernummer: W-17"),
              QStringLiteral("Zählerstand: 12.5 m³"), QStringLiteral("Kosten pro Einheit: 0,50 €"),
              QStringLiteral("Standort: Keller"), QStringLiteral("Zählerstand"), QStringLiteral("Bemerkung"),
              QStringLiteral("Seite 1")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        // Title block above the table: the heading, the name, then the detail lines, then the header.
        QVERIFY(text.indexOf(QStringLiteral("Verbrauchsdaten")) < text.indexOf(QStringLiteral("Wasser Küche")));
        // "Datum" is the first caption to come after the title block, so the detail lines must end
        // before it.
        QVERIFY(text.indexOf(QStringLiteral("Standort: Keller")) < text.indexOf(QStringLiteral("Datum")));
        QVERIFY(!text.contains(QStringLiteral("Seite 2")));
    }

    // 130 rows need at least three pages. The PDF must have as many pages as the preview counts.
    void longTableContinuesWithEveryRowOnce()
    {
        zxtest::DbFixture fx;
        const QString id = fx.addMeter();
        constexpr int kRows = 130;
        TDLG_Preview dlg(nullptr, zxtest::printed(readingsTable(true, kRows), &fx.db(), id));
        QCOMPARE(dlg.lastIndex(), kRows);
        const QString pdf = save(dlg, QStringLiteral("lang.pdf"));
        const int pages = pdfPageCount(pdf);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        QCOMPARE(pages, dlg.PrintPreview->pageCount());

        QList<int> all;
        for (int p = 1; p <= pages; ++p) {
            const QString text = pdfPageText(pdf, p);
            QVERIFY2(text.contains(QStringLiteral("Seite %1").arg(p)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Zählerstand")));              // header band on every page
            QCOMPARE(text.contains(QStringLiteral("Verbrauchsdaten")), p == 1); // title block only on the first
            // -1 marks a row whose number and remark disagree (see rowNumbersOn).
            const QList<int> rows = rowNumbersOn(text);
            QVERIFY(!rows.isEmpty());
            QVERIFY(!rows.contains(-1));
            all += rows;
        }
        QList<int> expected;
        for (int i = 1; i <= kRows; ++i)
            expected << i;
        // Collected page by page, the rows must be exactly 1 to 130: none lost or repeated at a
        // break.
        QCOMPARE(all, expected);
    }

    void pageBreaksAfterTheFirstRowBelowTheLimit()
    {
        // Without info lines the table starts at 5000 on the first page and at 1000 on the others;
        // a page ends after the first row whose bottom lies below H - 2000 (A4: H = 29700).
        TDLG_Preview dlg(nullptr, zxtest::printed(readingsTable(false, 300)));
        QFont font(QStringLiteral("Arial"));
        // 10 points converted to hundredths of a millimetre: 10 × 2540 / 72 ≈ 352.8, rounded to
        // 353.
        font.setPixelSize(qRound(10 * 2540.0 / 72.0));
        QPicture device;
        // The line height is measured on a QPicture device.
        const int h = QFontMetrics(font, &device).height();
        // rowsFrom gives the rows that fit below a given top. The header band takes top + h + 10 +
        // 25; each row then adds h. The do-while counts the row that crosses 27 700, so that row
        // stays on the page. If h were 400, from 5000: y = 5435 + 400n, which first exceeds 27 700
        // at n = 56.
        const auto rowsFrom = [h](int top) {
            int y = top + h + 10 + 25;
            int n = 0;
            do {
                y += h;
                ++n;
            } while (y <= 29700 - 2000);
            return n;
        };
        const QString pdf = save(dlg, QStringLiteral("umbruch.pdf"));
        QCOMPARE(rowNumbersOn(pdfPageText(pdf, 1)).size(), rowsFrom(5000));
        QCOMPARE(rowNumbersOn(pdfPageText(pdf, 2)).size(), rowsFrom(1000));
        // Page 2 carries on with the row after the last one on page 1.
        QCOMPARE(rowNumbersOn(pdfPageText(pdf, 2)).first(), rowsFrom(5000) + 1);
    }

    // Without costs there are six captions; with costs, "Kosten" and "Ø Kosten" come before
    // "Bemerkung".
    void columns_data()
    {
        QTest::addColumn<bool>("withCosts");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("six without costs")
            << false << QStringList{"Nr", "Datum", "Zählerstand", "Verbrauch", "Ø Monat", "Bemerkung"};
        QTest::newRow("eight with costs") << true << QStringList{"Nr",      "Datum",  "Zählerstand", "Verbrauch",
                                                                 "Ø Monat", "Kosten", "Ø Kosten",    "Bemerkung"};
    }
    void columns()
    {
        QFETCH(bool, withCosts);
        QFETCH(QStringList, captions);
        TDLG_Preview dlg(nullptr, zxtest::printed(readingsTable(withCosts, 3)));
        const QString text = pdfPageText(save(dlg, QStringLiteral("spalten.pdf")), 1);
        // The header is the first line of page 1 that contains "Bemerkung".
        const QString header = text.split(QLatin1Char('\n')).filter(QStringLiteral("Bemerkung")).value(0);
        qsizetype at = -1;
        for (const QString &caption : captions) {
            // Each caption is searched for after the one before it, so the check also proves their
            // order.
            const qsizetype next = header.indexOf(caption, at + 1);
            QVERIFY2(next > at, qPrintable(caption + QStringLiteral(" in: ") + header));
            at = next;
        }
        // "9,36 €" is the Ø Kosten cell that readingsTable fills only with costs.
        QCOMPARE(text.contains(QStringLiteral("9,36 €")), withCosts);
    }

    // A long remark at 600 wide and a 10 000-character one at 150 wide end in dots. A short remark
    // at 600 is printed whole.
    void shortening_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<int>("remarkWidth");
        QTest::addColumn<QString>("shown");
        const QString longRemark = QStringLiteral("Ablesung durch den Hausmeister nach dem Austausch des Zählers im "
                                                  "Keller, bitte beim nächsten Mal gegenprüfen");
        QTest::newRow("long remark ends in dots") << longRemark << 600 << QStringLiteral("...");
        QTest::newRow("remark of 10 000 characters ends in dots")
            << QString(longRemark + QLatin1Char(' ')).repeated(100).left(10000) << 150 << QStringLiteral("...");
        QTest::newRow("remark that fits stays")
            << QStringLiteral("kurz und gut") << 600 << QStringLiteral("kurz und gut");
    }
    void shortening()
    {
        QFETCH(QString, remark);
        QFETCH(int, remarkWidth);
        QFETCH(QString, shown);
        // One row with the given remark; only the remark column's width is replaced.
        zxtest::ShownTable table = readingsTable(false, 1, remark);
        table.widths.last() = remarkWidth;
        TDLG_Preview dlg(nullptr, zxtest::printed(table));
        const QString text = pdfPageText(save(dlg, QStringLiteral("kurz.pdf")), 1);
        const QString row = text.split(QLatin1Char('\n')).filter(QStringLiteral("01.01.2024")).value(0).trimmed();
        QVERIFY2(!row.isEmpty(), qPrintable(text));
        if (shown == QStringLiteral("...")) {
            QVERIFY2(row.endsWith(QStringLiteral("...")), qPrintable(row));
            // Takes the text after the last "30,0" (the Ø Monat cell) and drops the three dots.
            // What is left must be a prefix of the remark longer than 10 characters: shortening
            // keeps the start and cuts the end.
            const QString kept = row.section(QStringLiteral("30,0"), -1).trimmed().chopped(3);
            QVERIFY2(kept.size() > 10 && remark.startsWith(kept), qPrintable(kept));
        } else {
            QVERIFY2(row.endsWith(shown), qPrintable(row));
        }
    }

    void narrowRemarkColumnReachesTheMargin()
    {
        // Remark column 30 pixels wide: on screen its cell ends at 11 375 (hundredths of a mm); on
        // paper the remark takes the rest of the line, so its text shows past that, whole.
        zxtest::ShownTable table = readingsTable(false, 1, QStringLiteral("Zwischenablesung"));
        // Only the remark column is narrowed, to 30 pixels.
        table.widths.last() = 30;
        TDLG_Preview dlg(nullptr, zxtest::printed(table));
        const QString pdf = save(dlg, QStringLiteral("zelle.pdf"));
        QVERIFY(!pdfPageText(pdf, 1).contains(QStringLiteral("...")));
        const QString png = QDir(m_home->path()).filePath(QStringLiteral("zelle"));
        // At 254 dpi with -singlefile, pdftoppm writes one image named png + ".png".
        zxtest::runTool(QStringLiteral("/usr/bin/pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), pdf, png});
        const QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // 254 dpi: one pixel is a tenth of a millimetre, 10 units. The first row lies below the header.
        const auto darkPixels = [&page](int x0, int x1) {
            int dark = 0;
            // Rows 546 to 579 cover the first table row. A pixel counts as dark when its gray
            // value is below 128.
            for (int y = 546; y < 580; ++y)
                for (int x = x0; x < x1; ++x)
                    dark += qGray(page.pixel(x, y)) < 128;
            return dark;
        };
        QVERIFY(darkPixels(1088, 1137) > 20); // the start of the text
        QVERIFY(darkPixels(1140, 1900) > 20); // and the rest of it, past the list's width
        // Replays the preview's first page and lists any text drawn outside its clip or over the
        // text before it.
        const QStringList cut = zxtest::textsShownCut(dlg.PrintPreview->page(0));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    // With costs at the list's widths, the captions and the remark must be whole. A twelve-digit
    // reading must fit its column.
    void nothingShownCut_data()
    {
        QTest::addColumn<bool>("withCosts");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QStringList>("whole"); // texts the saved page holds
        QTest::newRow("costs at the list's widths")
            << true << QStringLiteral("1001,0")
            << QStringList{QStringLiteral("Ø Kosten"), QStringLiteral("Bemerkung"), QStringLiteral("Zwischenablesung")};
        QTest::newRow("reading of twelve digits")
            << false << QStringLiteral("123456789012,5")
            << QStringList{QStringLiteral("123456789012,5"), QStringLiteral("Bemerkung")};
    }
    void nothingShownCut()
    {
        QFETCH(bool, withCosts);
        QFETCH(QString, reading);
        QFETCH(QStringList, whole);
        // The main window's widths, with the remark column as narrow as a small window leaves it.
        zxtest::ShownTable table = readingsTable(withCosts, 2, QStringLiteral("Zwischenablesung"));
        // Five shared widths, two more with costs, then 30 for the remark. That gives six or eight
        // values, overwriting every width readingsTable set.
        QList<int> widths{40, 80, 90, 90, 90};
        if (withCosts)
            widths << 70 << 70;
        widths << 30;
        for (qsizetype i = 0; i < widths.size(); ++i)
            table.widths[i] = widths.at(i);
        // cells[0] is the date, so cells[1] is the Zählerstand; row numbers are not among the
        // cells.
        table.rows[0].cells[1] = reading;
        TDLG_Preview dlg(nullptr, zxtest::printed(table));
        const QStringList cut = zxtest::textsShownCut(dlg.PrintPreview->page(0));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        const QString text = pdfPageText(save(dlg, QStringLiteral("ganz.pdf")), 1);
        for (const QString &expected : whole)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    }

    void windowDrawsOnlyThePagesShown()
    {
        // A long report opens with its pages counted but not drawn; the window draws the page in
        // view and the thumbnails in sight, and any page drawn later, in any order, holds the rows
        // the saved file has on it.
        TDLG_Preview dlg(nullptr, zxtest::printed(readingsTable(false, 3000)));
        const int pages = dlg.PrintPreview->pageCount();
        QVERIFY2(pages > 40, qPrintable(QString::number(pages)));
        QCOMPARE(dlg.lastIndex(), 3000);
        // A freshly built preview has counted its pages without drawing any.
        QCOMPARE(dlg.PrintPreview->drawnPageCount(), 0);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const int drawn = dlg.PrintPreview->drawnPageCount();
        // After show, between 1 and 9 pages have been drawn: the page in view and the visible
        // thumbnails.
        QVERIFY2(drawn >= 1 && drawn < 10, qPrintable(QString::number(drawn)));

        const QString pdf = save(dlg, QStringLiteral("fenster.pdf"));
        QCOMPARE(pdfPageCount(pdf), pages);
        // Replays a page into a TextRecorder. The painter's scope ends before the recorded texts
        // are read. Texts starting with "Zeile-" are kept as row numbers.
        const auto rowsDrawn = [](const QPicture &page) {
            zxtest::TextRecorder recorder(page);
            {
                QPainter p(&recorder);
                const_cast<QPicture &>(page).play(&p);
            }
            QList<int> numbers;
            for (const zxtest::DrawnText &t : recorder.texts)
                if (t.text.startsWith(QStringLiteral("Zeile-")))
                    numbers << t.text.mid(6).toInt();
            return numbers;
        };
        // Pages are drawn out of order (last, 17, 2, 1); each must hold the same rows as that page
        // of the saved file.
        for (const int p : {pages, 17, 2, 1}) {
            const QList<int> shown = rowsDrawn(dlg.PrintPreview->page(p - 1));
            QVERIFY(!shown.isEmpty());
            QCOMPARE(shown, rowNumbersOn(pdfPageText(pdf, p)));
        }
    }

    // Many long remarks and many short ones; both cases are held to the same per-row bound.
    void longRemarksCostBoundedWork_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("length");
        QTest::newRow("50 remarks of 10 000 characters") << 50 << 10000;
        QTest::newRow("5 000 remarks of 255 characters") << 5000 << 255;
    }
    void longRemarksCostBoundedWork()
    {
        QFETCH(int, rows);
        QFETCH(int, length);
        QString remark;
        // Repeated, then truncated to exactly `length` characters.
        while (remark.size() < length)
            remark += QStringLiteral("Zählerwechsel ");
        remark.truncate(length);
        TDLG_Preview dlg(nullptr, zxtest::printed(readingsTable(false, rows, remark)));
        QCOMPARE(dlg.lastIndex(), rows);
        // Shortening a remark at the margin costs a few lines' worth of measured text, whatever
        // its length.
        QVERIFY2(dlg.measuredCharacters() < qint64(rows) * 2000, qPrintable(QString::number(dlg.measuredCharacters())));
    }

    void cellStartingBeyondThePageShowsOnlyDots()
    {
        zxtest::ShownTable table = readingsTable(false, 1, QStringLiteral("weit draußen"));
        // widths[4] is the Ø Monat column; at 460 it pushes the remark's start past the margin.
        table.widths[4] = 460; // the remark's left edge lies past the right margin, still on the paper
        TDLG_Preview dlg(nullptr, zxtest::printed(table));
        const QString text = pdfPageText(save(dlg, QStringLiteral("rand.pdf")), 1);
        const QString row = text.split(QLatin1Char('\n')).filter(QStringLiteral("01.01.2024")).value(0).trimmed();
        // The row must end with the Ø Monat cell "30,0", then only dots, with no part of the
        // remark.
        QVERIFY2(QRegularExpression(QStringLiteral("30,0\\s*\\.\\.\\.$")).match(row).hasMatch(), qPrintable(row));
        QVERIFY(!text.contains(QStringLiteral("weit")));
    }

    void umlautsAndEuroComeOutRight()
    {
        // Umlauts, ß, the euro sign, and the characters & < > must all survive into the PDF text.
        const QString remark = QStringLiteral("Größere Maße über Ölkessel: 12,50 € & <ß>");
        TDLG_Preview dlg(nullptr, zxtest::printed(readingsTable(false, 2, remark)));
        const QString text = pdfText(save(dlg, QStringLiteral("umlaute.pdf")));
        // Two rows, so the remark appears exactly twice.
        QCOMPARE(text.count(remark), 2);
        QVERIFY(text.contains(QStringLiteral("Zählerstand")));
        QVERIFY(text.contains(QStringLiteral("Ø Monat")));
    }

    void widerColumnInTheListIsWiderOnPaper()
    {
        zxtest::ShownTable narrow = readingsTable(false, 1);
        zxtest::ShownTable wide = narrow;
        // 40 pixels × 25 units = 1000 hundredths of a millimetre, that is, 10 mm.
        wide.widths[1] += 40; // "Datum" widened by 40 pixels: 10 mm on paper
        TDLG_Preview a(nullptr, zxtest::printed(narrow));
        const QString pa = save(a, QStringLiteral("schmal.pdf"));
        TDLG_Preview b(nullptr, zxtest::printed(wide));
        const QString pb = save(b, QStringLiteral("breit.pdf"));
        const double before = zxtest::pdfWordLeft(pa, 1, QStringLiteral("Bemerkung"));
        const double after = zxtest::pdfWordLeft(pb, 1, QStringLiteral("Bemerkung"));
        QVERIFY(before > 0);
        // pdfWordLeft gives points; 10 mm is about 28.35 points, so the difference must round to
        // 10 mm.
        QCOMPARE(qRound((after - before) * 25.4 / 72.0), 10); // millimetres
    }
};

// Creates the application and runs every private slot, calling init and cleanup around each one.
QTEST_MAIN(TestReport)
#include "test_report.moc"
