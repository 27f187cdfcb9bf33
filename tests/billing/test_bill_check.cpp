// A supplier's bill against the own readings and stored prices: worked cases, each computed by hand.

#include "calc/bill_check.h"

#include <QTest>

using zx::Decimal;

namespace {

// Turns a literal with a dot as decimal separator, such as "0.30" or a data-row value, into a
// Decimal by dereferencing the parse result directly.
Decimal dec(const QString &text)
{
    return *Decimal::fromText(text);
}

// 10 kWh a day: 880 on 20.12.2023, 1050 on 06.01.2024 (so 1000 on 01.01.2024, interpolated),
// 4650 on 31.12.2024; or with an exchange on 01.07.2024 (old counter 2820, new one from 0, 1830 on
// 31.12.2024); or a gas meter at 1 m³ a day (88, 105, 465) with 0,95 x 10,5. Prices 0,30 (gas
// 0,10 per kWh), standing charge 120 (gas 150) a year; 100 a month due on the 1st (not for gas).
zx::BillMeter meter(const QString &kind)
{
    // Readings and exchanges are collected here first and only turned into a series at the end, so
    // everything appended below is part of the one series the bill is checked against.
    zx::MeterSeriesInput input;
    zx::BillMeter m;
    // Each reading gets an id, an ISO date ("2024-01-06") and a stand; the three dates are the
    // same for every kind, only the stands differ.
    const auto reading = [&](const char *id, const char *date, const char *stand) {
        input.readings.append({QString::fromLatin1(id), QDate::fromString(QString::fromLatin1(date), Qt::ISODate),
                               dec(QString::fromLatin1(stand))});
    };
    if (kind == QLatin1String("gas")) {
        reading("DT1", "2023-12-20", "88");
        reading("DT2", "2024-01-06", "105");
        reading("DT3", "2024-12-31", "465");
        m.gas = true;
        // 9.975 is the 0,95 x 10,5 from the comment above, so 365 m³ of consumption becomes
        // 3640,875 kWh.
        m.gasFactor = dec(QStringLiteral("9.975"));
        m.unit = QStringLiteral("kWh");
        // One price from 2020 on covers the whole billed year; gas gets no advances, so the own
        // advances come to 0, as the gas row expects.
        m.tariffs.prices = {
            {QString(), QDate(2020, 1, 1), dec(QStringLiteral("0.10")), dec(QStringLiteral("150")), {}}};
    } else {
        reading("DT1", "2023-12-20", "880");
        reading("DT2", "2024-01-06", "1050");
        if (kind == QLatin1String("exchange")) {
            // The old counter ends at 2820 on 01.07.2024; the new counter's start is left default,
            // and the exchange row counts it from 0, giving 1830 - 1000 + 2820 = 3650.
            input.exchanges.append({QStringLiteral("ZW1"), QDate(2024, 7, 1), dec(QStringLiteral("2820")), Decimal()});
            reading("DT3", "2024-12-31", "1830");
        } else {
            reading("DT3", "2024-12-31", "4650");
        }
        m.unit = QStringLiteral("kWh");
        m.tariffs.prices = {
            {QString(), QDate(2020, 1, 1), dec(QStringLiteral("0.30")), dec(QStringLiteral("120")), {}}};
        // 100 a month from 2023 on, due on day 1, gives 12 due dates in 2024 and so 1200 of own
        // advances.
        m.tariffs.advances = {{QString(), QDate(2023, 1, 1), dec(QStringLiteral("100"))}};
    }
    m.dueDay = 1;
    // Built last, after all readings and the optional exchange have been appended to the input.
    m.series = zx::buildMeterSeries(input);
    return m;
}

// Maps each finding kind to the short German label used in the findings column of the data rows,
// so expected findings can be written as plain strings in order; a kind not listed yields an empty
// string.
QString kindName(zx::CheckFinding::Kind kind)
{
    switch (kind) {
    case zx::CheckFinding::EstimatedDespiteOwnReading:
        return QStringLiteral("geschätzt");
    case zx::CheckFinding::ReadingDiffers:
        return QStringLiteral("Stand");
    case zx::CheckFinding::PriceDiffers:
        return QStringLiteral("Preis");
    case zx::CheckFinding::StandingChargeDiffers:
        return QStringLiteral("Grundpreis");
    case zx::CheckFinding::ConsumptionArithmetic:
        return QStringLiteral("Verbrauch");
    case zx::CheckFinding::TotalArithmetic:
        return QStringLiteral("Summe");
    case zx::CheckFinding::AmountArithmetic:
        return QStringLiteral("Betrag");
    case zx::CheckFinding::AdvancesDiffer:
        return QStringLiteral("Abschläge");
    }
    return QString();
}

} // namespace

class TestBillCheck : public QObject
{
    Q_OBJECT
private slots:
    // Each row is one supplier bill for 2024: the bill's own figures, the finding labels the check
    // must report in order, and the own total as displayed with two decimals and a comma.
    void workedCases_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("startEstimated");
        QTest::addColumn<QString>("anfang");
        QTest::addColumn<QString>("ende");
        QTest::addColumn<QString>("verbrauch");
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("gesamt");
        QTest::addColumn<QString>("abschlaege");
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<QStringList>("findings");
        QTest::addColumn<QString>("ownTotal");

        // 3650 x 0,30 = 1095,00 + 120,00 (366 of 366 days) = 1215,00; 12 x 100 paid; 15,00 due.
        QTest::newRow("richtige Rechnung") << "strom" << false << "1000"
                                           << "4650"
                                           << "3650"
                                           << "0.30"
                                           << "1215"
                                           << "1200"
                                           << "15" << QStringList{} << "1215,00";
        // Estimated on 01.01.2024, but read on 06.01.2024 (5 days later; 20.12.2023 lies 12 days before).
        QTest::newRow("geschätzter Anfangsstand") << "strom" << true << "1000"
                                                  << "4650"
                                                  << "3650"
                                                  << "0.30"
                                                  << "1215"
                                                  << "1200"
                                                  << "15" << QStringList{"geschätzt"} << "1215,00";
        // 4650 + 8 % of 3650 = 4942; 3942 x 0,30 = 1182,60 + 120 = 1302,60; 102,60 due.
        QTest::newRow("Endstand 8 % zu hoch") << "strom" << false << "1000"
                                              << "4942"
                                              << "3942"
                                              << "0.30"
                                              << "1302.6"
                                              << "1200"
                                              << "102.6" << QStringList{"Stand"} << "1215,00";
        // 3650 x 0,32 = 1168,00 + 120 = 1288,00.
        QTest::newRow("falscher Arbeitspreis") << "strom" << false << "1000"
                                               << "4650"
                                               << "3650"
                                               << "0.32"
                                               << "1288"
                                               << "1200"
                                               << "88" << QStringList{"Preis"} << "1215,00";
        // The parts make 1215,00, the bill says 1251,00 (and asks for 51,00).
        QTest::newRow("Teile ergeben nicht die Summe") << "strom" << false << "1000"
                                                       << "4650"
                                                       << "3650"
                                                       << "0.30"
                                                       << "1251"
                                                       << "1200"
                                                       << "51" << QStringList{"Summe"} << "1215,00";
        // 1830 - 1000 + (2820 - 0) = 3650 across the exchange.
        QTest::newRow("über einen Zählerwechsel") << "exchange" << false << "1000"
                                                  << "1830"
                                                  << "3650"
                                                  << "0.30"
                                                  << "1215"
                                                  << "1200"
                                                  << "15" << QStringList{} << "1215,00";
        // 365 m³ x 9,975 = 3640,875 kWh, billed as 3641; 364,10 + 150,00 = 514,10; own 364,0875 + 150.
        QTest::newRow("Gaszähler in kWh") << "gas" << false << "100"
                                          << "465"
                                          << "3641"
                                          << "0.10"
                                          << "514.1"
                                          << "0"
                                          << "514.1" << QStringList{} << "514,09";
    }
    // Every bill shares the period 01.01.–31.12.2024 and the stored standing charge, so only the
    // columns differ; the row's meter kind picks the matching series and tariff.
    void workedCases()
    {
        QFETCH(QString, kind);
        QFETCH(bool, startEstimated);
        QFETCH(QString, anfang);
        QFETCH(QString, ende);
        QFETCH(QString, verbrauch);
        QFETCH(QString, preis);
        QFETCH(QString, gesamt);
        QFETCH(QString, abschlaege);
        QFETCH(QString, betrag);
        QFETCH(QStringList, findings);
        QFETCH(QString, ownTotal);
        zx::SupplierBill bill;
        bill.von = QDate(2024, 1, 1);
        bill.bis = QDate(2024, 12, 31);
        bill.anfangsstand = dec(anfang);
        bill.anfangGeschaetzt = startEstimated;
        bill.endstand = dec(ende);
        bill.verbrauch = dec(verbrauch);
        // A single working price from the bill's start, with the standing charge left default in
        // that slot because it is billed separately below.
        bill.arbeitspreise = {{QString(), bill.von, dec(preis), Decimal(), {}}};
        // Matches the stored standing charge of the chosen kind (150 for gas, 120 otherwise), so
        // no row expects a standing-charge finding.
        bill.grundpreis = dec(kind == QLatin1String("gas") ? QStringLiteral("150") : QStringLiteral("120"));
        bill.gesamt = dec(gesamt);
        bill.abschlaege = dec(abschlaege);
        bill.betrag = dec(betrag);
        const zx::BillCheck check = zx::checkBill(meter(kind), bill);
        // Even the faulty bills must be checkable; discrepancies are reported as findings, while
        // the status stays Ok.
        QCOMPARE(int(check.status), int(zx::BillCheck::Ok));
        QStringList found;
        for (const zx::CheckFinding &f : check.findings)
            found << kindName(f.kind);
        // Order matters: the labels are compared as a list, not as a set.
        QCOMPARE(found, findings);
        bool sawTotal = false;
        for (const zx::CheckLine &l : check.lines)
            if (l.what == zx::CheckLine::Gesamt) {
                // The own total is independent of the bill, so it reads 1215,00 for every
                // electricity row; for gas 364,0875 + 150 rounds to 514,09 while the bill says
                // 514,10.
                QCOMPARE(l.own.toDisplay(2), ownTotal);
                sawTotal = true;
            }
        QVERIFY(sawTotal);
        // Every own reading of the period is evidence: 06.01. and 31.12. (and the exchange).
        QCOMPARE(check.ownReadings.size(), kind == QLatin1String("exchange") ? 3 : 2);
    }

    // Combines three faults in one bill: an estimated start, an end stand 8 % too high and
    // advances of 1100 instead of 12 x 100; the figures are internally consistent (3942 x 0,30 +
    // 120 = 1302,60, minus 1100 = 202,60), so no arithmetic finding arises.
    void findingFigures()
    {
        zx::SupplierBill bill;
        bill.von = QDate(2024, 1, 1);
        bill.bis = QDate(2024, 12, 31);
        bill.anfangsstand = dec(QStringLiteral("1000"));
        bill.anfangGeschaetzt = true;
        bill.endstand = dec(QStringLiteral("4942"));
        bill.verbrauch = dec(QStringLiteral("3942"));
        bill.arbeitspreise = {{QString(), bill.von, dec(QStringLiteral("0.30")), Decimal(), {}}};
        bill.grundpreis = dec(QStringLiteral("120"));
        bill.gesamt = dec(QStringLiteral("1302.6"));
        bill.abschlaege = dec(QStringLiteral("1100"));
        bill.betrag = dec(QStringLiteral("202.6"));
        const zx::BillCheck check = zx::checkBill(meter(QStringLiteral("strom")), bill);
        QCOMPARE(check.findings.size(), 3);
        // The evidence against the estimated start is the reading on 06.01.2024 (stand 1050), five
        // days after the start, not the one twelve days before it.
        QCOMPARE(check.findings[0].ownDate, QDate(2024, 1, 6));
        QCOMPARE(check.findings[0].own, dec(QStringLiteral("1050")));
        // The percent is taken relative to own consumption: (4942 - 4650) / 3650 = 292 / 3650 =
        // 8,00 %.
        QCOMPARE(check.findings[1].percent.toDisplay(2), QStringLiteral("8,00"));
        QCOMPARE(check.findings[2].kind, zx::CheckFinding::AdvancesDiffer);
        // The advances finding carries the own sum of due advances, 1200, against the billed 1100.
        QCOMPARE(check.findings[2].own, dec(QStringLiteral("1200")));
    }

    // Periods that cannot be checked against the strom series, whose readings run from 20.12.2023
    // to 31.12.2024.
    void impossiblePeriod_data()
    {
        QTest::addColumn<QDate>("von");
        QTest::addColumn<QDate>("bis");
        QTest::addColumn<int>("status");
        // Reversed dates are reported as their own status rather than as not covered.
        QTest::newRow("Ende vor Beginn") << QDate(2024, 12, 31) << QDate(2024, 1, 1)
                                         << int(zx::BillCheck::EndBeforeStart);
        // The whole of 2023 starts before the first reading on 20.12.2023.
        QTest::newRow("vor der ersten Ablesung")
            << QDate(2023, 1, 1) << QDate(2023, 12, 31) << int(zx::BillCheck::NotCovered);
        // Starts inside the readings but ends five months after the last one on 31.12.2024.
        QTest::newRow("nach der letzten Ablesung")
            << QDate(2024, 6, 1) << QDate(2025, 5, 31) << int(zx::BillCheck::NotCovered);
    }
    void impossiblePeriod()
    {
        QFETCH(QDate, von);
        QFETCH(QDate, bis);
        // QTEST compares the computed status with the row's "status" column directly.
        QTEST(int(zx::billPeriodStatus(meter(QStringLiteral("strom")), von, bis)), "status");
    }

    // Stored price lists are ISO date=price pairs joined by ';', with the price written as given
    // ("0.3", not "0.30"); reading back yields an empty result for any other separator.
    void priceListText()
    {
        const QList<zx::PricePeriod> prices{{QString(), QDate(2024, 1, 1), dec(QStringLiteral("0.3")), {}, {}},
                                            {QString(), QDate(2024, 7, 1), dec(QStringLiteral("0.425")), {}, {}}};
        QCOMPARE(zx::storedPriceList(prices), QStringLiteral("2024-01-01=0.3;2024-07-01=0.425"));
        const auto back = zx::priceListFromStored(QStringLiteral("2024-01-01=0.3;2024-07-01=0.425"));
        QVERIFY(back);
        QCOMPARE(back->size(), 2);
        // The second entry keeps its three decimals through the round trip.
        QCOMPARE(back->at(1).arbeitspreis, dec(QStringLiteral("0.425")));
        QVERIFY(!zx::priceListFromStored(QStringLiteral("2024-01-01:0.3")));
    }
};

// No GUI is needed; the .moc include supplies the meta-object code for the Q_OBJECT class defined
// in this .cpp.
QTEST_GUILESS_MAIN(TestBillCheck)
#include "test_bill_check.moc"
