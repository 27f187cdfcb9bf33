/*
 * Collects the meters whose calibration state on `today` is not Valid, moving each query row into
 * the result, then orders them by geeichtBis; stable_sort keeps equal dates in query order.
 */
#include "reminder/calibration_due.h"

#include <algorithm>

namespace zx {

QList<CalibrationDue> dueCalibrations(Database &db, const QDate &today)
{
    QList<CalibrationDue> out;
    for (CalibrationQueryRow &row : queryCalibrationRows(db)) {
        const CalibrationState state = calibrationState(row.geeichtBis, today);
        if (state != CalibrationState::Valid)
            out.append({std::move(row), state});
    }
    std::stable_sort(out.begin(), out.end(), [](const CalibrationDue &a, const CalibrationDue &b) {
        return a.meter.geeichtBis < b.meter.geeichtBis;
    });
    return out;
}

} // namespace zx
