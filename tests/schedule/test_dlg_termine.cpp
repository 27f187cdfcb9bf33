/*
 * Drives the dialog that lists upcoming meter readings through its widgets, on data that populate
 * stores fresh for each test with the clock fixed at 16.12.2026 09:00. Each slot builds a new
 * dialog and acts on it with mouse and key clicks, as a user would. It then checks the list's
 * snapshot (captions, widths, shown text, row keys), the help topics and messages the environment
 * recorded, and the dialog's data-changed flag. Editors opened from the list run in a nested
 * exec(), so those tests arm a NextModal before the triggering key or click, and it fills in and
 * closes the editor.
 */
#include "controls/tavo_dsg_list_view.h"
#include "editor_env.h"
#include "editors/dlg_zaehler.h"
#include "modal_helper.h"
#include "schedule/dlg_termine.h"
#include "screenshot.h"
#include "store/raw_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Keys returned by addMeter for the four meters; the tests compare them with the list's row keys.
struct Fixture
{
    QString power, gas, water, oil;
};

// Four scheduled meters in two objects and one without an interval.
Fixture populate(zxtest::DbFixture &fx)
{
    Fixture f;
    zxtest::ObjectValues house;
    house.bezeichnung = QStringLiteral("Wohnhaus Lindenstraße 4");
    const QString houseId = fx.addObject(house);
    zxtest::ObjectValues flat;
    flat.bezeichnung = QStringLiteral("Ferienwohnung Ostsee");
    const QString flatId = fx.addObject(flat);

    zxtest::MeterValues power;
    power.objektId = houseId;
    power.bezeichnung = QStringLiteral("Strom Haushalt");
    power.kosten = QStringLiteral("0.3120");
    power.anfangsDatum = QStringLiteral("2024-01-01");
    power.standort = QStringLiteral("Keller");
    power.intervall = 3;
    power.erinnerung = 1;
    f.power = fx.addMeter(power);
    // This reading is the monthly base: 31.10.2026 plus one month gives 30.11.2026, because
    // November has no 31st.
    fx.addReading(f.power, QStringLiteral("2026-10-31"), QStringLiteral("13030.7"));

    zxtest::MeterValues gas;
    gas.objektId = houseId;
    gas.bezeichnung = QStringLiteral("Gas Heizung");
    gas.kosten = QStringLiteral("0.1150");
    gas.anfangsDatum = QStringLiteral("2025-12-15");
    gas.standort = QStringLiteral("Heizungsraum");
    gas.intervall = 6;
    // Reminder off: gas is listed unfiltered but drops out once the reminder check box is on.
    gas.erinnerung = 0;
    f.gas = fx.addMeter(gas);

    zxtest::MeterValues water;
    water.objektId = flatId;
    water.bezeichnung = QStringLiteral("Wasser Garten");
    water.kosten = QStringLiteral("2.10");
    // Without readings the start date is the base, so weekly from 01.12.2026 gives 08.12.2026.
    water.anfangsDatum = QStringLiteral("2026-12-01");
    water.standort = QStringLiteral("Schacht");
    water.intervall = 2;
    water.erinnerung = 1;
    f.water = fx.addMeter(water);

    zxtest::MeterValues oil;
    oil.bezeichnung = QStringLiteral("Heizöl");
    oil.kosten = QStringLiteral("1.05");
    oil.anfangsDatum = QStringLiteral("2026-01-01");
    // Interval 0 and no object: this meter never appears, which is why no expected list has more
    // than three rows.
    oil.intervall = 0;
    oil.erinnerung = 1;
    f.oil = fx.addMeter(oil);
    return f;
}

QList<QStringList> shownRows(TTavoDsgListView *view)
{
    return view->snapshot().rows;
}

} // namespace

class TestDlgTermine : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The fixed moment lies after every listed date, yet the rows below still show those past
        // dates.
        m_env = std::make_unique<zxtest::EditorEnv>(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        QVERIFY(m_env->isValid());
        m_ids = populate(m_env->fixture());
    }
    void cleanup() { m_env.reset(); }

    void layoutAndRows()
    {
        TDLG_Termine dlg(m_env->db());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Nächste Ablesungstermine"));
        QCOMPARE(dlg.size(), QSize(689, 425));
        QCOMPARE(dlg.Label_Termine->text(), QStringLiteral("Nächste Ablesetermine"));
        QCOMPARE(dlg.Label_PathChange->text(), QStringLiteral("Für das Ermitteln der nächsten Ablesetermine müssen "
                                                              "Sie für jeden Zähler einen Ablese-Intervall wählen."));
        QCOMPARE(dlg.CheckBox_Erinnerung->text(), QStringLiteral("Nur Ablesetermine mit aktivierter Erinnerung"));
        QCOMPARE(dlg.CheckBox_Erinnerung->toolTip(),
                 QStringLiteral("Nur Ablesetermine mit aktivierter Erinnerung zeigen"));
        QVERIFY(!dlg.CheckBox_Erinnerung->isChecked());
        QCOMPARE(dlg.Button_OK->text(), QStringLiteral("Schließen"));
        QCOMPARE(dlg.Button_Help->text(), QStringLiteral("Hilfe"));
        QVERIFY(!dlg.Image_Termine->pixmap().isNull());

        // Rows are ordered by date, not by storage order: water (08.12.) comes before gas (15.12.)
        // although gas was stored first.
        const TListSnapshot shown = dlg.ListView_Termine->snapshot();
        QStringList captions;
        QList<int> widths;
        for (const TListSnapshot::Column &c : shown.columns) {
            captions << c.caption;
            widths << c.width;
        }
        QCOMPARE(captions, (QStringList{"Datum", "Verbrauchszähler", "Objekt", "Standort", "Intervall"}));
        QCOMPARE(widths, (QList<int>{80, 150, 150, 150, 100}));
        QCOMPARE(shown.rows, (QList<QStringList>{
                                 {"30.11.2026", "Strom Haushalt", "Wohnhaus Lindenstraße 4", "Keller", "monatlich"},
                                 {"08.12.2026", "Wasser Garten", "Ferienwohnung Ostsee", "Schacht", "wöchentlich"},
                                 {"15.12.2026", "Gas Heizung", "Wohnhaus Lindenstraße 4", "Heizungsraum", "jährlich"},
                             }));
        QCOMPARE(shown.keys, (QStringList{m_ids.power, m_ids.water, m_ids.gas}));
        // A non-empty returned path is taken as proof that the screenshot was written.
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("dlg_termine")).isEmpty());
    }

    void checkBoxReloadsEachClickAndIsNotKept()
    {
        {
            TDLG_Termine dlg(m_env->db());
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            // Clicks at the left end of the check box, where its indicator is drawn, rather than
            // at the middle of the long caption.
            QTest::mouseClick(dlg.CheckBox_Erinnerung, Qt::LeftButton, {},
                              QPoint(8, dlg.CheckBox_Erinnerung->height() / 2));
            QVERIFY(dlg.CheckBox_Erinnerung->isChecked());
            // With the filter on, gas (reminder 0) and oil (no interval) are missing.
            QCOMPARE(dlg.ListView_Termine->snapshot().keys, (QStringList{m_ids.power, m_ids.water}));
            // A meter whose reminder was switched off meanwhile drops out at the next click.
            zx::writeRawValue(m_env->db(), zx::RawTable::Meters, m_ids.water, QStringLiteral("Erinnerung"), QVariant());
            QTest::mouseClick(dlg.CheckBox_Erinnerung, Qt::LeftButton, {},
                              QPoint(8, dlg.CheckBox_Erinnerung->height() / 2));
            QVERIFY(!dlg.CheckBox_Erinnerung->isChecked());
            // Unchecked, the water meter is listed again, because the reminder value matters only
            // to the filter.
            QCOMPARE(dlg.ListView_Termine->snapshot().keys, (QStringList{m_ids.power, m_ids.water, m_ids.gas}));
            QTest::mouseClick(dlg.CheckBox_Erinnerung, Qt::LeftButton, {},
                              QPoint(8, dlg.CheckBox_Erinnerung->height() / 2));
            // Checked again and reloaded, the water meter is gone because its reminder is now
            // NULL.
            QCOMPARE(dlg.ListView_Termine->snapshot().keys, (QStringList{m_ids.power}));
            // Toggling the filter and reloading does not count as a change to meter data.
            QVERIFY(!dlg.ZaehlerDatenChange());
        }
        // A new dialog starts unchecked with all three rows, so the check box state does not
        // outlive its dialog.
        TDLG_Termine again(m_env->db());
        QVERIFY(!again.CheckBox_Erinnerung->isChecked());
        QCOMPARE(again.ListView_Termine->rowCount(), 3);
    }

    void emptyListWithoutSchedule()
    {
        // With every interval 0, no meter is scheduled.
        m_env->db().execute(QStringLiteral("UPDATE tab_zaehler SET Intervall = 0"));
        TDLG_Termine dlg(m_env->db());
        QCOMPARE(dlg.ListView_Termine->rowCount(), 0);
        // LoadTermine reports false when there is nothing to list. The hint about choosing an
        // interval is then visible; isVisibleTo works even though the dialog was never shown.
        QVERIFY(!dlg.LoadTermine());
        QVERIFY(dlg.Label_PathChange->isVisibleTo(&dlg));
    }

    void f1ShowsHelpAndEscCloses()
    {
        TDLG_Termine dlg(m_env->db());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClick(dlg.ListView_Termine, Qt::Key_F1);
        QTest::mouseClick(dlg.Button_Help, Qt::LeftButton);
        // F1 on the list and the help button each record topic 1011 once.
        QCOMPARE(m_env->helpTopics(), (QList<int>{1011, 1011}));
        QTest::keyClick(dlg.ListView_Termine, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        // Esc closes the dialog by rejecting it.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void closeButtonCloses()
    {
        TDLG_Termine dlg(m_env->db());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
    }

    void openMeterAndSave_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Return on the list") << "return";
        QTest::newRow("keypad Enter on the list") << "keypad";
        QTest::newRow("Return while the close button has the focus") << "return-on-button";
        QTest::newRow("double click") << "double-click";
    }
    void openMeterAndSave()
    {
        QFETCH(QString, how);
        TDLG_Termine dlg(m_env->db());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        TTavoDsgListView *list = dlg.ListView_Termine;
        // Finds the water row by key instead of assuming its position, then clicks its second
        // column to select it.
        const int row = list->rowOfKey(m_ids.water);
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(list->selectedKey(), m_ids.water);

        QString openedKey;
        // Armed before the key or double click, because that call returns only after the editor's
        // nested exec() ends. Any other dialog is rejected so the test cannot hang inside it.
        NextModal editor(&dlg, [&](QDialog *d) {
            auto *meter = qobject_cast<TDLG_Zaehler *>(d);
            if (!meter) {
                d->reject();
                return;
            }
            openedKey = meter->GetZaehlerID();
            // Index 6 of the interval box is the yearly interval, as the reloaded row shows.
            d->findChild<QComboBox *>(QStringLiteral("ComboBox_Intervall"))->setCurrentIndex(6);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Button_Save")), Qt::LeftButton);
        });
        if (how == QLatin1String("return"))
            QTest::keyClick(list, Qt::Key_Return);
        else if (how == QLatin1String("keypad"))
            QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
        else if (how == QLatin1String("return-on-button")) {
            // Even with the close button focused, Return opens the selected meter instead of
            // closing the dialog.
            dlg.Button_OK->setFocus();
            QTest::keyClick(dlg.Button_OK, Qt::Key_Return);
        } else
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());

        QVERIFY(editor.seen());
        QCOMPARE(openedKey, m_ids.water);
        QVERIFY(dlg.isVisible()); // the Enter key did not close the dialog
        // Saving in the editor sets the flag that the dialog reports to its caller.
        QVERIFY(dlg.ZaehlerDatenChange());
        // Read again: the garden water meter is now yearly and moves to the end.
        QCOMPARE(shownRows(list).last(),
                 (QStringList{"01.12.2027", "Wasser Garten", "Ferienwohnung Ostsee", "Schacht", "jährlich"}));
        // After the reload the selection follows the water meter to its new position as the last
        // row.
        QCOMPARE(list->selectedKey(), m_ids.water);
        // No message was recorded while opening and saving.
        QVERIFY(m_env->messages().messages.isEmpty());
    }

    void cancelledEditorChangesNothing()
    {
        TDLG_Termine dlg(m_env->db());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Row 0 is the monthly power meter.
        dlg.ListView_Termine->selectRow(0);
        NextModal editor(&dlg, [](QDialog *d) {
            // Index 1 would make the meter daily; the Esc that follows discards the edit.
            d->findChild<QComboBox *>(QStringLiteral("ComboBox_Intervall"))->setCurrentIndex(1);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::keyClick(dlg.ListView_Termine, Qt::Key_Return);
        QVERIFY(editor.seen());
        QVERIFY(!dlg.ZaehlerDatenChange());
        // The first row still reads monthly, so nothing was written.
        QCOMPARE(dlg.ListView_Termine->snapshot().rows.first().last(), QStringLiteral("monatlich"));
    }

    void enterWithoutSelectionDoesNothing()
    {
        TDLG_Termine dlg(m_env->db());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // With no row selected, Return must neither open an editor nor close the dialog.
        dlg.ListView_Termine->selectRow(-1);
        // If an editor did open, rejecting it keeps the test from blocking.
        NextModal editor(&dlg, [](QDialog *d) { d->reject(); });
        QTest::keyClick(dlg.ListView_Termine, Qt::Key_Return);
        // Gives NextModal's 5 ms timer several ticks to spot any dialog that opened.
        QTest::qWait(30);
        QVERIFY(!editor.seen());
        QVERIFY(dlg.isVisible());
    }

private:
    // Created in init and destroyed in cleanup, so each test gets its own data and clock.
    std::unique_ptr<zxtest::EditorEnv> m_env;
    Fixture m_ids;
};

// Creates the application object that the widgets need.
QTEST_MAIN(TestDlgTermine)
#include "test_dlg_termine.moc"
