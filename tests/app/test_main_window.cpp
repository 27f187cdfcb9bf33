/*
 * Checks the main window against prepared data: what it restores from the settings file across
 * starts, what it enables, asks and shows, how it orders and filters meters, and how it paints and
 * lays out its panels. Data is written through DbFixture with populate inside a scope, so the
 * fixture is gone before the program opens the file. Modal dialogs are met by onDialog, which
 * polls for a dialog of a given object name, and real message boxes by EnterOnMessageBox.
 * Otherwise the recording presenter answers questions from its queued answers.
 */
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/message_box.h"
#include "app_core/printers.h"
#include "app_core/program_identity.h"
#include "app_core/settings.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_date_picker_edit.h"
#include "controls/tavo_dsg_list_view.h"
#include "controls/tavo_ribbon_menu.h"
#include "controls/tavo_ribbon_tool_bar.h"
#include "controls/vista_grad_panel.h"
#include "db_fixture.h"
#include "main_window_ui.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "sound_recorder.h"
#include "store/database.h"
#include "temp_home.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// A populated database in the temporary HOME's program folder.
struct Populated
{
    // Keys handed back by the fixture, kept so tests can compare selections and filters against
    // them.
    QString house, flat, power, gas, water;
};

// Builds two objects, three meters and five readings. The power meter in the house has four
// readings, the gas meter in the house has one, and the water meter has no object and no readings.
// The flat gets no meter, which the filter tests rely on.
Populated populate(zxtest::DbFixture &fx)
{
    Populated p;
    zxtest::ObjectValues house;
    house.bezeichnung = QStringLiteral("Wohnhaus Lindenstraße 4");
    p.house = fx.addObject(house);
    zxtest::ObjectValues flat;
    flat.bezeichnung = QStringLiteral("Ferienwohnung Ostsee");
    p.flat = fx.addObject(flat);

    zxtest::MeterValues power;
    power.objektId = p.house;
    power.bezeichnung = QStringLiteral("Strom Haushalt");
    power.nummer = QStringLiteral("1ESY1160 4711");
    power.farbe = 1;
    power.kosten = QStringLiteral("0.3120");
    power.anfangsStand = QStringLiteral("12000");
    power.anfangsDatum = QStringLiteral("2024-01-01");
    power.standort = QStringLiteral("Keller");
    p.power = fx.addMeter(power);
    // The first and third power readings carry remarks, and the accessibility walk looks for one
    // of them.
    fx.addReading(p.power, QStringLiteral("2024-02-01"), QStringLiteral("12310.5"), QStringLiteral("Winter"));
    fx.addReading(p.power, QStringLiteral("2024-03-01"), QStringLiteral("12580"));
    fx.addReading(p.power, QStringLiteral("2024-04-01"), QStringLiteral("12822.3"),
                  QStringLiteral("Ablesung durch Mieter"));
    fx.addReading(p.power, QStringLiteral("2024-05-01"), QStringLiteral("13030.7"));

    zxtest::MeterValues gas;
    gas.objektId = p.house;
    gas.bezeichnung = QStringLiteral("Gas Heizung");
    // Type 1 with zusatzzahl and brennwert set, the same figures the end-to-end test uses for its
    // gas meter.
    gas.zaehlerTyp = 1;
    gas.farbe = 3;
    gas.einheit = QStringLiteral("m³");
    gas.kosten = QStringLiteral("0.1150");
    gas.anfangsStand = QStringLiteral("100");
    gas.anfangsDatum = QStringLiteral("2024-01-01");
    gas.zusatzzahl = QStringLiteral("0.95");
    gas.brennwert = QStringLiteral("11.2");
    p.gas = fx.addMeter(gas);
    fx.addReading(p.gas, QStringLiteral("2024-01-31"), QStringLiteral("110"));

    zxtest::MeterValues water;
    // No objektId: this meter matches no object filter and stays listed when the house is deleted.
    water.bezeichnung = QStringLiteral("Wasser");
    water.farbe = 2;
    water.einheit = QStringLiteral("m³");
    p.water = fx.addMeter(water);
    return p;
}

QString caption(TVistaGradPanel *p)
{
    return p->caption();
}

// Runs `act` on the modal dialog named `name` as soon as it is shown; the command that opens it
// is started after this call. Works for dialogs opened from within another dialog too.
void onDialog(const QString &name, const std::function<void(QDialog *)> &act)
{
    // Parented to qApp so it outlives this call, which returns at once; the command that opens the
    // dialog runs afterwards.
    auto *poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The object name must match. A poll armed for an inner dialog therefore ignores the outer
        // one that is still modal.
        if (!dlg || dlg->objectName() != name || !dlg->isVisible())
            return;
        // Stopped before act runs, because act may click buttons that start nested modal loops,
        // and a running timer would fire again inside them.
        poll->stop();
        poll->deleteLater();
        act(dlg);
    });
    poll->start();
}

// Searches under any widget, not only dialogs. It gives null plus a warning when the control is
// missing.
template <typename T> T *control(QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("missing control %s", name);
    return w;
}

void typeInto(QLineEdit *edit, const QString &text)
{
    // selectAll instead of clear: the typed text replaces whatever the field held, the way a user
    // overtypes a selection.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Answers the next message box on screen by pressing Enter, remembering its text and the caption
// of its default button.
struct EnterOnMessageBox
{
    // Filled by the timer slot, so the struct must stay alive until the box has shown.
    QString text;
    QString defaultButton;
    void arm()
    {
        auto *poll = new QTimer(qApp);
        poll->setInterval(10);
        // Captures this, so the slot writes into the struct from inside the box's modal loop.
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            text = box->text();
            // Left empty when the box has no default button, so the test fails on the compare
            // rather than on a null pointer.
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            // Return triggers the default button, so the button pressed is exactly the one
            // recorded in defaultButton.
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll->start();
    }
};

QString meterIdNamed(zx::Database &db, const QString &name)
{
    // A bound parameter, so names with quotes need no escaping.
    zx::QueryResult r = db.query(QStringLiteral("SELECT Zaehler_ID FROM tab_zaehler WHERE Bezeichnung = ?"), {name});
    // Gives an empty string when no meter has that name, otherwise the first row's key.
    return r.rowCount() > 0 ? r.fieldAsText(0) : QString();
}

// Shared by the tests that check which question a Delete key or button raised.
const QString kReadingQuestion =
    QStringLiteral("Sind Sie sicher, dass die gewählten Ablesedaten gelöscht werden sollen?");
const QString kMeterQuestion = QStringLiteral("Sind Sie sicher, dass der gewählte Zähler gelöscht werden soll?");

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A new temporary home for each slot, with its data folder made beforehand so the fixture
        // can create the database there.
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->dataFolder());
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // Help requests are recorded as topic numbers instead of opening help, and the list starts
        // empty for each slot.
        zx::setHelpTopicHandler([this](int topic) { m_topics << topic; });
        m_topics.clear();
        // A fixed environment: one printer, and a help file beside the program, so a test sees
        // exactly the messages of what it does.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Testdrucker")}, 0});
        const QString help = m_home->path() + QStringLiteral("/Rivadivir.qch");
        QFile f(help);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        zx::setHelpFilePathOverride(help);
    }
    void cleanup()
    {
        // Every override from init or from a test is lifted, including the fixed clock from
        // dateTimePanel. Then the presenter and the home go, in that order.
        zx::setHelpFilePathOverride(QString());
        zx::setPrinterListOverride(std::nullopt);
        zx::setNowOverride(QDateTime());
        zx::setHelpTopicHandler({});
        m_messages.reset();
        m_home.reset();
    }

    void firstStartCreatesFilesAndRestoresOnNextStart()
    {
        {
            // First start in an empty home: the database file and the program's config folder are
            // expected to exist afterwards.
            zx::StartupResult started = zx::startMainProgram();
            QVERIFY(started.ok());
            QVERIFY(QFile::exists(m_home->databasePath()));
            QVERIFY(QDir(m_home->configDir() + QStringLiteral("/Zaehlix")).exists());
            TForm_Verbrauch *w = started.window.get();
            QCOMPARE(w->size(), QSize(850, 550));
            const QSize screen = QGuiApplication::primaryScreen()->size();
            // The default 850x550 window is centred on the primary screen. On a 1920x1080 screen
            // that gives (960-425, 540-275) = (535, 265). qMax keeps the corner on screen when the
            // screen is smaller than the window.
            QCOMPARE(w->pos(), QPoint(qMax(0, screen.width() / 2 - 425), qMax(0, screen.height() / 2 - 275)));
            QCOMPARE(zxtest::ui(w).TavoRibbonMenu_App->tabIndex(), 0);
            QCOMPARE(w->windowTitle(), QStringLiteral("Zaehlix (64-bit)"));
            QCOMPARE(w->minimumSize(), QSize(850, 500));
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // Tab, place and size are changed before closing so the next start can be seen
            // restoring them.
            zxtest::ui(w).TavoRibbonMenu_App->setTabIndex(2);
            w->move(30, 40);
            w->resize(900, 600);
            w->close();
        }
        // Each key must be present after the first close, whether or not its value ever changed.
        QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
        for (const char *key :
             {"WINDOW/Maximized", "WINDOW/Left", "WINDOW/Top", "WINDOW/Width", "WINDOW/Height", "SPLITTER/Zaehler",
              "LAST/Menu", "LAST/Zaehler", "LAST/Objekt", "PRINTER/Index", "CONFIG/Waehrung", "CONFIG/Kosten",
              "CONFIG/Farben", "CONFIG/ChartFarbe", "BACKUP/Path", "BACKUP/Date"})
            QVERIFY2(ini.contains(QLatin1String(key)), key);
        QCOMPARE(ini.value(QStringLiteral("LAST/Menu")).toInt(), 2);

        // Second start on the same files, now with meters, a filter and a chosen meter.
        Populated p;
        {
            // The fixture is destroyed at the end of the scope, before the program opens the same
            // file.
            zxtest::DbFixture fx(m_home->databasePath());
            p = populate(fx);
        }
        {
            zx::StartupResult started = zx::startMainProgram();
            TForm_Verbrauch *w = started.window.get();
            QCOMPARE(w->size(), QSize(900, 600));
            QCOMPARE(w->pos(), QPoint(30, 40));
            QCOMPARE(zxtest::ui(w).TavoRibbonMenu_App->tabIndex(), 2);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // The 300 given to the meter side comes back on the next start as the width of
            // Panel_Back_Zaehler.
            zxtest::ui(w).Splitter_Main->setSizes({300, 600});
            w->applyObjectFilter(p.house);
            // The gas meter is chosen, not the first one, so the test shows the selection is
            // restored by key rather than by position.
            QVERIFY(zxtest::ui(w).ListBox_Zaehler->SetItemIndexFromID(p.gas));
            w->close();
        }
        {
            zx::StartupResult started = zx::startMainProgram();
            TForm_Verbrauch *w = started.window.get();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->objectFilter(), p.house);
            QCOMPARE(w->selectedMeterId(), p.gas);
            QCOMPARE(zxtest::ui(w).Panel_Back_Zaehler->width(), 300);
            // Height 20 means the object bar is shown because a filter is active.
            // meterCardsAndFilter sees 0 when the filter's object is missing.
            QCOMPARE(zxtest::ui(w).VCap_Objekt->height(), 20);
            QCOMPARE(caption(zxtest::ui(w).VCap_Objekt), QStringLiteral("Wohnhaus Lindenstraße 4"));
            // Two of the three meters belong to the house, so the filtered count reads 2.
            QCOMPARE(caption(zxtest::ui(w).VCap_Zaehler), QStringLiteral("Zähler (2)"));
        }
    }

    void maximisedKeepsNormalPlace()
    {
        {
            // The first run sets the normal place, which the maximised run must not overwrite.
            zx::StartupResult started = zx::startMainProgram();
            started.window->move(10, 20);
            started.window->resize(870, 520);
            started.window->close();
        }
        {
            zx::StartupResult started = zx::startMainProgram();
            TForm_Verbrauch *w = started.window.get();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // The short wait lets the window system apply the state before close writes the
            // settings.
            w->showMaximized();
            QTest::qWait(10);
            w->close();
        }
        {
            // Only the flag was written: the file still holds the normal place of the run before.
            QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
            QCOMPARE(ini.value(QStringLiteral("WINDOW/Maximized")).toInt(), 1);
            QCOMPARE(ini.value(QStringLiteral("WINDOW/Left")).toInt(), 10);
            QCOMPARE(ini.value(QStringLiteral("WINDOW/Width")).toInt(), 870);
            QCOMPARE(ini.value(QStringLiteral("WINDOW/Height")).toInt(), 520);
        }
        // The third start comes up maximised and, once restored, takes the normal size from the
        // file.
        zx::StartupResult started = zx::startMainProgram();
        started.window->show();
        QVERIFY(started.window->isMaximized());
        started.window->showNormal();
        QTest::qWait(10);
        QCOMPARE(started.window->size(), QSize(870, 520));
    }

    void rememberedTabAndIndexOutOfRange()
    {
        {
            zxtest::DbFixture fx(m_home->databasePath());
            populate(fx);
        }
        // The config folder is made before the ini file is written into it.
        QDir().mkpath(m_home->configDir() + QStringLiteral("/Zaehlix"));
        {
            QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
            // LAST/Menu 9 and LAST/Zaehler 5 lie beyond the tabs and the three meters. The start
            // falls back to tab 0 and meter 0, the power meter with its four readings.
            ini.setValue(QStringLiteral("LAST/Menu"), 9);
            ini.setValue(QStringLiteral("LAST/Zaehler"), 5);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        QCOMPARE(zxtest::ui(w).TavoRibbonMenu_App->tabIndex(), 0);
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->itemIndex(), 0);
        QCOMPARE(caption(zxtest::ui(w).VCap_Daten), QStringLiteral("Ablesedaten: Strom Haushalt"));
        QCOMPARE(zxtest::ui(w).ListView_Daten->rowCount(), 4);
    }

    void helpFileCheckedAtStart_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("help file missing")
            << false << QStringList{QStringLiteral("Die Hilfedatei wurde nicht gefunden!")};
        QTest::newRow("help file present") << true << QStringList();
    }
    void helpFileCheckedAtStart()
    {
        QFETCH(bool, present);
        QFETCH(QStringList, expected);
        // A path in a folder that does not exist makes the help file missing. The other row keeps
        // the empty file from init.
        if (!present)
            zx::setHelpFilePathOverride(m_home->path() + QStringLiteral("/fehlt/Rivadivir.qch"));
        zx::StartupResult started = zx::startMainProgram();
        // The start goes on either way.
        QVERIFY(started.ok());
        // Only the missing-file row expects a message, and then exactly that one.
        QCOMPARE(m_messages->texts(), expected);
    }

    // The print system is asked once the window is shown; without a printer the user is told.
    void printerCheckAfterStart_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<bool>("warned");
        QTest::newRow("no printer") << QStringList() << -1 << true;
        QTest::newRow("two printers, the second the default") << QStringList{"Laser", "Tinte"} << 1 << false;
    }
    void printerCheckAfterStart()
    {
        QFETCH(QStringList, printers);
        QFETCH(int, expectedIndex);
        QFETCH(bool, warned);
        // The default index is the last entry. That gives -1 for an empty list and 1 for the two
        // printers, matching expectedIndex.
        zx::setPrinterListOverride(zx::PrinterList{printers, int(printers.size()) - 1});
        zx::StartupResult started = zx::startMainProgram();
        started.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(started.window.get()));
        // QTRY because the check runs after the window is shown, not during startMainProgram.
        if (warned) {
            QTRY_COMPARE(m_messages->texts(), QStringList{zx::printerWarningText()});
            QCOMPARE(m_messages->messages.at(0).kind, zx::DialogKind::Information);
        } else {
            QTRY_COMPARE(zx::settings().printerIndex, expectedIndex);
            QCOMPARE(m_messages->texts(), QStringList());
        }
        // With no printer, the stored index stays at -1.
        QCOMPARE(zx::settings().printerIndex, expectedIndex);
    }

    void printerNoteCanBeSilenced_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("box ticked: no note on the next start") << true;
        QTest::newRow("box left alone: the note again") << false;
    }
    // The no-printer note offers "Diesen Hinweis nicht mehr anzeigen"; the choice is kept in the
    // settings file and honoured when the program starts again.
    void printerNoteCanBeSilenced()
    {
        QFETCH(bool, ticked);
        // An empty list with default -1 makes the note come up on start.
        zx::setPrinterListOverride(zx::PrinterList{{}, -1});
        // The queued answer is what the presenter reports for the note's tick box.
        m_messages->checkBoxAnswers << ticked;
        {
            zx::StartupResult started = zx::startMainProgram();
            started.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(started.window.get()));
            QTRY_COMPARE(m_messages->texts(), QStringList{zx::printerWarningText()});
            QCOMPARE(m_messages->checkBoxTexts, QStringList{QStringLiteral("Diesen Hinweis nicht mehr anzeigen")});
            started.window->close();
        }
        QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
        // DruckerHinweis is stored as 0 after a tick and 1 otherwise, and the next start reads it.
        QCOMPARE(ini.value(QStringLiteral("CONFIG/DruckerHinweis")).toInt(), ticked ? 0 : 1);

        // Earlier messages are dropped so the second start's messages stand alone.
        m_messages->clear();
        zx::StartupResult started = zx::startMainProgram();
        started.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(started.window.get()));
        if (ticked) {
            // Well past the moment the printers are asked for.
            QTest::qWait(500);
            QCOMPARE(m_messages->texts(), QStringList());
        } else {
            QTRY_COMPARE(m_messages->texts(), QStringList{zx::printerWarningText()});
        }
        // Whether or not the note shows, the printer index stays at -1.
        QCOMPARE(zx::settings().printerIndex, -1);
    }

    void emptyListEnablingAndShortcuts()
    {
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        // Called directly so the enabling pass runs now and not on the timer's next tick.
        w->Timer1Timer();
        // With an empty database, adding a meter is the only meter or reading command left on.
        QVERIFY(zxtest::ui(w).button("ToolButton_Zaehler_Add")->isEnabled());
        for (auto *b :
             {zxtest::ui(w).button("ToolButton_Zaehler_Edit"), zxtest::ui(w).button("ToolButton_Zaehler_Delete"),
              zxtest::ui(w).button("ToolButton_Zaehler_MoveUp"), zxtest::ui(w).button("ToolButton_Zaehler_MoveDown"),
              zxtest::ui(w).button("ToolButton_Daten_Add"), zxtest::ui(w).button("ToolButton_Daten_Edit"),
              zxtest::ui(w).button("ToolButton_Daten_Delete"), zxtest::ui(w).button("ToolButton_Auswertung"),
              zxtest::ui(w).button("ToolButton_Drucken_Preview"), zxtest::ui(w).button("ToolButton_Export"),
              zxtest::ui(w).button("ToolButton_Lieferant"), zxtest::ui(w).button("ToolButton_Service"),
              zxtest::ui(w).button("ToolButton_Owner")})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        for (auto *b :
             {zxtest::ui(w).button("ToolButton_Objekt_New"), zxtest::ui(w).button("ToolButton_Objekt_Change"),
              zxtest::ui(w).button("ToolButton_Objekte_List"), zxtest::ui(w).button("ToolButton_Termine"),
              zxtest::ui(w).button("ToolButton_Config"), zxtest::ui(w).button("ToolButton_Backup"),
              zxtest::ui(w).button("ToolButton_Hilfe_Themen"), zxtest::ui(w).button("ToolButton_Hilfe_Info"),
              zxtest::ui(w).button("ToolButton_UpdateCheck"), zxtest::ui(w).button("ToolButton_Hilfe_Online")})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));

        // F1 from the meter list asks for help topic 1000, which the handler from init records.
        QTest::keyClick(zxtest::ui(w).ListBox_Zaehler, Qt::Key_F1);
        QCOMPARE(m_topics, QList<int>{1000});

        // Shortcuts of disabled buttons still reach their commands, which check for themselves.
        QTest::keyClick(zxtest::ui(w).ListView_Daten, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(zxtest::ui(w).ListView_Daten, Qt::Key_Delete);
        QTest::keyClick(zxtest::ui(w).ListBox_Zaehler, Qt::Key_Delete);
        QCOMPARE(m_messages->texts(), QStringList());
    }

    void deleteMeterAndReading()
    {
        Populated p;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            p = populate(fx);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        // On start, the first meter in the list, the power meter, is selected.
        QCOMPARE(w->selectedMeterId(), p.power);
        QCOMPARE(zxtest::ui(w).ListView_Daten->rowCount(), 4);

        // A reading: question, then the table is filled again.
        zxtest::ui(w).ListView_Daten->selectRow(1);
        m_messages->clear();
        // Answers are used in order, one per question.
        m_messages->answers << zx::BtnYes;
        zxtest::pressButton(w, "ToolButton_Daten_Delete");
        QCOMPARE(m_messages->messages.size(), 1);
        QCOMPARE(m_messages->messages[0].text,
                 QStringLiteral("Sind Sie sicher, dass die gewählten Ablesedaten gelöscht werden sollen?"));
        QCOMPARE(zxtest::ui(w).ListView_Daten->rowCount(), 3);

        // The meter: answering No keeps it.
        m_messages->answers << zx::BtnNo;
        // No keeps the meter, so there are still three entries.
        zxtest::pressButton(w, "ToolButton_Zaehler_Delete");
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 3);
        m_messages->answers << zx::BtnYes;
        zxtest::pressButton(w, "ToolButton_Zaehler_Delete");
        // After Yes the meter is gone, nothing is selected and the captions fall back to their
        // empty wording, while the meter count reads 2.
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 2);
        QCOMPARE(w->selectedMeterId(), QString());
        QCOMPARE(caption(zxtest::ui(w).VCap_Daten), QStringLiteral("Ablesedaten"));
        QCOMPARE(caption(zxtest::ui(w).VCap_Status_Name), QStringLiteral("Kein Zähler gewählt"));
        QCOMPARE(caption(zxtest::ui(w).VCap_Status_Text), QStringLiteral("Keine Daten vorhanden"));
        QCOMPARE(caption(zxtest::ui(w).VCap_Zaehler), QStringLiteral("Zähler (2)"));
        // The meter's readings go with it: none are left under its key.
        QCOMPARE(
            started.db->query(QStringLiteral("SELECT COUNT(*) AS n FROM tab_daten WHERE Zaehler_ID = ?"), {p.power})
                .text(QStringLiteral("n")),
            QStringLiteral("0"));
    }

    void failedDeleteNamesItsCause_data()
    {
        QTest::addColumn<bool>("meter");
        QTest::addColumn<QString>("headline");
        QTest::newRow("meter") << true << QStringLiteral("Der gewählte Zähler konnte nicht gelöscht werden!");
        QTest::newRow("reading") << false << QStringLiteral("Die Ablesedaten konnten nicht gelöscht werden!");
    }
    // A delete the database refuses (here a damaged page stands in as a trigger) is rolled back and the
    // message says why, German cause first; nothing leaves the list.
    void failedDeleteNamesItsCause()
    {
        QFETCH(bool, meter);
        QFETCH(QString, headline);
        {
            zxtest::DbFixture fx(m_home->databasePath());
            populate(fx);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        // The trigger sits only on tab_daten, yet the meter row expects the same refusal. Deleting
        // a meter must touch tab_daten for that row to pass.
        started.db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON tab_daten "
                                           "BEGIN SELECT RAISE(ABORT, 'database disk image is malformed'); END"));
        // For the reading row the first reading is chosen. For the meter row the power meter
        // selected at start is used.
        if (!meter)
            zxtest::ui(w).ListView_Daten->selectRow(0);
        m_messages->clear();
        m_messages->answers << zx::BtnYes;
        zxtest::pressButton(w, meter ? "ToolButton_Zaehler_Delete" : "ToolButton_Daten_Delete");

        // Two messages: the question answered Yes, then the error.
        QCOMPARE(m_messages->messages.size(), 2);
        // The error text is split into lines: the headline, the German cause, then text containing
        // the database's own message.
        const QStringList lines = m_messages->messages.at(1).text.split(QLatin1Char('\n'));
        // value() gives an empty string past the end, so a shorter message fails the compare
        // instead of aborting.
        QCOMPARE(lines.value(0), headline);
        QCOMPARE(lines.value(1), QStringLiteral("Die Datei ist beschädigt."));
        QVERIFY2(lines.value(2).contains(QLatin1String("malformed")), qPrintable(lines.value(2)));
        // The counts are unchanged: three meters and the four power readings.
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 3);
        QCOMPARE(zxtest::ui(w).ListView_Daten->rowCount(), 4);
    }

    void moveMeters()
    {
        Populated p;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            p = populate(fx);
            // Equal positions, as after an upgrade of an old file.
            fx.db().execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = 0"));
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        // Reads the meter keys in list order, so each move can be compared as a whole.
        auto order = [w] {
            QStringList ids;
            for (int i = 0; i < zxtest::ui(w).ListBox_Zaehler->count(); ++i)
                ids << zxtest::ui(w).ListBox_Zaehler->GetItemDataIDFromIndex(i);
            return ids;
        };
        const QStringList before = order();
        zxtest::ui(w).ListBox_Zaehler->setItemIndex(0);
        zxtest::pressButton(w, "ToolButton_Zaehler_MoveUp"); // not possible at the top
        QCOMPARE(order(), before);
        zxtest::pressButton(w, "ToolButton_Zaehler_MoveDown");
        // The selection follows the moved meter down to index 1.
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->itemIndex(), 1);
        // Tied positions: the list is numbered in its shown order first, so the move shows.
        QCOMPARE(order(), (QStringList{before.at(1), before.at(0), before.at(2)}));

        // Distinct positions: power 1, gas 2, and every other meter (here only water) 3.
        started.db->execute(
            QStringLiteral(
                "UPDATE tab_zaehler SET PositionNr = CASE Zaehler_ID WHEN ? THEN 1 WHEN ? THEN 2 ELSE 3 END"),
            {p.power, p.gas});
        // Refilled so the list reflects the new positions before the moves.
        w->fillMeterList(false);
        // Index 0 is now the power meter, at position 1.
        zxtest::ui(w).ListBox_Zaehler->setItemIndex(0);
        zxtest::pressButton(w, "ToolButton_Zaehler_MoveDown");
        QCOMPARE(order(), (QStringList{p.gas, p.power, p.water}));
        // Moving down swaps power and gas, and the selection stays on the power meter.
        QCOMPARE(w->selectedMeterId(), p.power);
        zxtest::pressButton(w, "ToolButton_Zaehler_MoveDown");
        QCOMPARE(order(), (QStringList{p.gas, p.water, p.power}));
        // The second move puts power last, at index 2.
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->itemIndex(), 2);
        zxtest::pressButton(w, "ToolButton_Zaehler_MoveDown"); // not possible at the bottom
        QCOMPARE(order(), (QStringList{p.gas, p.water, p.power}));
    }

    void meterCardsAndFilter()
    {
        Populated p;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            p = populate(fx);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        // Index 2 is expected to be the water meter. With no date, zero stand, no object and no
        // location, its card shows the placeholder lines below.
        const TItemData *water = zxtest::ui(w).ListBox_Zaehler->itemData(2);
        QVERIFY(water);
        QCOMPARE(water->Lines,
                 (QStringList{QStringLiteral("Datum: [unbekannt]"), QStringLiteral("Stand: 0 m³"),
                              QStringLiteral("Objekt: [nicht zugewiesen]"), QStringLiteral("Standort: [unbekannt]")}));
        // The power meter's card: its start date, its object's name, its colour, and its number as
        // the header.
        const TItemData *power = zxtest::ui(w).ListBox_Zaehler->itemData(0);
        QCOMPARE(power->Lines.at(0), QStringLiteral("Datum: 01.01.2024"));
        QCOMPARE(power->Lines.at(2), QStringLiteral("Objekt: Wohnhaus Lindenstraße 4"));
        QCOMPARE(power->Header, QStringLiteral("Nummer: 1ESY1160 4711"));
        QCOMPARE(power->Color, QColor(0, 128, 192));

        // A filter whose object no longer exists: bar hidden, only meters still carrying the key.
        w->applyObjectFilter(QStringLiteral("OB99999999"));
        QCOMPARE(zxtest::ui(w).VCap_Objekt->height(), 0);
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 0);
        QCOMPARE(caption(zxtest::ui(w).VCap_Zaehler), QStringLiteral("Zähler (0)"));
        // Back on the house: its two meters are listed and the bar is visible.
        w->applyObjectFilter(p.house);
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 2);
        QCOMPARE(zxtest::ui(w).VCap_Objekt->height(), 20);
    }

    void accessibleTexts()
    {
        {
            zxtest::DbFixture fx(m_home->databasePath());
            populate(fx);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        QStringList names;
        // A std::function, so the lambda can call itself. The depth cap of 12 bounds the walk.
        std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *iface, int depth) {
            if (!iface || depth > 12)
                return;
            // Both name and description are gathered, since a text may show in either one.
            names << iface->text(QAccessible::Name) << iface->text(QAccessible::Description);
            for (int i = 0; i < iface->childCount(); ++i)
                walk(iface->child(i), depth + 1);
        };
        walk(QAccessible::queryAccessibleInterface(w), 0);
        const QString all = names.join(QLatin1Char('\n'));
        for (const QString &expected :
             {QStringLiteral("Neuen Zähler hinzufügen"), QStringLiteral("Neuen Zähler hinzufügen (Strg+Z)"),
              QStringLiteral("Strom Haushalt"), QStringLiteral("Nummer: 1ESY1160 4711"), QStringLiteral("Zählerstand"),
              QStringLiteral("12.310,5"), QStringLiteral("Ablesung durch Mieter"), QStringLiteral("Zähler (3)"),
              QStringLiteral("Ø Gesamtverbrauch  Monat:"), QStringLiteral("Verbrauchsdaten")}) {
            if (expected == QStringLiteral("12.310,5"))
                continue; // numbers carry no digit grouping
            QVERIFY2(all.contains(expected), qPrintable(expected));
        }
        // The reading 12310.5 is expected in German form, without digit grouping.
        QVERIFY(all.contains(QStringLiteral("12310,5")));
    }

    // Titles are the program's own: nothing may make the window system add the program's name
    // ("Informationen — Zaehlix"). Qt does that for every window once a display name is set, so the
    // display name must keep following the application name.
    void titlesGetNoProgramSuffix()
    {
        const QString before = QCoreApplication::applicationName();
        // setProgramIdentity sets the application name. The next lines check that the display name
        // also follows a later change of name.
        zx::setProgramIdentity();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Zaehlix"));
        QCoreApplication::setApplicationName(QStringLiteral("Zaehlix-Probe"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Zaehlix-Probe"));
        // The name is restored so later slots see the one they started with.
        QCoreApplication::setApplicationName(before);

        zx::StartupResult started = zx::startMainProgram();
        // The main window's title carries no appended program name.
        QCOMPARE(started.window->windowTitle(), QStringLiteral("Zaehlix (64-bit)"));
    }

    void panelColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("start");
        QTest::addColumn<QColor>("end");
        QTest::addColumn<QColor>("font");
        const QColor captionStart(231, 238, 248), captionEnd(207, 222, 241), captionFont(30, 57, 91);
        // The four caption panels share one colour set, and the object bar has its own.
        for (const char *name : {"VCap_Zaehler", "VCap_Daten", "VCap_Status_Name", "VCap_Status_Text"})
            QTest::newRow(name) << QString::fromLatin1(name) << captionStart << captionEnd << captionFont;
        QTest::newRow("VCap_Objekt") << QStringLiteral("VCap_Objekt") << QColor(59, 115, 183) << QColor(42, 106, 168)
                                     << QColor(239, 240, 241);
    }
    // The panels the window builds, as it paints them.
    void panelColours()
    {
        QFETCH(QString, name);
        QFETCH(QColor, start);
        QFETCH(QColor, end);
        QFETCH(QColor, font);
        Populated p;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            p = populate(fx);
        }
        QDir().mkpath(m_home->configDir() + QStringLiteral("/Zaehlix"));
        {
            QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
            // The house filter makes the object bar show, so that panel can be grabbed too.
            ini.setValue(QStringLiteral("LAST/Objekt"), p.house);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *panel = w->findChild<TVistaGradPanel *>(name);
        QVERIFY(panel);
        QCOMPARE(panel->gradStyle(), gsDEFAULT);
        QCOMPARE(panel->gradOrientation(), goLeftToRigth);
        QCOMPARE(panel->orientation(), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(panel->startColor(), start);
        QCOMPARE(panel->endColor(), end);
        QCOMPARE(panel->fontColor(), font);
        QCOMPARE(panel->lineColor(), QColor(123, 139, 145));
        QVERIFY(!panel->topLine());

        // The grab is sampled three rows above the bottom, at the left edge and three columns from
        // the right. Each sample must be within 3 per channel of the start and end colours.
        const QImage img = panel->grab().toImage();
        QVERIFY(img.height() > 10);
        auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
        };
        const QColor left = img.pixelColor(0, img.height() - 3);
        const QColor right = img.pixelColor(img.width() - 3, img.height() - 3);
        QVERIFY2(near(left, start), qPrintable(left.name()));
        QVERIFY2(near(right, end), qPrintable(right.name()));
    }

    // The date panel in the tab row: weekday, date and time, no week number, in the tab row's colour.
    void dateTimePanel()
    {
        // A fixed clock, so the panel's text can be compared exactly.
        zx::setNowOverride(QDateTime(QDate(2026, 12, 14), QTime(18, 5)));
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *panel = w->findChild<TVistaGradPanel *>(QStringLiteral("VCap_DatumZeit"));
        QVERIFY(panel);
        QVERIFY(panel->showDate());
        QVERIFY(panel->showTime());
        QVERIFY(!panel->showKW());
        QVERIFY(panel->autoSize());
        QCOMPARE(panel->dateTimeText(), QStringLiteral("Montag, 14. Dezember 2026  18:05 Uhr"));
        QCOMPARE(panel->gradStyle(), gsDEFAULT);
        QCOMPARE(panel->gradOrientation(), goRightToLeft);
        // Both gradient ends use the ribbon's tab-row background, so the panel blends into that
        // row.
        const QColor tabRow = zxtest::ui(w).TavoRibbonMenu_App->menuColors().TabBackColor;
        QCOMPARE(panel->startColor(), tabRow);
        QCOMPARE(panel->endColor(), tabRow);
        QCOMPARE(panel->fontColor(), QColor(30, 57, 91));
        QCOMPARE(panel->lineColor(), QColor(123, 139, 145));
        QVERIFY(!panel->topLine());
        // Placed in the tab row: top at 3, bottom above the row height, and right edge flush with
        // the ribbon's.
        QVERIFY(panel->geometry().bottom() < TTavoRibbonMenu::kTabRowHeight);
        QCOMPARE(panel->geometry().top(), 3);
        QCOMPARE(panel->geometry().right(), zxtest::ui(w).TavoRibbonMenu_App->width() - 1);
        // A pixel near the bottom left must be exactly the tab-row colour.
        QCOMPARE(panel->grab().toImage().pixelColor(1, panel->height() - 2), tabRow);
    }

    void noMeterLeftCaptions_data()
    {
        QTest::addColumn<bool>("byObjectDeletion");
        QTest::newRow("object filter hides the selected meter") << false;
        QTest::newRow("object deletion removes the selected meter") << true;
    }
    // When the selected meter leaves the list, nothing names it any more.
    void noMeterLeftCaptions()
    {
        QFETCH(bool, byObjectDeletion);
        Populated p;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            p = populate(fx);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The power meter is selected on start and named in the status bar.
        QCOMPARE(w->selectedMeterId(), p.power);
        QCOMPARE(caption(zxtest::ui(w).VCap_Status_Name), QStringLiteral("Strom Haushalt"));

        bool seen = false;
        if (byObjectDeletion) {
            // Registered before Ctrl+O so the poll is already running when the list dialog opens.
            onDialog(QStringLiteral("DLG_Objekte_List"), [&](QDialog *list) {
                auto *table = control<TTavoDsgListView>(list, "ListView_Objekte");
                // rowOfKey finds the house by its key, whatever the table's sort order.
                table->selectRow(table->rowOfKey(p.house));
                QTRY_VERIFY(control<QPushButton>(list, "Button_Delete")->isEnabled());
                // The inner poll is armed inside the outer act, before Delete is clicked. The
                // question is modal over the list, and the click does not return until the
                // question is closed.
                onDialog(QStringLiteral("DLG_Objekt_Delete"), [&](QDialog *question) {
                    // With the box ticked, the house's meters are expected to go too. Only the
                    // water meter, which has no object, is expected to remain.
                    control<QCheckBox>(question, "CheckBox_WithZaehler")->setChecked(true);
                    control<QPushButton>(question, "Button_Delete")->click();
                });
                control<QPushButton>(list, "Button_Delete")->click();
                seen = true;
                // Closing the list ends its modal loop, so the key click below returns.
                control<QPushButton>(list, "Button_Close")->click();
            });
            QTest::keyClick(zxtest::ui(w).ListBox_Zaehler, Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 1); // the meter without object stays
        } else {
            // The change dialog switches the filter to the flat, which has no meters.
            onDialog(QStringLiteral("DLG_Objekt_Change"), [&](QDialog *dlg) {
                auto *objects = control<QListWidget>(dlg, "ListBox_Objekte");
                const QList<QListWidgetItem *> found =
                    objects->findItems(QStringLiteral("Ferienwohnung Ostsee"), Qt::MatchExactly);
                // Exactly one list entry carries the flat's name.
                QCOMPARE(found.size(), 1);
                objects->setCurrentItem(found.at(0));
                seen = true;
                control<QPushButton>(dlg, "Button_OK")->click();
            });
            QTest::keyClick(zxtest::ui(w).ListBox_Zaehler, Qt::Key_W, Qt::ControlModifier);
            QCOMPARE(w->objectFilter(), p.flat);
            QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 0);
        }
        // Fails if the dialog never showed.
        QVERIFY(seen);
        QCOMPARE(w->selectedMeterId(), QString());
        QCOMPARE(zxtest::ui(w).ListView_Daten->rowCount(), 0);
        QCOMPARE(caption(zxtest::ui(w).VCap_Daten), QStringLiteral("Ablesedaten"));
        QCOMPARE(caption(zxtest::ui(w).VCap_Status_Name), QStringLiteral("Kein Zähler gewählt"));
        QCOMPARE(caption(zxtest::ui(w).VCap_Status_Text), QStringLiteral("Keine Daten vorhanden"));
        QCOMPARE(m_messages->texts(), QStringList());
    }

    void newMeterUnderObjectFilter_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("gasSortsLast");
        QTest::addColumn<QString>("expected");
        // The second row gives gas a text position, so it sorts after the new meter. The third
        // files the new meter under the flat, outside the house filter, so the selection lands on
        // the last listed meter.
        QTest::newRow("new meter in the filter's object")
            << QStringLiteral("Wohnhaus Lindenstraße 4") << false << QStringLiteral("Neuer Zähler");
        QTest::newRow("listed, but an older meter sorts after it")
            << QStringLiteral("Wohnhaus Lindenstraße 4") << true << QStringLiteral("Neuer Zähler");
        QTest::newRow("new meter in another object: the last entry")
            << QStringLiteral("Ferienwohnung Ostsee") << false << QStringLiteral("Gas Heizung");
    }
    void newMeterUnderObjectFilter()
    {
        QFETCH(QString, object);
        QFETCH(bool, gasSortsLast);
        QFETCH(QString, expected);
        Populated p;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            p = populate(fx);
            // A position from an old file that is no number: it sorts after every number.
            if (gasSortsLast)
                fx.db().execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = 'alt' WHERE Zaehler_ID = ?"),
                                {p.gas});
        }
        QDir().mkpath(m_home->configDir() + QStringLiteral("/Zaehlix"));
        {
            QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("LAST/Objekt"), p.house);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The house filter from LAST/Objekt lists the house's two meters.
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 2);

        bool saved = false;
        onDialog(QStringLiteral("DLG_Zaehler"), [&](QDialog *dlg) {
            auto *objects = control<QComboBox>(dlg, "ComboBox_Objekt");
            objects->setCurrentIndex(objects->findText(object));
            control<QComboBox>(dlg, "ComboBox_Bezeichnung")->setEditText(QStringLiteral("Neuer Zähler"));
            typeInto(control<QLineEdit>(dlg, "Edit_AnfangsStand"), QStringLiteral("5"));
            control<TTavoDatePickerEdit>(dlg, "Edit_AnfangsDatum")->setDate(QDate(2024, 6, 1));
            control<QPushButton>(dlg, "Button_Save")->click();
            // True only if the editor closed on save.
            saved = !dlg->isVisible();
        });
        // Ctrl+Z opens the meter editor, which the poll above handles.
        QTest::keyClick(zxtest::ui(w).ListBox_Zaehler, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(saved, qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        // Looked up by name in the database, since the new meter's key is not known in advance.
        QCOMPARE(w->selectedMeterId(), meterIdNamed(*started.db, expected));
        QCOMPARE(caption(zxtest::ui(w).VCap_Daten), QStringLiteral("Ablesedaten: ") + expected);
        QCOMPARE(caption(zxtest::ui(w).VCap_Status_Name), expected);
    }

    void focusAfterReadingSavedOrDeleted_data()
    {
        QTest::addColumn<int>("action"); // 0 new reading, 1 changed reading, 2 deleted reading
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<int>("expectedRows");
        // The power meter has four readings, rows 0 to 3. A new one on 2024-06-01, the latest
        // date, is row 4 of 5. A changed one stays at row 1 of 4. Deleting row 1 moves the next
        // reading into row 1 of 3.
        QTest::newRow("new reading saved") << 0 << 4 << 5;
        QTest::newRow("reading changed") << 1 << 1 << 4;
        QTest::newRow("reading deleted: the next one") << 2 << 1 << 3;
    }
    // After a reading was saved or deleted the keys go to the readings table: Delete then asks
    // about a reading, never about the whole meter.
    void focusAfterReadingSavedOrDeleted()
    {
        QFETCH(int, action);
        QFETCH(int, expectedRow);
        QFETCH(int, expectedRows);
        {
            zxtest::DbFixture fx(m_home->databasePath());
            populate(fx);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        zxtest::ui(w).ListBox_Zaehler->setFocus();
        // Focus starts in the meter list, so its move to the table can be seen.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(zxtest::ui(w).ListBox_Zaehler));

        bool saved = false;
        // A changed reading is saved as opened; only a new reading gets a date and a stand.
        auto saveReading = [&](QDialog *dlg) {
            if (action == 0) {
                control<TTavoDatePickerEdit>(dlg, "Edit_Datum")->setDate(QDate(2024, 6, 1));
                typeInto(control<QLineEdit>(dlg, "Edit_Stand"), QStringLiteral("13200"));
            }
            control<QPushButton>(dlg, "Button_Save")->click();
            saved = !dlg->isVisible();
        };
        if (action == 0) {
            onDialog(QStringLiteral("DLG_Daten"), saveReading);
            // Ctrl+A from the meter list opens the editor for a new reading.
            QTest::keyClick(zxtest::ui(w).ListBox_Zaehler, Qt::Key_A, Qt::ControlModifier);
            QVERIFY(saved);
        } else if (action == 1) {
            zxtest::ui(w).ListView_Daten->selectRow(1);
            onDialog(QStringLiteral("DLG_Daten"), saveReading);
            // QTRY waits for the enabling pass to notice the selected row.
            QTRY_VERIFY(zxtest::ui(w).button("ToolButton_Daten_Edit")->isEnabled());
            zxtest::ui(w).button("ToolButton_Daten_Edit")->click();
            QVERIFY(saved);
        } else {
            zxtest::ui(w).ListView_Daten->selectRow(1);
            m_messages->answers << zx::BtnYes;
            QTRY_VERIFY(zxtest::ui(w).button("ToolButton_Daten_Delete")->isEnabled());
            zxtest::ui(w).button("ToolButton_Daten_Delete")->click();
            QCOMPARE(m_messages->texts(), QStringList{kReadingQuestion});
        }
        QCOMPARE(zxtest::ui(w).ListView_Daten->rowCount(), expectedRows);
        // The window's focus goes to the table, which has it once the window is active again.
        QTRY_COMPARE(w->focusWidget(), static_cast<QWidget *>(zxtest::ui(w).ListView_Daten));
        // The dialog or question took activation, so the window is activated again before the
        // application focus is compared.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(zxtest::ui(w).ListView_Daten));
        QCOMPARE(zxtest::ui(w).ListView_Daten->selectedRow(), expectedRow);

        m_messages->clear();
        // No keeps the reading. The question must be about a reading, and all three meters remain.
        m_messages->answers << zx::BtnNo;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(m_messages->texts(), QStringList{kReadingQuestion});
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 3);
    }

    void deleteQuestionsDefaultToNo_data()
    {
        QTest::addColumn<bool>("meter");
        QTest::addColumn<QString>("question");
        QTest::newRow("meter") << true << kMeterQuestion;
        QTest::newRow("reading") << false << kReadingQuestion;
    }
    // With the real message box: Enter on the question keeps the data.
    void deleteQuestionsDefaultToNo()
    {
        QFETCH(bool, meter);
        QFETCH(QString, question);
        {
            zxtest::DbFixture fx(m_home->databasePath());
            populate(fx);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        if (!meter)
            zxtest::ui(w).ListView_Daten->selectRow(0);

        // Real message boxes for this slot only. The recording presenter is saved here and put
        // back after the key click.
        zx::RecordingSoundPlayer sounds;
        zx::WidgetMessagePresenter boxes;
        zx::MessagePresenter *recording = zx::messagePresenter();
        zx::setMessagePresenter(&boxes);
        EnterOnMessageBox answer;
        // Armed before the key click, whose handler blocks in the box until Enter is pressed.
        answer.arm();
        QTest::keyClick(meter ? static_cast<QWidget *>(zxtest::ui(w).ListBox_Zaehler)
                              : static_cast<QWidget *>(zxtest::ui(w).ListView_Daten),
                        Qt::Key_Delete);
        zx::setMessagePresenter(recording);

        QCOMPARE(answer.text, question);
        // &Nein is the German No button text with its mnemonic.
        QCOMPARE(answer.defaultButton, QStringLiteral("&Nein"));
        QCOMPARE(zxtest::ui(w).ListBox_Zaehler->count(), 3);
        QCOMPARE(zxtest::ui(w).ListView_Daten->rowCount(), 4);
        // Four power readings plus one gas reading: all five are still stored.
        QCOMPARE(started.db->query(QStringLiteral("SELECT COUNT(*) FROM tab_daten")).fieldAsText(0),
                 QStringLiteral("5"));
    }

    // At the smallest window size nothing is cut without a sign: the remark column ends at the
    // list's edge (no horizontal scroll bar), a summary too long for the status bar ends in "…"
    // and shows whole as its hint, long names and numbers on the meter cards end in "…".
    void layoutAtMinimumSize()
    {
        QString meter;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            zxtest::ObjectValues house;
            // Texts too long for the smallest window, so the eliding can be checked.
            house.bezeichnung = QStringLiteral("Mehrfamilienhaus Lindenstraße 4, Hinterhaus, Aufgang B");
            const QString object = fx.addObject(house);
            QDir().mkpath(m_home->configDir() + QStringLiteral("/Zaehlix"));
            // The QSettings object lives until the end of the block, so the filter is written
            // before the program starts.
            QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("LAST/Objekt"), object);
            zxtest::MeterValues v;
            v.objektId = object;
            v.bezeichnung = QStringLiteral("Wärmemengenzähler Hauptverteilung Erdgeschoss links");
            v.nummer = QStringLiteral("1ESY1160-4711-0815-2024-0000123456789");
            v.einheit = QStringLiteral("Kubikmeter");
            v.kosten = QStringLiteral("0.3115");
            v.anfangsStand = QStringLiteral("1000");
            v.anfangsDatum = QStringLiteral("2023-01-01");
            v.standort = QStringLiteral("Heizungskeller hinter der zweiten Tür rechts neben dem Öltank");
            meter = fx.addMeter(v);
            fx.addReading(meter, QStringLiteral("2023-07-01"), QStringLiteral("48000.5"),
                          QStringLiteral("Zwischenablesung"));
            fx.addReading(meter, QStringLiteral("2024-01-01"), QStringLiteral("97456.7"),
                          QStringLiteral("Ablesung durch den Messdienst, Bestätigung liegt im Ordner"));
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        // 850x500 is the window's minimum size, as firstStartCreatesFilesAndRestoresOnNextStart
        // checks.
        w->resize(850, 500);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(50);
        // The long texts must not have pushed the window beyond this size.
        QCOMPARE(w->size(), QSize(850, 500));
        QCOMPARE(w->selectedMeterId(), meter);

        TTavoDsgListView *t = zxtest::ui(w).ListView_Daten;
        QHeaderView *h = t->header();
        // The last header section is the remark column.
        const int last = h->count() - 1;
        QCOMPARE(h->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("Bemerkung"));
        QVERIFY(!t->horizontalScrollBar()->isVisible());
        // The last section's right edge must match the viewport's width: no gap and no overflow.
        QCOMPARE(h->sectionViewportPosition(last) + h->sectionSize(last), t->viewport()->width());

        TVistaGradPanel *status = zxtest::ui(w).VCap_Status_Text;
        const QString summary = status->caption();
        QVERIFY(summary.startsWith(QStringLiteral("Ø Gesamtverbrauch  Monat: ")));
        QVERIFY(summary.endsWith(QStringLiteral(" €)")));
        // 0x2026 is the horizontal ellipsis character.
        QVERIFY2(status->shownCaption().endsWith(QChar(0x2026)), qPrintable(status->shownCaption()));
        // While the summary is elided, the full summary is the tool tip.
        QCOMPARE(status->toolTip(), summary);

        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("main_window_850x500_long_texts")).isEmpty());

        // Wide enough, the whole summary shows and the hint goes.
        w->resize(1400, 700);
        // QTRY, because the relayout after the resize comes through the event loop.
        QTRY_COMPARE(status->shownCaption(), summary);
        QCOMPARE(status->toolTip(), QString());
        QVERIFY(!t->horizontalScrollBar()->isVisible());
        QCOMPARE(h->sectionViewportPosition(last) + h->sectionSize(last), t->viewport()->width());
    }

    void screenshot()
    {
        {
            zxtest::DbFixture fx(m_home->databasePath());
            populate(fx);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->resize(850, 550);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Row 2 is selected so the screenshot shows a highlighted reading.
        zxtest::ui(w).ListView_Daten->selectRow(2);
        QTest::qWait(50);
        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("main_window")).isEmpty());
        // Deselected by hand. meterSelected and Timer1Timer are called directly so the captions
        // and the enabling update at once.
        zxtest::ui(w).ListBox_Zaehler->setItemIndex(-1);
        w->meterSelected();
        w->Timer1Timer();
        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("main_window_no_selection")).isEmpty());
    }

private:
    // The temporary home for one slot, reset last in cleanup.
    std::unique_ptr<zxtest::TempHome> m_home;
    // Collects the program's messages and takes queued answers and checkbox answers for its
    // questions.
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    // Help topic numbers recorded by the handler set in init.
    QList<int> m_topics;
};

// QTEST_MAIN creates the application object and runs every private slot, with init and cleanup
// around each one.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
