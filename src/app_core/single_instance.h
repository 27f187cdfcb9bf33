#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace zx {

// Keeps a program to one running copy per user: a lock file in the user's runtime folder, named
// after the program. Only a lock that a running process holds keeps another copy from starting;
// a lock file that names no live process (left by a crash, emptied or garbled) is taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();

    // False only when another running process holds the lock. When no lock can be made at all
    // (the lock path is a folder, the runtime folder cannot be written) the program may run
    // anyway: true, holdsLock() false, and a line on stderr says so.
    bool acquire();
    // True when this process holds the lock.
    bool holdsLock() const { return m_lock->isLocked(); }
    QString lockFilePath() const { return m_path; }

private:
    // The lock file names a process of this machine that is running.
    bool heldByLiveProcess() const;

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace zx
