#include "database.h"
#include "db_fixture.h"
#include "form_verbrauch.h"
#include "help_window.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "settings.h"
#include "startup.h"
#include "tavo_data_lines_list_box.h"
#include "tavo_dsg_list_view.h"
#include "tavo_ribbon_menu.h"
#include "tavo_ribbon_tool_bar.h"
#include "temp_home.h"
#include "vista_grad_panel.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTest>

#include <memory>

namespace {

// A populated database in the temporary HOME's program folder.
struct Populated
{
    QString house, flat, power, gas, water;
};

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
    fx.addReading(p.power, QStringLiteral("2024-02-01"), QStringLiteral("12310.5"), QStringLiteral("Winter"));
    fx.addReading(p.power, QStringLiteral("2024-03-01"), QStringLiteral("12580"));
    fx.addReading(p.power, QStringLiteral("2024-04-01"), QStringLiteral("12822.3"), QStringLiteral("Ablesung durch Mieter"));
    fx.addReading(p.power, QStringLiteral("2024-05-01"), QStringLiteral("13030.7"));

    zxtest::MeterValues gas;
    gas.objektId = p.house;
    gas.bezeichnung = QStringLiteral("Gas Heizung");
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
    water.bezeichnung = QStringLiteral("Wasser");
    water.farbe = 2;
    water.einheit = QStringLiteral("m³");
    p.water = fx.addMeter(water);
    return p;
}

QString caption(TVistaGradPanel *p) { return p->caption(); }

}  // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        QDir().mkpath(m_home->dataFolder());
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        zx::setHelpTopicHandler([this](int topic) { m_topics << topic; });
        m_topics.clear();
    }
    void cleanup()
    {
        zx::setHelpTopicHandler({});
        m_messages.reset();
        m_home.reset();
    }

    void firstStartCreatesFilesAndRestoresOnNextStart()
    {
        {
            zx::StartupResult started = zx::startMainProgram();
            QVERIFY(started.ok());
            QVERIFY(QFile::exists(m_home->databasePath()));
            QVERIFY(QDir(m_home->configDir() + QStringLiteral("/Zaehlix")).exists());
            TForm_Verbrauch *w = started.window.get();
            QCOMPARE(w->size(), QSize(850, 550));
            const QSize screen = QGuiApplication::primaryScreen()->size();
            QCOMPARE(w->pos(), QPoint(qMax(0, screen.width() / 2 - 425), qMax(0, screen.height() / 2 - 275)));
            QCOMPARE(w->TavoRibbonMenu_App->tabIndex(), 0);
            QCOMPARE(w->windowTitle(), QStringLiteral("Zaehlix (64-bit)"));
            QCOMPARE(w->minimumSize(), QSize(850, 500));
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            w->TavoRibbonMenu_App->setTabIndex(2);
            w->move(30, 40);
            w->resize(900, 600);
            w->close();
        }
        QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
        for (const char *key : {"WINDOW/Maximized", "WINDOW/Left", "WINDOW/Top", "WINDOW/Width", "WINDOW/Height",
                                "SPLITTER/Zaehler", "LAST/Menu", "LAST/Zaehler", "LAST/Objekt", "PRINTER/Index",
                                "CONFIG/Waehrung", "CONFIG/Kosten", "CONFIG/Farben", "CONFIG/ChartFarbe",
                                "BACKUP/Path", "BACKUP/Date"})
            QVERIFY2(ini.contains(QLatin1String(key)), key);
        QCOMPARE(ini.value(QStringLiteral("LAST/Menu")).toInt(), 2);

        // Second start on the same files, now with meters, a filter and a chosen meter.
        Populated p;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            p = populate(fx);
        }
        {
            zx::StartupResult started = zx::startMainProgram();
            TForm_Verbrauch *w = started.window.get();
            QCOMPARE(w->size(), QSize(900, 600));
            QCOMPARE(w->pos(), QPoint(30, 40));
            QCOMPARE(w->TavoRibbonMenu_App->tabIndex(), 2);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            w->Splitter_Main->setSizes({300, 600});
            w->applyObjectFilter(p.house);
            QVERIFY(w->ListBox_Zaehler->SetItemIndexFromID(p.gas));
            w->close();
        }
        {
            zx::StartupResult started = zx::startMainProgram();
            TForm_Verbrauch *w = started.window.get();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->objectFilter(), p.house);
            QCOMPARE(w->selectedMeterId(), p.gas);
            QCOMPARE(w->Panel_Back_Zaehler->width(), 300);
            QCOMPARE(w->VCap_Objekt->height(), 20);
            QCOMPARE(caption(w->VCap_Objekt), QStringLiteral("Wohnhaus Lindenstraße 4"));
            QCOMPARE(caption(w->VCap_Zaehler), QStringLiteral("Zähler (2)"));
        }
    }

    void maximisedKeepsNormalPlace()
    {
        {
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
        QDir().mkpath(m_home->configDir() + QStringLiteral("/Zaehlix"));
        {
            QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("LAST/Menu"), 9);
            ini.setValue(QStringLiteral("LAST/Zaehler"), 5);
        }
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        QCOMPARE(w->TavoRibbonMenu_App->tabIndex(), 0);
        QCOMPARE(w->ListBox_Zaehler->itemIndex(), 0);
        QCOMPARE(caption(w->VCap_Daten), QStringLiteral("Ablesedaten: Strom Haushalt"));
        QCOMPARE(w->ListView_Daten->rowCount(), 4);
    }

    void missingHelpFileIsReportedOnce()
    {
        zx::StartupResult started = zx::startMainProgram();
        const int helpMessages = int(m_messages->texts().count(QStringLiteral("Die Hilfedatei wurde nicht gefunden!")));
        QCOMPARE(helpMessages, QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Rivadivir.qch")) ? 0 : 1);
    }

    void emptyListEnablingAndShortcuts()
    {
        zx::StartupResult started = zx::startMainProgram();
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        w->Timer1Timer();
        QVERIFY(w->ToolButton_Zaehler_Add->isEnabled());
        for (auto *b : {w->ToolButton_Zaehler_Edit, w->ToolButton_Zaehler_Delete, w->ToolButton_Zaehler_MoveUp,
                        w->ToolButton_Zaehler_MoveDown, w->ToolButton_Daten_Add, w->ToolButton_Daten_Edit,
                        w->ToolButton_Daten_Delete, w->ToolButton_Auswertung, w->ToolButton_Drucken_Preview,
                        w->ToolButton_Export, w->ToolButton_Lieferant, w->ToolButton_Service, w->ToolButton_Owner})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        for (auto *b : {w->ToolButton_Objekt_New, w->ToolButton_Objekt_Change, w->ToolButton_Objekte_List,
                        w->ToolButton_Termine, w->ToolButton_Config, w->ToolButton_Backup, w->ToolButton_Hilfe_Themen,
                        w->ToolButton_Hilfe_Info, w->ToolButton_UpdateCheck, w->ToolButton_Hilfe_Online})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));

        QTest::keyClick(w->ListBox_Zaehler, Qt::Key_F1);
        QCOMPARE(m_topics, QList<int>{1000});

        // Shortcuts of disabled buttons still reach their commands, which check for themselves.
        QTest::keyClick(w->ListView_Daten, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->ListView_Daten, Qt::Key_Delete);
        QVERIFY(m_messages->messages.isEmpty() || m_messages->texts().at(0).startsWith(QStringLiteral("Es wurde kein Drucker")));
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
        QCOMPARE(w->selectedMeterId(), p.power);
        QCOMPARE(w->ListView_Daten->rowCount(), 4);

        // A reading: question, then the table is filled again.
        w->ListView_Daten->selectRow(1);
        m_messages->clear();
        m_messages->answers << zx::BtnYes;
        w->TB_Daten_DeleteClick();
        QCOMPARE(m_messages->messages.size(), 1);
        QCOMPARE(m_messages->messages[0].text,
                 QStringLiteral("Sind Sie sicher, dass die gewählten Ablesedaten gelöscht werden sollen?"));
        QCOMPARE(w->ListView_Daten->rowCount(), 3);

        // The meter: answering No keeps it.
        m_messages->answers << zx::BtnNo;
        w->TB_Zaehler_DeleteClick();
        QCOMPARE(w->ListBox_Zaehler->count(), 3);
        m_messages->answers << zx::BtnYes;
        w->TB_Zaehler_DeleteClick();
        QCOMPARE(w->ListBox_Zaehler->count(), 2);
        QCOMPARE(w->selectedMeterId(), QString());
        QCOMPARE(caption(w->VCap_Daten), QStringLiteral("Ablesedaten"));
        QCOMPARE(caption(w->VCap_Status_Name), QStringLiteral("Kein Zähler gewählt"));
        QCOMPARE(caption(w->VCap_Status_Text), QStringLiteral("Keine Daten vorhanden"));
        QCOMPARE(caption(w->VCap_Zaehler), QStringLiteral("Zähler (2)"));
        QCOMPARE(started.db->query(QStringLiteral("SELECT COUNT(*) AS n FROM tab_daten WHERE Zaehler_ID = ?"), {p.power})
                     .text(QStringLiteral("n")),
                 QStringLiteral("0"));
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
        auto order = [w] {
            QStringList ids;
            for (int i = 0; i < w->ListBox_Zaehler->count(); ++i)
                ids << w->ListBox_Zaehler->GetItemDataIDFromIndex(i);
            return ids;
        };
        const QStringList before = order();
        w->ListBox_Zaehler->setItemIndex(0);
        w->TB_Zaehler_MoveUpClick();  // not possible at the top
        QCOMPARE(order(), before);
        w->TB_Zaehler_MoveDownClick();
        QCOMPARE(w->ListBox_Zaehler->itemIndex(), 1);
        // Tied positions: the list is numbered in its shown order first, so the move shows.
        QCOMPARE(order(), (QStringList{before.at(1), before.at(0), before.at(2)}));

        started.db->execute(QStringLiteral("UPDATE tab_zaehler SET PositionNr = CASE Zaehler_ID WHEN ? THEN 1 WHEN ? THEN 2 ELSE 3 END"),
                            {p.power, p.gas});
        w->fillMeterList(false);
        w->ListBox_Zaehler->setItemIndex(0);
        w->TB_Zaehler_MoveDownClick();
        QCOMPARE(order(), (QStringList{p.gas, p.power, p.water}));
        QCOMPARE(w->selectedMeterId(), p.power);
        w->TB_Zaehler_MoveDownClick();
        QCOMPARE(order(), (QStringList{p.gas, p.water, p.power}));
        QCOMPARE(w->ListBox_Zaehler->itemIndex(), 2);
        w->TB_Zaehler_MoveDownClick();  // not possible at the bottom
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
        const TItemData *water = w->ListBox_Zaehler->itemData(2);
        QVERIFY(water);
        QCOMPARE(water->Lines, (QStringList{QStringLiteral("Datum: [unbekannt]"), QStringLiteral("Stand: 0 m³"),
                                            QStringLiteral("Objekt: [nicht zugewiesen]"),
                                            QStringLiteral("Standort: [unbekannt]")}));
        const TItemData *power = w->ListBox_Zaehler->itemData(0);
        QCOMPARE(power->Lines.at(0), QStringLiteral("Datum: 01.01.2024"));
        QCOMPARE(power->Lines.at(2), QStringLiteral("Objekt: Wohnhaus Lindenstraße 4"));
        QCOMPARE(power->Header, QStringLiteral("Nummer: 1ESY1160 4711"));
        QCOMPARE(power->Color, QColor(0, 128, 192));

        // A filter whose object no longer exists: bar hidden, only meters still carrying the key.
        w->applyObjectFilter(QStringLiteral("OB99999999"));
        QCOMPARE(w->VCap_Objekt->height(), 0);
        QCOMPARE(w->ListBox_Zaehler->count(), 0);
        QCOMPARE(caption(w->VCap_Zaehler), QStringLiteral("Zähler (0)"));
        w->applyObjectFilter(p.house);
        QCOMPARE(w->ListBox_Zaehler->count(), 2);
        QCOMPARE(w->VCap_Objekt->height(), 20);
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
        std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *iface, int depth) {
            if (!iface || depth > 12)
                return;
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
                continue;  // numbers carry no digit grouping
            QVERIFY2(all.contains(expected), qPrintable(expected));
        }
        QVERIFY(all.contains(QStringLiteral("12310,5")));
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
        w->ListView_Daten->selectRow(2);
        QTest::qWait(50);
        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("main_window")).isEmpty());
        w->ListBox_Zaehler->setItemIndex(-1);
        w->meterSelected();
        w->Timer1Timer();
        QVERIFY(!zxtest::saveScreenshot(w, QStringLiteral("main_window_no_selection")).isEmpty());
    }

private:
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    QList<int> m_topics;
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
