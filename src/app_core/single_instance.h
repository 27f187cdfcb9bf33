#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace zx {

// Keeps a program to one running copy per user: a lock file in the user's runtime folder, named
// after the program. A lock left behind by a process that died is taken over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();

    // True when this process holds the lock.
    bool acquire();
    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace zx
