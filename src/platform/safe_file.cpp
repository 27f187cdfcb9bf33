#include "platform/safe_file.h"

#include "platform/error_cause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zx {

namespace {

// Enough to keep the number of system calls low for writers that pass many small pieces.
constexpr qsizetype kBufferSize = 64 * 1024;

QString systemText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

int closeChecked(int fd)
{
    // A close interrupted by a signal has released the descriptor on Linux: no second try.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

} // namespace

SafeFile::SafeFile(const QString &target) : m_target(target)
{
    // A link keeps pointing where it did: the file it names is the one replaced.
    const QFileInfo fi(target);
    if (fi.isSymLink() && !fi.canonicalFilePath().isEmpty())
        m_target = fi.canonicalFilePath();
}

SafeFile::~SafeFile()
{
    discard();
}

bool SafeFile::failSystem(int err)
{
    fail(systemText(err), err);
    return false;
}

void SafeFile::fail(const QString &detail, int err)
{
    if (m_failed)
        return;
    m_failed = true;
    m_detail = detail;
    m_errno = err;
}

QString SafeFile::errorText() const
{
    return explainFailure(m_detail, m_errno);
}

bool SafeFile::create()
{
    if (m_fd >= 0 || m_failed)
        return false;
    const QString folder = QFileInfo(m_target).absolutePath();
    // A short name, so a target whose name is as long as the file system allows still gets one.
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/.zaehlix-XXXXXX"));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return failSystem(errno);
    m_fd = fd;
    m_tempPath = QFile::decodeName(pattern);

    mode_t mode;
    struct stat st;
    if (::stat(QFile::encodeName(m_target).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0) {
        const int err = errno;
        discard();
        return failSystem(err);
    }
    m_buffer.reserve(kBufferSize);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

qint64 SafeFile::readData(char *, qint64)
{
    return -1;
}

qint64 SafeFile::writeData(const char *data, qint64 size)
{
    if (m_failed || m_fd < 0)
        return -1;
    if (m_buffer.size() + size > kBufferSize && !flushBuffer())
        return -1;
    if (size >= kBufferSize) {
        // Large pieces go straight through.
        m_buffer = QByteArray::fromRawData(data, qsizetype(size));
        const bool ok = flushBuffer();
        m_buffer = QByteArray();
        m_buffer.reserve(kBufferSize);
        return ok ? size : -1;
    }
    m_buffer.append(data, qsizetype(size));
    return size;
}

bool SafeFile::flushBuffer()
{
    const char *p = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing without an error means the disk is full.
            m_buffer.clear();
            return failSystem(n < 0 ? errno : ENOSPC);
        }
        p += n;
        left -= n;
    }
    m_buffer.clear();
    return true;
}

bool SafeFile::writeOut()
{
    return !m_failed && m_fd >= 0 && flushBuffer();
}

void SafeFile::closeDescriptor()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool SafeFile::commit()
{
    if (m_tempPath.isEmpty()) {
        if (!m_failed)
            fail(systemText(EBADF), EBADF);
        return false;
    }
    if (!m_failed && m_fd >= 0) {
        if (flushBuffer() && ::fsync(m_fd) != 0)
            failSystem(errno);
    }
    if (m_fd >= 0) {
        const int err = closeChecked(m_fd);
        m_fd = -1;
        if (err != 0)
            failSystem(err);
    }
    const QByteArray temp = QFile::encodeName(m_tempPath);
    if (!m_failed) {
        // A library may have written the file by name, or replaced it with one of its own: what
        // lies under the name now is what has to reach the disk.
        const int fd = ::open(temp.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            failSystem(errno);
        } else {
            if (::fsync(fd) != 0)
                failSystem(errno);
            const int err = closeChecked(fd);
            if (err != 0)
                failSystem(err);
        }
    }
    if (!m_failed && ::rename(temp.constData(), QFile::encodeName(m_target).constData()) != 0)
        failSystem(errno);
    if (m_failed) {
        discard();
        return false;
    }
    m_tempPath.clear();
    // The new name on the disk as well; a folder that cannot be synced (some file systems) still
    // holds the complete file.
    const int dir =
        ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    QIODevice::close();
    return true;
}

void SafeFile::discard()
{
    closeDescriptor();
    if (!m_tempPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_tempPath).constData());
        m_tempPath.clear();
    }
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

bool writeFileSafely(const QString &target, const QByteArray &bytes, QString *error)
{
    SafeFile file(target);
    bool ok = file.create();
    if (ok)
        ok = file.write(bytes) == bytes.size();
    if (ok)
        ok = file.commit();
    else
        file.discard();
    if (!ok && error)
        *error = file.errorText();
    return ok;
}

} // namespace zx
