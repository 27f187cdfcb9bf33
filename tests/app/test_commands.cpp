// Every command of the main window, reached the ways a user reaches it: ribbon button, application
// menu (by mouse and by keyboard) and shortcut key. Each row checks what ran: the dialog that
// opened, the question asked, the handler registered for a command whose window lives elsewhere.

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "app/startup.h"
#include "app_core/desktop_services.h"
#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/printers.h"
#include "db_fixture.h"
#include "main_window_ui.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iterator>
#include <memory>

namespace {

// These are the four ways everyCommand reaches a command. The data rows store the value as an int,
// and the test casts it back with How(how).
enum How { ByButton, ByMenuMouse, ByMenuKeys, ByShortcut };

// These are the main window's delete questions, compared word for word with the recorded message
// text. The test answers the question with No, so the fixture stays unchanged.
const QString kMeterQuestion = QStringLiteral("Sind Sie sicher, dass der gewählte Zähler gelöscht werden soll?");
const QString kReadingQuestion =
    QStringLiteral("Sind Sie sicher, dass die gewählten Ablesedaten gelöscht werden sollen?");

// What each command does with the fixture below (the gas meter selected, its one reading too).
QString outcomeOf(const QString &command)
{
    // Each value is the single line that everyCommand must end up with in seen. "feature N" is the
    // index of the command in everyCommand's features array, so these numbers must follow that
    // array's order; for example, Id::Export at index 4 gives "feature 4". "meter at 0" and "meter
    // at 2" are the gas meter moved away from index 1. The text after "dialog X:" is
    // dialogDetail's result, which is empty for the new-item dialogs.
    static const QMap<QString, QString> outcomes{
        {"new meter", "dialog DLG_Zaehler: "},
        {"change meter", "dialog DLG_Zaehler: Gas Heizung"},
        {"delete meter", "message " + kMeterQuestion},
        {"move meter up", "meter at 0"},
        {"move meter down", "meter at 2"},
        {"new reading", "dialog DLG_Daten: "},
        {"change reading", "dialog DLG_Daten: 110"},
        {"delete reading", "message " + kReadingQuestion},
        {"chart", "feature 0"},
        {"actual chart", "feature 1"},
        {"average chart", "feature 2"},
        {"print preview", "feature 3"},
        {"export", "feature 4"},
        {"excel", "feature 5"},
        {"word", "feature 6"},
        {"csv", "feature 7"},
        {"schedule", "feature 8"},
        {"backup", "feature 9"},
        {"update check", "feature 10"},
        {"new object", "dialog DLG_Objekt: "},
        {"object filter", "dialog DLG_Objekt_Change: "},
        {"object list", "dialog DLG_Objekte_List: "},
        {"supplier", "dialog DLG_Kontakt: Anbieter / Lieferant"},
        {"service", "dialog DLG_Kontakt: Wartung / Reparatur"},
        {"owner", "dialog DLG_Kontakt: Eigentümer / Mieter"},
        {"settings", "dialog DLG_Config: "},
        {"help", "help topic 1000"},
        {"information", "dialog DLG_Info: "},
        {"web site", "opened https://www.birkhain-online.de/"},
        {"exit", "window closed"},
    };
    // An unknown command gives a text that no recorded outcome can equal, so a misspelled command
    // in the data fails the comparison.
    return outcomes.value(command, QStringLiteral("unknown command ") + command);
}

// What a dialog shows that tells apart the commands opening the same dialog.
QString dialogDetail(QDialog *dlg)
{
    // The controls are checked in this order: the meter dialog's name box, the reading dialog's
    // value field, the contact dialog's kind label. The first one found wins. Any other dialog
    // gives an empty detail, which matches the outcomes ending in ": ". For example, "change
    // reading" shows "110", the gas meter's reading.
    if (auto *name = dlg->findChild<QComboBox *>(QStringLiteral("ComboBox_Bezeichnung")))
        return name->currentText();
    if (auto *value = dlg->findChild<QLineEdit *>(QStringLiteral("Edit_Stand")))
        return value->text();
    if (auto *kind = dlg->findChild<QLabel *>(QStringLiteral("Label_Kontakt")))
        return kind->text();
    return QString();
}

// The menus from the application menu down to the action, outermost first.
QList<QMenu *> menuPath(QMenu *top, QAction *action)
{
    // A depth-first search through the submenus. It returns the menus from top down to the one
    // holding the action, or an empty list when the action is not reachable from top. For example,
    // an action inside a submenu of the application menu gives {top, sub}.
    for (QAction *a : top->actions()) {
        if (a == action)
            return {top};
        if (QMenu *sub = a->menu()) {
            QList<QMenu *> path = menuPath(sub, action);
            if (!path.isEmpty())
                return QList<QMenu *>{top} + path;
        }
    }
    return {};
}

// The access letter of a caption ("Daten e&xportieren": X).
Qt::Key accessKey(const QString &caption)
{
    // mnemonic gives the Alt+letter sequence for the & letter, and key() keeps only the letter,
    // which is what a key click inside an open menu sends.
    return QKeySequence::mnemonic(caption)[0].key();
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT
private slots:
    // init runs before every test row. It sets up a fresh home folder, a recorder for messages,
    // one fixed printer and an empty help file at the overridden help path. The fixture adds three
    // meters in this order: Strom Haushalt, Gas Heizung, Wasser. The first two each get one
    // reading on 2024-02-01 (100 and 110), and Wasser has none. The tests select the gas meter, at
    // index 1.
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->dataFolder());
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Testdrucker")}, 0});
        const QString help = m_home->path() + QStringLiteral("/Rivadivir.qch");
        QFile f(help);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        zx::setHelpFilePathOverride(help);
        zxtest::DbFixture fx(m_home->databasePath());
        zxtest::MeterValues power;
        power.bezeichnung = QStringLiteral("Strom Haushalt");
        const QString p = fx.addMeter(power);
        fx.addReading(p, QStringLiteral("2024-02-01"), QStringLiteral("100"));
        zxtest::MeterValues gas;
        gas.bezeichnung = QStringLiteral("Gas Heizung");
        const QString g = fx.addMeter(gas);
        fx.addReading(g, QStringLiteral("2024-02-01"), QStringLiteral("110"));
        zxtest::MeterValues water;
        water.bezeichnung = QStringLiteral("Wasser");
        fx.addMeter(water);
    }
    // cleanup resets every global handler and override that init or a test set, so no recorder
    // from one row is left in place for the next row.
    void cleanup()
    {
        zx::setHelpTopicHandler({});
        zx::setOpenUrlHandler({});
        zx::setHelpFilePathOverride(QString());
        zx::setPrinterListOverride(std::nullopt);
        m_messages.reset();
        m_home.reset();
    }

    // There are 84 rows in all: 24 ribbon buttons, 19 menu entries that each appear twice (by
    // mouse and by keys), and 22 shortcut keys. Each command must be a key of outcomeOf, and each
    // trigger is an object name or a key string.
    void everyCommand_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("command");

        const QList<std::pair<const char *, const char *>> buttons{
            {"ToolButton_Zaehler_Add", "new meter"},
            {"ToolButton_Zaehler_Edit", "change meter"},
            {"ToolButton_Zaehler_Delete", "delete meter"},
            {"ToolButton_Zaehler_MoveUp", "move meter up"},
            {"ToolButton_Zaehler_MoveDown", "move meter down"},
            {"ToolButton_Daten_Add", "new reading"},
            {"ToolButton_Daten_Edit", "change reading"},
            {"ToolButton_Daten_Delete", "delete reading"},
            {"ToolButton_Auswertung", "chart"},
            {"ToolButton_Drucken_Preview", "print preview"},
            {"ToolButton_Export", "export"},
            {"ToolButton_Objekt_New", "new object"},
            {"ToolButton_Objekt_Change", "object filter"},
            {"ToolButton_Objekte_List", "object list"},
            {"ToolButton_Lieferant", "supplier"},
            {"ToolButton_Service", "service"},
            {"ToolButton_Owner", "owner"},
            {"ToolButton_Termine", "schedule"},
            {"ToolButton_Config", "settings"},
            {"ToolButton_Backup", "backup"},
            {"ToolButton_Hilfe_Themen", "help"},
            {"ToolButton_Hilfe_Info", "information"},
            {"ToolButton_UpdateCheck", "update check"},
            {"ToolButton_Hilfe_Online", "web site"},
        };
        // Each row is named after its trigger, so a failing row points to the control that failed.
        for (const auto &[name, command] : buttons)
            QTest::addRow("button %s", name)
                << int(ByButton) << QString::fromLatin1(name) << QString::fromUtf8(command);

        const QList<std::pair<const char *, const char *>> entries{
            {"Menu_Zaehler", "new meter"},
            {"Menu_Ablesung", "new reading"},
            {"Menu_Auswertung1", "actual chart"},
            {"Menu_Auswertung2", "average chart"},
            {"Menu_Preview", "print preview"},
            {"Menu_Export_Excel", "excel"},
            {"Menu_Export_Word", "word"},
            {"Menu_Export_CSV", "csv"},
            {"Menu_Objekt_New", "new object"},
            {"Menu_Objekt_Change", "object filter"},
            {"Menu_Objekte_List", "object list"},
            {"Menu_Lieferant", "supplier"},
            {"Menu_Service", "service"},
            {"Menu_Owner", "owner"},
            {"Menu_Termine", "schedule"},
            {"Menu_Backup", "backup"},
            {"Menu_Hilfe_Themen", "help"},
            {"Menu_Hilfe_Info", "information"},
            {"Menu_Close", "exit"},
        };
        for (const auto &[name, command] : entries) {
            QTest::addRow("menu click %s", name)
                << int(ByMenuMouse) << QString::fromLatin1(name) << QString::fromUtf8(command);
            QTest::addRow("menu keys %s", name)
                << int(ByMenuKeys) << QString::fromLatin1(name) << QString::fromUtf8(command);
        }

        // These strings go through QKeySequence::fromString, and only their first combination is
        // sent. Ctrl+Shift+Z and Ctrl+Alt+A are second keys for the new-meter and new-reading
        // commands.
        const QList<std::pair<const char *, const char *>> keys{
            {"Ctrl+Z", "new meter"},
            {"Ctrl+A", "new reading"},
            {"Ctrl+G", "chart"},
            {"Ctrl+Alt+T", "actual chart"},
            {"Ctrl+Alt+D", "average chart"},
            {"Ctrl+D", "print preview"},
            {"Ctrl+X", "export"},
            {"Ctrl+Alt+E", "excel"},
            {"Ctrl+Alt+W", "word"},
            {"Ctrl+Alt+C", "csv"},
            {"Ctrl+N", "new object"},
            {"Ctrl+W", "object filter"},
            {"Ctrl+O", "object list"},
            {"Ctrl+L", "supplier"},
            {"Ctrl+R", "service"},
            {"Ctrl+E", "owner"},
            {"Ctrl+T", "schedule"},
            {"Ctrl+S", "backup"},
            {"F1", "help"},
            {"F2", "information"},
            {"Ctrl+Shift+Z", "new meter"},
            {"Ctrl+Alt+A", "new reading"},
        };
        for (const auto &[key, command] : keys)
            QTest::addRow("key %s", key) << int(ByShortcut) << QString::fromLatin1(key) << QString::fromUtf8(command);
    }

    void everyCommand()
    {
        QFETCH(int, how);
        QFETCH(QString, trigger);
        QFETCH(QString, command);

        // Every row starts the real main program on the database that init built.
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY(started.ok());
        TForm_Verbrauch *w = started.window.get();
        const zxtest::MainUi ui(w);

        QStringList seen;
        // The features' own commands are replaced by recorders: their windows are tested elsewhere.
        using Id = zx::MainCommandId;
        // The order of this array matters: the handler for index c records "feature c", and
        // outcomeOf's numbers follow the same order. Each lambda captures c by value, so every
        // handler keeps its own index.
        const Id features[] = {Id::Auswertung, Id::Auswertung1, Id::Auswertung2, Id::DruckenPreview,
                               Id::Export,     Id::ExportExcel, Id::ExportWord,  Id::ExportCsv,
                               Id::Termine,    Id::Backup,      Id::UpdateCheck};
        for (int c = 0; c < int(std::size(features)); ++c)
            w->commandRuns().set(features[c], [&seen, c] { seen << QStringLiteral("feature %1").arg(c); });
        zx::setHelpTopicHandler([&seen](int topic) { seen << QStringLiteral("help topic %1").arg(topic); });
        zx::setOpenUrlHandler([&seen](const QUrl &url) {
            seen << QStringLiteral("opened ") + url.toString();
            return true;
        });
        // The single queued answer is No, for the one delete question a delete command asks.
        m_messages->answers << zx::BtnNo;

        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        ui.ListBox_Zaehler->setFocus();
        // The caption check confirms that the gas meter is selected before any command runs.
        QTest::keyClick(ui.ListBox_Zaehler, Qt::Key_Down); // from the first meter to the gas meter
        QCOMPARE(ui.VCap_Daten->caption(), QStringLiteral("Ablesedaten: Gas Heizung"));
        // With the gas meter's reading selected and the focus in the table, the reading commands
        // have a selection to act on, and shortcut keys go to a widget inside the window.
        ui.ListView_Daten->selectRow(0);
        ui.ListView_Daten->setFocus();

        // Whatever modal dialog the command opens is noted and closed.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&seen] {
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            seen << QStringLiteral("dialog ") + dlg->objectName() + QStringLiteral(": ") + dialogDetail(dlg);
            dlg->reject();
        });
        poll.start();

        switch (How(how)) {
        case ByButton: {
            TTavoRibbonToolButton *button = ui.button(trigger.toLatin1().constData());
            QVERIFY(button);
            // A button is visible only once its tab is shown, so the tab is clicked first. The
            // wait for isEnabled covers the enabling, which follows the selection.
            QTest::mouseClick(ui.TavoRibbonMenu_App->tab(zxtest::tabOfButton(ui.TavoRibbonMenu_App, trigger)),
                              Qt::LeftButton);
            QTRY_VERIFY(button->isVisible());
            QTRY_VERIFY(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case ByMenuMouse: {
            QAction *action = ui.action(trigger.toLatin1().constData());
            QVERIFY(action);
            const QList<QMenu *> path = menuPath(ui.RibbonPopupMenu_App, action);
            QVERIFY(!path.isEmpty());
            // The application menu opens on a mouse press on its button. Each submenu is opened by
            // hovering over its entry and clicking it, waiting until it shows. Then the action is
            // clicked at the centre of its own geometry, once it is enabled.
            QTest::mousePress(ui.TavoRibbonMenu_App->menuButtonControl(), Qt::LeftButton);
            QTRY_VERIFY(path.first()->isVisible());
            for (qsizetype i = 1; i < path.size(); ++i) {
                QMenu *menu = path.at(i - 1);
                const QRect r = menu->actionGeometry(path.at(i)->menuAction());
                QTest::mouseMove(menu, r.center());
                QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
                QTRY_VERIFY(path.at(i)->isVisible());
            }
            QTRY_VERIFY(action->isEnabled());
            QTest::mouseClick(path.last(), Qt::LeftButton, {}, path.last()->actionGeometry(action).center());
            break;
        }
        case ByMenuKeys: {
            QAction *action = ui.action(trigger.toLatin1().constData());
            QVERIFY(action);
            const QList<QMenu *> path = menuPath(ui.RibbonPopupMenu_App, action);
            QVERIFY(!path.isEmpty());
            // F10 from the focused widget opens the application menu, as menuOpensFromKeyboard
            // checks. Each submenu is then opened by its access letter, and finally the action by
            // its own letter.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
            QTRY_VERIFY(path.first()->isVisible());
            for (qsizetype i = 1; i < path.size(); ++i) {
                QTest::keyClick(path.at(i - 1), accessKey(path.at(i)->title()));
                QTRY_VERIFY(path.at(i)->isVisible());
            }
            QTest::keyClick(path.last(), accessKey(action->text()));
            break;
        }
        case ByShortcut: {
            // Every trigger in the data is a single key combination, so sending the first one
            // covers it.
            const QKeyCombination key = QKeySequence::fromString(trigger)[0];
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            break;
        }
        }
        // The timer is stopped before the checks, so nothing more is recorded once the command's
        // call has returned.
        poll.stop();

        // Index 1 is the gas meter chosen above, so only a changed selection adds an entry; for
        // example, "move meter up" gives "meter at 0".
        if (ui.ListBox_Zaehler->itemIndex() != 1)
            seen << QStringLiteral("meter at %1").arg(ui.ListBox_Zaehler->itemIndex());
        for (const zx::MessageRequest &m : m_messages->messages)
            seen << QStringLiteral("message ") + m.text;
        if (!w->isVisible())
            seen << QStringLiteral("window closed");
        // seen must equal exactly one outcome, so a command that does nothing, or one that also
        // sets off something else, fails.
        QCOMPARE(seen, QStringList{outcomeOf(command)});
    }

    // Each row gives a key and the widget that holds the focus when the key is pressed.
    void menuOpensFromKeyboard_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        QTest::newRow("F10 in the readings table") << QStringLiteral("F10") << QStringLiteral("ListView_Daten");
        QTest::newRow("F10 in the meter list") << QStringLiteral("F10") << QStringLiteral("ListBox_Zaehler");
        QTest::newRow("Alt+M in the readings table") << QStringLiteral("Alt+M") << QStringLiteral("ListView_Daten");
        QTest::newRow("Alt+M in the meter list") << QStringLiteral("Alt+M") << QStringLiteral("ListBox_Zaehler");
    }
    // The application menu opens with its first entry marked, so Enter runs it.
    void menuOpensFromKeyboard()
    {
        QFETCH(QString, key);
        QFETCH(QString, focus);
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        const zxtest::MainUi ui(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The focus is moved to the named list and awaited before the key is sent, so the key
        // comes from that widget.
        auto *target = zxtest::named<QWidget>(w, focus.toLatin1().constData());
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        const QKeyCombination k = QKeySequence::fromString(key)[0];
        QTest::keyClick(target, k.key(), k.keyboardModifiers());
        QTRY_VERIFY(ui.RibbonPopupMenu_App->isVisible());
        // With Menu_Zaehler active, Enter would run "new meter". Escape then closes the menu
        // again, so the window is left without an open popup.
        QCOMPARE(ui.RibbonPopupMenu_App->activeAction(), ui.action("Menu_Zaehler"));
        QTest::keyClick(ui.RibbonPopupMenu_App, Qt::Key_Escape);
        QTRY_VERIFY(!ui.RibbonPopupMenu_App->isVisible());
    }

    // Each row gives the starting widget, the keys pressed one after another on whichever widget
    // has the focus, and the expected focus widget's object name and tab index. The tabs are
    // counted from 0, with tab 5 as the last.
    void ribbonByKeyboard_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("tab");
        QTest::newRow("Shift+Tab from the meter list: last button of the tab")
            << "ListBox_Zaehler" << QStringList{"Shift+Tab"} << "ToolButton_Import" << 0;
        QTest::newRow("Tab from the readings table: the tab row")
            << "ListView_Daten" << QStringList{"Tab"} << "TavoRibbonMenu_App" << 0;
        QTest::newRow("Tab from the tab row: first button")
            << "ListView_Daten" << QStringList{"Tab", "Tab"} << "ToolButton_Zaehler_Add" << 0;
        QTest::newRow("Ctrl+PgDown on the tab row: next tab, focus stays")
            << "ListView_Daten" << QStringList{"Tab", "Ctrl+PgDown"} << "TavoRibbonMenu_App" << 1;
        QTest::newRow("Right on the tab row: next tab")
            << "ListView_Daten" << QStringList{"Tab", "Right"} << "TavoRibbonMenu_App" << 1;
        QTest::newRow("Ctrl+PgDown on a button: first button of the next tab")
            << "ListView_Daten" << QStringList{"Tab", "Tab", "Ctrl+PgDown"} << "ToolButton_Tarife" << 1;
        QTest::newRow("Ctrl+PgUp on a button of the first tab: last tab")
            << "ListView_Daten" << QStringList{"Tab", "Tab", "Ctrl+PgUp"} << "ToolButton_Hilfe_Themen" << 5;
        QTest::newRow("Ctrl+PgDown three times, then Tab: a button of the contacts tab")
            << "ListView_Daten" << QStringList{"Tab", "Ctrl+PgDown", "Ctrl+PgDown", "Ctrl+PgDown", "Tab"}
            << "ToolButton_Lieferant" << 3;
    }
    // A keyboard user reaches every tab and button of the ribbon.
    void ribbonByKeyboard()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, keys);
        QFETCH(QString, focus);
        QFETCH(int, tab);
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        const zxtest::MainUi ui(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Selecting the gas meter and its reading, then running Timer1Timer, enables the buttons
        // as in normal use. Disabled widgets cannot take the focus, so the enabling decides which
        // buttons Tab reaches.
        ui.ListBox_Zaehler->setFocus();
        QTest::keyClick(ui.ListBox_Zaehler, Qt::Key_Down); // from the first meter to the gas meter
        ui.ListView_Daten->selectRow(0);
        w->Timer1Timer();
        auto *first = zxtest::named<QWidget>(w, start.toLatin1().constData());
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), first);
        // Each key goes to the current focus widget, which the keys before it may have moved.
        for (const QString &key : keys) {
            const QKeyCombination k = QKeySequence::fromString(key)[0];
            QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
        }
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(ui.TavoRibbonMenu_App->tabIndex(), tab);
    }

    // Enter and Space on a focused ribbon button run its command.
    void focusedButtonRunsOnKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void focusedButtonRunsOnKey()
    {
        QFETCH(int, key);
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        const zxtest::MainUi ui(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        int ran = 0;
        // The backup command is replaced by a counter, so no backup runs, and ran == 1 shows that
        // the key ran the command exactly once.
        w->commandRuns().set(zx::MainCommandId::Backup, [&ran] { ++ran; });
        ui.TavoRibbonMenu_App->setFocus();
        // Four Ctrl+PgDown presses on the tab row go from tab 0 to tab 4. Three Tabs from there
        // reach ToolButton_Backup.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(ui.TavoRibbonMenu_App, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(ui.TavoRibbonMenu_App->tabIndex(), 4);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui.button("ToolButton_Backup")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(ran, 1);
    }

    // Each row names the list whose selection is cleared before its first Down key.
    void firstDownSelectsFirstRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("readings table") << QStringLiteral("ListView_Daten");
        QTest::newRow("meter list") << QStringLiteral("ListBox_Zaehler");
    }
    void firstDownSelectsFirstRow()
    {
        QFETCH(QString, list);
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        const zxtest::MainUi ui(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Clearing the selection first checks that Down starts from no selection. In the meter
        // list it also moves the readings view to the first meter, Strom Haushalt, which the
        // caption confirms.
        const bool table = list == QStringLiteral("ListView_Daten");
        if (table) {
            ui.ListView_Daten->selectRow(-1);
            QCOMPARE(ui.ListView_Daten->selectedRow(), -1);
        } else {
            ui.ListBox_Zaehler->setItemIndex(-1);
        }
        auto *target = zxtest::named<QWidget>(w, list.toLatin1().constData());
        // TabFocusReason gives the focus the way a keyboard user arrives at the list.
        target->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Down);
        if (table) {
            QCOMPARE(ui.ListView_Daten->selectedRow(), 0);
        } else {
            QCOMPARE(ui.ListBox_Zaehler->itemIndex(), 0);
            QCOMPARE(ui.VCap_Daten->caption(), QStringLiteral("Ablesedaten: Strom Haushalt"));
        }
    }

    // The focus marks of a ribbon button, the tab row and the tables, for the eye.
    void focusMarksScreenshot()
    {
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        const zxtest::MainUi ui(w);
        // The window is set to a fixed size so the screenshots are the same size on every run.
        w->resize(850, 550);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        ui.ListBox_Zaehler->setFocus();
        QTest::keyClick(ui.ListBox_Zaehler, Qt::Key_Down); // from the first meter to the gas meter
        ui.ListView_Daten->selectRow(0);
        w->Timer1Timer();
        ui.ListView_Daten->setFocus();
        // From the readings table, the first Tab reaches the tab row, the second reaches the first
        // button and the third reaches ToolButton_Zaehler_Edit, which the comparison confirms.
        QTest::keyClick(ui.ListView_Daten, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ToolButton_Zaehler_Edit"));
        // The check needs only a non-empty result back from saveScreenshot for each picture.
        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("focus_ribbon_button")).isEmpty());
        ui.TavoRibbonMenu_App->setFocus(Qt::TabFocusReason);
        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("focus_tab_row")).isEmpty());
        ui.ListView_Daten->setFocus(Qt::TabFocusReason);
        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("focus_readings_table")).isEmpty());
        ui.ListBox_Zaehler->setFocus(Qt::TabFocusReason);
        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("focus_meter_list")).isEmpty());
    }

private:
    // Both members are created in init and reset in cleanup, so each row gets its own home folder
    // and message recorder.
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
