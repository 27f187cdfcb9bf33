// The print preview window: zoom buttons, printer status, saving as PDF, printing, keys and the
// window's place in the settings file.

#include "app_core/help_window.h"
#include "app_core/printers.h"
#include "app_core/settings.h"
#include "controls/vista_grad_panel.h"
#include "output/dlg_preview.h"
#include "output/dlg_printer.h"
#include "output/print_preview.h"
#include "output/print_printer.h"
#include "output/print_save_dialog.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"
#include "test_report_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

const QString kId = QStringLiteral("ZH00000001");

// Runs `step` on the next modal dialog once it is shown.
void onNextModal(std::function<void(QWidget *)> step)
{
    // Each zero-delay shot runs from whatever event loop is active. If no modal widget exists yet,
    // the shot queues itself again, so it polls until a dialog opens. Callers arm it before the
    // click that opens the dialog. That click blocks in the dialog's own loop, and this shot then
    // fires inside that loop.
    QTimer::singleShot(0, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(step);
            return;
        }
        step(modal);
    });
}

// An unopenable file yields an empty array. A comparison with "alt" or a check for a "%PDF" start
// then fails cleanly instead of throwing.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs init before every test slot and cleanup after it. Each test therefore starts with
// an empty temporary home, default preview settings, no printers and fresh recorders for messages,
// help topics and save requests.
class TestPreview : public QObject
{
    Q_OBJECT

private:
    // Temporary home whose documents, config and settings paths the tests write into; destroyed in
    // cleanup.
    std::unique_ptr<zxtest::TempHome> m_home;
    // Records each message box the dialog asks for. It hands back the answers queued in its
    // answers list, and texts() gives the shown texts.
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    // Help topic numbers passed to the help handler, in call order.
    QList<int> m_topics;
    // Every request the dialog makes for a save file name, so the title, default name, filter,
    // folder and parent can be checked.
    QList<zx::SaveFileRequest> m_saveRequests;
    // Name the fake save dialog returns. init clears it, so a test that sets nothing gets an empty
    // answer, as the cancelled save needs.
    QString m_saveAnswer;

    // The override list selects printer 0 only when it has names, otherwise -1. The stored index
    // goes to the settings on its own, so a test can store an index the list lacks (3 with one
    // printer).
    void usePrinters(const QStringList &names, int stored)
    {
        zx::setPrinterListOverride(zx::PrinterList{names, names.isEmpty() ? -1 : 0});
        zx::settings().printerIndex = stored;
    }

private slots:
    // Handlers capture this, so they write into the current test's members. Resetting the preview
    // settings keeps one windowPlace row from leaking a stored place into the next test.
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->documentsDir());
        QDir().mkpath(m_home->configDir() + QStringLiteral("/Zaehlix"));
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        m_topics.clear();
        zx::setHelpTopicHandler([this](int topic) { m_topics << topic; });
        m_saveRequests.clear();
        m_saveAnswer.clear();
        zx::setSaveFileNameHandler([this](const zx::SaveFileRequest &r) {
            m_saveRequests << r;
            return m_saveAnswer;
        });
        // The default is no printer. Tests that need one call usePrinters again before building
        // the dialog.
        usePrinters({}, -1);
        zx::settings().preview = zx::Settings::defaultPreviewWindow();
    }
    // The handlers are cleared before the members they write into are destroyed. The printer
    // override is also dropped, so later code sees the real list again.
    void cleanup()
    {
        zx::setSaveFileNameHandler({});
        zx::setHelpTopicHandler({});
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    // Fit buttons stay pressed after their click. The step buttons leave none pressed and move the
    // zoom by 10 from the 100 % start, so tb_ZoomIn gives 90 and tb_ZoomOut gives 110.
    void zoomModes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pressed"); // the fit button shown pressed afterwards, empty: none
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("zoomChange"); // from 100 %, for the step buttons
        QTest::newRow("width") << "tb_PageWidth"
                               << "tb_PageWidth" << int(zsZoomToWidth) << 0;
        QTest::newRow("height") << "tb_PageHeight"
                                << "tb_PageHeight" << int(zsZoomToHeight) << 0;
        QTest::newRow("whole page") << "tb_PageWhole"
                                    << "tb_PageWhole" << int(zsZoomToFit) << 0;
        QTest::newRow("100 %") << "tb_ZoomOrg"
                               << "tb_ZoomOrg" << int(zsZoomOther) << 0;
        QTest::newRow("Verkleinern") << "tb_ZoomIn"
                                     << "" << int(zsZoomOther) << -10;
        QTest::newRow("Vergrößern") << "tb_ZoomOut"
                                    << "" << int(zsZoomOther) << +10;
    }
    // Clicking tb_ZoomOrg first fixes a known start of 100 %. Each row then checks the zoom state,
    // which one fit button is checked and, for step rows, the new zoom.
    void zoomModes()
    {
        QFETCH(QString, button);
        QFETCH(QString, pressed);
        QFETCH(int, state);
        QFETCH(int, zoomChange);
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 5)));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.tb_PageWhole->isChecked()); // the window opens showing the whole page
        QTest::mouseClick(dlg.tb_ZoomOrg, Qt::LeftButton);
        QCOMPARE(dlg.PrintPreview->Zoom(), 100);

        auto *b = dlg.findChild<QToolButton *>(button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(int(dlg.PrintPreview->ZoomState()), state);
        // Exactly the row's pressed button is checked. An empty name matches none, so all four are
        // unchecked after a step.
        for (QToolButton *fit : {dlg.tb_PageWidth, dlg.tb_PageHeight, dlg.tb_PageWhole, dlg.tb_ZoomOrg})
            QCOMPARE(fit->isChecked(), fit->objectName() == pressed);
        if (zoomChange != 0)
            QCOMPARE(dlg.PrintPreview->Zoom(), 100 + zoomChange);
    }

    // Besides the resize check, this walks the zoom to both ends. Twelve steps of 10 downward stop
    // at 10. From 995 one step up gives 1005, which is capped at 1000.
    void fitModesFollowTheWindowAndZoomStaysInRange()
    {
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 5)));
        dlg.resize(800, 600);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.tb_PageWidth, Qt::LeftButton);
        const int narrow = dlg.PrintPreview->Zoom();
        dlg.resize(1000, 600);
        // The fit zoom is recomputed after the resize is handled, so the check retries until the
        // event loop has caught up.
        QTRY_VERIFY(dlg.PrintPreview->Zoom() > narrow);
        QVERIFY(dlg.tb_PageWidth->isChecked());

        // The page's width fills the view's width.
        const QWidget *page = dlg.PrintPreview->widget();
        QVERIFY(page->width() <= dlg.PrintPreview->viewport()->width());
        // The page may not exceed the viewport, and it may be at most 39 px narrower than it.
        QVERIFY(page->width() > dlg.PrintPreview->viewport()->width() - 40);

        // Twelve clicks of -10 from the zoom this mode leaves reach the floor. The comparison
        // shows 10 is the lowest zoom.
        dlg.SetZoomMode(4);
        for (int i = 0; i < 12; ++i)
            QTest::mouseClick(dlg.tb_ZoomIn, Qt::LeftButton);
        QCOMPARE(dlg.PrintPreview->Zoom(), 10);
        dlg.PrintPreview->setZoom(995);
        QTest::mouseClick(dlg.tb_ZoomOut, Qt::LeftButton);
        QCOMPARE(dlg.PrintPreview->Zoom(), 1000);
        // An unknown mode number falls back to the whole-page fit, with tb_PageWhole pressed.
        dlg.SetZoomMode(9); // any other number: the whole page
        QVERIFY(dlg.tb_PageWhole->isChecked());
        QCOMPARE(int(dlg.PrintPreview->ZoomState()), int(zsZoomToFit));
    }

    // The rows cover the case choices in the constructor. With no printers the label is unknown,
    // one warning is shown and printing is disabled. A stored index past the list's end also shows
    // the unknown label, but without a warning, and printing stays enabled because a printer
    // exists.
    void printerStatus_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("printEnabled");
        QTest::newRow("no printer") << QStringList() << -1 << "Drucker: [Unbekannt]" << true << false;
        QTest::newRow("stored printer") << QStringList{"Büro", "Keller"} << 1 << "Drucker: Keller" << false << true;
        QTest::newRow("stale index") << QStringList{"Büro"} << 3 << "Drucker: [Unbekannt]" << false << true;
    }
    // The dialog is never shown, so the status captions, the warning and the button states are all
    // set during construction.
    void printerStatus()
    {
        QFETCH(QStringList, printers);
        QFETCH(int, stored);
        QFETCH(QString, status);
        QFETCH(bool, warning);
        QFETCH(bool, printEnabled);
        usePrinters(printers, stored);
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 5)));
        QCOMPARE(dlg.VGradPanel_Status_Printer->caption(), status);
        QCOMPARE(dlg.VGradPanel_Status_Info->caption(), QStringLiteral("Ablesedaten"));
        // With no printer the warning text appears exactly once. Otherwise no message at all is
        // expected.
        QCOMPARE(m_messages->texts(), warning ? QStringList{zx::printerWarningText()} : QStringList());
        QCOMPARE(dlg.tb_Print->isEnabled(), printEnabled);
        QVERIFY(dlg.tb_Close->isEnabled());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Druckvorschau"));
        QCOMPARE(dlg.PrintPreview->PrintJobTitle, QStringLiteral("Ablesedaten"));
    }

    // 60 rows of readings are used. Without a printer the page is A4: 210 × 297 mm, read here as
    // 21000 × 29700. The saved PDF keeps that size, 595 × 842 points, and has as many pages as the
    // preview shows.
    void withoutPrinterTheReportIsA4AndSaves()
    {
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(true, 60)));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.PrintPreview->pagePaper(), QSizeF(21000, 29700));
        QVERIFY(!dlg.tb_Print->isEnabled());
        m_saveAnswer = QDir(m_home->documentsDir()).filePath(QStringLiteral("ohne Drucker.pdf"));
        QTest::mouseClick(dlg.tb_Save, Qt::LeftButton);
        QCOMPARE(zxtest::pdfPageCount(m_saveAnswer), dlg.PrintPreview->pageCount());
        // Relies on pdfinfo at that path; its full output is printed if the size line is missing.
        const QString info = zxtest::runTool(QStringLiteral("/usr/bin/pdfinfo"), {m_saveAnswer});
        QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
        QCOMPARE(m_messages->texts(), QStringList{zx::printerWarningText()});
        zxtest::saveScreenshot(&dlg, QStringLiteral("preview_no_printer"));
    }

    // A ".pdf" ending is kept whatever its case. Any other ending gets ".pdf" appended, so
    // "Bericht.txt" becomes "Bericht.txt.pdf".
    void saveDialogAndFileName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "Bericht"
                                      << "Bericht.pdf";
        QTest::newRow("upper-case extension") << "Bericht.PDF"
                                              << "Bericht.PDF";
        QTest::newRow("other extension") << "Bericht.txt"
                                         << "Bericht.txt.pdf";
    }
    void saveDialogAndFileName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 3)));
        dlg.show();
        const QDir docs(m_home->documentsDir());
        m_saveAnswer = docs.filePath(chosen);
        QTest::mouseClick(dlg.tb_Save, Qt::LeftButton);
        QCOMPARE(m_saveRequests.size(), 1);
        const zx::SaveFileRequest &r = m_saveRequests.first();
        QCOMPARE(r.title, QStringLiteral("Speichern unter..."));
        QCOMPARE(r.fileName, QStringLiteral("Ablesedaten"));
        QCOMPARE(r.filter, QStringLiteral("PDF - Portable Document Format (*.pdf)"));
        // Canonical paths are compared so that the same folder given in another form still
        // matches.
        QCOMPARE(QDir(r.directory).canonicalPath(), docs.canonicalPath());
        QCOMPARE(r.parent, static_cast<QWidget *>(&dlg));
        QVERIFY(fileBytes(docs.filePath(written)).startsWith("%PDF"));
        // Only the expected file lands in the folder, with no extra file under the chosen name.
        QCOMPARE(docs.entryList(QDir::Files), QStringList{written});
    }

    // m_saveAnswer stays empty from init. The fake dialog returns no name, and the save must stop
    // after asking once.
    void cancelledSaveWritesNothing()
    {
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 3)));
        dlg.show();
        QTest::mouseClick(dlg.tb_Save, Qt::LeftButton); // the dialog answers with no name
        QCOMPARE(m_saveRequests.size(), 1);
        QVERIFY(QDir(m_home->documentsDir()).entryList(QDir::Files).isEmpty());
    }

    void existingFileIsReplacedOnlyAfterYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps the file") << int(zx::BtnNo);
        QTest::newRow("Yes replaces it") << int(zx::BtnYes);
    }
    // A file "Ablesedaten.pdf" is made first. Saving under the extensionless name "Ablesedaten"
    // then hits it after ".pdf" is appended. The confirmation must show that full path, and the
    // queued answer decides whether the old bytes survive.
    void existingFileIsReplacedOnlyAfterYes()
    {
        QFETCH(int, answer);
        const QString path = QDir(m_home->documentsDir()).filePath(QStringLiteral("Ablesedaten.pdf"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alt");
        }
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 3)));
        dlg.show();
        // With no printer the constructor already recorded the printer warning. Clearing it lets
        // the count below see only the overwrite question.
        m_messages->clear(); // the printer warning
        m_saveAnswer = QDir(m_home->documentsDir()).filePath(QStringLiteral("Ablesedaten"));
        // The presenter returns this button for the next message, standing in for the user's
        // click.
        m_messages->answers << zx::MsgButton(answer);
        QTest::mouseClick(dlg.tb_Save, Qt::LeftButton);
        QCOMPARE(m_messages->messages.size(), 1);
        const zx::MessageRequest &q = m_messages->messages.first();
        QCOMPARE(q.text,
                 QStringLiteral("Die Datei \"") + path + QStringLiteral("\" existiert bereits! Überschreiben?"));
        QCOMPARE(q.kind, zx::DialogKind::Confirmation);
        QCOMPARE(q.sound, zx::SoundKind::Question);
        QCOMPARE(q.buttons, zx::BtnYes | zx::BtnNo);
        if (answer == zx::BtnNo)
            QCOMPARE(fileBytes(path), QByteArray("alt"));
        else
            QVERIFY(fileBytes(path).startsWith("%PDF"));
    }

    // The target folder is missing, so writing must fail. The error message starts with the path
    // and a blank line, followed by the system's reason, and no file is left behind.
    void unwritablePdfNamesFileAndReason()
    {
        // A folder that does not exist (tests may run with rights that ignore file permissions).
        const QString path = QDir(m_home->documentsDir()).filePath(QStringLiteral("fehlt/Bericht.pdf"));
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 3)));
        dlg.show();
        m_messages->clear(); // the printer warning
        m_saveAnswer = path;
        QTest::mouseClick(dlg.tb_Save, Qt::LeftButton);
        QCOMPARE(m_messages->messages.size(), 1);
        const zx::MessageRequest &m = m_messages->messages.first();
        QCOMPARE(m.kind, zx::DialogKind::Error);
        QCOMPARE(m.sound, zx::SoundKind::Error);
        const QString head =
            QStringLiteral("Die Datei \"") + path + QStringLiteral("\" konnte nicht gespeichert werden.\r\n\r\n");
        QVERIFY2(m.text.startsWith(head), qPrintable(m.text));
        // Only the text after the fixed head is searched for the reason, so the path itself cannot
        // supply the match.
        QVERIFY2(m.text.mid(head.size()).contains(QStringLiteral("No such file or directory")), qPrintable(m.text));
        QVERIFY(!QFile::exists(path));
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QList<int>>("topics");
        QTest::newRow("F1 opens the help") << int(Qt::Key_F1) << false << QList<int>{1004};
        QTest::newRow("Esc closes") << int(Qt::Key_Escape) << true << QList<int>{};
    }
    // The key goes to the focused thumbnail list, not to the dialog itself. F1 must therefore
    // still reach the help topic and Esc must still close the window from a child widget.
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(QList<int>, topics);
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 3)));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.ThumbnailPreview->setFocus();
        QTest::keyClick(dlg.ThumbnailPreview, Qt::Key(key));
        QCOMPARE(dlg.isVisible(), !closes);
        QCOMPARE(m_topics, topics);
    }

    void helpButtonAndCloseButton()
    {
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 3)));
        dlg.show();
        QTest::mouseClick(dlg.tb_Help, Qt::LeftButton);
        QCOMPARE(m_topics, QList<int>{1004});
        QTest::mouseClick(dlg.tb_Close, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
    }

    void thumbnailsShowEveryPageAndSelectIt()
    {
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(true, 130)));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const int pages = dlg.PrintPreview->pageCount();
        QVERIFY(pages >= 3);
        QCOMPARE(dlg.ThumbnailPreview->count(), pages);
        // Tooltips count pages from 1, while CurrentPage counts from 0, so item 1 is "Seite 2".
        QCOMPARE(dlg.ThumbnailPreview->item(1)->toolTip(), QStringLiteral("Seite 2"));
        QCOMPARE(dlg.PrintPreview->CurrentPage(), 0);
        const QRect second = dlg.ThumbnailPreview->visualItemRect(dlg.ThumbnailPreview->item(1));
        // Clicking the centre of the second thumbnail selects page index 1 in the main view.
        QTest::mouseClick(dlg.ThumbnailPreview->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(dlg.PrintPreview->CurrentPage(), 1);
        // PageDown in the main view moves to index 2, and the thumbnail row follows, keeping both
        // views on the same page.
        QTest::keyClick(dlg.PrintPreview, Qt::Key_PageDown);
        QCOMPARE(dlg.PrintPreview->CurrentPage(), 2);
        QCOMPARE(dlg.ThumbnailPreview->currentRow(), 2);
        zxtest::saveScreenshot(&dlg, QStringLiteral("preview_page3"));

        QCOMPARE(dlg.SnapLine_Themen->toolTip(), QStringLiteral("Thumbnails ausblenden"));
        // The snap line hides and shows the thumbnail panel, and its tooltip switches to name the
        // next action.
        QTest::mouseClick(dlg.SnapLine_Themen, Qt::LeftButton);
        QVERIFY(!dlg.Panel_Thumbs->isVisible());
        QCOMPARE(dlg.SnapLine_Themen->toolTip(), QStringLiteral("Thumbnails einblenden"));
        QTest::mouseClick(dlg.SnapLine_Themen, Qt::LeftButton);
        QVERIFY(dlg.Panel_Thumbs->isVisible());
        dlg.SetZoomMode(1);
        zxtest::saveScreenshot(&dlg, QStringLiteral("preview_width"));
    }

    // 130 rows make at least three pages. The shared program printer is pointed at a PDF file, and
    // a scope guard clears the name again so later tests do not print into it. The printout must
    // match the saved copy page by page in count and text.
    void printingThroughPdfPrinterGivesTheSavedPages()
    {
        usePrinters({QStringLiteral("PDF-Testdrucker")}, 0);
        const QDir docs(m_home->documentsDir());
        QPrinter &printer = zx::programPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(docs.filePath(QStringLiteral("gedruckt.pdf")));
        const auto reset = qScopeGuard([&printer] { printer.setOutputFileName(QString()); });

        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(true, 130)));
        dlg.show();
        QVERIFY(dlg.tb_Print->isEnabled());
        m_saveAnswer = docs.filePath(QStringLiteral("gespeichert.pdf"));
        QTest::mouseClick(dlg.tb_Save, Qt::LeftButton);

        QString heading;
        // The chooser's exec blocks the tb_Print click below, so the step is armed first and
        // presses Print from inside the dialog's loop. Any other modal is ignored.
        onNextModal([&heading](QWidget *modal) {
            auto *chooser = qobject_cast<TDLG_Printer *>(modal);
            if (!chooser)
                return;
            heading = chooser->Label_Title->text();
            QTest::mouseClick(chooser->Button_Print, Qt::LeftButton);
        });
        QTest::mouseClick(dlg.tb_Print, Qt::LeftButton);
        QCOMPARE(heading, QStringLiteral("Ablesedaten drucken"));
        QCOMPARE(printer.docName(), QStringLiteral("Ablesedaten"));
        // A printer is configured, so no warning or error may appear during print.
        QVERIFY(m_messages->texts().isEmpty());

        const QString printed = docs.filePath(QStringLiteral("gedruckt.pdf"));
        const int pages = zxtest::pdfPageCount(m_saveAnswer);
        QVERIFY(pages >= 3);
        QCOMPARE(zxtest::pdfPageCount(printed), pages);
        // Each page's extracted text must match the same page of the saved file, one by one.
        for (int p = 1; p <= pages; ++p)
            QCOMPARE(zxtest::pdfPageText(printed, p), zxtest::pdfPageText(m_saveAnswer, p));
        // The shown pages stay as they were; the buttons are back.
        QCOMPARE(dlg.PrintPreview->pageCount(), pages);
        QVERIFY(dlg.tb_Print->isEnabled());
        QVERIFY(dlg.tb_Close->isEnabled());
        // After printing, the shared printer is back in portrait orientation.
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    }

    // The chooser is cancelled, so the configured output file must never be created.
    void printCancelledPrintsNothing()
    {
        usePrinters({QStringLiteral("PDF-Testdrucker")}, 0);
        const QDir docs(m_home->documentsDir());
        QPrinter &printer = zx::programPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(docs.filePath(QStringLiteral("nie.pdf")));
        const auto reset = qScopeGuard([&printer] { printer.setOutputFileName(QString()); });
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 3)));
        dlg.show();
        onNextModal([](QWidget *modal) {
            if (auto *chooser = qobject_cast<TDLG_Printer *>(modal))
                QTest::mouseClick(chooser->Button_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(dlg.tb_Print, Qt::LeftButton);
        QVERIFY(!QFile::exists(docs.filePath(QStringLiteral("nie.pdf"))));
    }

    // The shared printer is set to landscape. The preview still lays out A4 portrait pages, and
    // the printer keeps its landscape setting afterwards. The last line restores portrait for
    // later tests.
    void landscapePrinterStillGivesPortraitPages()
    {
        usePrinters({QStringLiteral("PDF-Testdrucker")}, 0);
        QPrinter &printer = zx::programPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 3)));
        QCOMPARE(dlg.PrintPreview->pagePaper(), QSizeF(21000, 29700));
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape); // given back
        printer.setPageOrientation(QPageLayout::Portrait);
    }

    // A null rect marks the off-screen row, which is only checked to land on the screen. QRect(0,
    // 0, -1, -1) marks the maximised row. Sizes below the minimum are raised to 500 × 500.
    // Negative edges become 0 with the default 800 × 600.
    void windowPlace_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QRect>("expected"); // null: maximised
        QTest::newRow("defaults") << "" << QRect(125, 85, 800, 600);
        QTest::newRow("stored place") << "Left=40\nTop=30\nWidth=700\nHeight=520\n" << QRect(40, 30, 700, 520);
        QTest::newRow("negative edges become 0") << "Left=-300\nTop=-5\n" << QRect(0, 0, 800, 600);
        QTest::newRow("below the minimum size") << "Width=100\nHeight=80\n" << QRect(125, 85, 500, 500);
        QTest::newRow("off the screen") << "Left=90000\nTop=90000\n" << QRect();
        QTest::newRow("maximised") << "Maximized=1\n" << QRect(0, 0, -1, -1);
    }
    // Only the given keys are written to the settings file before the dialog is built, so the
    // constructor reads that place. The dialog lives in an inner block, and its destruction writes
    // the place back for the checks below.
    void windowPlace()
    {
        QFETCH(QString, ini);
        QFETCH(QRect, expected);
        QFile f(m_home->settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[PREVIEW]\n" + ini.toUtf8());
        f.close();
        {
            TDLG_Preview dlg(nullptr, zxtest::printed(zxtest::readingsTable(false, 3)));
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            if (expected == QRect(0, 0, -1, -1)) {
                QVERIFY(dlg.windowState() & Qt::WindowMaximized);
            } else if (expected.isNull() || !screen.contains(expected)) {
                // A place that does not fit is moved (and if need be shrunk) onto the screen.
                QVERIFY(screen.contains(QRect(dlg.pos(), dlg.size())));
                if (!expected.isNull())
                    QCOMPARE(dlg.size(), expected.size().boundedTo(screen.size()));
            } else {
                QCOMPARE(QRect(dlg.pos(), dlg.size()), expected);
            }
            // Only a normal window is moved and resized, so the saved values can be compared with
            // known numbers.
            if (!(dlg.windowState() & Qt::WindowMaximized)) {
                dlg.move(33, 44);
                dlg.resize(640, 510);
            }
        }
        const QSettings written(m_home->settingsPath(), QSettings::IniFormat);
        // A maximised window stores Maximized=1 and no Width. Otherwise it stores 0 together with
        // the last position and size.
        if (expected == QRect(0, 0, -1, -1)) {
            QCOMPARE(written.value(QStringLiteral("PREVIEW/Maximized")).toString(), QStringLiteral("1"));
            QVERIFY(!written.contains(QStringLiteral("PREVIEW/Width")));
        } else {
            QCOMPARE(written.value(QStringLiteral("PREVIEW/Maximized")).toString(), QStringLiteral("0"));
            QCOMPARE(written.value(QStringLiteral("PREVIEW/Left")).toInt(), 33);
            QCOMPARE(written.value(QStringLiteral("PREVIEW/Top")).toInt(), 44);
            QCOMPARE(written.value(QStringLiteral("PREVIEW/Width")).toInt(), 640);
            QCOMPARE(written.value(QStringLiteral("PREVIEW/Height")).toInt(), 510);
        }
    }
};

// The test class is declared in this .cpp file, so its moc output is included here for Q_OBJECT to
// link.
QTEST_MAIN(TestPreview)
#include "test_preview.moc"
