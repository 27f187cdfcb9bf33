#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text in the database file is Windows-1252, one byte per character, so that existing files and
// the reminder keep reading what the program writes.
namespace zx {

// Unicode to Windows-1252. A character the code page lacks becomes "?" (one per character,
// also for characters outside the Basic Multilingual Plane).
QByteArray toAnsi(QStringView text);

// Windows-1252 to Unicode. Every byte has a meaning; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) come back as the C1 control characters of the same value.
QString fromAnsi(QByteArrayView bytes);

} // namespace zx
