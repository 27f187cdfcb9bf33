// The bill of an object with 100 meters of 100 readings each, against building those meters'
// readings tables (the work the main window does for them), in the same run:
//   BillObject        the bill view's work: every meter read with its series, prices and advances,
//                     billed over the last whole billing year, summed, and laid out as lines
//   BillObjectTables  the baseline: buildReadingTable of the same meters
// Budget: BillObject within twice BillObjectTables.

#include "billing/bill_sheet.h"
#include "calc/billing.h"
#include "calc/reading_table.h"
#include "demo_data.h"
#include "platform/clock.h"
#include "store/database.h"
#include "store/meters.h"
#include "store/schema.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMeters = 100;
constexpr int kReadings = 100;

struct BillFixture
{
    QTemporaryDir dir;
    zx::Database db;
    QString objectId;
    QStringList meterIds;

    BillFixture()
    {
        if (!zx::openProgramDatabase(db, dir.filePath(QStringLiteral("bill.db"))).opened)
            return;
        zx::DemoDataOptions options;
        options.objects = 1;
        options.meters = kMeters;
        options.readingsPerMeter = kReadings;
        const zx::DemoDataSummary s = zx::writeDemoData(db, options);
        // The demo leaves every seventh meter without object: here all of them belong to it.
        objectId = db.query(QStringLiteral("SELECT MIN(Objekt_ID) FROM tab_objekte")).fieldAsText(0);
        db.execute(QStringLiteral("UPDATE tab_zaehler SET Objekt_ID = ?"), {objectId});
        meterIds = s.meterIds;
    }
};

BillFixture &fixture()
{
    static BillFixture f;
    return f;
}

void BillObject(benchmark::State &state)
{
    BillFixture &f = fixture();
    const QDate today = zx::today();
    for (auto _ : state) {
        QList<zx::BillMeter> meters;
        for (const zx::MeterCard &card : zx::listMeterCards(f.db, f.objectId)) {
            zx::BillMeter m;
            if (zx::loadBillMeter(f.db, card.id, &m))
                meters.append(std::move(m));
        }
        const zx::BillingPeriod running = zx::billingPeriodOf(today, 1, 1);
        const zx::BillingPeriod period = zx::billingPeriodOf(running.start.addDays(-1), 1, 1);
        QList<zx::MeterBill> bills;
        for (const zx::BillMeter &m : std::as_const(meters))
            bills.append(zx::computeMeterBill(m, period, today));
        const zx::ReadingReport report = zx::objectBillReport(zx::sumObjectBill(period, std::move(bills)),
                                                              QStringLiteral("Objekt"), QStringLiteral("€"));
        benchmark::DoNotOptimize(report.rows.size());
    }
    state.counters["meters"] = double(f.meterIds.size());
}

void BillObjectTables(benchmark::State &state)
{
    BillFixture &f = fixture();
    for (auto _ : state) {
        qsizetype rows = 0;
        for (const QString &id : std::as_const(f.meterIds))
            rows += zx::buildReadingTable(f.db, id, true, QStringLiteral("€")).rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["meters"] = double(f.meterIds.size());
}

} // namespace

BENCHMARK(BillObjectTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BillObject)->Unit(benchmark::kMillisecond);
