#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Reading the parts of an .xlsx or .ods file. libzip is opened on the first import, as the office
// export opens it, so the program's start does not pay for it.
namespace zx::import {

class ZipArchive
{
public:
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // The archive held in `bytes`; null with a German reason when it is no zip archive or
    // libzip cannot be loaded.
    static std::unique_ptr<ZipArchive> open(const QByteArray &bytes, QString *error);

    bool contains(const QString &name) const;
    // The unpacked part `name`. False with a German reason when it is missing, damaged or
    // unpacks to more than `limit` bytes.
    bool read(const QString &name, QByteArray *out, qint64 limit, QString *error) const;

private:
    ZipArchive() = default;
    struct State;
    std::unique_ptr<State> m_state;
};

// The largest part of a workbook that is unpacked; more is taken as a damaged or hostile file.
inline constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;

} // namespace zx::import
