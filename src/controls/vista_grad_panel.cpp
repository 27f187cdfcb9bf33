/*
 * Paints a panel with a two-colour linear gradient, optional border lines, an optional picture, a
 * caption and a right-aligned date/time text. A one-second timer refreshes that text once the
 * minute or date changes. Colours come from the three stored colours under gsDEFAULT, otherwise
 * from a fixed table per style. Setters that change what text is shown or how much room it needs
 * go through contentChanged(), which resizes the panel under AutoSize, refreshes the
 * elided-caption tooltip and repaints; pure appearance setters only repaint. An accessibility
 * factory, installed on first construction, reports the caption and date text as the panel's name
 * when no accessible name is set.
 */
#include "controls/vista_grad_panel.h"

#include "controls/locale_names.h"
#include "platform/clock.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBitmap>
#include <QDateTime>
#include <QEvent>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Timer period in milliseconds; refreshClock() acts only when the minute or date differs, so the
// text changes at most once a minute, within about a second of the change.
constexpr int kRefreshInterval = 1000;

class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(TVistaGradPanel *panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        // Only the Name role falls back to displayText(), and only while no explicit accessible
        // name is set; all other roles use the base class.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TVistaGradPanel *>(object())->displayText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *panelFactory(const QString &, QObject *object)
{
    // Any object that is not a TVistaGradPanel gets nullptr, leaving it to other factories or Qt's
    // default handling.
    if (auto *panel = qobject_cast<TVistaGradPanel *>(object))
        return new PanelAccessible(panel);
    return nullptr;
}

void installAccessibility()
{
    // The function-local static runs the lambda once, even across threads, so the factory is
    // installed once however many panels are built.
    static const bool installed = [] {
        QAccessible::installFactory(panelFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

TVistaGradPanel::Colors TVistaGradPanel::styleColors(TVistaGradStyle style)
{
    switch (style) {
    case gsBLUE:
        return {QColor(220, 235, 255), QColor(177, 210, 255), QColor(75, 95, 124)};
    case gsYELLOW:
        return {QColor(255, 251, 220), QColor(250, 230, 140), QColor(160, 140, 60)};
    case gsGREEN:
        return {QColor(228, 246, 228), QColor(172, 222, 172), QColor(70, 120, 70)};
    case gsRED:
        return {QColor(255, 228, 228), QColor(240, 165, 165), QColor(140, 60, 60)};
    case gsGRAY:
        return {QColor(245, 245, 245), QColor(210, 210, 210), QColor(120, 120, 120)};
    case gsSILVER:
        return {QColor(250, 250, 252), QColor(215, 220, 228), QColor(140, 148, 160)};
    case gsSAPHIR:
        return {QColor(210, 225, 250), QColor(112, 150, 215), QColor(40, 70, 130)};
    case gsDARKBLUE:
        return {QColor(72, 112, 180), QColor(30, 60, 130), QColor(20, 40, 90)};
    case gsORANGE:
        return {QColor(255, 232, 195), QColor(250, 182, 92), QColor(170, 100, 30)};
    case gsDARKGREEN:
        return {QColor(72, 140, 82), QColor(30, 90, 40), QColor(20, 60, 25)};
    case gsDARKGRAY:
        return {QColor(130, 130, 130), QColor(80, 80, 80), QColor(50, 50, 50)};
    // gsDEFAULT, like any unlisted value, ends with the same blue set as gsBLUE and the
    // constructor defaults.
    case gsDEFAULT:
        break;
    }
    return {QColor(220, 235, 255), QColor(177, 210, 255), QColor(75, 95, 124)};
}

TVistaGradPanel::TVistaGradPanel(QWidget *parent)
    : QWidget(parent), m_caption(QStringLiteral("VistaGradPanel")), m_startColor(220, 235, 255),
      m_endColor(177, 210, 255), m_lineColor(75, 95, 124)
{
    installAccessibility();
    QFont f = QApplication::font();
    f.setPointSize(9);
    f.setBold(true);
    setFont(f);
    resize(100, 18);
    // The timer is only configured here; updateTimer() starts it once a date, time or KW part is
    // switched on.
    m_timer.setInterval(kRefreshInterval);
    connect(&m_timer, &QTimer::timeout, this, &TVistaGradPanel::refreshClock);
}

void TVistaGradPanel::setCaption(const QString &caption)
{
    // An unchanged caption returns early and skips resizing, tooltip update and repaint.
    if (caption == m_caption)
        return;
    m_caption = caption;
    contentChanged();
}

void TVistaGradPanel::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

void TVistaGradPanel::setGradStyle(TVistaGradStyle style)
{
    m_gradStyle = style;
    update();
}

void TVistaGradPanel::setGradOrientation(TVistaGradOrientation orientation)
{
    m_gradOrientation = orientation;
    update();
}

void TVistaGradPanel::setOrientation(Qt::Alignment alignment)
{
    // Only horizontal flags are kept, and paintEvent() adds AlignTop; for example AlignRight |
    // AlignVCenter is stored as AlignRight.
    m_orientation = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void TVistaGradPanel::setStartColor(const QColor &color)
{
    m_startColor = color;
    update();
}

void TVistaGradPanel::setEndColor(const QColor &color)
{
    m_endColor = color;
    update();
}

void TVistaGradPanel::setLineColor(const QColor &color)
{
    m_lineColor = color;
    update();
}

TVistaGradPanel::Colors TVistaGradPanel::colors() const
{
    // The stored start, end and line colours are used only under gsDEFAULT; with any other style
    // their setters change nothing on screen.
    if (m_gradStyle == gsDEFAULT)
        return {m_startColor, m_endColor, m_lineColor};
    return styleColors(m_gradStyle);
}

void TVistaGradPanel::setLeftLine(bool on)
{
    m_leftLine = on;
    update();
}

void TVistaGradPanel::setRightLine(bool on)
{
    m_rightLine = on;
    update();
}

void TVistaGradPanel::setTopLine(bool on)
{
    m_topLine = on;
    update();
}

void TVistaGradPanel::setButtomLine(bool on)
{
    m_buttomLine = on;
    update();
}

void TVistaGradPanel::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    if (!on) {
        // Give the size back to whoever places the panel.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    contentChanged();
}

void TVistaGradPanel::setAlign(Align align)
{
    m_align = align;
    // Fixed sizes from the previous alignment are cleared first, so switching from Top (fixed
    // height) to Left frees the height before applyAutoSize() fixes the width.
    if (m_autoSize) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    contentChanged();
}

void TVistaGradPanel::setPicIdle(const QPixmap &picture)
{
    m_picIdle = picture;
    // Pictures without alpha use their top-left pixel's colour as the transparent colour.
    if (!m_picIdle.isNull() && !m_picIdle.hasAlphaChannel()) {
        const QImage image = m_picIdle.toImage();
        m_picIdle.setMask(m_picIdle.createMaskFromColor(QColor(image.pixel(0, 0)), Qt::MaskInColor));
    }
    contentChanged();
}

void TVistaGradPanel::setShowDate(bool on)
{
    m_showDate = on;
    // updateTimer() runs before contentChanged() so the starting minute is recorded when the timer
    // starts.
    updateTimer();
    contentChanged();
}

void TVistaGradPanel::setShowTime(bool on)
{
    m_showTime = on;
    updateTimer();
    contentChanged();
}

void TVistaGradPanel::setShowKW(bool on)
{
    m_showKW = on;
    updateTimer();
    contentChanged();
}

void TVistaGradPanel::setWordBreak(bool on)
{
    m_wordBreak = on;
    update();
}

void TVistaGradPanel::setShowCaption(bool on)
{
    m_showCaption = on;
    contentChanged();
}

void TVistaGradPanel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    contentChanged();
}

QRect TVistaGradPanel::captionRect() const
{
    int left = 4;
    // The picture is drawn at x = 3, so the caption starts after its width plus 6; a 16-pixel
    // picture gives left 22 and width width() - 26.
    if (!m_picIdle.isNull())
        left = m_picIdle.deviceIndependentSize().toSize().width() + 6;
    return QRect(left, 2, width() - 4 - left, height() - 4);
}

QString TVistaGradPanel::shownCaption() const
{
    // With ElideNone or word wrap the full caption is drawn; otherwise it is cut to the caption
    // rectangle, clamped at 0 for very narrow panels.
    if (m_elideMode == Qt::ElideNone || m_wordBreak)
        return m_caption;
    return QFontMetrics(font()).elidedText(m_caption, m_elideMode, std::max(0, captionRect().width()));
}

void TVistaGradPanel::updateElidedHint()
{
    // Under ElideNone the tooltip is not touched.
    if (m_elideMode == Qt::ElideNone)
        return;
    // The tooltip holds the full caption only while the drawn one is visibly shortened, and is
    // cleared otherwise.
    const bool cut = m_showCaption && shownCaption() != m_caption;
    setToolTip(cut ? m_caption : QString());
}

QString TVistaGradPanel::dateTimeText(const QDateTime &moment, bool showDate, bool showKW, bool showTime)
{
    // Parts are appended in date, KW, time order, and the later two start with two spaces, so
    // without a date the text begins with spaces; for week 7 with only KW on it is "  (7. KW)".
    // Callers trim before testing for empty.
    QString text;
    if (showDate)
        text += zx::displayLocale().toString(moment.date(), QStringLiteral("dddd, dd. MMMM yyyy"));
    if (showKW)
        text += QStringLiteral("  (%1. KW)").arg(moment.date().weekNumber());
    if (showTime)
        text += QStringLiteral("  ") + moment.time().toString(QStringLiteral("hh:mm")) + QStringLiteral(" Uhr");
    return text;
}

QString TVistaGradPanel::dateTimeText() const
{
    return dateTimeText(zx::now(), m_showDate, m_showKW, m_showTime);
}

QString TVistaGradPanel::displayText() const
{
    QStringList parts;
    // A caption of only whitespace adds nothing to the accessible name.
    if (m_showCaption && !m_caption.trimmed().isEmpty())
        parts << m_caption.trimmed();
    const QString dateText = dateTimeText().trimmed();
    if (!dateText.isEmpty())
        parts << dateText;
    return parts.join(QLatin1Char(' '));
}

void TVistaGradPanel::updateTimer()
{
    const bool run = m_showDate || m_showTime || m_showKW;
    // An already running timer is not restarted, keeping its recorded minute.
    if (run && !m_timer.isActive()) {
        const QDateTime now = zx::now();
        m_lastDate = now.date();
        // Seconds are dropped so refreshClock() compares whole minutes.
        m_lastTime = QTime(now.time().hour(), now.time().minute());
        m_timer.start();
    } else if (!run) {
        m_timer.stop();
    }
}

// Returns true only when the minute or date changed, and only then relayouts and repaints.
bool TVistaGradPanel::refreshClock()
{
    const QDateTime now = zx::now();
    const QTime minute(now.time().hour(), now.time().minute());
    if (minute == m_lastTime && now.date() == m_lastDate)
        return false;
    m_lastTime = minute;
    m_lastDate = now.date();
    contentChanged();
    return true;
}

QSize TVistaGradPanel::autoSizeHint() const
{
    const QFontMetrics fm(font());
    // Width is caption advance plus date text advance plus 10, or plus 16 and the picture width
    // with a picture; height is the font height plus 4, at least the picture height plus 4. A
    // caption of 80 pixels, no date and no picture gives 90 wide.
    int needed = 0;
    if (m_showCaption)
        needed += fm.horizontalAdvance(m_caption);
    if (m_showDate || m_showTime || m_showKW)
        needed += fm.horizontalAdvance(dateTimeText());
    int h = fm.height() + 4;
    int w = needed + 10;
    if (!m_picIdle.isNull()) {
        const QSize pic = m_picIdle.deviceIndependentSize().toSize();
        h = std::max(h, pic.height() + 4);
        w = needed + pic.width() + 16;
    }
    return {w, h};
}

QSize TVistaGradPanel::sizeHint() const
{
    // Without AutoSize the hint matches the constructor's 100 x 18.
    return m_autoSize ? autoSizeHint() : QSize(100, 18);
}

void TVistaGradPanel::applyAutoSize()
{
    // Client-aligned panels are sized by their container, so nothing is fixed.
    if (!m_autoSize || m_align == Align::Client)
        return;
    const QSize size = autoSizeHint();
    // Fixed sizes so that layouts honour the panel's choice on the side it may change.
    if (m_align != Align::Left && m_align != Align::Right && height() != size.height())
        setFixedHeight(size.height());
    if (m_align != Align::Top && m_align != Align::Bottom && width() != size.width())
        setFixedWidth(size.width());
}

void TVistaGradPanel::contentChanged()
{
    // Resizing comes first because the elided tooltip depends on the caption rectangle's width.
    applyAutoSize();
    updateElidedHint();
    updateGeometry();
    update();
}

void TVistaGradPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width changes the caption rectangle, so the caption may become cut or whole again.
    updateElidedHint();
}

void TVistaGradPanel::changeEvent(QEvent *event)
{
    // A font change alters every measured width, so the size and tooltip are recomputed.
    if (event->type() == QEvent::FontChange)
        contentChanged();
    QWidget::changeEvent(event);
}

void TVistaGradPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    const Colors c = colors();

    QLinearGradient g;
    switch (m_gradOrientation) {
    case goLeftToRigth:
        g = QLinearGradient(0, 0, w, 0);
        break;
    case goRightToLeft:
        g = QLinearGradient(w, 0, 0, 0);
        break;
    case goTopToBottom:
        g = QLinearGradient(0, 0, 0, h);
        break;
    case goBottomToTop:
        g = QLinearGradient(0, h, 0, 0);
        break;
    }
    g.setColorAt(0, c.start);
    g.setColorAt(1, c.end);
    p.fillRect(rect(), g);

    p.setPen(c.line);
    // Border lines sit on the outermost pixel rows and columns, width - 1 and height - 1.
    if (m_leftLine)
        p.drawLine(0, 0, 0, h - 1);
    if (m_rightLine)
        p.drawLine(w - 1, 0, w - 1, h - 1);
    if (m_topLine)
        p.drawLine(0, 0, w - 1, 0);
    if (m_buttomLine)
        p.drawLine(0, h - 1, w - 1, h - 1);

    if (!m_picIdle.isNull()) {
        const QSize pic = m_picIdle.deviceIndependentSize().toSize();
        p.drawPixmap(3, (h - pic.height()) / 2, m_picIdle);
    }

    p.setFont(font());
    p.setPen(m_fontColor);
    const QString dateText = dateTimeText();
    // The date text is drawn first, right-aligned with a 4-pixel margin over the full height; the
    // caption follows in captionRect, so where both reach the same pixels the caption is on top.
    if (!dateText.trimmed().isEmpty())
        p.drawText(QRect(0, 0, w - 4, h), Qt::AlignRight | Qt::AlignVCenter, dateText);

    if (m_showCaption) {
        // The stored horizontal alignment is combined with AlignTop, so a wrapped caption grows
        // downward from the top.
        int flags = static_cast<int>(m_orientation) | Qt::AlignTop;
        if (m_wordBreak)
            flags |= Qt::TextWordWrap;
        p.drawText(captionRect(), flags, shownCaption());
    }
}
