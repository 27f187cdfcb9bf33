#pragma once

#include "calc/calibration.h"
#include "store/calibration_query.h"

#include <QDate>
#include <QList>

namespace zx {

class Database;

// A meter whose calibration has ended or ends within the reminder's window.
struct CalibrationDue
{
    CalibrationQueryRow meter;
    CalibrationState state = CalibrationState::Ending;
};

// The meters to warn about on `today`, the earliest end first (meters of one year in list
// order). Throws DbError.
QList<CalibrationDue> dueCalibrations(Database &db, const QDate &today);

} // namespace zx
