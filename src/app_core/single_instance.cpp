#include "app_core/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <signal.h>

namespace zx {

SingleInstance::SingleInstance(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_path = dir + QLatin1Char('/') + name + QStringLiteral(".lock");
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes a lock stale, never its age: the program may run for weeks.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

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
