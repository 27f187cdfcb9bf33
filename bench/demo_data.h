#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zx {

class Database;

// What the demo-data generator writes.
struct DemoDataOptions
{
    int objects = 3;
    int meters = 10;
    // Length of each meter's series when readingsPerMeter is 0: as many readings as the meter's
    // reading interval gives in that many years.
    int years = 2;
    // A fixed number of readings for every meter, at the meter's interval; a series that would
    // reach back more than a century is read daily instead (100 000 readings start in 1752).
    int readingsPerMeter = 0;
    // Per meter, in order: overrides readingsPerMeter for the first meters.
    QList<int> readingCounts;
    // -1: the meter kinds in turn (electricity, gas, water, ...); otherwise this kind for every meter.
    int kind = -1;
    // One counter exchange and one rollover among the meters, to show them; benchmarks that set a
    // meter's readings against a bare query of them turn them off.
    bool counterEvents = true;
    // Same seed, same data.
    quint32 seed = 20240601;
    // The last reading lies shortly before this day; invalid means today.
    QDate endDate;
};

struct DemoDataSummary
{
    int objects = 0;
    int meters = 0;
    int readings = 0;
    int contacts = 0;
    QStringList meterIds; // in list order
};

// How many meter kinds there are, and the index of the gas meter kind.
int demoMeterKindCount();
int demoGasMeterKind();

// Adds objects, meters with their readings and contacts to an open program database (tables
// already created) in one transaction. Keys continue after the existing ones; new meters go to
// the end of the list. Throws DbError; then nothing was added.
DemoDataSummary writeDemoData(Database &db, const DemoDataOptions &options);

} // namespace zx
