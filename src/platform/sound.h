#pragma once

#include "platform/message_seam.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Event sounds and the reminder's wave go through one small interface, so tests can
// record what would have been played. The default plays through libcanberra.
namespace zx {

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // The desktop's event sound for the kind; SoundKind::None plays nothing.
    virtual void playEvent(SoundKind kind) = 0;
    // Plays a complete WAV file held in memory. Returns at once; the sound goes on playing.
    virtual void playWav(const QByteArray &wavData) = 0;
};

// The installed player, or the libcanberra one when none is installed. Never null.
SoundPlayer *soundPlayer();
// Installs a player (not owned); nullptr restores the default.
void setSoundPlayer(SoundPlayer *player);

// A new libcanberra player; the wave it is playing is stopped and its file removed when it
// is destroyed. soundPlayer() keeps one for the whole run.
std::unique_ptr<SoundPlayer> createCanberraSoundPlayer();

// Freedesktop sound-theme id of a kind ("dialog-error", ...); empty for SoundKind::None.
QString soundEventId(SoundKind kind);

inline void playSound(SoundKind kind)
{
    soundPlayer()->playEvent(kind);
}
inline void playWav(const QByteArray &wavData)
{
    soundPlayer()->playWav(wavData);
}

} // namespace zx
