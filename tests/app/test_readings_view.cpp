/*
 * Tests the readings table of one meter. A fixture database gets a meter with its start reading,
 * start date, price, unit and gas factors, plus some readings. ReadingsView then builds its
 * columns, with or without costs, into a TTavoDsgListView and fills them for the meter id; every
 * test calls buildColumns before fill. The checks read the shown cell texts and the status
 * summary. They also check the message recorded when a reading lies before the start date, and the
 * mapping between rows and reading keys.
 */
#include "app/readings_view.h"
#include "controls/tavo_dsg_list_view.h"
#include "db_fixture.h"
#include "recording_presenter.h"

#include <QTest>

// The readings table of one meter, from the database rows to the cells and the status line.
class TestReadingsView : public QObject
{
    Q_OBJECT
private slots:
    void fill_data()
    {
        QTest::addColumn<QVariantMap>("meter");            // column -> stored value
        QTest::addColumn<QList<QVariantList>>("readings"); // {Datum or null, Stand, Bemerkung}
        QTest::addColumn<bool>("costs");
        QTest::addColumn<QList<QStringList>>("cells"); // shown cells without the row number
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("startDateError");

        // In the first row, 12345.6 minus the start 12300.1 gives 45,5 kWh, which costs 12,90 at
        // 0.2835. The second row adds 54,4 kWh costing 15,42. The summary fits 99.9 kWh over the
        // 60 days from 1 Jan to 1 Mar 2024: that is 1.665 a day, times 30 gives 49.95, shown as
        // 50,0, and times 365 gives 607,7.
        const QVariantMap power{
            {"AnfangsStand", "12300.1"}, {"AnfangsDatum", "2024-01-01"}, {"Kosten", "0.2835"}, {"Einheit", "kWh"}};
        QTest::newRow("general meter with costs")
            << power << QList<QVariantList>{{"2024-01-31", "12345.6", "erste"}, {"2024-03-01", "12400", ""}} << true
            << QList<QStringList>{{"31.01.2024", "12345,6", "45,5", "45,5", "12,90", "12,90", "erste"},
                                  {"01.03.2024", "12400,0", "54,4", "54,4", "15,42", "15,42", ""}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 50,0 kWh  (14,17 €)  /  Jahr: 607,7 kWh  (172,28 €)") << false;

        // Without costs the two cost columns go, leaving five shown cells. The summary still
        // prices 45,5 kWh over 30 days, which is 553,6 kWh for 365 days.
        QTest::newRow("costs switched off: six columns, summary keeps costs")
            << power << QList<QVariantList>{{"2024-01-31", "12345.6", "x"}} << false
            << QList<QStringList>{{"31.01.2024", "12345,6", "45,5", "45,5", "x"}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 45,5 kWh  (12,90 €)  /  Jahr: 553,6 kWh  (156,95 €)") << false;

        // An empty price blanks both cost cells and drops the bracketed amounts from the summary.
        QVariantMap noPrice = power;
        noPrice["Kosten"] = "";
        QTest::newRow("meter without price")
            << noPrice << QList<QVariantList>{{"2024-01-31", "12345.6", ""}} << true
            << QList<QStringList>{{"31.01.2024", "12345,6", "45,5", "45,5", "", "", ""}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 45,5 kWh  /  Jahr: 553,6 kWh") << false;

        // 110 minus 100 gives 10 m³, and times 0.95 and 11.2 that makes 106,40 kWh. The reading
        // shows three decimals and the energy two. Over 30 days, 106.40 scaled to 365 days gives
        // 1294,53.
        const QVariantMap gas{{"ZaehlerTyp", 1},      {"AnfangsStand", "100"}, {"AnfangsDatum", "2024-01-01"},
                              {"Zusatzzahl", "0.95"}, {"Brennwert", "11.2"},   {"Kosten", ""},
                              {"Einheit", "m³"}};
        QTest::newRow("gas meter in kWh")
            << gas << QList<QVariantList>{{"2024-01-31", "110", ""}} << true
            << QList<QStringList>{{"31.01.2024", "110,000", "106,40", "106,40", "", "", ""}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 106,40 kWh  /  Jahr: 1294,53 kWh") << false;

        // The undated reading still gets 10,0 against the start value. The fourth cell stays empty
        // both for it and for the reading after it. The summary uses 20 kWh over the 31 days up to
        // 1 Feb: 19,4 a month and 235,5 a year.
        QTest::newRow("reading without date and the one after it")
            << power << QList<QVariantList>{{QVariant(), "12310.1", "ohne Datum"}, {"2024-02-01", "12320.1", ""}}
            << false
            << QList<QStringList>{{"", "12310,1", "10,0", "", "ohne Datum"}, {"01.02.2024", "12320,1", "10,0", "", ""}}
            << QStringLiteral("Ø Gesamtverbrauch  Monat: 19,4 kWh  (5,50 €)  /  Jahr: 235,5 kWh  (66,76 €)") << false;

        // A reading dated before the start date still shows its cells. The summary, however, falls
        // back to the no-data text, and the error message is recorded.
        QTest::newRow("first reading before the start date")
            << power << QList<QVariantList>{{"2023-12-02", "12345.6", ""}} << false
            << QList<QStringList>{{"02.12.2023", "12345,6", "45,5", "45,5", ""}}
            << QStringLiteral("Keine Daten vorhanden") << true;

        QTest::newRow("no readings") << power << QList<QVariantList>{} << true << QList<QStringList>{}
                                     << QStringLiteral("Keine Daten vorhanden") << false;
    }
    void fill()
    {
        QFETCH(QVariantMap, meter);
        QFETCH(QList<QVariantList>, readings);
        QFETCH(bool, costs);
        QFETCH(QList<QStringList>, cells);
        QFETCH(QString, status);
        QFETCH(bool, startDateError);

        zxtest::DbFixture fx;
        zxtest::MeterValues m;
        // ZaehlerTyp defaults to 0 and the gas factors to empty strings for rows that don't set
        // them.
        m.zaehlerTyp = meter.value("ZaehlerTyp", 0);
        m.anfangsStand = meter.value("AnfangsStand");
        m.anfangsDatum = meter.value("AnfangsDatum");
        m.kosten = meter.value("Kosten");
        m.einheit = meter.value("Einheit");
        m.zusatzzahl = meter.value("Zusatzzahl", QString());
        m.brennwert = meter.value("Brennwert", QString());
        const QString id = fx.addMeter(m);
        for (const QVariantList &r : readings)
            fx.addReading(id, r[0], r[1], r[2]);

        // Made before the view and table, so that it records the messages fill raises; its texts
        // are searched for the start date error.
        zxtest::RecordingPresenter messages;
        TTavoDsgListView view;
        view.resize(700, 300);
        zx::ReadingsView table(fx.db(), &view);
        table.buildColumns(costs);
        // The counts include column 0, the row number.
        QCOMPARE(view.columnCount(), costs ? 8 : 6);
        QVERIFY(table.fill(id, QStringLiteral("€")));

        QCOMPARE(view.rowCount(), cells.size());
        for (int r = 0; r < cells.size(); ++r) {
            // Column 0 holds the 1-based row number, so the compared cells start at column 1.
            QCOMPARE(view.shownText(r, 0), QString::number(r + 1));
            QStringList shown;
            for (int c = 1; c < view.columnCount(); ++c)
                shown << view.shownText(r, c);
            QCOMPARE(shown, cells[r]);
        }
        QCOMPARE(table.statusText(), status);
        QCOMPARE(messages.texts().contains(QStringLiteral(
                     "Verbrauchsberechnung nicht möglich, da ein Ablesedatum vor dem Anfangsdatum des Zählers liegt!")),
                 startDateError);
        // The key of the selected last row must lead back to that row; a key that no reading has
        // gives -1.
        if (!cells.isEmpty()) {
            view.selectRow(cells.size() - 1);
            const QString key = table.selectedReadingKey();
            QVERIFY(key.startsWith(QStringLiteral("DT")));
            QCOMPARE(table.rowOfReading(key), cells.size() - 1);
        }
        QCOMPARE(table.rowOfReading(QStringLiteral("DT99999999")), -1);
    }

    // The table opens at the newest reading, where the next one goes.
    void opensAtNewestReading()
    {
        zxtest::DbFixture fx;
        zxtest::MeterValues m;
        m.anfangsDatum = QStringLiteral("2020-01-01");
        const QString id = fx.addMeter(m);
        const QDate first(2020, 1, 31);
        for (int i = 0; i < 60; ++i)
            fx.addReading(id, first.addMonths(i).toString(QStringLiteral("yyyy-MM-dd")), QString::number(10 * (i + 1)));

        TTavoDsgListView view;
        view.resize(700, 200);
        // The view is shown and exposed so that visualRect works on a laid-out viewport. Sixty
        // rows cannot fit in 200 pixels, so the last row being visible while the first is not
        // proves the table scrolled to the newest reading.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        zx::ReadingsView table(fx.db(), &view);
        table.buildColumns(false);
        QVERIFY(table.fill(id, QStringLiteral("€")));
        QCOMPARE(view.rowCount(), 60);
        const QRect viewport = view.viewport()->rect();
        const QRect last = view.visualRect(view.model()->index(59, 0));
        QVERIFY(viewport.contains(last));
        QVERIFY(!viewport.intersects(view.visualRect(view.model()->index(0, 0))));
    }

    // The pixel widths belong to the view: the remark takes what is left of the list.
    void columnWidths()
    {
        // -1 marks the remark column, which takes whatever width is left. The fixed widths sum to
        // 530 with costs and 390 without, so at 600 pixels the remark gets 68 or 208.
        QCOMPARE(zx::readingColumnWidths(true), QList<int>({40, 80, 90, 90, 90, 70, 70, -1}));
        QCOMPARE(zx::readingColumnWidths(false), QList<int>({40, 80, 90, 90, 90, -1}));
        QCOMPARE(zx::remarkColumnWidth(600, true), 600 - 530 - 2);
        QCOMPARE(zx::remarkColumnWidth(600, false), 600 - 390 - 2);

        zxtest::DbFixture fx;
        TTavoDsgListView view;
        view.resize(700, 300);
        zx::ReadingsView table(fx.db(), &view);
        table.buildColumns(true);
        QCOMPARE(view.columnCount(), 8);
        QCOMPARE(view.columnWidth(1), 80);
        QCOMPARE(view.columnWidth(6), 70);
    }

    void startDateErrorMessage()
    {
        zxtest::RecordingPresenter presenter;
        // The presenter records exactly one error dialog, with the error sound and only an OK
        // button.
        zx::showStartDateError();
        QCOMPARE(presenter.messages.size(), 1);
        const zx::MessageRequest &m = presenter.messages.first();
        QCOMPARE(m.text, QStringLiteral("Verbrauchsberechnung nicht möglich, da ein Ablesedatum vor dem "
                                        "Anfangsdatum des Zählers liegt!"));
        QCOMPARE(m.kind, zx::DialogKind::Error);
        QCOMPARE(m.sound, zx::SoundKind::Error);
        QCOMPARE(m.buttons, zx::MsgButtons(zx::BtnOk));
    }

    void noMeterSelected()
    {
        zxtest::DbFixture fx;
        TTavoDsgListView view;
        zx::ReadingsView table(fx.db(), &view);
        table.buildColumns(true);
        // An empty meter id makes fill return false, leaves no rows and shows the no-data status.
        QVERIFY(!table.fill(QString(), QStringLiteral("€")));
        QCOMPARE(table.statusText(), QStringLiteral("Keine Daten vorhanden"));
        QCOMPARE(view.rowCount(), 0);
    }
};

QTEST_MAIN(TestReadingsView)
#include "test_readings_view.moc"
