#pragma once

#include "charts/chart_data.h"

#include <QChart>
#include <QColor>
#include <QDate>
#include <QList>
#include <QSizeF>
#include <QStringList>

class QAbstractSeries;
class QBarCategoryAxis;
class QGraphicsSimpleTextItem;
class QValueAxis;

// The chart of one evaluation: one series of values (line, filled area or bars) over the reading
// dates, every point marked with its value, the title lines on top. The value axis starts at 0 and
// leaves room above the largest value for its mark, whatever the chart's size.
class TAuswertungChart : public QChart
{
    Q_OBJECT

public:
    // Light blue of every point while the meters' colours are not used in charts.
    static QColor fixedPointColor() { return QColor(58, 163, 218); }
    static QColor barOutlineColor() { return QColor(32, 70, 108); }

    explicit TAuswertungChart(QGraphicsItem *parent = nullptr);
    ~TAuswertungChart() override;

    // The points, how they are shown and the kind of chart (see setKind); draws the chart anew.
    void setContent(bool kosten, const QStringList &titleLines, const QColor &pointColor, const TChartDataList &data,
                    int kind);
    // 1 line, 2 filled area, 3 bars (anything else: bars); draws the chart anew.
    void setKind(int kind);
    // The period the points were chosen from: without points, its first and last day stand at the
    // ends of the date axis. Taken by the next drawing.
    void setPeriod(const QDate &start, const QDate &end);
    int kind() const { return m_kind; }

    bool kosten() const { return m_kosten; }
    QColor pointColor() const { return m_pointColor; }
    QStringList titleLines() const { return m_titleLines; }
    // The series of the values (`Series_Auswertung`): a QLineSeries, QAreaSeries or QBarSeries.
    QAbstractSeries *valueSeries() const { return m_series; }
    QBarCategoryAxis *axisDates() const { return m_axisX; }
    QValueAxis *axisValues() const { return m_axisY; }
    // The marks as drawn, one per point, in point order.
    QList<QGraphicsSimpleTextItem *> marks() const { return m_marks; }
    QStringList markTexts() const;
    // The point labels below the chart (reading dates, upright), in point order.
    QList<QGraphicsSimpleTextItem *> dateLabels() const { return m_dateLabels; }
    QStringList pointLabels() const;
    // Shown in the drawing when there is no point; null otherwise.
    QGraphicsSimpleTextItem *emptyNote() const { return m_emptyNote; }
    // The point values in point order, as the series holds them.
    QList<double> seriesValues() const;

    // Lays the chart out at its current size now (value range and marks included); the window does
    // this by itself on the next event loop turn, a printout needs it at once.
    void layoutNow();

    void setGeometry(const QRectF &rect) override;

private:
    void redraw();
    void fitToPlotArea(const QRectF &plotArea);
    // Sets the value axis' range and ticks for a drawing area of that size; true when the marks
    // have to stand upright there.
    bool fitValueAxis(const QSizeF &plotSize);
    // What the chart's size holds besides its margins and the drawing area (title, axes).
    QSizeF expectedChrome() const;
    void placeMarks(const QRectF &plotArea);
    void applyMargins(qreal height);
    // Diameter of the dots of a line or area, and the space from a point to its mark's foot.
    qreal markerSize() const;
    qreal markGap() const;

    bool m_kosten = false;
    QStringList m_titleLines;
    QColor m_pointColor = fixedPointColor();
    TChartDataList m_data;
    int m_kind = zx::ChartTypBar;

    QAbstractSeries *m_series = nullptr;
    QBarCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    QList<QGraphicsSimpleTextItem *> m_marks;
    // The dates are drawn here rather than by the axis, which drops labels that come close to its
    // ends or to each other; the axis only spaces the points.
    QList<QGraphicsSimpleTextItem *> m_dateLabels;
    QGraphicsSimpleTextItem *m_emptyNote = nullptr;
    QDate m_periodStart;
    QDate m_periodEnd;
    qreal m_labelExtent = 0;     // length of the longest date label
    bool m_marksUpright = false; // turned by 90° because they do not fit side by side
    bool m_fitting = false;
    QSizeF m_chrome; // as found by the last layout; invalid before the first
};
