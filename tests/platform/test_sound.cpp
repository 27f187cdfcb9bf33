/*
 * Checks the sound layer: the event names used for each kind of sound, and how
 * RecordingSoundPlayer installs itself and restores the player it replaced. It also checks the
 * libcanberra player on machines without a sound device, inside a temporary home. There the player
 * must finish every call and leave at most one wave file behind while it lives, and none after it
 * is gone.
 */
#include "platform/sound.h"
#include "sound_recorder.h"
#include "temp_home.h"

#include <QDir>
#include <QtTest>

using namespace zx;

Q_DECLARE_METATYPE(zx::SoundKind)

namespace {

// A valid, very short mono 8-bit WAV of silence.
QByteArray tinyWav()
{
    const quint32 samples = 800;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk (8 + 16) and the
    // data header (8), making 36, plus the sample bytes.
    out << quint32(36 + samples);
    out.writeRawData("WAVEfmt ", 8);
    // PCM format 1, one channel, 8000 Hz, 8000 bytes per second, one byte per frame, 8 bits; 800
    // samples thus last 0.1 seconds.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << samples;
    // In unsigned 8-bit PCM the value 0x80 is the midpoint, so every sample is silence.
    wav.append(QByteArray(int(samples), char(0x80)));
    return wav;
}

QStringList waveFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("zaehlix-*")}, QDir::Files);
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void eventIds_data()
    {
        QTest::addColumn<SoundKind>("kind");
        QTest::addColumn<QString>("id");
        QTest::newRow("information") << SoundKind::Information << "dialog-information";
        QTest::newRow("question") << SoundKind::Question << "dialog-question";
        QTest::newRow("warning") << SoundKind::Warning << "dialog-warning";
        QTest::newRow("error") << SoundKind::Error << "dialog-error";
        QTest::newRow("none") << SoundKind::None << "";
        QTest::newRow("out of range") << SoundKind(42) << "";
    }

    void eventIds()
    {
        QFETCH(SoundKind, kind);
        QFETCH(QString, id);
        QCOMPARE(soundEventId(kind), id);
    }

    void recorderInstallsAndRestores()
    {
        SoundPlayer *original = soundPlayer();
        QVERIFY(original);
        {
            RecordingSoundPlayer outer;
            {
                RecordingSoundPlayer inner;
                playSound(SoundKind::Error);
                playWav(QByteArray("RIFF"));
                QCOMPARE(inner.events, QList<SoundKind>{SoundKind::Error});
                QCOMPARE(inner.wavs, QList<QByteArray>{QByteArray("RIFF")});
            }
            // Destroying the inner recorder makes the outer one current again, and it received
            // nothing meant for the inner one.
            QCOMPARE(soundPlayer(), &outer);
            QVERIFY(outer.events.isEmpty());
        }
        QCOMPARE(soundPlayer(), original);
    }

    // Test machines usually have no sound card: playing must neither fail nor block,
    // and the wave's file must not outlive the player.
    void canberraWithoutDevice()
    {
        zxtest::TempHome home;
        {
            auto player = createCanberraSoundPlayer();
            for (SoundKind k :
                 {SoundKind::None, SoundKind::Information, SoundKind::Question, SoundKind::Warning, SoundKind::Error})
                player->playEvent(k);
            player->playWav(tinyWav());
            player->playWav(tinyWav()); // replaces the first wave
            player->playWav(QByteArray());
            // A second wave replaces the first, and an empty one adds no file.
            QVERIFY(waveFiles(home.runtimeDir()).size() <= 1);
        }
        QCOMPARE(waveFiles(home.runtimeDir()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSound)
#include "test_sound.moc"
