#pragma once

#include "calc/decimal.h"
#include "calc/meter_series.h"
#include "store/tariffs.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Price periods, advance payments and the bill of a meter or an object over a billing period.
// Every figure is exact (zx::Decimal) from the stored texts; display rounds to cents.
//
// Days: a reading dated d is what the counter showed when day d began its share of the
// consumption, so the consumption between readings on a and b belongs to the days a .. b-1, and a
// billing period from 01.01. takes the readings of 01.01. and of the next 01.01.
namespace zx {

struct PricePeriod
{
    QString id;
    QDate from;
    Decimal arbeitspreis; // per unit (per kWh for gas)
    Decimal grundpreis;   // per year
    QString lieferant;
};

struct AdvancePeriod
{
    QString id;
    QDate from;
    Decimal betrag; // per month
};

// Price and advance rows read from the file, checked: a date that is no date or out of
// 1900..2200, an amount that is no number or negative, two rows on the same day make a row
// damaged. Damaged rows are left out (and left in the file); `damaged` says how many.
struct MeterTariffs
{
    QList<PricePeriod> prices;     // by date
    QList<AdvancePeriod> advances; // by date
    int damaged = 0;
};
MeterTariffs tariffsFromRows(const QList<TariffRow> &tariffRows, const QList<AdvanceRow> &advanceRows);

// The period in force on a day; before the first one, the first one (its price is the earliest
// known). Nothing without periods.
const PricePeriod *priceAt(const QList<PricePeriod> &prices, const QDate &day);
const AdvancePeriod *advanceAt(const QList<AdvancePeriod> &advances, const QDate &day);

// A number for a stored text: without trailing zeros after the point ("0.3" for 0,300000).
QString compactStored(Decimal value);

// The price for tab_zaehler.Kosten: the Arbeitspreis in force today; absent before the first period.
std::optional<QString> kostenToday(const QList<PricePeriod> &prices, const QDate &today);

// One part of a consumption that lies in one price period.
struct CostPart
{
    QDate from; // first day
    QDate to;   // day after the last
    int days = 0;
    Decimal consumption;
    Decimal price;
    Decimal cost;
};

// The consumption of the days from .. to-1 split over the price periods by days, each part times
// its price; the last part takes what the rounding of the others left, so the parts add up to the
// consumption. Empty without periods or when to is not after from.
QList<CostPart> splitCost(const QDate &from, const QDate &to, Decimal consumption, const QList<PricePeriod> &prices);
// The sum of splitCost's parts; absent when there are no parts.
std::optional<Decimal> intervalCost(const QDate &from, const QDate &to, Decimal consumption,
                                    const QList<PricePeriod> &prices);

// The standing charge of the days from .. to-1: per price period and calendar year, the yearly
// charge x days / days of that year (366 in a leap year).
QList<CostPart> standingCharge(const QDate &from, const QDate &to, const QList<PricePeriod> &prices);

struct BillMeter;
// The energy cost of the days from .. to-1 from the meter's readings: each price period's
// consumption from the readings around its first and last day (without projection; days the
// readings do not reach count nothing), times its price. Gas in kWh.
QList<CostPart> seriesEnergyParts(const BillMeter &meter, const QDate &from, const QDate &to);

// A billing period: its first day and the first day of the next one.
struct BillingPeriod
{
    QDate start;
    QDate next;
    QDate last() const { return next.addDays(-1); }
    int days() const { return int(start.daysTo(next)); }
    bool contains(const QDate &d) const { return d >= start && d < next; }
};

// The start of the billing year in `year` (29.02. is 28.02. in other years).
QDate billingStartIn(int year, int startDay, int startMonth);
// The billing period that holds `day`.
BillingPeriod billingPeriodOf(const QDate &day, int startDay, int startMonth);

// Advance payments due in the days from .. to-1: each month on `dueDay` (the last day of a
// shorter month), the amount in force on that day. Days without an amount in force are left out.
struct AdvanceDue
{
    QDate due;
    Decimal amount;
};
QList<AdvanceDue> advancesDue(const QDate &from, const QDate &to, int dueDay, const QList<AdvancePeriod> &advances);

// What a bill needs to know of the meter.
struct BillMeter
{
    QString id;
    QString name;
    QString unit; // the meter's unit; "kWh" for gas
    bool gas = false;
    bool factorKnown = true;                 // a gas meter's Zusatzzahl and Brennwert are numbers
    Decimal gasFactor = Decimal::fromInt(1); // Zusatzzahl x Brennwert: m³ to kWh
    int startDay = 1;
    int startMonth = 1;
    std::optional<int> dueDay; // absent: the billing start's day
    MeterSeries series;
    MeterTariffs tariffs;
};

// A reading at the start or end of the period and how it was obtained.
struct BillReading
{
    QDate date;
    ValueSource source = ValueSource::None;
    Decimal stand; // what the counter showed (or would show)
    Decimal total; // the series' running total
};

// How the running period was carried to its end.
struct BillForecast
{
    QDate lastReading;        // the latest reading the bill stands on
    Decimal consumptionSoFar; // billing unit (kWh for gas)
    Decimal consumptionRest;
    bool seasonal = false;                // the same calendar days one year earlier; else the last 365 days' average
    Decimal paidSoFar;                    // advances due up to today
    int remainingDues = 0;                // advance due days after today
    std::optional<Decimal> advanceNeeded; // the monthly advance for the rest that makes the difference zero
};

struct MeterBill
{
    enum Status {
        Ok,
        NoReadings,  // no reading at all
        NotCovered,  // a past period the readings do not reach from start to end
        NotStarted,  // the period lies before the first reading
        NoGasFactor, // a gas meter whose Zusatzzahl or Brennwert is no number
    };
    Status status = Ok;
    BillMeter meter;
    BillingPeriod period;
    bool running = false; // today lies in the period: the end is a forecast
    BillReading start;
    BillReading end;
    Decimal consumption; // billing unit
    QList<CostPart> energy;
    QList<CostPart> standing;
    Decimal energyCost;
    Decimal standingCost;
    Decimal total;
    QList<AdvanceDue> advances;
    Decimal advanceSum;
    Decimal difference; // total - advances: > 0 Nachzahlung, < 0 Guthaben
    std::optional<BillForecast> forecast;
    bool hasPrices() const { return !meter.tariffs.prices.isEmpty(); }
};

// The bill of one meter over `period`; `today` decides whether it is the running period.
MeterBill computeMeterBill(const BillMeter &meter, const BillingPeriod &period, const QDate &today);

// An object's bills over one period, summed per unit and in euros.
struct UnitSum
{
    QString unit;
    Decimal consumption;
};
struct ObjectBill
{
    BillingPeriod period;
    QList<MeterBill> meters;
    QList<UnitSum> units; // in the order the units first appear
    Decimal energyCost;
    Decimal standingCost;
    Decimal total;
    Decimal advanceSum;
    Decimal difference;
};
ObjectBill sumObjectBill(const BillingPeriod &period, QList<MeterBill> meters);

// Reads what a bill needs of a meter: its fields, billing start and due day, readings and counter
// exchanges as one series, prices and advances (damaged rows counted in tariffs.damaged). False
// when the meter is not stored. Throws DbError.
class Database;
bool loadBillMeter(Database &db, const QString &meterId, BillMeter *meter);

} // namespace zx
