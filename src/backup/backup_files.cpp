#include "backup/backup_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zx {

namespace {

struct FileId
{
    dev_t device;
    ino_t inode;
    bool operator==(const FileId &) const = default;
};

std::optional<FileId> fileId(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Hands the descriptor over; this object no longer closes it.
    int release() { return std::exchange(m_fd, -1); }
    bool valid() const { return m_fd >= 0; }
    // Closes now and tells whether the system accepted it (a late write error shows up here).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Copies from the current offsets to the end of `in`; returns the bytes copied, -1 on an error.
// The kernel copies without a round trip through this process where it can.
qint64 copyAll(int in, int out)
{
    qint64 done = 0;
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n == 0)
            return done;
        if (errno == EINTR)
            continue;
        // Older kernels and some file systems cannot do it: copy through a buffer instead.
        const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP;
        if (done == 0 && unsupported)
            break;
        return -1;
    }
    std::vector<char> buffer(size_t(1) << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            return done;
        if (!writeAll(out, buffer.data(), size_t(n)))
            return -1;
        done += n;
    }
}

// Makes a finished rename durable; a file system that cannot sync a folder is no failure.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The last close of a replaced file gives its blocks back, which for a large file takes about as
// long as copying it. Done on a thread of its own, that work is not part of the user's wait; each
// one first waits for the one before, and the program's end for the last.
std::future<void> &pendingClose()
{
    static std::future<void> pending;
    return pending;
}

void closeInBackground(Descriptor &replaced)
{
    if (!replaced.valid())
        return;
    finishBackgroundCloses();
    pendingClose() = std::async(std::launch::async, [fd = replaced.release()] { ::close(fd); });
}

} // namespace

void finishBackgroundCloses()
{
    if (pendingClose().valid())
        pendingClose().get();
}

QString withTrailingSlash(const QString &folder)
{
    QString s = folder;
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s;
}

bool isSameFolder(const QString &folderA, const QString &folderB, const QString &fileName)
{
    // Folder names are compared without regard to letter case, as they always were.
    const auto same = [](const QString &a, const QString &b) {
        return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
    };
    if (same(withTrailingSlash(folderA), withTrailingSlash(folderB)))
        return true;
    if (same(QDir::cleanPath(folderA), QDir::cleanPath(folderB)))
        return true;
    if (same(QFileInfo(folderA).canonicalFilePath(), QFileInfo(folderB).canonicalFilePath()))
        return true;
    // Symbolic links and bind mounts: the same folder or file on disk whatever the names.
    const auto a = fileId(folderA);
    if (a && a == fileId(folderB))
        return true;
    const auto fa = fileId(withTrailingSlash(folderA) + fileName);
    return fa && fa == fileId(withTrailingSlash(folderB) + fileName);
}

SafeCopyResult copyFileSafely(const QString &source, const QString &target,
                              const std::function<bool(const QString &)> &check)
{
    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    struct stat sourceStat;
    if (!in.valid() || ::fstat(in.get(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode))
        return SafeCopyResult::SourceUnreadable;

    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    QByteArray name = QFile::encodeName(withTrailingSlash(folder) + targetInfo.fileName()) + ".XXXXXX";
    Descriptor out(::mkostemp(name.data(), O_CLOEXEC));
    if (!out.valid())
        return SafeCopyResult::CopyFailed;

    // From here on every failure leaves nothing behind but the untouched target.
    struct TempFile
    {
        QByteArray path;
        bool keep = false;
        ~TempFile()
        {
            if (!keep)
                ::unlink(path.constData());
        }
    } temp{name};

    const qint64 copied = copyAll(in.get(), out.get());
    if (copied < 0)
        return SafeCopyResult::CopyFailed;
    // The copy gets the source's permissions rather than the temporary file's private ones.
    ::fchmod(out.get(), sourceStat.st_mode & 0777);
    // Flushing to disk waits for the device while the check works the processor, so both run at
    // once; the check reads the very bytes the flush writes. The copy replaces the target only
    // when both succeeded, and a failed flush counts first, as a failed copy.
    std::future<bool> flushed = std::async(std::launch::async, [fd = out.get()] { return ::fsync(fd) == 0; });
    struct stat copyStat;
    const bool sameSize = ::fstat(out.get(), &copyStat) == 0 && copied == qint64(sourceStat.st_size) &&
                          copyStat.st_size == sourceStat.st_size;
    const bool sound = sameSize && (!check || check(QFile::decodeName(name)));
    if (!flushed.get())
        return SafeCopyResult::CopyFailed;
    if (!out.close())
        return SafeCopyResult::CopyFailed;
    if (!sound)
        return SafeCopyResult::CheckFailed;

    // Held open across the rename, so that giving back the old file's blocks can wait. Only a
    // plain file: opening whatever else bears the name (a pipe, a device) could block or act.
    Descriptor replaced(::open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat replacedStat;
    if (replaced.valid() && (::fstat(replaced.get(), &replacedStat) != 0 || !S_ISREG(replacedStat.st_mode)))
        replaced.close();
    if (::rename(name.constData(), QFile::encodeName(target).constData()) != 0)
        return SafeCopyResult::ReplaceFailed;
    temp.keep = true;
    syncFolder(folder);
    closeInBackground(replaced);
    return SafeCopyResult::Ok;
}

} // namespace zx
