/*
 * Implements the waiting window: a frameless, always-on-top tool window that shows without taking
 * focus and paints itself entirely. The setters store the text and schedule a repaint. showNow
 * centres the window on the primary screen, paints it at once and lets non-input events run, so
 * the window is visible before the caller blocks the event loop.
 */
#include "output/dlg_export_message.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QStyle>

TDLG_Message::TDLG_Message(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("TDLG_Message"));
    // Focus stays with the window that started the export.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(380, 80);
}

void TDLG_Message::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void TDLG_Message::setText(const QString &text)
{
    m_text = text;
    update();
}

void TDLG_Message::showNow()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    // User input is excluded, so clicks cannot start other work while the file is built.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TDLG_Message::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(0xff, 0xff, 0xff));
    bg.setColorAt(1, QColor(0xe8, 0xef, 0xf8));
    p.fillRect(rect(), bg);
    p.setPen(QColor(0x7a, 0x96, 0xbd));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const int iconSize = 32;
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    p.drawPixmap(QRect(12, (height() - iconSize) / 2, iconSize, iconSize), icon.pixmap(iconSize, iconSize));

    // Title on one line, the text below it wrapped when it is long; the block centred.
    const int x = 12 + iconSize + 12;
    const int w = width() - x - 10;
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics tm(titleFont);
    const QFontMetrics bm(font());
    const QRect textBox = bm.boundingRect(QRect(0, 0, w, height()), Qt::TextWordWrap, m_text);
    const int block = tm.height() + 3 + textBox.height();
    // The title, a 3 px gap and the wrapped text form one block, centred vertically but never
    // starting above 4 px. A 16 px title and 30 px of text give a block of 49 and top = (80 - 49)
    // / 2 = 15.
    const int top = qMax(4, (height() - block) / 2);
    p.setFont(titleFont);
    p.setPen(QColor(0x1e, 0x39, 0x5b));
    p.drawText(QRect(x, top, w, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_title, Qt::ElideRight, w));
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(x, top + tm.height() + 3, w, height() - top - tm.height() - 3),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}
