// Daten-Import as the user runs it from the main window (Ctrl+I): the file dialog, the preview
// with its counts and ticks, "Importieren", the refreshed window and the closing message; a locked
// file, a cancel and a damaged file store nothing.
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/help_engine.h"
#include "app_core/help_engine_qt.h"
#include "app_core/help_window.h"
#include "app_core/printers.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "db_fixture.h"
#include "import/import_command.h"
#include "import_test_support.h"
#include "platform/message_seam.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace zx::import;

namespace {

// Starts the program into the caller's result, so the window and database outlive this function.
// Returns false at the first step that fails, so callers can QVERIFY the result.
bool startWithMeterSelected(zx::StartupResult &started, const QString &meter)
{
    started = zx::startMainProgram();
    TForm_Verbrauch *w = started.window.get();
    if (!w)
        return false;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) && w->meterList()->SetItemIndexFromID(meter);
}

// Runs `step` on the import dialog once it is shown (it runs modally inside the command).
void onImportDialog(const std::function<void(TDLG_Import *)> &step)
{
    // The zero-delay timer fires once the event loop runs next, which is inside the command's
    // modal loop. From there the code polls up to 200 times, 10 ms apart, with qWait processing
    // events, about two seconds in all.
    QTimer::singleShot(0, [step] {
        for (int i = 0; i < 200; ++i) {
            if (auto *dlg = qobject_cast<TDLG_Import *>(QApplication::activeModalWidget())) {
                step(dlg);
                return;
            }
            QTest::qWait(10);
        }
        // Marks the current test failed when no import dialog appeared in time.
        QFAIL("the import dialog did not open");
    });
}

// Unlike a lookup that aborts the run, this returns null when the control is absent.
template <typename T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

class TestImportCommand : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests.
    void initTestCase()
    {
        // The help file is read through Qt Help, linked here.
        zx::useLinkedHelpFileReader();
    }

    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        // The data folder must exist before the database is created in it.
        QDir().mkpath(m_home->dataFolder());
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // A printer, so the start-up has nothing to say and every message is the import's.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Drucker")}, 0});
        // The one stored reading, 1200.5 on 2023-01-05, is the row that the test files repeat as
        // "already stored".
        zxtest::DbFixture fx(m_home->databasePath());
        zxtest::MeterValues m;
        m.bezeichnung = QStringLiteral("Strom");
        m.anfangsStand = QStringLiteral("1000");
        m_meter = fx.addMeter(m);
        fx.addReading(m_meter, QStringLiteral("2023-01-05"), QStringLiteral("1200.5"), QStringLiteral("alt"));
        // Every test writes its input to this one path in the temporary directory.
        m_path = m_dir.filePath(QStringLiteral("ablesungen.csv"));
        // The open-file request is answered with m_path, so no file dialog is shown.
        setOpenFileDialogHandler([this](const OpenDialogRequest &) { return m_path; });
    }
    void cleanup()
    {
        // Removes the handler so no later code gets this test's path.
        setOpenFileDialogHandler({});
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    // The file's rows with their statuses; the lower one is ticked; "Importieren" stores the
    // accepted rows, the window shows them and the message counts them.
    void importFromTheMainWindow()
    {
        // The rows are: a repeat of the stored reading, 1.310,25 with a thousands point, 1290
        // below the 1310.25 before it, a row without a date, and 1500. That is 5 rows, of which 2
        // are imported at first.
        QVERIFY(zxtest::writeBytes(m_path, "Datum;Zählerstand;Bemerkung\r\n05.01.2023;1200,5;schon da\r\n"
                                           "05.02.2023;1.310,25;Frost – läuft\r\n05.03.2023;1290;tiefer\r\n"
                                           ";1600;ohne Datum\r\n05.04.2023;1500;\r\n"));
        zx::StartupResult started;
        QVERIFY(startWithMeterSelected(started, m_meter));
        TForm_Verbrauch *w = started.window.get();
        QCOMPARE(w->readingsList()->snapshot().rows.size(), 1);
        QString counts;
        QString countsAfterTick;
        onImportDialog([&](TDLG_Import *dlg) {
            counts = child<QLabel>(dlg, "Label_Anzahl")->text();
            QCOMPARE(child<QComboBox>(dlg, "Combo_Ziel")->currentData().toString(), m_meter);
            auto *table = child<QTableView>(dlg, "Table_Vorschau");
            table->setFocus();
            // Row 2 is the lower reading 1290. Space on its status cell ticks it, which raises the
            // number imported from 2 to 3.
            table->setCurrentIndex(table->model()->index(2, ImportPreviewModel::ColStatus));
            QTest::keyClick(table, Qt::Key_Space);
            countsAfterTick = child<QLabel>(dlg, "Label_Anzahl")->text();
            QTest::mouseClick(child<QPushButton>(dlg, "Button_Import"), Qt::LeftButton);
        });
        QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(counts,
                 QStringLiteral("5 Zeilen, davon werden 2 importiert · bereits gespeichert: 1 · kein Datum: 1 · "
                                "niedriger als der Stand davor: 1"));
        QCOMPARE(countsAfterTick,
                 QStringLiteral("5 Zeilen, davon werden 3 importiert · bereits gespeichert: 1 · kein Datum: 1 · "
                                "niedriger als der Stand davor: 1"));
        // Refreshed before the closing message: the table holds the stored readings.
        const TListSnapshot shown = w->readingsList()->snapshot();
        // One stored reading plus three imported ones gives four rows. 1310.25 is shown with one
        // decimal as "1310,3".
        QCOMPARE(shown.rows.size(), 4);
        QCOMPARE(shown.rows.at(1).at(2), QStringLiteral("1310,3"));
        // The closing message is the only message, because the printer override leaves the
        // start-up with nothing to say.
        QCOMPARE(m_messages->texts().size(), 1);
        QCOMPARE(m_messages->texts().last(),
                 QStringLiteral("Es wurden 3 Ablesungen importiert.\n\nÜbersprungene Zeilen: 1 bereits gespeichert, "
                                "1 ohne Datum."));
        w->close();
    }

    // Another program holds the file locked: the message says nothing was stored, the dialog stays
    // open, and the file is byte-identical.
    void lockedFileStoresNothing()
    {
        QVERIFY(zxtest::writeBytes(m_path, "Datum;Stand\n05.02.2023;1300\n05.03.2023;1400\n"));
        zx::StartupResult started;
        QVERIFY(startWithMeterSelected(started, m_meter));
        TForm_Verbrauch *w = started.window.get();
        // A second connection to the same database file.
        zx::Database other;
        other.open(m_home->databasePath());
        // The file's bytes are saved now to check later that the failed import changed nothing.
        const QByteArray before = zxtest::readBytes(m_home->databasePath());
        bool stillOpen = false;
        onImportDialog([&](TDLG_Import *dlg) {
            // The exclusive transaction on the other connection holds the file while Import is
            // clicked. It is rolled back right after, so the comparison below reads a file that is
            // no longer held.
            other.execute(QStringLiteral("BEGIN EXCLUSIVE"));
            QTest::mouseClick(child<QPushButton>(dlg, "Button_Import"), Qt::LeftButton);
            other.rollback();
            stillOpen = dlg->isVisible();
            QTest::mouseClick(child<QPushButton>(dlg, "Button_Cancel"), Qt::LeftButton);
        });
        QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(stillOpen);
        QCOMPARE(m_messages->messages.size(), 1);
        QCOMPARE(m_messages->messages.first().kind, zx::DialogKind::Error);
        QVERIFY2(m_messages->texts().first().startsWith(
                     QStringLiteral("Die Ablesungen konnten nicht importiert werden; es wurde nichts gespeichert.")),
                 qPrintable(m_messages->texts().first()));
        // The second connection is closed before the file's bytes are compared with the earlier
        // copy.
        other.close();
        QCOMPARE(zxtest::readBytes(m_home->databasePath()), before);
        QCOMPARE(w->readingsList()->snapshot().rows.size(), 1);
        w->close();
    }

    // "Abbrechen" on the progress bar of a long file: nothing stored.
    void cancelOnTheProgressBarStoresNothing()
    {
        QByteArray csv = "Datum;Stand\n";
        // Enough rows beyond kProgressRows for the dialog to show its progress bar. Each row has
        // its own day from 1 Feb 2023 and a rising reading.
        const int rows = int(TDLG_Import::kProgressRows) + 500;
        for (int i = 0; i < rows; ++i)
            csv += QDate(2023, 2, 1).addDays(i).toString(QStringLiteral("dd.MM.yyyy")).toLatin1() + ';' +
                   QByteArray::number(2000 + i) + '\n';
        QVERIFY(zxtest::writeBytes(m_path, csv));
        zx::StartupResult started;
        QVERIFY(startWithMeterSelected(started, m_meter));
        TForm_Verbrauch *w = started.window.get();
        const QByteArray before = zxtest::readBytes(m_home->databasePath());
        bool cancelled = false;
        onImportDialog([&](TDLG_Import *dlg) {
            // Presses "Abbrechen" as soon as the bar shows.
            auto *poll = new QTimer(dlg);
            // Polls until the progress dialog is visible. It must have a single button,
            // "Abbrechen", which is then clicked.
            QObject::connect(poll, &QTimer::timeout, dlg, [&, dlg, poll] {
                auto *bar = dlg->findChild<QProgressDialog *>(QStringLiteral("Progress_Import"));
                if (!bar || !bar->isVisible())
                    return;
                poll->stop();
                const QList<QPushButton *> buttons = bar->findChildren<QPushButton *>();
                QCOMPARE(buttons.size(), 1);
                QCOMPARE(buttons.first()->text(), QStringLiteral("Abbrechen"));
                QTest::mouseClick(buttons.first(), Qt::LeftButton);
                cancelled = true;
            });
            // Interval 0 lets the poll run whenever the import lets events through.
            poll->start(0);
            QTest::mouseClick(child<QPushButton>(dlg, "Button_Import"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(dlg, "Button_Cancel"), Qt::LeftButton);
        });
        QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(cancelled);
        // The cancellation is the only message, and the database file is byte for byte as before.
        QCOMPARE(m_messages->texts(),
                 (QStringList{QStringLiteral("Der Import wurde abgebrochen; es wurde nichts gespeichert.")}));
        QCOMPARE(zxtest::readBytes(m_home->databasePath()), before);
        QCOMPARE(w->readingsList()->snapshot().rows.size(), 1);
        w->close();
    }

    void damagedFileGivesAMessage()
    {
        // Four header bytes followed by 300 filler bytes: content that the opener reports with the
        // error message checked below.
        QByteArray bytes("PK\x03\x04", 4);
        bytes += QByteArray(300, '\x7f');
        QVERIFY(zxtest::writeBytes(m_path, bytes));
        zx::StartupResult started;
        QVERIFY(startWithMeterSelected(started, m_meter));
        TForm_Verbrauch *w = started.window.get();
        QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(m_messages->messages.size(), 1);
        QCOMPARE(m_messages->messages.first().kind, zx::DialogKind::Error);
        QVERIFY2(
            m_messages->texts().first().startsWith(QStringLiteral("Die Datei ist beschädigt oder keine Arbeitsmappe")),
            qPrintable(m_messages->texts().first()));
        w->close();
    }

    // The user changes encoding and separator in the preview: the file is read again with them.
    void encodingAndSeparatorCanBeChanged()
    {
        // The remark holds a single byte that the detected Windows-1252 encoding reads as "Küche".
        QVERIFY(zxtest::writeBytes(m_path, "Datum;Stand;Bemerkung\r\n05.02.2023;1300,5;K\xFC"
                                           "che\r\n"));
        zx::Database db;
        db.open(m_home->databasePath());
        ImportFile file;
        QString error;
        QVERIFY(openImportFile(m_path, &file, &error));
        // The dialog is built directly from the opened file, without the main window's command.
        TDLG_Import dlg(db, file, zx::listImportMeters(db), m_meter);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *encoding = child<QComboBox>(&dlg, "Combo_Encoding");
        auto *separator = child<QComboBox>(&dlg, "Combo_Separator");
        QCOMPARE(encoding->currentText(), QStringLiteral("Windows-1252 (ANSI)"));
        QCOMPARE(separator->currentText(), QStringLiteral("Semikolon ( ; )"));
        QCOMPARE(dlg.plan().rows.size(), 1);
        QCOMPARE(dlg.plan().rows.first().bemerkung, QStringLiteral("Küche"));

        encoding->setFocus();
        // Up moves the selection to UTF-8. The file is read again, and the same byte becomes the
        // replacement character U+FFFD.
        QTest::keyClick(encoding, Qt::Key_Up); // UTF-8
        QCOMPARE(encoding->currentText(), QStringLiteral("UTF-8"));
        QCOMPARE(dlg.plan().rows.first().bemerkung, QStringLiteral("K\uFFFDche"));

        separator->setFocus();
        // With comma as separator the decimal comma in "1300,5" splits the reading into two cells.
        QTest::keyClick(separator, Qt::Key_Down); // comma: the decimal comma now splits the reading
        QCOMPARE(separator->currentText(), QStringLiteral("Komma ( , )"));
        QCOMPARE(child<QComboBox>(&dlg, "Combo_Stand")->count(), 3); // "(keine)" and two columns
        // Without the semicolon as separator no captions are found; both lines become rows without a date.
        QCOMPARE(zxtest::statusCodes(dlg.plan()), QStringLiteral("nodate,nodate"));
    }

    void helpButtonShowsTheImportPage()
    {
        QVERIFY(zxtest::writeBytes(m_path, "Datum;Stand\n05.02.2023;1300\n"));
        zx::Database db;
        db.open(m_home->databasePath());
        ImportFile file;
        QString error;
        QVERIFY(openImportFile(m_path, &file, &error));
        TDLG_Import dlg(db, file, zx::listImportMeters(db), m_meter);
        QList<int> topics;
        // Records the requested topics instead of showing help. The handler is reset before the
        // comparisons, so a failed comparison does not leave it set.
        zx::setHelpTopicHandler([&](int topic) { topics << topic; });
        QTest::mouseClick(child<QPushButton>(&dlg, "Button_Help"), Qt::LeftButton);
        zx::setHelpTopicHandler({});
        QCOMPARE(topics, QList<int>{zx::HelpImport});
        // The import topic maps to the page import.html.
        QCOMPARE(zx::helpTopicUrl(zx::HelpImport).fileName(), QStringLiteral("import.html"));
    }

    void screenshotDialog()
    {
        // Besides rows like those of importFromTheMainWindow, the file has 31.04.2023, which is no
        // calendar day, the reading "viel", which is no number, and an arrow in a remark.
        QVERIFY(zxtest::writeBytes(m_path, "Datum;Zählerstand;Bemerkung\r\n05.01.2023;1200,5;schon da\r\n"
                                           "05.02.2023;1.310,25;Frost – läuft\r\n05.03.2023;1290;tiefer\r\n"
                                           ";1600;ohne Datum\r\n31.04.2023;1500;kein Tag\r\n"
                                           "05.05.2023;viel;Pfeil →\r\n05.06.2023;1700;\r\n"));
        zx::Database db;
        db.open(m_home->databasePath());
        ImportFile file;
        QString error;
        QVERIFY(openImportFile(m_path, &file, &error));
        TDLG_Import dlg(db, file, zx::listImportMeters(db), m_meter);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("import_dialog")).isEmpty());
    }

private:
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    // One temporary directory for the whole test object, so every test overwrites the same file
    // ablesungen.csv.
    QTemporaryDir m_dir;
    QString m_meter;
    QString m_path;
};

QTEST_MAIN(TestImportCommand)
#include "test_import_command.moc"
