#pragma once

#include "platform/sound.h"

#include <QList>

namespace zx {

// Test stand-in: records what would have been played. Installs itself on construction and
// puts the previous player back when destroyed.
class RecordingSoundPlayer : public SoundPlayer
{
public:
    RecordingSoundPlayer() : m_previous(soundPlayer()) { setSoundPlayer(this); }
    ~RecordingSoundPlayer() override { setSoundPlayer(m_previous); }
    RecordingSoundPlayer(const RecordingSoundPlayer &) = delete;
    RecordingSoundPlayer &operator=(const RecordingSoundPlayer &) = delete;

    void playEvent(SoundKind kind) override { events.append(kind); }
    void playWav(const QByteArray &wavData) override { wavs.append(wavData); }

    QList<SoundKind> events; // includes SoundKind::None when asked to play it
    QList<QByteArray> wavs;

private:
    SoundPlayer *m_previous;
};

} // namespace zx
