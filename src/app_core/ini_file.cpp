#include "app_core/ini_file.h"

#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

namespace zx {

namespace {
QString keyPath(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

bool readWhole(const QString &path, QByteArray *out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *out = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// A new scratch file holding exactly these bytes: read back, as a full disk can cut a write short
// without QFile noticing.
bool putScratch(QTemporaryFile &file, const QByteArray &bytes)
{
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    QByteArray back;
    return readWhole(file.fileName(), &back) && back == bytes;
}
} // namespace

IniFile::IniFile(const QString &path) : m_path(path), m_settings(path, QSettings::IniFormat) {}

QString IniFile::rawValue(const QString &section, const QString &key) const
{
    QString path = keyPath(section, key);
    if (!m_settings.contains(path)) {
        path.clear();
        const QString wanted = keyPath(section, key);
        const QStringList keys = m_settings.allKeys();
        for (const QString &k : keys) {
            if (k.compare(wanted, Qt::CaseInsensitive) == 0) {
                path = k;
                break;
            }
        }
        if (path.isEmpty())
            return QString();
    }
    const QVariant v = m_settings.value(path);
    // An unquoted comma makes QSettings split the text into a list; the file meant one text.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    QString s = v.toString();
    if (s.isNull())
        s = QLatin1String(""); // present but empty is not the same as missing
    return s;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = rawValue(section, key);
    if (text.isNull())
        return defaultValue;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QString text = rawValue(section, key);
    return text.isNull() ? defaultValue : text;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    const QString path = keyPath(section, key);
    if (storedAs(path, QString::number(value)))
        return;
    m_pending.append({path, value});
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeInteger(section, key, value ? 1 : 0);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString path = keyPath(section, key);
    if (storedAs(path, value.isNull() ? QString(QLatin1String("")) : value))
        return;
    // A null QString would be stored as an invalid variant ("@Invalid()").
    m_pending.append({path, value.isNull() ? QString(QLatin1String("")) : value});
}

bool IniFile::storedAs(const QString &path, const QString &text) const
{
    // Keys that already hold the text are left alone, so closing without changes writes nothing
    // (every write replaces the file and waits for the disk).
    if (!m_settings.contains(path))
        return false;
    const QVariant stored = m_settings.value(path);
    return stored.typeId() == QMetaType::QString && stored.toString() == text;
}

bool IniFile::sync()
{
    if (m_pending.isEmpty())
        return m_settings.status() == QSettings::NoError;
    // QSettings writes its own format but takes a short write for a complete one: it edits a
    // scratch copy beside the file, whose keys are read back from a second copy (a new QSettings
    // on the same name would only see its cache) before the bytes replace the file whole.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QByteArray old;
    if (QFile::exists(m_path) && !readWhole(m_path, &old))
        return false;
    const QString pattern = folder + QStringLiteral("/.zaehlix-ini-XXXXXX");
    QTemporaryFile scratch(pattern);
    if (!putScratch(scratch, old))
        return false;
    QByteArray bytes;
    {
        QSettings edit(scratch.fileName(), QSettings::IniFormat);
        for (const auto &[key, value] : std::as_const(m_pending))
            edit.setValue(key, value);
        edit.sync();
        if (edit.status() != QSettings::NoError || !readWhole(scratch.fileName(), &bytes))
            return false;
        QTemporaryFile check(pattern);
        if (!putScratch(check, bytes))
            return false;
        const QSettings written(check.fileName(), QSettings::IniFormat);
        const QStringList keys = edit.allKeys();
        if (written.status() != QSettings::NoError || written.allKeys() != keys)
            return false;
        for (const QString &k : keys)
            if (written.value(k) != edit.value(k))
                return false;
    }
    if (!writeFileSafely(m_path, bytes, nullptr))
        return false;
    m_pending.clear();
    m_settings.sync(); // takes in the new file
    return true;
}

WindowPlace WindowPlace::read(const IniFile &ini, const QString &section, const WindowPlace &defaults)
{
    WindowPlace p;
    p.maximized = ini.readBool(section, QStringLiteral("Maximized"), defaults.maximized);
    p.left = qMax(0, ini.readInteger(section, QStringLiteral("Left"), defaults.left));
    p.top = qMax(0, ini.readInteger(section, QStringLiteral("Top"), defaults.top));
    p.width = ini.readInteger(section, QStringLiteral("Width"), defaults.width);
    p.height = ini.readInteger(section, QStringLiteral("Height"), defaults.height);
    return p;
}

void WindowPlace::write(IniFile &ini, const QString &section) const
{
    ini.writeBool(section, QStringLiteral("Maximized"), maximized);
    if (maximized)
        return;
    ini.writeInteger(section, QStringLiteral("Left"), left);
    ini.writeInteger(section, QStringLiteral("Top"), top);
    ini.writeInteger(section, QStringLiteral("Width"), width);
    ini.writeInteger(section, QStringLiteral("Height"), height);
}

} // namespace zx
