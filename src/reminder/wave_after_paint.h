#pragma once

#include "platform/sound.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zx {

// Holds the reminder's warning wave back until its window has been painted: opening the sound
// library and its back end first would keep the window from the screen. Event sounds (of message
// boxes) go through at once. Installed with setSoundPlayer for the run of the program.
class WaveAfterFirstPaint : public QObject, public SoundPlayer
{
public:
    explicit WaveAfterFirstPaint(SoundPlayer *target);
    ~WaveAfterFirstPaint() override;

    // Passes the held wave on once `widget` has been painted for the first time, right after that
    // paint; a wave asked for later goes through at once.
    void releaseAfterFirstPaint(QWidget *widget);

    void playEvent(SoundKind kind) override;
    void playWav(const QByteArray &wavData) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    SoundPlayer *m_target;
    QPointer<QWidget> m_watched;
    QByteArray m_held;
    bool m_released = false;
};

} // namespace zx
