/*
 * Names the meter kinds and their calibration periods, and proposes "geeicht bis" years from an
 * installation year. It also guesses a kind from the type code, name and unit, and classifies a
 * deadline against today as valid, ending or ended. calibrationState and calibrationDue both build
 * on calibrationEnd.
 */
#include "calc/calibration.h"

namespace zx {

QList<MeterKind> meterKinds()
{
    return {MeterKind::Strom, MeterKind::Gas, MeterKind::Kaltwasser, MeterKind::Warmwasser, MeterKind::Waerme};
}

QString meterKindName(MeterKind kind)
{
    switch (kind) {
    case MeterKind::Strom:
        return QStringLiteral("Stromzähler");
    case MeterKind::Gas:
        return QStringLiteral("Gaszähler");
    case MeterKind::Kaltwasser:
        return QStringLiteral("Kaltwasserzähler");
    case MeterKind::Warmwasser:
        return QStringLiteral("Warmwasserzähler");
    case MeterKind::Waerme:
        return QStringLiteral("Wärmezähler");
    }
    // This is reached only for a value outside the enumerators.
    return QString();
}

QList<int> calibrationPeriods(MeterKind kind)
{
    switch (kind) {
    case MeterKind::Strom:
        return {8, 16};
    case MeterKind::Gas:
        return {8, 12, 16};
    case MeterKind::Kaltwasser:
        return {6};
    case MeterKind::Warmwasser:
    case MeterKind::Waerme:
        return {5};
    }
    return {};
}

// Example: installed in 2190. Strom gives 2198 but not 2206, Gas gives only 2198, Kaltwasser gives
// 2196, and Warmwasser and Waerme give 2195.
QList<CalibrationProposal> calibrationProposals(int einbaujahr)
{
    QList<CalibrationProposal> out;
    if (einbaujahr < kMinCalibrationYear || einbaujahr > kMaxCalibrationYear)
        return out;
    for (const MeterKind kind : meterKinds()) {
        for (const int years : calibrationPeriods(kind)) {
            if (einbaujahr + years <= kMaxCalibrationYear)
                out.append({kind, years, einbaujahr + years});
        }
    }
    return out;
}

std::optional<MeterKind> likelyMeterKind(int zaehlerTyp, const QString &einheit, const QString &bezeichnung)
{
    // Type code 1 means gas whatever the name says.
    if (zaehlerTyp == 1)
        return MeterKind::Gas;
    const QString name = bezeichnung.toLower();
    // Longer words first: "Warmwasser" also holds "wasser".
    if (name.contains(QStringLiteral("warmwasser")))
        return MeterKind::Warmwasser;
    if (name.contains(QStringLiteral("wärme")) || name.contains(QStringLiteral("waerme")))
        return MeterKind::Waerme;
    if (name.contains(QStringLiteral("wasser")))
        return MeterKind::Kaltwasser;
    if (name.contains(QStringLiteral("strom")))
        return MeterKind::Strom;
    if (name.contains(QStringLiteral("gas")))
        return MeterKind::Gas;
    // kWh and m³ each fit two kinds; only the units of heat meters settle it.
    const QString unit = einheit.trimmed().toLower();
    // kWh and m³ return nothing. Only MWh and GJ point to heat.
    if (unit == QLatin1String("mwh") || unit == QLatin1String("gj"))
        return MeterKind::Waerme;
    return std::nullopt;
}

QDate calibrationEnd(int geeichtBis)
{
    return QDate(geeichtBis, 12, 31);
}

CalibrationState calibrationState(int geeichtBis, const QDate &today)
{
    const QDate end = calibrationEnd(geeichtBis);
    // On 31.12. of geeichtBis itself the calibration has not ended yet.
    if (today > end)
        return CalibrationState::Ended;
    // Example: on 10.08.2024 the window ends on 01.12.2024 − 1 day = 30.11.2024. A geeichtBis of
    // 2024 ends on 31.12.2024, which is later, so it is still Valid.
    const QDate lastWarned = QDate(today.year(), today.month(), 1).addMonths(4).addDays(-1);
    return end <= lastWarned ? CalibrationState::Ending : CalibrationState::Valid;
}

} // namespace zx
