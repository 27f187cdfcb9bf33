#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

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

    // For the holder of the lock: a copy started later (and refused) may ask this one to show
    // itself; `onRequest` then runs in the event loop, once for the requests that arrived
    // together. Requests made before the event loop runs wait for it. The channel is a local
    // socket beside the lock file, reachable by this user only (the runtime folder is private).
    // False when this process holds no lock or the socket cannot be made.
    bool listenForActivation(std::function<void()> onRequest);
    // For a refused copy: asks the running one to show itself. True when the request reached a
    // copy that listens.
    bool requestActivation() const;
    QString activationPath() const { return m_socketPath; }

private:
    // The lock file names a process of this machine that is running.
    bool heldByLiveProcess() const;
    void acceptRequests();

    QString m_path;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    int m_listenFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_onRequest;
};

} // namespace zx
