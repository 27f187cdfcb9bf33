#include "reminder/wave_after_paint.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace zx {

WaveAfterFirstPaint::WaveAfterFirstPaint(SoundPlayer *target) : m_target(target) {}

WaveAfterFirstPaint::~WaveAfterFirstPaint()
{
    if (m_watched)
        m_watched->removeEventFilter(this);
}

void WaveAfterFirstPaint::releaseAfterFirstPaint(QWidget *widget)
{
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = widget;
    if (widget)
        widget->installEventFilter(this);
}

void WaveAfterFirstPaint::playEvent(SoundKind kind)
{
    m_target->playEvent(kind);
}

void WaveAfterFirstPaint::playWav(const QByteArray &wavData)
{
    if (m_released)
        m_target->playWav(wavData);
    else
        m_held = wavData; // a later wave replaces the held one, as it would cut it off playing
}

bool WaveAfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued, so the painted window reaches the screen before the library loads.
        QMetaObject::invokeMethod(this, &WaveAfterFirstPaint::release, Qt::QueuedConnection);
    }
    return false;
}

void WaveAfterFirstPaint::release()
{
    if (m_released)
        return;
    m_released = true;
    if (!m_held.isEmpty())
        m_target->playWav(std::exchange(m_held, QByteArray()));
}

} // namespace zx
