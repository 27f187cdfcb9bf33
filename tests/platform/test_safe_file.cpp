/*
 * Checks zx::writeFileSafely and zx::SafeFile, which write to a temporary file next to the target
 * and replace the target only on commit. In every case the folder ends with nothing but the
 * target. A new file gets the rights the umask allows, an existing file keeps its own, and the old
 * bytes survive a full disk, a discarded write or a failure reported by a library. Each failure
 * text starts with the German cause, a line break and then the system's text.
 */
#include "platform/safe_file.h"

#include "../reliability/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as "<missing>", which no expected content equals, so the comparison
    // fails visibly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writePlain(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every entry of the folder, hidden ones too: a temporary left behind shows here.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

mode_t rights(const QString &path)
{
    struct stat st;
    // 07777 keeps the permission bits plus setuid, setgid and sticky; a failed stat gives 0, which
    // matches no expected mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

const QByteArray kOld = QByteArrayLiteral("old bytes\r\nline two\r\n");

} // namespace

class TestSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesTheFileWholeKeepingItsRights_data()
    {
        QTest::addColumn<int>("existingRights"); // 0: no file yet
        QTest::newRow("new file") << 0;
        QTest::newRow("existing file, owner and group") << 0640;
        QTest::newRow("existing file, owner only") << 0600;
    }
    void replacesTheFileWholeKeepingItsRights()
    {
        QFETCH(int, existingRights);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        mode_t expected;
        if (existingRights != 0) {
            writePlain(path, kOld);
            // All rights are cleared first, then chmod sets the exact mode, so the file starts
            // with exactly existingRights.
            QVERIFY(QFile::setPermissions(path, QFile::Permissions()));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existingRights)), 0);
            expected = mode_t(existingRights);
        } else {
            // umask can only be read by setting it, so it is set to 0 and restored at once. With a
            // mask of 022 a new file must get 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            expected = 0666 & ~mask;
        }
        const QByteArray bytes(200000, 'x');
        QString error;
        QVERIFY(zx::writeFileSafely(path, bytes, &error));
        QCOMPARE(error, QString());
        QCOMPARE(readFile(path), bytes);
        QCOMPARE(rights(path), expected);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("daten.csv")});
    }

    // Over an existing file on a disk that fills up: the old bytes stay, nothing else is left.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("one piece") << 20000;
        QTest::newRow("many small pieces") << 7;
        QTest::newRow("pieces larger than the buffer") << 100000;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, pieceSize);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        writePlain(path, kOld);
        // The 4096-byte limit applies only in the forked child, so kOld, already written here,
        // stays beyond the limit's reach.
        const QByteArray result = zxtest::runWithFileSizeLimit(4096, [&]() -> QByteArray {
            zx::SafeFile file(path);
            if (!file.create())
                return QByteArray("create failed");
            const QByteArray piece(pieceSize, 'y');
            // Writing stops at the first short write or after 300000 bytes, far beyond the limit;
            // with 7-byte pieces that can be tens of thousands of calls.
            for (int written = 0; written < 300000 && file.write(piece) == piece.size(); written += pieceSize) {
            }
            const bool committed = file.commit();
            return QByteArray::number(committed) + ' ' + QByteArray::number(file.errorCode()) + ' ' +
                   file.errorText().toUtf8();
        });
        // The reply is "committed errno text". Searching for a space from index 2 skips the one
        // after "0", so the left part is "0 " plus EFBIG.
        QCOMPARE(result.left(result.indexOf(' ', 2)), QByteArray("0 ") + QByteArray::number(EFBIG));
        QVERIFY2(result.contains(" Auf dem Datenträger ist nicht genügend freier Speicherplatz.\nFile too large"),
                 result.constData());
        QCOMPARE(readFile(path), kOld);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("daten.csv")});
    }

    void failureNamesTheCause_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("cause");
        QTest::newRow("folder missing") << QStringLiteral("fehlt/daten.csv")
                                        << QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden.");
        // A name of 304 characters is longer than file systems allow for a single name, so
        // creating it fails.
        QTest::newRow("name too long") << QString(300, QLatin1Char('a')) + QStringLiteral(".csv")
                                       << QStringLiteral("Der Dateiname oder der Pfad ist zu lang.");
    }
    void failureNamesTheCause()
    {
        QFETCH(QString, relative);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QString error;
        QVERIFY(!zx::writeFileSafely(dir.filePath(relative), "abc", &error));
        QVERIFY2(error.startsWith(cause + QLatin1Char('\n')), qPrintable(error));
        // Even creating the temporary failed, so the folder must stay empty.
        QCOMPARE(entries(dir.path()), QStringList());
    }

    void discardedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bericht.pdf"));
        writePlain(path, kOld);
        {
            zx::SafeFile file(path);
            QVERIFY(file.create());
            QCOMPARE(file.write("neu"), 3);
            // The temporary exists while writing; leaving the scope without commit must remove it.
            QVERIFY(QFile::exists(file.temporaryPath()));
        }
        QCOMPARE(readFile(path), kOld);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("bericht.pdf")});
    }

    // A library that writes by name: its own failure, once noted, keeps the old file.
    void libraryFailureKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tabelle.xlsx"));
        writePlain(path, kOld);
        zx::SafeFile file(path);
        QVERIFY(file.create());
        // Writing by name into temporaryPath stands for a library that opens the file itself;
        // SafeFile cannot see that write fail.
        writePlain(file.temporaryPath(), "PK partial");
        file.fail(QStringLiteral("Seek error: No space left on device"));
        QVERIFY(!file.commit());
        QCOMPARE(file.errorText(), QStringLiteral("Auf dem Datenträger ist nicht genügend freier Speicherplatz.\n"
                                                  "Seek error: No space left on device"));
        QCOMPARE(readFile(path), kOld);
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("tabelle.xlsx")});
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "test_safe_file.moc"
