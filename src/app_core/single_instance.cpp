#include "app_core/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zx {

SingleInstance::SingleInstance(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_path = dir + QLatin1Char('/') + name + QStringLiteral(".lock");
    m_socketPath = dir + QLatin1Char('/') + name + QStringLiteral(".sock");
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes a lock stale, never its age: the program may run for weeks.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_listenFd >= 0) {
        m_notifier.reset();
        ::close(m_listenFd);
        // Still the holder: the socket is ours to remove before the lock goes.
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
}

namespace {

// The socket's address; false when the path does not fit (the runtime folder is deep).
bool socketAddress(const QString &path, sockaddr_un &addr)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (bytes.isEmpty() || size_t(bytes.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

} // namespace

bool SingleInstance::listenForActivation(std::function<void()> onRequest)
{
    if (!holdsLock())
        return false;
    m_onRequest = std::move(onRequest);
    if (m_listenFd >= 0)
        return true;
    sockaddr_un addr;
    if (!socketAddress(m_socketPath, addr))
        return false;
    // Whatever lies there was left by a copy that is gone: only the lock's holder makes it.
    ::unlink(addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { acceptRequests(); });
    return true;
}

void SingleInstance::acceptRequests()
{
    // A request is the connection itself: nothing is read, so a caller cannot make this copy do
    // more than show itself.
    bool any = false;
    for (;;) {
        const int conn = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        ::close(conn);
        any = true;
    }
    if (any && m_onRequest)
        m_onRequest();
}

bool SingleInstance::requestActivation() const
{
    sockaddr_un addr;
    if (!socketAddress(m_socketPath, addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
    while (rc != 0 && errno == EINTR);
    // A full queue means earlier requests wait there: the running copy shows itself anyway.
    const bool reached = rc == 0 || errno == EAGAIN;
    ::close(fd);
    return reached;
}

bool SingleInstance::heldByLiveProcess() const
{
    qint64 pid = 0;
    QString host;
    QString app;
    if (!m_lock->getLockInfo(&pid, &host, &app) || pid <= 0)
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false; // the runtime folder is local: a process of another machine holds nothing here
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool SingleInstance::acquire()
{
    if (m_lock->isLocked())
        return true;
    if (m_lock->tryLock(0))
        return true;
    // QLockFile keeps an unreadable lock file (empty, garbled) for good when stale locks are judged
    // by the owner alone. What names no running process is taken over; removeStaleLockFile() still
    // leaves a file alone that a live holder keeps locked.
    if (m_lock->error() == QLockFile::LockFailedError) {
        if (heldByLiveProcess())
            return false;
        if (QFileInfo(m_path).isFile() && m_lock->removeStaleLockFile() && m_lock->tryLock(0))
            return true;
        if (heldByLiveProcess())
            return false; // another copy started in the meantime
    }
    std::fprintf(stderr,
                 "Die Sperrdatei %s kann nicht angelegt werden; das Programm startet ohne Schutz vor einem "
                 "zweiten Start.\n",
                 qPrintable(QDir::toNativeSeparators(m_path)));
    return true;
}

} // namespace zx
