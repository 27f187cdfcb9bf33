#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// Calibration deadlines ("Eichung"): how long a meter of each kind stays calibrated, the years
// proposed for "geeicht bis", and when a deadline is close enough to warn about. A calibration
// holds up to and including 31.12. of its last year.
namespace zx {

// The kinds whose calibration periods differ.
enum class MeterKind { Strom, Gas, Kaltwasser, Warmwasser, Waerme };

inline constexpr int kMinCalibrationYear = 1900;
inline constexpr int kMaxCalibrationYear = 2200;

// Every kind in the order the proposals list them.
QList<MeterKind> meterKinds();
// "Stromzähler", "Gaszähler", "Kaltwasserzähler", "Warmwasserzähler", "Wärmezähler".
QString meterKindName(MeterKind kind);
// The calibration periods in years, shortest first: Strom 8 and 16, Gas 8, 12 and 16, cold
// water 6, warm water 5, heat 5.
QList<int> calibrationPeriods(MeterKind kind);

// One proposal for "geeicht bis".
struct CalibrationProposal
{
    MeterKind kind;
    int years;      // the period
    int geeichtBis; // year of installation + period
};

// The proposals for a meter installed in `einbaujahr`, kind by kind in meterKinds() order. A
// proposal past kMaxCalibrationYear is left out; an installation year outside the calibration
// years gives none.
QList<CalibrationProposal> calibrationProposals(int einbaujahr);

// The kind a meter most likely is, from its type code, unit and name: a gas meter is gas; a name
// naming electricity, warm or cold water or heat is that. Empty when nothing says so.
std::optional<MeterKind> likelyMeterKind(int zaehlerTyp, const QString &einheit, const QString &bezeichnung);

// The last day the calibration holds: 31.12. of `geeichtBis`.
QDate calibrationEnd(int geeichtBis);

enum class CalibrationState {
    Valid,  // ends later than the end of the third month after this one
    Ending, // ends this month or within the next three months
    Ended,  // ended before today
};

// The state on `today`. Ending covers an end up to the last day of the third month after
// today's month (on 15.09. that is 31.12.).
CalibrationState calibrationState(int geeichtBis, const QDate &today);

// True when the reminder lists the meter: its calibration ended or ends within that window.
inline bool calibrationDue(int geeichtBis, const QDate &today)
{
    return calibrationState(geeichtBis, today) != CalibrationState::Valid;
}

} // namespace zx
