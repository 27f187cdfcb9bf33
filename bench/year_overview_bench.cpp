// The year overview of a meter with 100 000 daily readings (from 1752 on: 274 years of twelve
// months), against building that meter's readings table, in the same run:
//   YearOverviewMeter   the overview window's work: the meter read with its series, every month end
//                       of every year interpolated, and the table's texts made
//   YearOverviewTable   the baseline: buildReadingTable of the same meter
// Budget: YearOverviewMeter within twice YearOverviewTable.

#include "calc/reading_table.h"
#include "calc/year_overview.h"
#include "demo_data.h"
#include "store/database.h"
#include "store/schema.h"
#include "yearview/year_overview_table.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kReadings = 100000;

struct YearFixture
{
    QTemporaryDir dir;
    zx::Database db;
    QString meterId;

    YearFixture()
    {
        if (!zx::openProgramDatabase(db, dir.filePath(QStringLiteral("years.db"))).opened)
            return;
        zx::DemoDataOptions options;
        options.objects = 1;
        options.meters = 1;
        options.readingsPerMeter = kReadings;
        options.kind = 0; // electricity
        meterId = zx::writeDemoData(db, options).meterIds.value(0);
    }
};

YearFixture &fixture()
{
    static YearFixture f;
    return f;
}

void YearOverviewMeter(benchmark::State &state)
{
    YearFixture &f = fixture();
    qsizetype years = 0;
    for (auto _ : state) {
        zx::YearOverviewMeter meter;
        zx::loadYearOverviewMeter(f.db, f.meterId, &meter);
        const zx::YearTable table = zx::buildYearTable(zx::computeYearOverview({meter}));
        years = table.rows.size();
        benchmark::DoNotOptimize(years);
    }
    state.counters["years"] = double(years);
}

void YearOverviewTable(benchmark::State &state)
{
    YearFixture &f = fixture();
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = zx::buildReadingTable(f.db, f.meterId, true, QStringLiteral("€")).rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["readings"] = double(rows);
}

} // namespace

BENCHMARK(YearOverviewTable)->Unit(benchmark::kMillisecond);
BENCHMARK(YearOverviewMeter)->Unit(benchmark::kMillisecond);
