/*
 * Checks the calibration helpers against fixed expectations: the proposed validity ends per meter
 * kind for a calibration year, the guess of a meter kind from type, unit and name, and the state
 * of a validity end year as seen on a given day. The data-driven slots pair with a `_data` slot
 * whose columns are fetched by name in the matching test slot. Each check calls the `zx` function
 * directly and compares its result exactly, so list order and enum values matter.
 */
#include "calc/calibration.h"

#include <QTest>

// Declaring `CalibrationState` as a metatype lets it be a `QTest` data column, as `state_data`
// uses it; `MeterKind` rows are stored as `int` instead.
Q_DECLARE_METATYPE(zx::CalibrationState)
Q_DECLARE_METATYPE(zx::MeterKind)

class TestCalibration : public QObject
{
    Q_OBJECT
private slots:
    void proposalsForEveryKind()
    {
        QStringList shown;
        // Each proposal's `geeichtBis` is the calibration year plus its `years`, e.g. 2020 + 8 =
        // 2028, and the list is compared in order, so the order of the proposals is part of the
        // contract.
        for (const zx::CalibrationProposal &p : zx::calibrationProposals(2020))
            shown << zx::meterKindName(p.kind) + QLatin1Char(' ') + QString::number(p.years) + QLatin1Char(' ') +
                         QString::number(p.geeichtBis);
        QCOMPARE(shown, (QStringList{
                            QStringLiteral("Stromzähler 8 2028"),
                            QStringLiteral("Stromzähler 16 2036"),
                            QStringLiteral("Gaszähler 8 2028"),
                            QStringLiteral("Gaszähler 12 2032"),
                            QStringLiteral("Gaszähler 16 2036"),
                            QStringLiteral("Kaltwasserzähler 6 2026"),
                            QStringLiteral("Warmwasserzähler 5 2025"),
                            QStringLiteral("Wärmezähler 5 2025"),
                        }));
    }

    void proposalsStayWithinTheYears()
    {
        // A calibration year too early or too late yields no proposals at all.
        QVERIFY(zx::calibrationProposals(1899).isEmpty());
        QVERIFY(zx::calibrationProposals(2201).isEmpty());
        // 2190 + 16 is past the last year a meter can be stored with: that proposal is left out.
        QList<int> years;
        for (const zx::CalibrationProposal &p : zx::calibrationProposals(2190))
            years << p.geeichtBis;
        // Traced: Strom 8 gives 2198, Gas 8 gives 2198, then 2196, 2195 and 2195, while Strom 16,
        // Gas 12 and Gas 16 would give 2206, 2202 and 2206 and are dropped without disturbing the
        // order of the rest.
        QCOMPARE(years, (QList<int>{2198, 2198, 2196, 2195, 2195}));
    }

    void likelyKind_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("einheit");
        QTest::addColumn<QString>("name");
        // Stored as `int` so that -1 can stand for no guess, which a `MeterKind` value could not.
        QTest::addColumn<int>("kind"); // -1: none
        // A gas type decides on its own, even against a name that says Strom.
        QTest::newRow("gas type whatever the name") << 1 << "m³"
                                                    << "Strom" << int(zx::MeterKind::Gas);
        QTest::newRow("Strom") << 0 << "kWh"
                               << "Strom Haushalt" << int(zx::MeterKind::Strom);
        QTest::newRow("Wasser is cold water") << 0 << "cbm"
                                              << "Wasser" << int(zx::MeterKind::Kaltwasser);
        QTest::newRow("Kaltwasser") << 0 << "m³"
                                    << "Kaltwasser Bad" << int(zx::MeterKind::Kaltwasser);
        // Names match regardless of case, and Warmwasser must be tested before Wasser or warm
        // water would come out as cold water.
        QTest::newRow("Warmwasser before Wasser") << 0 << "m³"
                                                  << "WARMWASSER Küche" << int(zx::MeterKind::Warmwasser);
        QTest::newRow("Wärmemengenzähler") << 0 << "kWh"
                                           << "Wärmemengenzähler" << int(zx::MeterKind::Waerme);
        QTest::newRow("gas by name, general type") << 0 << "kWh"
                                                   << "Erdgas" << int(zx::MeterKind::Gas);
        // The unit is matched after trimming its blanks, and MWh alone is enough for heat.
        QTest::newRow("heat by unit") << 0 << " MWh "
                                      << "Keller" << int(zx::MeterKind::Waerme);
        // kWh is seen with electricity, gas and heat meters, so without a telling name no kind is
        // guessed.
        QTest::newRow("kWh alone says nothing") << 0 << "kWh"
                                                << "Zähler 2" << -1;
        QTest::newRow("m³ alone says nothing") << 0 << "m³"
                                               << "Garten" << -1;
    }
    void likelyKind()
    {
        QFETCH(int, typ);
        QFETCH(QString, einheit);
        QFETCH(QString, name);
        QFETCH(int, kind);
        const std::optional<zx::MeterKind> found = zx::likelyMeterKind(typ, einheit, name);
        // Presence must agree first; the value is only compared when a kind was found.
        QCOMPARE(found.has_value(), kind >= 0);
        if (found)
            QCOMPARE(int(*found), kind);
    }

    void state_data()
    {
        QTest::addColumn<int>("geeichtBis");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<zx::CalibrationState>("state");
        using S = zx::CalibrationState;
        // The window runs to the last day of the third month after today's month.
        QTest::newRow("31.12. is three months after September") << 2026 << QDate(2026, 9, 1) << S::Ending;
        QTest::newRow("end of August: four months left") << 2026 << QDate(2026, 8, 31) << S::Valid;
        QTest::newRow("in its last month") << 2026 << QDate(2026, 12, 1) << S::Ending;
        QTest::newRow("on its last day") << 2026 << QDate(2026, 12, 31) << S::Ending;
        // The state turns to `Ended` only on the first day after 31 December of the end year.
        QTest::newRow("the day after") << 2026 << QDate(2027, 1, 1) << S::Ended;
        QTest::newRow("years ago") << 2019 << QDate(2026, 2, 15) << S::Ended;
        // For 2027, the window opens on 1 October 2027, so mid-October 2026 is a year too early.
        QTest::newRow("next year, seen in October") << 2027 << QDate(2026, 10, 15) << S::Valid;
        QTest::newRow("years ahead") << 2031 << QDate(2026, 2, 15) << S::Valid;
    }
    void state()
    {
        QFETCH(int, geeichtBis);
        QFETCH(QDate, today);
        QFETCH(zx::CalibrationState, state);
        QCOMPARE(zx::calibrationState(geeichtBis, today), state);
        // A calibration is due in both the `Ending` and `Ended` states, and only `Valid` means not
        // due.
        QCOMPARE(zx::calibrationDue(geeichtBis, today), state != zx::CalibrationState::Valid);
        // The end date depends only on the year: always 31 December, whatever `today` is.
        QCOMPARE(zx::calibrationEnd(geeichtBis), QDate(geeichtBis, 12, 31));
    }
};

// Runs the slots without a GUI application object; the moc include is needed because the
// `Q_OBJECT` class lives in this `.cpp`.
QTEST_GUILESS_MAIN(TestCalibration)
#include "test_calibration.moc"
