#pragma once

#include "charts/year_comparison.h"

#include <QChart>
#include <QColor>
#include <QStringList>

class QAbstractSeries;
class QBarCategoryAxis;
class QValueAxis;

// The year-on-year chart: the months along the bottom, one series per year (bars side by side, or
// lines), each year in its own colour with a legend below, the title lines on top. A month without
// a value has no point (a line skips it, a bar is not drawn).
class TJahresvergleichChart : public QChart
{
    Q_OBJECT
public:
    explicit TJahresvergleichChart(QGraphicsItem *parent = nullptr);
    ~TJahresvergleichChart() override;

    // The colour of the n-th year: the first the chart's point colour, then the chart window's own.
    static QColor yearColor(int index, const QColor &first);

    // 1 line, 2 area (drawn as lines: areas of several years hide each other), 3 bars.
    void setContent(const QStringList &titleLines, const QColor &firstColor, const zx::YearComparison &data, int kind);
    void setKind(int kind);
    int kind() const { return m_kind; }
    QStringList titleLines() const { return m_titleLines; }
    // What is drawn: one bar series with a set per year, or one line per year, in year order.
    QList<QAbstractSeries *> drawnSeries() const { return m_series; }
    const zx::YearComparison &data() const { return m_data; }
    // The legend's names and each series' colour, in year order.
    QStringList seriesNames() const;
    QList<QColor> seriesColors() const;
    QBarCategoryAxis *axisMonths() const { return m_axisX; }
    QValueAxis *axisValues() const { return m_axisY; }

private:
    void redraw();

    QStringList m_titleLines;
    QColor m_firstColor;
    zx::YearComparison m_data;
    int m_kind = 3;
    QList<QAbstractSeries *> m_series;
    QBarCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
};
