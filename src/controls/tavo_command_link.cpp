/*
 * Draws a clickable command link: a caption in a larger blue font, an optional description line
 * under it and an optional icon on the left, with a rounded hover, checked or pressed fill and a
 * dotted focus frame. `sizeHint` and `paintEvent` use the same margins, gaps and fonts, so the
 * measured size matches what is painted. The hover flag is kept by the enter, leave and change
 * handlers and only read while painting; setting a description updates geometry and repaints.
 */
#include "controls/tavo_command_link.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
constexpr int kMargin = 8;  // frame to content
constexpr int kIconGap = 8; // icon to text
constexpr int kLineGap = 2; // caption to description
constexpr int kRadius = 3;

// The link blue of the caption, darker while pressed.
const QColor kCaptionColor(0x15, 0x41, 0x9b);
const QColor kCaptionPressed(0x0a, 0x2a, 0x6e);
const QColor kHoverFill(0xe5, 0xf1, 0xfb);
const QColor kHoverLine(0x9d, 0xc6, 0xea);
const QColor kPressedFill(0xcc, 0xe4, 0xf7);
const QColor kPressedLine(0x56, 0x9d, 0xe5);
} // namespace

TTavoCommandLink::TTavoCommandLink(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(24, 24));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

TTavoCommandLink::TTavoCommandLink(const QString &caption, const QString &description, QWidget *parent)
    : TTavoCommandLink(parent)
{
    setText(caption);
    setDescription(description);
}

void TTavoCommandLink::setDescription(const QString &description)
{
    if (m_description == description)
        return;
    m_description = description;
    updateGeometry();
    update();
}

QFont TTavoCommandLink::captionFont() const
{
    QFont f = font();
    // A font with no point size reports a non-positive value, so 12 points is used instead of
    // scaling it.
    f.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() * 1.35 : 12);
    return f;
}

QFont TTavoCommandLink::descriptionFont() const
{
    return font();
}

QSize TTavoCommandLink::sizeHint() const
{
    const QFontMetrics cap(captionFont());
    const QFontMetrics desc(descriptionFont());
    QString shown = text();
    // The mnemonic marker takes no width once drawn, so it is dropped before measuring.
    shown.remove(QLatin1Char('&'));
    const int textWidth =
        qMax(cap.horizontalAdvance(shown), m_description.isEmpty() ? 0 : desc.horizontalAdvance(m_description));
    int textHeight = cap.height();
    if (!m_description.isEmpty())
        textHeight += kLineGap + desc.height();
    const int iconW = icon().isNull() ? 0 : iconSize().width() + kIconGap;
    // The height fits the taller of the text block and the icon, plus both margins.
    return {2 * kMargin + iconW + textWidth, 2 * kMargin + qMax(textHeight, icon().isNull() ? 0 : iconSize().height())};
}

QSize TTavoCommandLink::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // The width may shrink to 120 pixels; painting then elides caption and description.
    return {qMin(hint.width(), 120), hint.height()};
}

void TTavoCommandLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool pressed = isDown() && isEnabled();
    // Hover and checked fills show only when enabled; pressed wins over both.
    if (pressed || ((m_hovered || isChecked()) && isEnabled())) {
        p.setPen(pressed ? kPressedLine : kHoverLine);
        p.setBrush(pressed ? kPressedFill : kHoverFill);
        p.drawRoundedRect(frame, kRadius, kRadius);
    }
    if (hasFocus() && !pressed) {
        // The keyboard's place: a dotted frame inside the border.
        QPen pen(kPressedLine, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(2, 2, -2, -2), kRadius, kRadius);
    }

    // While pressed, the content moves one pixel right and down to look pushed in.
    int x = kMargin + (pressed ? 1 : 0);
    const int yShift = pressed ? 1 : 0;
    const QFont capFont = captionFont();
    const QFontMetrics cap(capFont);
    if (!icon().isNull()) {
        const QPixmap pm =
            icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // The icon is centred against the caption line, or starts at the top margin when it is
        // taller.
        const int iy = kMargin + qMax(0, (cap.height() - iconSize().height()) / 2) + yShift;
        p.drawPixmap(QRect(QPoint(x, iy), iconSize()), pm);
        x += iconSize().width() + kIconGap;
    }
    const int textWidth = width() - x - kMargin;
    p.setFont(capFont);
    p.setPen(isEnabled() ? (pressed ? kCaptionPressed : kCaptionColor)
                         : palette().color(QPalette::Disabled, QPalette::WindowText));
    const QRect capRect(x, kMargin + yShift, textWidth, cap.height());
    style()->drawItemText(&p, capRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          cap.elidedText(text(), Qt::ElideRight, textWidth, Qt::TextShowMnemonic), QPalette::NoRole);
    if (!m_description.isEmpty()) {
        const QFont dFont = descriptionFont();
        const QFontMetrics dm(dFont);
        p.setFont(dFont);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        // The description starts just below the caption rectangle plus the line gap.
        const QRect dRect(x, capRect.bottom() + 1 + kLineGap, textWidth, dm.height());
        p.drawText(dRect, Qt::AlignLeft | Qt::AlignVCenter, dm.elidedText(m_description, Qt::ElideRight, textWidth));
    }
}

void TTavoCommandLink::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter click the focused link, as Space does on every button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The application-wide Enter filter acts only on QPushButton, so this button handles the
        // key itself.
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TTavoCommandLink::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TTavoCommandLink::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TTavoCommandLink::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_hovered = false;
    QAbstractButton::changeEvent(event);
}
