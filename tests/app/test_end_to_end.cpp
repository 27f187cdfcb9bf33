/*
 * Drives the whole program from start-up the way a user would, through shortcuts, menus and modal
 * dialogs, and checks what the window, the database and the settings end up holding. init gives
 * each test slot a fresh temporary home and a recording message presenter, and it pins the printer
 * list and help-file path so start-up raises no notes; cleanup lifts those overrides again.
 * withDialog bridges to modal dialogs: it arms a poll before the command runs, so the poll fires
 * inside the dialog's own event loop and can fill in and close the dialog. child and type find
 * controls by object name and fill them.
 */
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/settings.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_date_picker_edit.h"
#include "controls/tavo_dsg_list_view.h"
#include "controls/vista_grad_panel.h"
#include "main_window_ui.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "store/database.h"
#include "temp_home.h"

#include "app_core/desktop_services.h"
#include "app_core/help_engine.h"
#include "app_core/printers.h"
#include "controls/tavo_ribbon_tool_bar.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>

namespace {

// Runs a command that opens a modal dialog; `fill` gets the dialog once it is shown and must
// close it. Returns the dialog's class name.
QString withDialog(const std::function<void()> &command, const std::function<void(QDialog *)> &fill)
{
    // Locals shared with poll by reference. poll writes them from inside the modal loop that
    // command() runs, so they are set by the time command() returns.
    QString seen;
    bool handled = false;
    // Declared before it is assigned, so the lambda can reschedule itself by name.
    std::function<void()> poll;
    poll = [&] {
        // activeModalWidget is null until the dialog shows, so the poll retries every 10 ms until
        // a modal dialog is on screen.
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(10, poll);
            return;
        }
        // The meta-object's class name carries the namespace the class was declared in. That is
        // why the tests expect TDLG_Zaehler in one case and zx::TDLG_Info in another.
        seen = QString::fromLatin1(dlg->metaObject()->className());
        handled = true;
        fill(dlg);
        // If fill left the dialog open, rejecting it ends the modal loop so command() can return
        // and the test does not hang.
        if (dlg->isVisible())
            dlg->reject();
    };
    // Queued before command() because command() blocks in the dialog's event loop. The zero
    // timeout is served by that loop, which either finds the dialog or schedules the retry.
    QTimer::singleShot(0, poll);
    command();
    // An empty result tells the caller that no modal dialog appeared while command() ran.
    return handled ? seen : QString();
}

template <typename T> T *child(QDialog *dlg, const char *name)
{
    // Gives null when no child of that type and name exists. The warning names the control, so a
    // renamed or retyped widget shows up in the log.
    T *w = dlg->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("missing control %s", name);
    return w;
}

void type(QLineEdit *edit, const QString &text)
{
    // Focus goes first so the key clicks land where a user's typing would. clear() drops any
    // preset text, so the field ends up holding exactly text.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Rebuilt for every test slot and dropped in cleanup in reverse order: presenter first,
        // home last.
        m_home = std::make_unique<zxtest::TempHome>();
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // One printer and a help file, so the start-up checks have nothing to say.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Testdrucker")}, 0});
        // Created empty. helpFileCheckedAtStart shows that the start-up check only reports a help
        // file that is missing.
        const QString help = m_home->path() + QStringLiteral("/Rivadivir.qch");
        QFile f(help);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        zx::setHelpFilePathOverride(help);
    }
    void cleanup()
    {
        // Overrides are cleared so the next slot starts from the program's own defaults.
        zx::setHelpFilePathOverride(QString());
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    void shortcutsReachNewMeter_data()
    {
        // Modifiers travel through the data table as int and are turned back into
        // Qt::KeyboardModifiers where the key is sent.
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Z") << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::ControlModifier | Qt::ShiftModifier);
    }
    void shortcutsReachNewMeter()
    {
        QFETCH(int, modifiers);
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        w->activateWindow();
        // Shortcuts only fire in the active window, so the test waits for activation and not just
        // exposure.
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Both rows must land in the meter editor. The dialog is rejected, so nothing is saved.
        const QString seen = withDialog(
            [&] { QTest::keyClick(zxtest::ui(w).ListBox_Zaehler, Qt::Key_Z, Qt::KeyboardModifiers(modifiers)); },
            [](QDialog *dlg) { dlg->reject(); });
        QCOMPARE(seen, QStringLiteral("TDLG_Zaehler"));
    }

    void infoWebSiteAndMenu()
    {
        QTranslator german;
        // The German Qt translation makes QKeySequence's native text read Strg instead of Ctrl,
        // which the shortcut compares below expect.
        QVERIFY(german.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&german);
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));

        // F2 from the readings table opens the info dialog. Accepting it hands control back to the
        // test.
        QCOMPARE(withDialog([&] { QTest::keyClick(zxtest::ui(w).ListView_Daten, Qt::Key_F2); },
                            [](QDialog *dlg) { dlg->accept(); }),
                 QStringLiteral("zx::TDLG_Info"));

        QList<QUrl> opened;
        // The handler replaces the normal URL opener, so the click only records the URL. It is
        // reset before the compare, so a failing compare leaves no handler behind.
        zx::setOpenUrlHandler([&](const QUrl &url) {
            opened << url;
            return true;
        });
        zxtest::ui(w).button("ToolButton_Hilfe_Online")->click();
        zx::setOpenUrlHandler({});
        QCOMPARE(opened, QList<QUrl>{QUrl(TForm_Verbrauch::webSiteUrl())});

        // The application menu: entries in order, shortcuts in German key names, enabling on opening.
        QStringList entries;
        // Separators are recorded as "-" so the expected list shows how the menu is grouped.
        for (QAction *a : zxtest::ui(w).RibbonPopupMenu_App->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(entries, (QStringList{"&Zähler",
                                       "&Ablesung",
                                       "Zähler&wechsel",
                                       "Stand zu&m Stichtag",
                                       "-",
                                       "&Grafische Auswertung",
                                       "&Druckvorschau",
                                       "Daten e&xportieren",
                                       "Daten-&Import",
                                       "&Jahresübersicht",
                                       "-",
                                       "Abrech&nung",
                                       "-",
                                       "&Objekte",
                                       "&Kontakte",
                                       "-",
                                       "Nächste Ablese&termine",
                                       "Daten&sicherung",
                                       "-",
                                       "&Hilfe",
                                       "-",
                                       "Programm &beenden"}));
        QCOMPARE(zxtest::ui(w).RibbonPopupMenu_App->actions().at(0)->shortcut().toString(QKeySequence::NativeText),
                 QStringLiteral("Strg+Z"));
        QCOMPARE(zxtest::ui(w).action("Menu_Export_Excel")->shortcut().toString(QKeySequence::NativeText),
                 QStringLiteral("Strg+Alt+E"));
        // Opened by a mouse press so the menu's own enabling on opening runs. With no meter in the
        // fresh database, the reading and preview entries are expected to be off.
        QTest::mousePress(zxtest::ui(w).TavoRibbonMenu_App->menuButtonControl(), Qt::LeftButton);
        QTRY_VERIFY(zxtest::ui(w).RibbonPopupMenu_App->isVisible());
        QVERIFY(!zxtest::ui(w).action("Menu_Ablesung")->isEnabled());
        QVERIFY(!zxtest::ui(w).action("Menu_Preview")->isEnabled());
        // A short wait lets the popup paint before it is grabbed.
        QTest::qWait(50);
        zxtest::saveScreenshot(zxtest::ui(w).RibbonPopupMenu_App, QStringLiteral("application_menu"));
        zxtest::ui(w).RibbonPopupMenu_App->close();
        // The translator is a local, so it has to leave the application before it goes out of
        // scope at the end of the slot.
        QCoreApplication::removeTranslator(&german);
    }

    // From an empty database: an object, a gas meter in it and three readings, all through the
    // dialogs; the table and the summary show what the formulas give.
    void objectGasMeterAndReadings()
    {
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // The object comes first: the meter editor below picks it by name from its object list.
        QCOMPARE(withDialog([&] { zxtest::pressButton(w, "ToolButton_Objekt_New"); },
                            [](QDialog *dlg) {
                                type(child<QLineEdit>(dlg, "Edit_Objekt_Bezeichnung"),
                                     QStringLiteral("Haus am Weiher"));
                                child<QPushButton>(dlg, "Button_Save")->click();
                                QVERIFY(!dlg->isVisible());
                            }),
                 QStringLiteral("TDLG_Objekt"));

        QCOMPARE(withDialog([&] { zxtest::pressButton(w, "ToolButton_Zaehler_Add"); },
                            [this](QDialog *dlg) {
                                auto *obj = child<QComboBox>(dlg, "ComboBox_Objekt");
                                // findText gives -1 when the name is missing, which leaves no
                                // object chosen.
                                obj->setCurrentIndex(obj->findText(QStringLiteral("Haus am Weiher")));
                                auto *name = child<QComboBox>(dlg, "ComboBox_Bezeichnung");
                                // The quotes in the name are checked later in the caption and in
                                // the stored row, so they must pass through unchanged.
                                name->setEditText(QStringLiteral("Gas \"Therme\""));
                                type(child<QLineEdit>(dlg, "Edit_Nummer"), QStringLiteral("G-42"));
                                // Index 1 chooses the type whose extra fields the next comment
                                // refers to. ZaehlerTyp is read back as 1 from the database
                                // further down.
                                child<QComboBox>(dlg, "ComboBox_ZaehlerTyp")->setCurrentIndex(1);
                                QTest::qWait(400); // the gas fields open with the next enabling tick
                                type(child<QLineEdit>(dlg, "Edit_AnfangsStand"), QStringLiteral("100"));
                                child<TTavoDatePickerEdit>(dlg, "Edit_AnfangsDatum")->setDate(QDate(2024, 1, 1));
                                // Decimal commas, as a German user types them. The database check
                                // further down expects them stored with dots.
                                type(child<QLineEdit>(dlg, "Edit_Kosten"), QStringLiteral("0,12"));
                                type(child<QLineEdit>(dlg, "Edit_Zusatzzahl"), QStringLiteral("0,95"));
                                type(child<QLineEdit>(dlg, "Edit_Brennwert"), QStringLiteral("11,2"));
                                child<QPushButton>(dlg, "Button_Save")->click();
                                // A still-open editor means the save was refused. The recorded
                                // messages go to the log to show why, and withDialog then rejects
                                // the dialog.
                                if (dlg->isVisible())
                                    qWarning("meter editor stayed open: %s",
                                             qPrintable(m_messages->texts().join(QStringLiteral(" | "))));
                            }),
                 QStringLiteral("TDLG_Zaehler"));
        // The new meter becomes the only entry and the selected one, and the readings caption and
        // the card's object line both name what was entered.
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 1);
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->itemIndex(), 0);
        QCOMPARE(zxtest::ui(w).VCap_Daten->caption(), QStringLiteral("Ablesedaten: Gas \"Therme\""));
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->itemData(0)->Lines.at(2), QStringLiteral("Objekt: Haus am Weiher"));

        struct Reading
        {
            QDate date;
            QString stand;
        };
        // Each reading is added through the same dialog, one after another, and each editor must
        // close on save.
        for (const Reading &r :
             {Reading{QDate(2024, 1, 31), QStringLiteral("110")}, Reading{QDate(2024, 3, 1), QStringLiteral("125,5")},
              Reading{QDate(2024, 3, 31), QStringLiteral("131,25")}}) {
            QCOMPARE(withDialog([&] { zxtest::pressButton(w, "ToolButton_Daten_Add"); },
                                [&](QDialog *dlg) {
                                    child<TTavoDatePickerEdit>(dlg, "Edit_Datum")->setDate(r.date);
                                    type(child<QLineEdit>(dlg, "Edit_Stand"), r.stand);
                                    child<QPushButton>(dlg, "Button_Save")->click();
                                    QVERIFY2(!dlg->isVisible(), "reading editor stayed open");
                                }),
                     QStringLiteral("TDLG_Daten"));
        }
        // No message of any kind came up along the way.
        QCOMPARE(m_messages->texts(), QStringList());

        // The table and the status summary are read back after the three saves. The summary's
        // figures follow from 332.50 kWh over 90 days scaled to 30 and 365 days: 110.83 and
        // 1348.47 kWh, times 0.12 for 13.30 and 161.82.
        TTavoDsgListView *t = zxtest::ui(w).ListView_Daten;
        QCOMPARE(t->rowCount(), 3);
        // The last new reading is selected.
        QCOMPARE(t->selectedRow(), 2);
        // Column 0 is skipped. Columns 1 to columnCount-1 are the shown cells, seven of them here,
        // and the last one stays empty when a reading has no remark.
        auto row = [t](int r) {
            QStringList cells;
            for (int c = 1; c < t->columnCount(); ++c)
                cells << t->shownText(r, c);
            return cells;
        };
        // 110: (110-100)*0.95*11.2 = 106.40 kWh over 30 days; cost 106.40*0.12 = 12.77
        QCOMPARE(row(0),
                 (QStringList{QStringLiteral("31.01.2024"), QStringLiteral("110,000"), QStringLiteral("106,40"),
                              QStringLiteral("106,40"), QStringLiteral("12,77"), QStringLiteral("12,77"), QString()}));
        // 125.5: 15.5*10.64 = 164.92 kWh over 30 days
        QCOMPARE(row(1),
                 (QStringList{QStringLiteral("01.03.2024"), QStringLiteral("125,500"), QStringLiteral("164,92"),
                              QStringLiteral("164,92"), QStringLiteral("19,79"), QStringLiteral("19,79"), QString()}));
        // 131.25: 5.75*10.64 = 61.18 kWh over 30 days
        QCOMPARE(row(2),
                 (QStringList{QStringLiteral("31.03.2024"), QStringLiteral("131,250"), QStringLiteral("61,18"),
                              QStringLiteral("61,18"), QStringLiteral("7,34"), QStringLiteral("7,34"), QString()}));
        // Whole period: 31.25*10.64 = 332.50 kWh over 90 days.
        QCOMPARE(zxtest::ui(w).VCap_Status_Text->caption(),
                 QStringLiteral("Ø Gesamtverbrauch  Monat: 110,83 kWh  (13,30 €)  /  Jahr: 1348,47 kWh  (161,82 €)"));

        // Stored forms.
        zx::QueryResult m = started.db->query(QStringLiteral("SELECT * FROM tab_zaehler"));
        // The stored forms differ from the shown ones: decimal dots instead of commas, ISO dates,
        // the type as a number and the object by its key.
        QCOMPARE(m.text(QStringLiteral("Bezeichnung")), QStringLiteral("Gas \"Therme\""));
        QCOMPARE(m.text(QStringLiteral("ZaehlerTyp")), QStringLiteral("1"));
        QCOMPARE(m.text(QStringLiteral("Zusatzzahl")), QStringLiteral("0.95"));
        QCOMPARE(m.text(QStringLiteral("AnfangsDatum")), QStringLiteral("2024-01-01"));
        QCOMPARE(m.text(QStringLiteral("Objekt_ID")), QStringLiteral("OB00000001"));
        // After one next(), the compare expects 125.5, the second reading by date, stored with a
        // decimal dot.
        zx::QueryResult d = started.db->query(QStringLiteral("SELECT Stand FROM tab_daten ORDER BY Datum"));
        d.next();
        QCOMPARE(d.fieldAsText(0), QStringLiteral("125.5"));

        // Settings: costs off removes the two cost columns at once.
        withDialog([&] { zxtest::pressButton(w, "ToolButton_Config"); },
                   [](QDialog *dlg) {
                       // Looked up without child(), so a missing box fails the slot through
                       // QVERIFY instead of only warning.
                       auto *costs = dlg->findChild<QCheckBox *>(QStringLiteral("CheckBox_ShowKosten"));
                       QVERIFY(costs);
                       costs->setChecked(false);
                       auto *ok = dlg->findChild<QPushButton *>(QStringLiteral("Button_OK"));
                       // Both confirm-button names are tried, so either one in the settings dialog
                       // is accepted.
                       if (!ok)
                           ok = dlg->findChild<QPushButton *>(QStringLiteral("Button_Save"));
                       QVERIFY(ok);
                       ok->click();
                   });
        QCOMPARE(zx::settings().kosten, false);
        // Eight columns before (column 0 plus the seven cells read by row) minus the two cost
        // columns leaves 6. All three rows stay.
        QCOMPARE(t->columnCount(), 6);
        QCOMPARE(t->rowCount(), 3);
        // Puts back the in-memory setting that the dialog switched off.
        zx::settings().kosten = true;

        zxtest::saveScreenshot(w, QStringLiteral("end_to_end_main_window"));
    }

private:
    // Owns the temporary home for one slot and is reset last in cleanup.
    std::unique_ptr<zxtest::TempHome> m_home;
    // Collects the program's messages. Its texts() feed both the diagnostic log line and the check
    // that nothing was shown.
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
};

// QTEST_MAIN creates the application object that widget tests need and runs every private slot,
// with init and cleanup around each one.
QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
