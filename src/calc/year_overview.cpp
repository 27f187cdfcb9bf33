/*
 * Turns meters' running totals into consumption per month for the year overview, and sums the
 * meters of one unit into blocks. computeYearOverview groups the meters by unit and fixes each
 * block's year start and year range. It then asks meterMonths for every meter's month values, and
 * meterMonths walks the month ends in order through MonthEnds, which hands valueAt only the dated
 * points around each day. The blocks sum the meters month by month into rows with a total and a
 * change against the row before. The loaders build a YearOverviewMeter from the database, for one
 * meter or for every meter of an object.
 */
#include "calc/year_overview.h"

#include "calc/meter_series_load.h"
#include "store/database.h"
#include "store/meter_extras.h"
#include "store/meters.h"

#include <QHash>

#include <algorithm>

namespace zx {

namespace {

// The bound on one month's consumption, checked both before and after the factor: 1,000,000,000
// units either way.
constexpr Decimal kMaxMonth = Decimal::fromInt(1000000000);

// Day `day` of the month, or the month's last day when the month is shorter: day 31 in February
// 2023 gives 28.02.2023.
QDate clampedDate(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

// The (billing) year a date falls in: the year its start lies in.
int yearOf(const YearBlock &block, const QDate &date)
{
    // The date is compared with the start of the year beginning in its own year. With a start of
    // 01.10., 10.05.2023 lies before 01.10.2023 and belongs to 2022, while 15.11.2023 belongs to
    // 2023.
    const int y = date.year();
    return date >= block.monthStart(y, 0) ? y : y - 1;
}

// The running total at the end of a day, without projection.
struct Boundary
{
    std::optional<Decimal> total;
    bool interpolated = false;
};

// Month ends of a meter. valueAt looks through the whole series on every call; a year overview
// asks for hundreds of month ends of a meter that may have a hundred thousand readings, so each
// question goes to valueAt with just the two points around the day.
class MonthEnds
{
public:
    // Keeps the indices of the dated points only, in series order, and the binary search in at()
    // needs their dates ascending. The series is held by reference, so it must outlive this
    // object.
    explicit MonthEnds(const MeterSeries &series) : m_series(series)
    {
        m_dated.reserve(series.points.size());
        for (int i = 0; i < series.points.size(); ++i)
            if (series.points.at(i).date.isValid())
                m_dated.append(i);
        // Only the window's points change from call to call; its digits are those of the series.
        m_window.digits = series.digits;
    }

    Boundary at(const QDate &day)
    {
        Boundary b;
        // Finds the first dated point after `day`, so the one before it is the last point on or
        // before `day`. With points on 03.01. and 05.02., the day 31.01. finds 05.02., and the
        // window is 03.01. and 05.02.
        const auto afterIt = std::upper_bound(m_dated.cbegin(), m_dated.cend(), day, [&](const QDate &d, int index) {
            return d < m_series.points.at(index).date;
        });
        const qsizetype afterPos = afterIt - m_dated.cbegin();
        if (afterPos == 0)
            return b; // before the first point
        // The window is rebuilt on each call. For a day after the last point it holds that point
        // alone.
        m_window.points.clear();
        m_window.points.append(m_series.points.at(m_dated.at(afterPos - 1)));
        if (afterPos < m_dated.size())
            m_window.points.append(m_series.points.at(m_dated.at(afterPos)));
        const SeriesValue v = valueAt(m_window, day, false);
        // Only a read or interpolated value counts; any other source leaves the boundary empty.
        if (v.source == ValueSource::Abgelesen || v.source == ValueSource::Interpoliert) {
            b.total = v.total;
            b.interpolated = v.source == ValueSource::Interpoliert;
        }
        return b;
    }

private:
    const MeterSeries &m_series;
    QList<int> m_dated;
    MeterSeries m_window;
};

struct MeterMonths
{
    // Keyed by year; the months of that year.
    QHash<int, std::array<YearCell, kMonthsPerYear>> years;
};

// Gives one meter's month values for every year from firstYear to lastYear, in the block's year
// start; nothing without a factor or without points. Each month is the total at its last day less
// the total at the day before its first day, times the factor. Totals of 1200 at 31.01. and 1350
// at 28.02. give February 150, or 1500 with a factor of 10.
MeterMonths meterMonths(const YearBlock &block, const YearOverviewMeter &meter, int firstYear, int lastYear)
{
    MeterMonths out;
    if (!meter.factor || meter.series.points.isEmpty())
        return out;
    MonthEnds ends(meter.series);
    // The end of the day before the first month is the opening boundary of that month.
    Boundary before = ends.at(block.monthStart(firstYear, 0).addDays(-1));
    for (int year = firstYear; year <= lastYear; ++year) {
        std::array<YearCell, kMonthsPerYear> &cells = out.years[year];
        for (int m = 0; m < kMonthsPerYear; ++m) {
            const QDate next = m + 1 < kMonthsPerYear ? block.monthStart(year, m + 1) : block.monthStart(year + 1, 0);
            const Boundary after = ends.at(next.addDays(-1));
            if (before.total && after.total) {
                const Decimal used = *after.total - *before.total;
                // A month beyond a billion units comes from a damaged reading; it stays empty rather
                // than carry the damage into the sums.
                if (used.raw() <= kMaxMonth.raw() && used.raw() >= -kMaxMonth.raw()) {
                    // The range is checked on the raw values before multiplying, so the
                    // multiplication only gets an amount within the bound.
                    const Decimal value = used.times(*meter.factor);
                    if (value <= kMaxMonth && value >= -kMaxMonth) {
                        // Rounded to the block's decimals, so the row total adds the values as
                        // shown.
                        cells[m].value = value.rounded(block.decimals);
                        cells[m].interpolated = before.interpolated || after.interpolated;
                    }
                }
            }
            // Each month's closing boundary opens the next month, so every month end is looked up
            // once.
            before = after;
        }
    }
    return out;
}

} // namespace

bool YearRow::interpolated() const
{
    return std::any_of(months.begin(), months.end(), [](const YearCell &c) { return c.value && c.interpolated; });
}

QDate YearBlock::monthStart(int year, int index) const
{
    // month0 counts months from January of `year`. With a billing start of 01.10. and index 4 it
    // is 13, which gives February of year + 1, its day clamped.
    const int month0 = billingMonth - 1 + index;
    return clampedDate(year + month0 / kMonthsPerYear, month0 % kMonthsPerYear + 1, billingDay);
}

YearOverview computeYearOverview(const QList<YearOverviewMeter> &meters)
{
    YearOverview overview;
    // Group by unit, in the order the units first occur.
    QList<QList<const YearOverviewMeter *>> groups;
    for (const YearOverviewMeter &m : meters) {
        // A linear search for the unit's block. Units are compared exactly, so units that are
        // spelled differently make separate blocks.
        qsizetype at = -1;
        for (qsizetype i = 0; i < overview.blocks.size(); ++i)
            if (overview.blocks[i].unit == m.unit)
                at = i;
        if (at < 0) {
            // The first meter of a unit sets the block's decimals and billing start.
            YearBlock block;
            block.unit = m.unit;
            block.decimals = m.gas ? 2 : 1;
            block.billingDay = m.billingDay;
            block.billingMonth = m.billingMonth;
            overview.blocks.append(block);
            groups.append(QList<const YearOverviewMeter *>());
            at = overview.blocks.size() - 1;
        }
        YearBlock &block = overview.blocks[at];
        // A block of meters with different billing years counts in calendar years.
        if (block.billingDay != m.billingDay || block.billingMonth != m.billingMonth) {
            // Once reset to 01.01. the block stays there: a later meter with another start differs
            // again, and one with 01.01. matches.
            block.billingDay = 1;
            block.billingMonth = 1;
        }
        if (m.gas)
            block.decimals = 2;
        block.meterIds << m.id;
        block.meterNames << m.name;
        groups[at].append(&m);
    }

    for (qsizetype b = 0; b < overview.blocks.size(); ++b) {
        YearBlock &block = overview.blocks[b];
        const QList<const YearOverviewMeter *> &group = groups[b];
        // The range is the years any meter reaches, from the year of its first dated point to that
        // of its last, in series order. Meters without a factor or without dated points do not
        // widen it.
        int firstYear = 0, lastYear = 0;
        bool any = false;
        for (const YearOverviewMeter *m : group) {
            if (!m->factor)
                continue;
            QDate firstDate, lastDate;
            for (const SeriesPoint &p : m->series.points) {
                if (!p.date.isValid())
                    continue;
                if (!firstDate.isValid())
                    firstDate = p.date;
                lastDate = p.date;
            }
            if (!firstDate.isValid())
                continue;
            const int first = yearOf(block, firstDate);
            const int last = yearOf(block, lastDate);
            firstYear = any ? std::min(firstYear, first) : first;
            lastYear = any ? std::max(lastYear, last) : last;
            any = true;
        }
        // With no meter that has values, the block keeps its meters but gets no rows.
        if (!any)
            continue;

        QList<MeterMonths> perMeter;
        for (const YearOverviewMeter *m : group)
            perMeter.append(meterMonths(block, *m, firstYear, lastYear));

        block.rows.reserve(lastYear - firstYear + 1);
        for (int year = firstYear; year <= lastYear; ++year) {
            YearRow row;
            row.year = year;
            row.start = block.monthStart(year, 0);
            row.end = block.monthStart(year + 1, 0).addDays(-1);
            row.complete = true;
            for (int m = 0; m < kMonthsPerYear; ++m) {
                YearCell &cell = row.months[m];
                // A meter without a value for this month counts as missing: no factor, a boundary
                // outside its readings, or the bound exceeded. The other meters are summed.
                for (const MeterMonths &mm : perMeter) {
                    const auto it = mm.years.constFind(year);
                    const YearCell *c = it == mm.years.constEnd() ? nullptr : &(*it)[m];
                    if (c && c->value) {
                        cell.value = cell.value.value_or(Decimal()) + *c->value;
                        cell.interpolated = cell.interpolated || c->interpolated;
                    } else {
                        ++cell.missingMeters;
                    }
                }
                if (cell.value)
                    row.total = row.total.value_or(Decimal()) + *cell.value;
                // One missing month or one missing meter makes the row incomplete. That withholds
                // the change percentage of this row and of the row after it.
                if (!cell.value || cell.missingMeters > 0)
                    row.complete = false;
            }
            // A year the readings do not reach into (the part of a billing year before the first
            // reading, for one) has no row.
            if (!row.total)
                continue;
            if (!block.rows.isEmpty()) {
                const YearRow &previous = block.rows.constLast();
                // Compared with the last row appended: totals of 1000 and then 1100 give (100 /
                // 1000) x 100 = 10.0.
                if (previous.complete && row.complete && previous.total && !previous.total->isZero()) {
                    // Divided first: the quotient stays small whatever the totals.
                    row.changePercent = (*row.total - *previous.total)
                                            .dividedBy(*previous.total)
                                            .times(Decimal::fromInt(100))
                                            .rounded(1);
                }
            }
            block.rows.append(row);
        }
    }
    return overview;
}

// *meter is written only on success. An empty or blank key, or a meter that does not load, leaves
// it as it was.
bool loadYearOverviewMeter(Database &db, const QString &meterId, YearOverviewMeter *meter)
{
    MeterRecord record;
    if (meterId.trimmed().isEmpty() || loadMeter(db, meterId, &record) != LoadResult::Loaded)
        return false;
    YearOverviewMeter m;
    m.id = meterId;
    m.name = record.Bezeichnung;
    const ConsumptionUnit unit = consumptionUnitOf(record);
    m.gas = unit.gas;
    m.unit = unit.unit;
    m.factor = unit.factor;
    MeterExtrasRecord extras;
    loadMeterExtras(db, meterId, &extras);
    m.billingDay = extras.AbrechnungTag;
    m.billingMonth = extras.AbrechnungMonat;

    // Readings, counter exchanges, digits and declared rollovers, as every view reads them.
    m.series = loadMeterSeries(db, meterId);
    *meter = std::move(m);
    return true;
}

QList<YearOverviewMeter> loadObjectYearOverviewMeters(Database &db, const QString &objectId)
{
    QList<YearOverviewMeter> meters;
    if (objectId.trimmed().isEmpty())
        return meters;
    // Meters that do not load are skipped; the others keep the list's order.
    for (const MeterCard &card : listMeterCards(db, objectId)) {
        YearOverviewMeter m;
        if (loadYearOverviewMeter(db, card.id, &m))
            meters.append(std::move(m));
    }
    return meters;
}

} // namespace zx
