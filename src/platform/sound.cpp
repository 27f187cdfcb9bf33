#include "platform/sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>

#include <canberra.h>
#include <dlfcn.h>

#include <memory>

namespace zx {

namespace {

// Ids under which canberra knows our sounds, so a new wave can cancel the old one.
constexpr uint32_t kEventSoundId = 1;
constexpr uint32_t kWaveSoundId = 2;

// ALSA writes a screenful of errors to stderr when the machine has no sound card. A missing
// device is normal here (servers, remote sessions), so its error output is switched off.
void quietAlsaError(const char *, int, const char *, int, const char *, ...) {}

void *silenceAlsa()
{
    void *handle = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(handle, "snd_lib_error_set_handler")))
        set(&quietAlsaError);
    return handle;
}

// libcanberra, opened when the first sound is to be played: most runs never play one, and
// loading it with its codecs at start costs time. The library stays loaded once opened (its
// back ends may keep threads of their own).
struct CanberraApi
{
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;

    // Null when the library or one of its functions is missing.
    static const CanberraApi *get()
    {
        static const CanberraApi api = load();
        return api.create ? &api : nullptr;
    }

private:
    template <typename F> static bool resolve(void *handle, const char *name, F *out)
    {
        *out = reinterpret_cast<F>(dlsym(handle, name));
        return *out != nullptr;
    }

    static CanberraApi load()
    {
        CanberraApi api;
        void *handle = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!handle)
            return api;
        if (resolve(handle, "ca_context_create", &api.create) && resolve(handle, "ca_context_destroy", &api.destroy) &&
            resolve(handle, "ca_context_open", &api.open) &&
            resolve(handle, "ca_context_change_props", &api.changeProps) &&
            resolve(handle, "ca_context_play", &api.play) && resolve(handle, "ca_context_cancel", &api.cancel))
            return api;
        dlclose(handle);
        return CanberraApi();
    }
};

class CanberraSoundPlayer : public SoundPlayer
{
public:
    CanberraSoundPlayer() = default;
    CanberraSoundPlayer(const CanberraSoundPlayer &) = delete;
    CanberraSoundPlayer &operator=(const CanberraSoundPlayer &) = delete;

    ~CanberraSoundPlayer() override
    {
        // Stops what is still playing before the wave file goes away.
        if (m_context)
            m_api->destroy(m_context);
        m_waveFile.reset();
        if (m_alsa)
            dlclose(m_alsa);
    }

    void playEvent(SoundKind kind) override
    {
        const QByteArray id = soundEventId(kind).toUtf8();
        if (id.isEmpty())
            return;
        if (ca_context *c = context())
            m_api->play(c, kEventSoundId, CA_PROP_EVENT_ID, id.constData(), nullptr);
    }

    void playWav(const QByteArray &wavData) override
    {
        if (wavData.isEmpty())
            return;
        ca_context *c = context();
        if (!c)
            return;
        m_api->cancel(c, kWaveSoundId);
        m_waveFile.reset();

        // canberra plays files only, so the wave is written to the private runtime folder
        // and kept until the next wave or the end of the program.
        QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (dir.isEmpty() || !QDir(dir).exists())
            dir = QDir::tempPath();
        auto file = std::make_unique<QTemporaryFile>(dir + QStringLiteral("/zaehlix-XXXXXX.wav"));
        if (!file->open() || file->write(wavData) != wavData.size() || !file->flush())
            return;
        const QByteArray path = QFile::encodeName(file->fileName());
        const int rc = m_api->play(c, kWaveSoundId, CA_PROP_MEDIA_FILENAME, path.constData(),
                                   CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
        if (rc == CA_SUCCESS)
            m_waveFile = std::move(file);
    }

private:
    ca_context *context()
    {
        if (m_context || m_unavailable)
            return m_context;
        m_unavailable = true;
        m_api = CanberraApi::get();
        if (!m_api)
            return nullptr;
        m_alsa = silenceAlsa();
        if (m_api->create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return nullptr;
        }
        QByteArray name = QCoreApplication::applicationName().toUtf8();
        if (name.isEmpty())
            name = "Zaehlix";
        m_api->changeProps(m_context, CA_PROP_APPLICATION_NAME, name.constData(), nullptr);
        if (m_api->open(m_context) != CA_SUCCESS) {
            m_api->destroy(m_context);
            m_context = nullptr;
            return nullptr;
        }
        m_unavailable = false;
        return m_context;
    }

    const CanberraApi *m_api = nullptr;
    ca_context *m_context = nullptr;
    bool m_unavailable = false; // set once opening failed: no second attempt, no delay
    void *m_alsa = nullptr;
    std::unique_ptr<QTemporaryFile> m_waveFile;
};

SoundPlayer *g_player = nullptr;

SoundPlayer *defaultPlayer()
{
    static CanberraSoundPlayer player;
    return &player;
}

} // namespace

std::unique_ptr<SoundPlayer> createCanberraSoundPlayer()
{
    return std::make_unique<CanberraSoundPlayer>();
}

SoundPlayer *soundPlayer()
{
    return g_player ? g_player : defaultPlayer();
}

void setSoundPlayer(SoundPlayer *player)
{
    g_player = player;
}

QString soundEventId(SoundKind kind)
{
    switch (kind) {
    case SoundKind::Information:
        return QStringLiteral("dialog-information");
    case SoundKind::Question:
        return QStringLiteral("dialog-question");
    case SoundKind::Warning:
        return QStringLiteral("dialog-warning");
    case SoundKind::Error:
        return QStringLiteral("dialog-error");
    case SoundKind::None:
        break;
    }
    return QString();
}

} // namespace zx
