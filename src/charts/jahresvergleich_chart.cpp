/*
 * Draws a Qt chart that compares years month by month. setContent stores the title lines, the
 * first colour, the data and the kind, while setKind changes only the kind; both rebuild the whole
 * chart through redraw. redraw removes the old series and axes, builds a category axis of the
 * months and a value axis starting at zero, then adds either one bar series with a set per year or
 * one line series per year. yearColor picks the colour by year index, and seriesNames and
 * seriesColors return the labels and colours in that same order.
 */
#include "charts/jahresvergleich_chart.h"

#include "charts/auswertung_chart.h"
#include "charts/chart_data.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Sizes are in pixels, not points.
QFont chartFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

TJahresvergleichChart::TJahresvergleichChart(QGraphicsItem *parent) : QChart(parent)
{
    setAnimationOptions(QChart::NoAnimation);
    setBackgroundBrush(Qt::white);
    setBackgroundPen(Qt::NoPen);
    setTitleFont(chartFont(15, true));
    legend()->setVisible(true);
    legend()->setAlignment(Qt::AlignBottom);
    legend()->setFont(chartFont(12));
}

TJahresvergleichChart::~TJahresvergleichChart() = default;

QColor TJahresvergleichChart::yearColor(int index, const QColor &first)
{
    // The first year uses the caller's colour if it is valid, otherwise the fixed point colour.
    // Indexes outside the list are clamped, so a negative index gets the first colour and every
    // index past the last entry shares the last colour.
    const QColor colours[] = {first.isValid() ? first : TAuswertungChart::fixedPointColor(),
                              TAuswertungChart::barOutlineColor(), QColor(230, 126, 34), QColor(46, 160, 67),
                              QColor(142, 68, 173)};
    return colours[std::clamp(index, 0, int(std::size(colours)) - 1)];
}

void TJahresvergleichChart::setContent(const QStringList &titleLines, const QColor &firstColor,
                                       const zx::YearComparison &data, int kind)
{
    m_titleLines = titleLines;
    m_firstColor = firstColor;
    m_data = data;
    m_kind = kind;
    redraw();
}

void TJahresvergleichChart::setKind(int kind)
{
    m_kind = kind;
    redraw();
}

QStringList TJahresvergleichChart::seriesNames() const
{
    QStringList names;
    for (const zx::YearSeries &y : m_data.years)
        names << y.label;
    return names;
}

QList<QColor> TJahresvergleichChart::seriesColors() const
{
    QList<QColor> colours;
    for (int i = 0; i < m_data.years.size(); ++i)
        colours << yearColor(i, m_firstColor);
    return colours;
}

void TJahresvergleichChart::redraw()
{
    // Everything is cleared first; otherwise each setKind would stack new series and axes on top
    // of the old ones.
    removeAllSeries();
    m_series.clear();
    for (QAbstractAxis *axis : axes())
        removeAxis(axis);
    QStringList shownTitle;
    for (const QString &line : m_titleLines)
        shownTitle << zx::chartShownText(line, zx::kChartTitleChars).toHtmlEscaped();
    setTitle(shownTitle.join(QStringLiteral("<br>")));

    m_axisX = new QBarCategoryAxis(this);
    m_axisX->append(m_data.months);
    m_axisX->setLabelsFont(chartFont(11));
    m_axisY = new QValueAxis(this);
    m_axisY->setLabelsFont(chartFont(11));
    m_axisY->setLabelFormat(QStringLiteral("%.0f"));
    addAxis(m_axisX, Qt::AlignBottom);
    addAxis(m_axisY, Qt::AlignLeft);

    // top is the largest value present; months without a value are skipped.
    double top = 0;
    for (const zx::YearSeries &y : std::as_const(m_data.years))
        for (const auto &v : y.values)
            if (v)
                top = std::max(top, *v);
    // Adds 10 % headroom, so a top of 200 gives 220 before applyNiceNumbers rounds it. With no
    // positive value the range is 0 to 1.
    m_axisY->setRange(0, top > 0 ? top * 1.1 : 1);
    m_axisY->applyNiceNumbers();
    // Set back to 0 because applyNiceNumbers may move the minimum.
    m_axisY->setMin(0);

    // Any kind other than line or area is drawn as bars, unknown values included.
    const bool bars = m_kind != zx::ChartTypLine && m_kind != zx::ChartTypArea;
    if (bars) {
        auto *series = new QBarSeries(this);
        for (int i = 0; i < m_data.years.size(); ++i) {
            const zx::YearSeries &y = m_data.years.at(i);
            auto *set = new QBarSet(y.label);
            set->setColor(yearColor(i, m_firstColor));
            set->setBorderColor(TAuswertungChart::barOutlineColor());
            for (const auto &v : y.values)
                set->append(v.value_or(0.0)); // no bar where the month has no value
            series->append(set);
        }
        addSeries(series);
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
        m_series << series;
    } else {
        for (int i = 0; i < m_data.years.size(); ++i) {
            const zx::YearSeries &y = m_data.years.at(i);
            // One line per year, drawn in that year's colour with visible points.
            auto *line = new QLineSeries(this);
            line->setName(y.label);
            QPen pen(yearColor(i, m_firstColor));
            pen.setWidthF(2.5);
            line->setPen(pen);
            line->setPointsVisible(true);
            // The months are categories 0 to 11; a month without a value has no point.
            for (int m = 0; m < y.values.size(); ++m)
                if (y.values.at(m))
                    line->append(m, *y.values.at(m));
            addSeries(line);
            line->attachAxis(m_axisX);
            line->attachAxis(m_axisY);
            m_series << line;
        }
    }
}
