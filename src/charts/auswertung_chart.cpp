#include "charts/auswertung_chart.h"

#include "calc/program_formats.h"
#include "platform/date_text.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QValueAxis>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Space between the top of a bar or of a point's dot and the foot of its mark.
constexpr qreal kMarkGap = 4;
// Room the value axis leaves above the largest value, besides its mark.
constexpr qreal kTopOffset = 20;

QFont markFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    return f;
}

QFont chartTitleFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}

QFont axisFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    return f;
}

// A step of 1, 2, 2.5 or 5 times a power of ten that puts a grid line every 40 pixels or more.
double niceStep(double range, double pixels)
{
    const double lines = std::max(2.0, std::floor(pixels / 40.0));
    const double raw = range / lines;
    if (!(raw > 0) || !std::isfinite(raw))
        return 1.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * magnitude >= raw * (1 - 1e-9))
            return m * magnitude;
    }
    return 10.0 * magnitude;
}

int decimalsOf(double step)
{
    int decimals = 0;
    while (decimals < 6 &&
           std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return decimals;
}

} // namespace

TAuswertungChart::TAuswertungChart(QGraphicsItem *parent) : QChart(parent)
{
    legend()->hide();
    setAnimationOptions(QChart::NoAnimation);
    setBackgroundBrush(Qt::white);
    setBackgroundPen(Qt::NoPen);
    setBackgroundRoundness(0);
    setDropShadowEnabled(false);
    setPlotAreaBackgroundVisible(false);
    setLocalizeNumbers(true);
    setLocale(zx::programLocale());
    setTitleFont(chartTitleFont());
    setTitleBrush(Qt::black);

    m_axisX = new QBarCategoryAxis;
    m_axisX->setLabelsVisible(false);
    m_axisX->setGridLineVisible(false);
    addAxis(m_axisX, Qt::AlignBottom);

    m_axisY = new QValueAxis;
    m_axisY->setLabelsFont(axisFont());
    m_axisY->setLabelsColor(Qt::black);
    m_axisY->setTickType(QValueAxis::TicksDynamic);
    m_axisY->setTickAnchor(0);
    m_axisY->setRange(0, 1);
    m_axisY->setMinorTickCount(0);
    addAxis(m_axisY, Qt::AlignLeft);

    connect(this, &QChart::plotAreaChanged, this, &TAuswertungChart::fitToPlotArea);
}

TAuswertungChart::~TAuswertungChart() = default;

void TAuswertungChart::setContent(bool kosten, const QStringList &titleLines, const QColor &pointColor,
                                  const TChartDataList &data, int kind)
{
    m_kosten = kosten;
    m_titleLines.clear();
    for (const QString &line : titleLines)
        m_titleLines << zx::chartShownText(line, zx::kChartTitleChars);
    m_pointColor = pointColor;
    m_data = data;
    for (TChartEntry &e : m_data) {
        if (e.text.size() > zx::kChartLabelChars)
            e.text = zx::chartShownText(e.text, zx::kChartLabelChars);
    }
    setKind(kind);
}

void TAuswertungChart::setKind(int kind)
{
    m_kind = kind >= zx::ChartTypLine && kind <= zx::ChartTypBar ? kind : int(zx::ChartTypBar);
    redraw();
}

void TAuswertungChart::setPeriod(const QDate &start, const QDate &end)
{
    m_periodStart = start;
    m_periodEnd = end;
}

QStringList TAuswertungChart::markTexts() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem *m : m_marks)
        texts << m->text();
    return texts;
}

QStringList TAuswertungChart::pointLabels() const
{
    QStringList labels;
    for (const QGraphicsSimpleTextItem *l : m_dateLabels)
        labels << l->text();
    return labels;
}

QList<double> TAuswertungChart::seriesValues() const
{
    QList<double> values;
    if (auto *line = qobject_cast<QLineSeries *>(m_series)) {
        for (const QPointF &p : line->points())
            values << p.y();
    } else if (auto *area = qobject_cast<QAreaSeries *>(m_series)) {
        for (const QPointF &p : area->upperSeries()->points())
            values << p.y();
    } else if (auto *bars = qobject_cast<QBarSeries *>(m_series)) {
        if (!bars->barSets().isEmpty()) {
            const QBarSet *set = bars->barSets().first();
            for (int i = 0; i < set->count(); ++i)
                values << set->at(i);
        }
    }
    return values;
}

qreal TAuswertungChart::markerSize() const
{
    return m_data.size() > 30 ? 6 : 9;
}

qreal TAuswertungChart::markGap() const
{
    return m_kind == zx::ChartTypBar ? kMarkGap : markerSize() / 2 + kMarkGap;
}

void TAuswertungChart::layoutNow()
{
    if (QGraphicsLayout *l = layout())
        l->activate();
    fitToPlotArea(plotArea());
    if (QGraphicsLayout *l = layout())
        l->activate();
    placeMarks(plotArea());
}

void TAuswertungChart::setGeometry(const QRectF &rect)
{
    // Margins and ticks for the new size go in before the chart lays itself out at that size:
    // changed after that layout, they would cost a second one. The ticks are fitted to the
    // drawing area the size is expected to give; the drawing area, once known, only corrects the
    // axis' range, which needs no new layout.
    applyMargins(rect.height());
    const bool resized = rect.size() != size() && !m_fitting;
    if (resized) {
        const QMargins m = margins();
        const QSizeF chrome = expectedChrome();
        fitValueAxis(QSizeF(rect.width() - m.left() - m.right() - chrome.width(),
                            rect.height() - m.top() - m.bottom() - chrome.height()));
    }
    QChart::setGeometry(rect);
    // The drawing area's signal fits the axis to the area the layout gave, but only when the area
    // itself changed: fitted here as well, the guess is never left standing.
    if (resized && layout() && layout()->isActivated())
        fitToPlotArea(plotArea());
}

void TAuswertungChart::applyMargins(qreal height)
{
    // Title and date labels keep 5 % of the height free above and below; the dates stand in the
    // bottom margin.
    const int vertical = qRound(height * 0.05);
    const int dates = qCeil(m_labelExtent) + (m_dateLabels.isEmpty() ? 0 : 8);
    const QMargins wanted(10, vertical, 16, vertical + dates);
    if (margins() != wanted)
        setMargins(wanted);
}

void TAuswertungChart::redraw()
{
    removeAllSeries();
    m_series = nullptr;
    qDeleteAll(m_marks);
    m_marks.clear();
    qDeleteAll(m_dateLabels);
    m_dateLabels.clear();
    delete m_emptyNote;
    m_emptyNote = nullptr;

    QStringList escaped;
    for (const QString &line : m_titleLines)
        escaped << line.toHtmlEscaped();
    setTitle(QStringLiteral("<div align=\"center\">") + escaped.join(QStringLiteral("<br>")) +
             QStringLiteral("</div>"));

    // The axis only spaces the points and never shows its categories (one without points, so that
    // it is drawn), but it measures every one of them on each layout: the points' numbers are unique
    // (two readings may share a day) and cheap to measure.
    QStringList categories;
    categories.reserve(m_data.size());
    for (int i = 0; i < m_data.size(); ++i)
        categories << QString::number(i + 1);
    if (categories.isEmpty())
        categories << QStringLiteral("1");
    m_axisX->clear();
    m_axisX->append(categories);

    switch (m_kind) {
    case zx::ChartTypLine: {
        auto *line = new QLineSeries;
        for (int i = 0; i < m_data.size(); ++i)
            line->append(i, m_data.at(i).data.Sumary);
        line->setPen(QPen(m_pointColor, 2));
        line->setPointsVisible(true);
        m_series = line;
        break;
    }
    case zx::ChartTypArea: {
        auto *area = new QAreaSeries;
        auto *upper = new QLineSeries(area);
        for (int i = 0; i < m_data.size(); ++i)
            upper->append(i, m_data.at(i).data.Sumary);
        area->setUpperSeries(upper);
        area->setBrush(m_pointColor);
        area->setPen(QPen(m_pointColor.darker(140), 1.5));
        area->setPointsVisible(true);
        m_series = area;
        break;
    }
    default: {
        auto *bars = new QBarSeries;
        auto *set = new QBarSet(QString());
        for (const TChartEntry &e : m_data)
            set->append(e.data.Sumary);
        set->setColor(m_pointColor);
        set->setBorderColor(barOutlineColor());
        bars->append(set);
        bars->setBarWidth(0.6);
        m_series = bars;
        break;
    }
    }
    m_series->setObjectName(QStringLiteral("Series_Auswertung"));
    addSeries(m_series);
    // The chart's theme sets the dots' size when the series joins the chart.
    if (auto *xy = qobject_cast<QXYSeries *>(m_series)) {
        xy->setMarkerSize(markerSize());
    } else if (auto *area = qobject_cast<QAreaSeries *>(m_series)) {
        area->upperSeries()->setMarkerSize(markerSize());
    }
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);

    const QFont font = markFont();
    for (const TChartEntry &e : m_data) {
        auto *mark = new QGraphicsSimpleTextItem(zx::chartMarkText(e.data.Sumary, m_kosten), this);
        mark->setFont(font);
        mark->setBrush(Qt::black);
        mark->setPen(Qt::NoPen);
        mark->setZValue(100);
        m_marks << mark;
    }
    QStringList labels;
    for (const TChartEntry &e : m_data)
        labels << e.text;
    if (m_data.isEmpty()) {
        // Without points the axes still show what was asked for: the period from end to end and
        // a value scale, with a word in the drawing.
        if (m_periodStart.isValid() && m_periodEnd.isValid())
            labels << zx::dateToDisplay(m_periodStart) << zx::dateToDisplay(m_periodEnd);
        m_emptyNote = new QGraphicsSimpleTextItem(QStringLiteral("Keine Ablesewerte im Zeitraum"), this);
        m_emptyNote->setFont(markFont());
        m_emptyNote->setBrush(Qt::darkGray);
        m_emptyNote->setPen(Qt::NoPen);
    }
    m_labelExtent = 0;
    for (const QString &text : labels) {
        auto *label = new QGraphicsSimpleTextItem(text, this);
        label->setFont(axisFont());
        label->setBrush(Qt::black);
        label->setPen(Qt::NoPen);
        label->setRotation(-90);
        m_labelExtent = std::max(m_labelExtent, label->boundingRect().width());
        m_dateLabels << label;
    }
    applyMargins(size().height());
    fitToPlotArea(plotArea());
}

void TAuswertungChart::fitToPlotArea(const QRectF &plotArea)
{
    if (m_fitting)
        return;
    m_fitting = true;
    if (plotArea.isValid()) {
        const QMargins m = margins();
        m_chrome = QSizeF(size().width() - m.left() - m.right() - plotArea.width(),
                          size().height() - m.top() - m.bottom() - plotArea.height());
    }
    m_marksUpright = fitValueAxis(plotArea.size());
    placeMarks(plotArea);
    m_fitting = false;
}

bool TAuswertungChart::fitValueAxis(const QSizeF &plotSize)
{
    qreal widest = 0;
    for (const QGraphicsSimpleTextItem *m : m_marks)
        widest = std::max(widest, m->boundingRect().width());
    const qreal textHeight = QFontMetricsF(markFont()).height();
    const qreal spacing = m_data.isEmpty() ? plotSize.width() : plotSize.width() / m_data.size();
    // Marks that would run into each other side by side stand upright instead.
    const bool upright = widest + 4 > spacing;
    const qreal extent = upright ? widest : textHeight;
    const qreal room = std::max(kTopOffset, extent + markGap() + 4);

    double largest = 0;
    for (const TChartEntry &e : m_data)
        largest = std::max(largest, e.data.Sumary);
    const double height = plotSize.height();
    double top = 1.0;
    if (largest > 0)
        top = height > room + 20 ? largest * height / (height - room) : largest * 1.5;
    if (std::abs(m_axisY->max() - top) > 1e-9 * std::max(1.0, top) || m_axisY->min() != 0)
        m_axisY->setRange(0, top);
    // Also when the range stays (0 to 1 without values): the ticks follow the height.
    const double step = niceStep(top, std::max(height, 100.0));
    // Ticks or format set anew make the chart lay itself out again, even when they stay the same.
    if (m_axisY->tickInterval() != step)
        m_axisY->setTickInterval(step);
    const QString format = QStringLiteral("%.") + QString::number(decimalsOf(step)) + QStringLiteral("f");
    if (m_axisY->labelFormat() != format)
        m_axisY->setLabelFormat(format);
    return upright;
}

QSizeF TAuswertungChart::expectedChrome() const
{
    if (m_chrome.isValid())
        return m_chrome;
    // Not laid out yet: the title lines with the title's padding above the drawing area, the date
    // axis' line below it and the value axis' marks to its left.
    const int lines = std::max<int>(1, m_titleLines.size());
    return QSizeF(40, lines * QFontMetricsF(titleFont()).lineSpacing() + 32);
}

void TAuswertungChart::placeMarks(const QRectF &plotArea)
{
    if (!m_series)
        return;
    if (m_emptyNote) {
        const QRectF r = m_emptyNote->boundingRect();
        m_emptyNote->setPos(plotArea.center() - r.center());
    }
    for (int i = 0; i < m_dateLabels.size(); ++i) {
        QGraphicsSimpleTextItem *label = m_dateLabels.at(i);
        const QRectF r = label->boundingRect();
        // A period without points: its first and last day at the axis' ends.
        const qreal x = m_data.isEmpty() ? (i == 0 ? plotArea.left() : plotArea.right())
                                         : mapToPosition(QPointF(i, 0), m_series).x();
        // Upright, reading upwards, its end just below the axis.
        label->setPos(x - r.height() / 2, plotArea.bottom() + 6 + r.width());
    }
    for (int i = 0; i < m_marks.size(); ++i) {
        QGraphicsSimpleTextItem *mark = m_marks.at(i);
        const double value = m_data.at(i).data.Sumary;
        const QPointF p = mapToPosition(QPointF(i, value), m_series);
        // A value below the axis' 0 lies outside the drawing; so does its mark.
        mark->setVisible(value >= 0 && plotArea.isValid());
        const QRectF r = mark->boundingRect();
        // Centred over the point, but kept within the drawing at its left and right end.
        const qreal across = m_marksUpright ? r.height() : r.width();
        const qreal left =
            std::clamp(p.x() - across / 2, plotArea.left(), std::max(plotArea.left(), plotArea.right() - across));
        if (m_marksUpright) {
            mark->setRotation(-90);
            mark->setPos(left, p.y() - markGap());
        } else {
            mark->setRotation(0);
            mark->setPos(left, p.y() - markGap() - r.height());
        }
    }
}
