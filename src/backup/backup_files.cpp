#include "backup/backup_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <limits>
#include <optional>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zx {

namespace {

// Temporary copies are "<target name>" + kTempInfix + "<pid>-XXXXXX" + kTempSuffix.
constexpr char kTempInfix[] = ".zaehlix-";
constexpr char kTempSuffix[] = ".tmp";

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
                              const std::function<bool(const QString &)> &check, CopyFailure *failure)
{
    const auto failed = [failure](SafeCopyResult result, int err) {
        if (failure) {
            failure->err = err;
            failure->detail = err != 0 ? QString::fromLocal8Bit(std::strerror(err)) : QString();
        }
        return result;
    };

    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return failed(SafeCopyResult::SourceUnreadable, errno);
    struct stat sourceStat;
    if (::fstat(in.get(), &sourceStat) != 0)
        return failed(SafeCopyResult::SourceUnreadable, errno);
    if (!S_ISREG(sourceStat.st_mode))
        return failed(SafeCopyResult::SourceUnreadable, EISDIR);

    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    removeLeftoverCopies(folder, targetInfo.fileName());
    QByteArray name = QFile::encodeName(withTrailingSlash(folder) + targetInfo.fileName()) + kTempInfix +
                      QByteArray::number(qint64(::getpid())) + "-XXXXXX" + kTempSuffix;
    Descriptor out(::mkostemps(name.data(), int(std::strlen(kTempSuffix)), O_CLOEXEC));
    if (!out.valid())
        return failed(SafeCopyResult::CopyFailed, errno);
    // Held until the copy is closed: a later cleanup leaves a locked copy alone.
    ::flock(out.get(), LOCK_EX | LOCK_NB);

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
        return failed(SafeCopyResult::CopyFailed, errno);
    // The copy gets the source's permissions rather than the temporary file's private ones.
    ::fchmod(out.get(), sourceStat.st_mode & 0777);
    // Flushing to disk waits for the device while the check works the processor, so both run at
    // once; the check reads the very bytes the flush writes. The copy replaces the target only
    // when both succeeded, and a failed flush counts first, as a failed copy.
    std::future<int> flushed =
        std::async(std::launch::async, [fd = out.get()] { return ::fsync(fd) == 0 ? 0 : errno; });
    struct stat copyStat;
    const bool sameSize = ::fstat(out.get(), &copyStat) == 0 && copied == qint64(sourceStat.st_size) &&
                          copyStat.st_size == sourceStat.st_size;
    const bool sound = sameSize && (!check || check(QFile::decodeName(name)));
    if (const int flushError = flushed.get(); flushError != 0)
        return failed(SafeCopyResult::CopyFailed, flushError);
    if (!out.close())
        return failed(SafeCopyResult::CopyFailed, errno);
    if (!sound)
        return failed(SafeCopyResult::CheckFailed, 0);

    // Held open across the rename, so that giving back the old file's blocks can wait. Only a
    // plain file: opening whatever else bears the name (a pipe, a device) could block or act.
    Descriptor replaced(::open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat replacedStat;
    if (replaced.valid() && (::fstat(replaced.get(), &replacedStat) != 0 || !S_ISREG(replacedStat.st_mode)))
        replaced.close();
    if (::rename(name.constData(), QFile::encodeName(target).constData()) != 0)
        return failed(SafeCopyResult::ReplaceFailed, errno);
    temp.keep = true;
    syncFolder(folder);
    closeInBackground(replaced);
    return SafeCopyResult::Ok;
}

int removeLeftoverCopies(const QString &folder, const QString &fileName)
{
    const QByteArray prefix = QFile::encodeName(fileName) + kTempInfix;
    const QByteArray dirPath = QFile::encodeName(withTrailingSlash(folder));
    DIR *dir = ::opendir(dirPath.constData());
    if (!dir)
        return 0;
    QList<QByteArray> candidates;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (entryName.startsWith(prefix) && entryName.endsWith(kTempSuffix))
            candidates << entryName;
    }
    ::closedir(dir);

    int removed = 0;
    for (const QByteArray &entryName : candidates) {
        // "<pid>-XXXXXX" between the prefix and the suffix, exactly as copies are named.
        const QByteArray middle =
            entryName.mid(prefix.size(), entryName.size() - prefix.size() - qsizetype(std::strlen(kTempSuffix)));
        const qsizetype dash = middle.indexOf('-');
        if (dash < 1 || dash > 10 || middle.size() - dash - 1 != 6)
            continue;
        bool numeric = false;
        const qint64 pid = middle.left(dash).toLongLong(&numeric);
        const bool digitsOnly =
            std::all_of(middle.begin(), middle.begin() + dash, [](char c) { return c >= '0' && c <= '9'; });
        if (!numeric || !digitsOnly || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno == EPERM)
            continue; // the writer still runs (or its number went to another process: later, then)
        const QByteArray path = dirPath + entryName;
        Descriptor held(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat st;
        if (!held.valid() || ::fstat(held.get(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A writer on another computer sharing the folder still holds its lock.
        if (::flock(held.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool makeFolder(const QString &folder, int *err)
{
    const QString clean = QDir::cleanPath(folder);
    QString built;
    const QStringList parts = clean.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            built += QLatin1Char('/');
        built += parts.at(i);
        if (parts.at(i).isEmpty())
            continue; // the root
        const QByteArray path = QFile::encodeName(built);
        struct stat st;
        if (::stat(path.constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            *err = EEXIST;
            return false;
        }
        if (errno != ENOENT) {
            *err = errno;
            return false;
        }
        if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST) {
            *err = errno;
            return false;
        }
    }
    *err = 0;
    return true;
}

} // namespace zx
