// The stand at a key date: what the window shows for a day on, between, before and after the
// readings, and storing it as a reading after the reading editor's questions.

#include "controls/tavo_date_picker_edit.h"
#include "editor_env.h"
#include "screenshot.h"
#include "store/exchanges.h"
#include "store/readings.h"
#include "yearview/dlg_stichtag.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Clears the edit with Delete, puts the cursor at the start and types the day as eight digits, so
// 14.02.2024 goes in as the keystrokes "14022024".
void typeDate(TTavoDatePickerEdit *edit, const QDate &date)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, date.toString(QStringLiteral("ddMMyyyy")));
}

} // namespace

class TestDlgStichtag : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::EditorEnv> m_env;
    QString m_meter;

    // Reads this meter's rows from the environment's database. The fixture's two readings give two
    // rows, so a stored key-date reading makes three.
    QList<zx::ReadingQueryRow> readings() { return zx::queryReadings(m_env->db(), m_meter); }

private slots:
    void init()
    {
        // The environment's clock is fixed at 11.03.2024. The dialog opens on that day, "after the
        // last" projects to it, and 01.06.2025 lies more than a year ahead of it.
        m_env = std::make_unique<zxtest::EditorEnv>(QDateTime(QDate(2024, 3, 11), QTime(9, 0)));
        // A failed check in init ends the current test function before it runs.
        QVERIFY(m_env->isValid());
        // 10 a day to the end of January, 290 over the 30 days to 01.03.
        zxtest::MeterValues m;
        m.anfangsStand = QStringLiteral("1000");
        m.anfangsDatum = QStringLiteral("2023-12-31");
        // addMeter returns the new meter's id, which every test uses to open the dialog and query
        // readings.
        m_meter = m_env->fixture().addMeter(m);
        m_env->fixture().addReading(m_meter, QStringLiteral("2024-01-31"), QStringLiteral("1310"));
        m_env->fixture().addReading(m_meter, QStringLiteral("2024-03-01"), QStringLiteral("1600"));
    }
    void cleanup() { m_env.reset(); }

    void shownValue_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("stand");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("canStore");
        // A day with a reading shows that reading itself, with one decimal and a decimal comma.
        // Storing stays disabled there, as it does wherever no value comes out.
        QTest::newRow("on a reading") << QDate(2024, 1, 31) << "1310,0 kWh"
                                      << "abgelesen am 31.01.2024" << false;
        // 1310 + 290 x 14 / 30
        QTest::newRow("between two") << QDate(2024, 2, 14) << "1445,3 kWh"
                                     << "interpoliert zwischen 31.01.2024 (1310,0) und 01.03.2024 (1600,0)" << true;
        // The start stand is dated 31.12.2023, so 30.12.2023 lies before every reading and gives a
        // dash instead of a stand.
        QTest::newRow("before the first")
            << QDate(2023, 12, 30) << "–"
            << "Kein Wert: der Stichtag liegt vor der ersten Ablesung. Vor der ersten Ablesung wird kein "
               "Zählerstand geschätzt."
            << false;
        // 600 in the 61 days since the start, 10 days on: 1600 + 6000 / 61
        QTest::newRow("after the last") << QDate(2024, 3, 11) << "1698,4 kWh"
                                        << "hochgerechnet aus dem Durchschnittsverbrauch 31.12.2023–01.03.2024 "
                                           "(9,836 kWh pro Tag) ab der letzten Ablesung am 01.03.2024 (1600,0)"
                                        << true;
    }
    // Each data row is typed into a shown dialog. The stand label, the source label and the store
    // button are checked, and typing must not raise a message box.
    void shownValue()
    {
        QFETCH(QDate, date);
        QFETCH(QString, stand);
        QFETCH(QString, source);
        QFETCH(bool, canStore);
        TDLG_Stichtag dlg(m_env->db(), m_meter);
        dlg.show();
        typeDate(dlg.Edit_Datum, date);
        QCOMPARE(dlg.Label_Stand->text(), stand);
        QCOMPARE(dlg.Label_Herkunft->text(), source);
        QCOMPARE(dlg.Button_Uebernehmen->isEnabled(), canStore);
        // messages() records every message box the code under test opens, so an empty list means
        // none appeared.
        QVERIFY(m_env->messages().messages.isEmpty());
    }

    // After a counter exchange the stand is the new counter's: 0 on 15.02., 50 on 29.02.
    void newCounterAfterAnExchange()
    {
        // The exchange on 05.03. ends the old counter at 1640 and starts the new one at 0. It must
        // be saved before the dialog reads the data.
        zx::ExchangeRecord e;
        e.Zaehler_ID = m_meter;
        e.Datum = QStringLiteral("2024-03-05");
        e.AltEndstand = QStringLiteral("1640");
        e.NeuAnfangsstand = QStringLiteral("0");
        QCOMPARE(zx::saveExchange(m_env->db(), e), zx::SaveResult::Saved);
        // A reading of 40 after the exchange belongs to the new counter.
        m_env->fixture().addReading(m_meter, QStringLiteral("2024-03-09"), QStringLiteral("40"));
        TDLG_Stichtag dlg(m_env->db(), m_meter);
        dlg.show();
        typeDate(dlg.Edit_Datum, QDate(2024, 3, 7));
        // 07.03. is 2 of the 4 days between 05.03. and 09.03., so 0 + 40 x 2 / 4 = 20.
        QCOMPARE(dlg.Label_Stand->text(), QStringLiteral("20,0 kWh"));
        QCOMPARE(dlg.Label_Herkunft->text(),
                 QStringLiteral("interpoliert zwischen 05.03.2024 (0,0) und 09.03.2024 (40,0)"));
    }

    void screenshotProjected()
    {
        // Without a typed date the dialog opens on 11.03.2024, after the last reading, so the
        // picture shows a projected stand.
        TDLG_Stichtag dlg(m_env->db(), m_meter);
        dlg.show();
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("key_date_projected")).isEmpty());
    }

    void opensOnToday()
    {
        TDLG_Stichtag dlg(m_env->db(), m_meter);
        // No date is typed and the dialog is not shown, so this is the state right after
        // construction.
        QCOMPARE(dlg.Edit_Datum->date(), QDate(2024, 3, 11));
        QCOMPARE(dlg.value().source, zx::ValueSource::Hochgerechnet);
    }

    void meterWithoutReadings()
    {
        zxtest::MeterValues m;
        // An empty start stand and no added readings leave the meter with nothing to compute from.
        m.anfangsStand = QString();
        const QString id = m_env->fixture().addMeter(m);
        TDLG_Stichtag dlg(m_env->db(), id);
        QCOMPARE(dlg.Label_Stand->text(), QStringLiteral("–"));
        QVERIFY(dlg.Label_Herkunft->text().startsWith(QStringLiteral("Für diesen Zähler gibt es noch keine")));
        QVERIFY(!dlg.Button_Uebernehmen->isEnabled());
    }

    // The start reading alone gives its own day, but no average to project from.
    void startReadingOnly()
    {
        zxtest::MeterValues m;
        m.anfangsStand = QStringLiteral("100");
        m.anfangsDatum = QStringLiteral("2024-01-01");
        const QString id = m_env->fixture().addMeter(m);
        TDLG_Stichtag dlg(m_env->db(), id);
        // With 100 on 01.01.2024 as the only dated value, the opening day 11.03.2024 lies after
        // it, and one point gives no daily average.
        QCOMPARE(dlg.Label_Stand->text(), QStringLiteral("–"));
        QCOMPARE(dlg.Label_Herkunft->text(),
                 QStringLiteral("Kein Wert: für eine Hochrechnung sind mindestens zwei datierte Ablesungen nötig."));
        QVERIFY(!dlg.Button_Uebernehmen->isEnabled());
    }

    void storedAsReading()
    {
        TDLG_Stichtag dlg(m_env->db(), m_meter);
        dlg.show();
        typeDate(dlg.Edit_Datum, QDate(2024, 2, 14));
        // 14.02. lies between the two readings, as in "between two", so the button is enabled and
        // the click accepts the dialog.
        QTest::mouseClick(dlg.Button_Uebernehmen, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(m_env->messages().messages.isEmpty());
        const QList<zx::ReadingQueryRow> rows = readings();
        // Among the three rows the new one sits at index 1, between 31.01. and 01.03.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].Daten_ID, dlg.GetDatenID());
        QCOMPARE(rows[1].Datum, QStringLiteral("2024-02-14"));
        // The stored stand keeps the displayed one decimal but uses a dot, while the label showed
        // 1445,3.
        QCOMPARE(rows[1].Stand, QStringLiteral("1445.3"));
        QCOMPARE(rows[1].Bemerkung, QStringLiteral("geschätzt zum Stichtag"));
    }

    // A day more than a year ahead is questioned as in the reading editor; No stores nothing.
    void questionedLikeTheReadingEditor_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("stored");
        // The answer is carried as int in the data column. stored is the row count expected
        // afterwards.
        QTest::newRow("Nein") << int(zx::BtnNo) << 2;
        QTest::newRow("Ja") << int(zx::BtnYes) << 3;
    }
    void questionedLikeTheReadingEditor()
    {
        QFETCH(int, answer);
        QFETCH(int, stored);
        TDLG_Stichtag dlg(m_env->db(), m_meter);
        dlg.show();
        // 01.06.2025 is after the last reading, so a projected value exists and the button is
        // enabled.
        typeDate(dlg.Edit_Datum, QDate(2025, 6, 1));
        // The answer is queued before the click so the confirmation is answered without a user.
        m_env->messages().answers = {zx::MsgButton(answer)};
        QTest::mouseClick(dlg.Button_Uebernehmen, Qt::LeftButton);
        QCOMPARE(m_env->messages().messages.size(), 1);
        QCOMPARE(m_env->messages().messages[0].kind, zx::DialogKind::Confirmation);
        QCOMPARE(readings().size(), stored);
        // After No the dialog stays open. After Yes it closes with the stored reading.
        QCOMPARE(dlg.isVisible(), stored == 2);
    }
};

// QTEST_MAIN runs every private slot, with init before and cleanup after each test function.
QTEST_MAIN(TestDlgStichtag)
#include "test_dlg_stichtag.moc"
