#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace zx {

// A file that appears whole or not at all. The bytes go to a temporary file in the target's
// folder; every write, the flush to the disk and the close are checked, and only when all of them
// succeeded does the temporary take the target's name. Otherwise the temporary is removed and an
// existing file keeps its bytes. Writers that take a device (streams, the PDF writer) write into
// this object; libraries that write a file by name write to temporaryPath() and leave it closed.
class SafeFile : public QIODevice
{
public:
    explicit SafeFile(const QString &target);
    ~SafeFile() override; // a temporary not committed is removed

    // Creates the temporary beside the target (the rights of an existing target, else the usual
    // ones for a new file) and opens it for writing; false with the reason when that fails.
    bool create();
    QString temporaryPath() const { return m_tempPath; }
    QString target() const { return m_target; }

    // Writes what is buffered, brings it to the disk, closes and renames the temporary onto the
    // target. False, with nothing renamed and the temporary removed, when any step failed before.
    bool commit();
    // Writes what is buffered into the temporary, for a reader of temporaryPath() before commit();
    // false, with the reason noted, when the file does not take it.
    bool writeOut();
    // Removes the temporary; the target stays as it was.
    void discard();

    // Notes a failure a library reported while writing temporaryPath(); the first one counts.
    void fail(const QString &detail, int err = 0);
    // errno of the first failure; 0 when it was not the system's.
    int errorCode() const { return m_errno; }
    // The first failure as the user reads it: the German cause first, the system's text after.
    QString errorText() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushBuffer();
    bool failSystem(int err);
    void closeDescriptor();

    QString m_target;
    QString m_tempPath;
    QByteArray m_buffer;
    int m_fd = -1;
    int m_errno = 0;
    QString m_detail;
    bool m_failed = false;
};

// The whole content at once through a SafeFile; on failure *error holds SafeFile::errorText().
bool writeFileSafely(const QString &target, const QByteArray &bytes, QString *error);

} // namespace zx
