#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// Shared pieces of the fuzz targets.
namespace zxfuzz {

// Ends the run with a report when a property of the code under test does not hold: the fuzzer
// then keeps the input that broke it, just as for a crash.
[[noreturn]] void fail(const char *what, const QString &detail = QString());
#define ZX_FUZZ_CHECK(cond, detail)                                                                                    \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::zxfuzz::fail(#cond, detail);                                                                             \
    } while (0)

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The same bytes read the ways a text from outside reaches the program: UTF-8 (QString's own
// conversion, replacement characters for bad sequences) and Latin-1 (every byte one character,
// control characters and NUL included).
QStringList textsOf(const QByteArray &input);

// A folder of its own for this process, removed at exit.
QString scratchFolder();

// Messages meant for the user are collected instead of shown.
void installSilentMessages();
QStringList takeMessages();

} // namespace zxfuzz
