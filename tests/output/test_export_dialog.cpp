/*
 * Tests the export-choice dialog TDLG_Export_Change. It checks the dialog's fixed size, texts and
 * layout, how each key, link click and button sets its result and export mode, and that help
 * requests reach the help-topic handler. An end-to-end case presses Ctrl+X in the main window and
 * the chosen key in the dialog, then checks which export ran. init installs a handler that appends
 * each requested topic to m_topics, and cleanup removes it, so every test starts with an empty
 * list and no handler outlives the fixture. The main-window test swaps the save-dialog,
 * default-application and open-URL handlers for recorders and clears them again before it returns.
 */
#include "app/commands_export.h"
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/desktop_services.h"
#include "app_core/help_window.h"
#include "controls/tavo_command_link.h"
#include "controls/tavo_data_lines_list_box.h"
#include "db_fixture.h"
#include "output/csv_export.h"
#include "output/dlg_export_change.h"
#include "output/office_export.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class TestExportDialog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_topics.clear();
        // The handler captures this, so cleanup must reset it before the test object goes away.
        zx::setHelpTopicHandler([this](int topic) { m_topics << topic; });
    }
    void cleanup() { zx::setHelpTopicHandler({}); }

    void layout()
    {
        TDLG_Export_Change dlg;
        zx::setExportChoiceIcons(dlg);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Daten exportieren"));
        QCOMPARE(dlg.size(), QSize(353, 257));
        // Equal minimum and maximum sizes mean the dialog cannot be resized away from its fixed
        // size.
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        // Mode 0 means no choice yet; the other tests show it also stays 0 after Escape or Cancel.
        QCOMPARE(dlg.GetExportMode(), 0);
        // Each link is paired with its expected texts: index 0 is the caption, index 1 the
        // description.
        const QList<std::pair<TTavoCommandLink *, QStringList>> links = {
            {dlg.VCommLink_Export1,
             {QStringLiteral("Excel-Tabelle"), QStringLiteral("Verbrauchsdaten nach Excel exportieren")}},
            {dlg.VCommLink_Export2,
             {QStringLiteral("Word-Dokument"), QStringLiteral("Verbrauchsdaten nach Word exportieren")}},
            {dlg.VCommLink_Export3,
             {QStringLiteral("CSV-Datei"), QStringLiteral("Verbrauchsdaten als CSV-Datei speichern")}},
        };
        for (const auto &[link, texts] : links) {
            QCOMPARE(link->caption(), texts.at(0));
            QCOMPARE(link->description(), texts.at(1));
        }
        QCOMPARE(dlg.Button_Cancel->text(), QStringLiteral("Abbrechen"));
        QVERIFY(dlg.Button_Help->text().isEmpty());
        dlg.show();
        // Geometry is only final once the window is exposed, so the layout checks below must come
        // after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Everything fits: the three links and the buttons lie inside the dialog, one below the other.
        QVERIFY(dlg.VCommLink_Export1->geometry().bottom() < dlg.VCommLink_Export2->geometry().top());
        QVERIFY(dlg.VCommLink_Export3->geometry().bottom() < dlg.Button_Cancel->geometry().top());
        QVERIFY(dlg.rect().contains(dlg.Button_Cancel->geometry()));
        // The frame is centred on the primary screen's available area, not on the full screen.
        QCOMPARE(dlg.frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
        // Each link gets at least the height its size hint asks for, so neither caption nor
        // description is clipped.
        for (const auto &[link, texts] : links)
            QVERIFY(link->height() >= link->sizeHint().height());
        // The pointer rests on the second link, so the screenshot shows that link in its hovered
        // state.
        QTest::mouseMove(dlg.VCommLink_Export2);
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("export_change")).isEmpty());
    }

    void choice_data()
    {
        // Expected mode 1 to 3 means accepted with that export mode, -1 means rejected, and 0
        // means the key is ignored and the dialog stays open. Shift does not change the letter
        // shortcuts, but Ctrl and the keypad modifier stop them.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("mode");
        QTest::newRow("X") << int(Qt::Key_X) << int(Qt::NoModifier) << 1;
        QTest::newRow("Shift+X") << int(Qt::Key_X) << int(Qt::ShiftModifier) << 1;
        QTest::newRow("W") << int(Qt::Key_W) << int(Qt::NoModifier) << 2;
        QTest::newRow("Shift+W") << int(Qt::Key_W) << int(Qt::ShiftModifier) << 2;
        QTest::newRow("C") << int(Qt::Key_C) << int(Qt::NoModifier) << 3;
        QTest::newRow("Shift+C") << int(Qt::Key_C) << int(Qt::ShiftModifier) << 3;
        QTest::newRow("Return on the focused first link") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << -1;
        QTest::newRow("F8 does nothing") << int(Qt::Key_F8) << int(Qt::NoModifier) << 0;
        QTest::newRow("F9 does nothing") << int(Qt::Key_F9) << int(Qt::NoModifier) << 0;
        QTest::newRow("keypad 3 does nothing") << int(Qt::Key_3) << int(Qt::KeypadModifier) << 0;
        QTest::newRow("Ctrl+C does nothing") << int(Qt::Key_C) << int(Qt::ControlModifier) << 0;
    }
    void choice()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, mode);
        TDLG_Export_Change dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QSignalSpy finished(&dlg, &QDialog::finished);
        // The key goes to the focused widget, falling back to the dialog, so Return reaches the
        // link that holds focus on opening.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dlg, Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        if (mode == 0) {
            QCOMPARE(finished.size(), 0);
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.GetExportMode(), 0);
        } else {
            QCOMPARE(finished.size(), 1);
            // For the Escape row, mode -1 gives Rejected, and qMax(0, -1) = 0 is the export mode
            // left unchanged.
            QCOMPARE(finished.first().first().toInt(), int(mode > 0 ? QDialog::Accepted : QDialog::Rejected));
            QCOMPARE(dlg.GetExportMode(), qMax(0, mode));
        }
        // None of these keys, F8 and F9 included, may request help; only F1 and the help button
        // do.
        QVERIFY(m_topics.isEmpty());
    }

    void clickingALink_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("Excel") << 1;
        QTest::newRow("Word") << 2;
        QTest::newRow("CSV") << 3;
    }
    void clickingALink()
    {
        QFETCH(int, index);
        TDLG_Export_Change dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Index 1 to 3 selects the link whose click must set that same export mode.
        TTavoCommandLink *link = index == 1   ? dlg.VCommLink_Export1
                                 : index == 2 ? dlg.VCommLink_Export2
                                              : dlg.VCommLink_Export3;
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetExportMode(), index);
    }

    void cancelAndHelp()
    {
        TDLG_Export_Change dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClick(&dlg, Qt::Key_F1);
        QTest::mouseClick(dlg.Button_Help, Qt::LeftButton);
        // F1 and the help button each report the same topic once, in that order, and neither
        // closes the dialog.
        QCOMPARE(m_topics, (QList<int>{1015, 1015}));
        QVERIFY(dlg.isVisible());
        QTest::mouseClick(dlg.Button_Cancel, Qt::LeftButton);
        // Cancel rejects and leaves the export mode at 0.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(dlg.GetExportMode(), 0);
    }

    // Ctrl+X in the main window opens the choice; the key pressed there runs that export. Without
    // a selected meter the dialog still opens and the choice does nothing.
    void fromTheMainWindow_data()
    {
        QTest::addColumn<bool>("meterSelected");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        // The expected string is what the recorders below log: "csv" from the save dialog, or the
        // suffix of the file handed to the opener; empty means no export ran.
        QTest::newRow("CSV") << true << int(Qt::Key_C) << QStringLiteral("csv");
        QTest::newRow("Excel") << true << int(Qt::Key_X) << QStringLiteral("xlsx");
        QTest::newRow("Word") << true << int(Qt::Key_W) << QStringLiteral("docx");
        QTest::newRow("cancelled") << true << int(Qt::Key_Escape) << QString();
        QTest::newRow("no meter, CSV") << false << int(Qt::Key_C) << QString();
        QTest::newRow("no meter, Excel") << false << int(Qt::Key_X) << QString();
    }
    void fromTheMainWindow()
    {
        QFETCH(bool, meterSelected);
        QFETCH(int, key);
        QFETCH(QString, expected);
        zxtest::TempHome home;
        // The cache variable is unset so that paths follow the temporary home rather than the
        // caller's environment.
        qunsetenv("XDG_CACHE_HOME");
        // The data folder must exist before the fixture writes the database into it.
        QDir().mkpath(home.dataFolder());
        zxtest::RecordingPresenter messages;
        {
            // The block ends the fixture's lifetime before the main program starts on the same
            // database file.
            zxtest::DbFixture fx(home.databasePath());
            zxtest::MeterValues m;
            m.bezeichnung = QStringLiteral("Wasser");
            const QString id = fx.addMeter(m);
            // A single reading for the meter "Wasser" is enough for the CSV export to write
            // Wasser.csv.
            fx.addReading(id, QStringLiteral("2024-02-01"), QStringLiteral("15"));
        }
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY(started.ok());
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        // The window must be active for the Ctrl+X key click to reach its shortcut.
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (!meterSelected)
            w->meterList()->setItemIndex(-1);
        QCOMPARE(w->selectedMeterId().isEmpty(), !meterSelected);

        QStringList what;
        QTemporaryDir out;
        // The CSV export asks for a save path; the handler answers with the suggested name inside
        // the temporary directory, so no real dialog appears.
        zx::setSaveFileDialogHandler([&](const zx::SaveDialogRequest &r) {
            what << QStringLiteral("csv");
            return out.filePath(r.suggestedName);
        });
        // Every MIME type resolves to a program, so the office exports go on to open their file.
        zx::setDefaultApplicationLookup([](const QString &) { return QStringLiteral("office.desktop"); });
        // Reporting success lets the export finish normally, and the file suffix records which
        // export ran.
        zx::setOpenUrlHandler([&](const QUrl &u) {
            what << QFileInfo(u.toLocalFile()).suffix();
            return true;
        });
        bool dialogSeen = false;
        // The dialog is modal, so the key click below blocks inside its event loop; a zero timer
        // fires inside that loop and sends the dialog its key.
        QTimer::singleShot(0, this, [&] {
            auto *dlg = qobject_cast<TDLG_Export_Change *>(QApplication::activeModalWidget());
            dialogSeen = dlg != nullptr;
            if (!dlg)
                return;
            QTest::keyClick(dlg->focusWidget() ? dlg->focusWidget() : dlg, Qt::Key(key));
            if (dlg->isVisible()) // the key did not close it: fail instead of waiting for ever
                dlg->reject();
        });
        // This returns only after the dialog has closed and any chosen export has run.
        QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(dialogSeen);
        // An accepted export with a selected meter logs exactly one entry; cancelling, or having
        // no meter, logs none.
        QCOMPARE(what, expected.isEmpty() ? QStringList{} : QStringList{expected});
        if (expected == QStringLiteral("csv"))
            QVERIFY(QFile::exists(out.filePath(QStringLiteral("Wasser.csv"))));
        // The handlers capture the locals what and out by reference, so they are cleared before
        // those go out of scope.
        zx::setSaveFileDialogHandler({});
        zx::setDefaultApplicationLookup({});
        zx::setOpenUrlHandler({});
        w->close();
    }

private:
    // Help topics in the order they were requested.
    QList<int> m_topics;
};

QTEST_MAIN(TestExportDialog)
#include "test_export_dialog.moc"
