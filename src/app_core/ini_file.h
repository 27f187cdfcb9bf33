#pragma once

#include <QList>
#include <QPair>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace zx {

// One INI file read and written key by key, with the program's value rules: integers are
// decimal text and anything else reads as the default; booleans are stored as 1 and 0 and
// every non-zero integer reads as true; a missing file, section or key gives the default.
// Section and key names match regardless of letter case when reading, as users edit the file.
class IniFile
{
public:
    explicit IniFile(const QString &path);
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;

    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeString(const QString &section, const QString &key, const QString &value);

    // Writes pending changes to disk; false when the file could not be written, and then the file
    // keeps the bytes it had.
    bool sync();

private:
    // The stored text of a key, or a null QString when it is missing.
    QString rawValue(const QString &section, const QString &key) const;
    // True when the key exists exactly so and holds this text.
    bool storedAs(const QString &path, const QString &text) const;

    QString m_path;
    // Only read: QSettings would replace the file even when a write came up short.
    mutable QSettings m_settings;
    QList<QPair<QString, QVariant>> m_pending;
};

// Position, size and maximised state of one window in a section of its own.
struct WindowPlace
{
    bool maximized = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // Reads Maximized, Left, Top, Width, Height; a negative left or top edge becomes 0.
    static WindowPlace read(const IniFile &ini, const QString &section, const WindowPlace &defaults);
    // A maximised window writes only Maximized = 1, so the file keeps the last normal place.
    void write(IniFile &ini, const QString &section) const;

    bool operator==(const WindowPlace &) const = default;
};

} // namespace zx
