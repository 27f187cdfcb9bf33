#include "temp_home.h"

#include <QDir>
#include <QFile>

namespace zxtest {

namespace {
const char *const kVars[5] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR"};
}

TempHome::TempHome()
{
    for (int i = 0; i < 5; ++i)
        m_saved[i] = Saved{kVars[i], qgetenv(kVars[i]), qEnvironmentVariableIsSet(kVars[i])};

    const QString home = m_dir.path();
    QDir().mkpath(documentsDir());
    QDir().mkpath(configDir());
    QDir().mkpath(runtimeDir());
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configDir()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
    qunsetenv("XDG_DOCUMENTS_DIR");
    // Qt reads user-dirs.dirs for the documents folder; point it at $HOME/Documents.
    QFile dirs(configDir() + QStringLiteral("/user-dirs.dirs"));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
}

TempHome::~TempHome()
{
    for (const Saved &s : m_saved) {
        if (s.was_set)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}

QString TempHome::documentsDir() const
{
    return m_dir.path() + QStringLiteral("/Documents");
}
QString TempHome::configDir() const
{
    return m_dir.path() + QStringLiteral("/.config");
}
QString TempHome::runtimeDir() const
{
    return m_dir.path() + QStringLiteral("/run");
}

} // namespace zxtest
