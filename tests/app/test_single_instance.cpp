#include "app_core/single_instance.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The real program, started as a second process next to a running first instance.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondInstanceIsRefused()
    {
        zxtest::TempHome home;
        zx::SingleInstance first(QStringLiteral("Zaehlix"));
        QVERIFY(first.acquire());

        const QString log = home.path() + QStringLiteral("/messages.log");
        QProcess second;
        second.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/Rivadivir"));
        second.setArguments({QStringLiteral("--message-log"), log});
        second.start();
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QCOMPARE(text, QStringLiteral("Zaehlix: Das Programm wurde bereits gestartet!\n"));
        // The first instance still holds its lock, and the second one opened no database.
        QVERIFY(first.acquire());
        QVERIFY(!QFile::exists(home.databasePath()));
    }

    void lockOfDeadProcessIsTakenOver()
    {
        zxtest::TempHome home;
        zx::SingleInstance probe(QStringLiteral("Zaehlix"));
        const QString path = probe.lockFilePath();
        // A lock file as a killed process leaves it: a process id that does not run.
        QProcess dead;
        dead.start(QStringLiteral("/bin/true"));
        QVERIFY(dead.waitForFinished());
        const qint64 pid = dead.processId() > 0 ? dead.processId() : 999999;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(pid) + "\nRivadivir\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        f.close();

        zx::SingleInstance again(QStringLiteral("Zaehlix"));
        QVERIFY(again.acquire());
    }

    // A lock file that names no running process must not keep the program from starting.
    void unheldLockFileIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x93\x00\xFFkaputt\n\n\x01");
        QTest::newRow("process of another machine")
            << QByteArray("1\nRivadivir\nein-anderer-rechner-" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    void unheldLockFileIsTakenOver()
    {
        QFETCH(QByteArray, content);
        zxtest::TempHome home;
        zx::SingleInstance instance(QStringLiteral("Zaehlix"));
        QFile f(instance.lockFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        QVERIFY(instance.acquire());
        QVERIFY(instance.holdsLock());
        // Now held: another copy is refused.
        QProcess second;
        second.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/Rivadivir"));
        second.setArguments({QStringLiteral("--message-log"), home.path() + QStringLiteral("/messages.log")});
        second.start();
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!QFile::exists(home.databasePath()));
    }

    // The real program on a garbled lock file starts and opens its database.
    void programStartsOverGarbledLockFile()
    {
        zxtest::TempHome home;
        const QString lockPath = zx::SingleInstance(QStringLiteral("Zaehlix")).lockFilePath();
        QFile f(lockPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xDE\xAD\xBE\xEF");
        f.close();

        const QString log = home.path() + QStringLiteral("/messages.log");
        QProcess program;
        program.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/Rivadivir"));
        program.setArguments({QStringLiteral("--message-log"), log, QStringLiteral("--quit-after-show")});
        program.start();
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFile::exists(home.databasePath()));
        QFile messages(log);
        const QString text = messages.open(QIODevice::ReadOnly) ? QString::fromUtf8(messages.readAll()) : QString();
        QVERIFY2(!text.contains(QStringLiteral("bereits gestartet")), qPrintable(text));
    }

    // When no lock file can be made at all (here a folder stands where the lock file belongs), the
    // program starts anyway and says so on stderr.
    void noLockPossibleStartsAnyway()
    {
        zxtest::TempHome home;
        const QString lockPath = zx::SingleInstance(QStringLiteral("Zaehlix")).lockFilePath();
        QVERIFY(QDir().mkpath(lockPath));

        zx::SingleInstance instance(QStringLiteral("Zaehlix"));
        QVERIFY(instance.acquire());
        QVERIFY(!instance.holdsLock());

        // The real program: it starts, and the line on stderr names the lock file.
        QProcess program;
        program.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/Rivadivir"));
        program.setArguments({QStringLiteral("--message-log"), home.path() + QStringLiteral("/messages.log"),
                              QStringLiteral("--quit-after-show")});
        program.start();
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFile::exists(home.databasePath()));
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("Die Sperrdatei ") + lockPath +
                              QStringLiteral(" kann nicht angelegt "
                                             "werden")),
                 qPrintable(err));
    }

    // A lock held by a running copy of the program still refuses; once that copy is gone its lock
    // is taken over.
    void runningProgramRefusesUntilItEnds()
    {
        zxtest::TempHome home;
        QProcess first;
        first.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/Rivadivir"));
        first.setArguments({QStringLiteral("--message-log"), home.path() + QStringLiteral("/first.log")});
        first.start();
        QVERIFY(first.waitForStarted());
        zx::SingleInstance probe(QStringLiteral("Zaehlix"));
        // The first copy holds the lock once its database exists (the lock comes before it).
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.databasePath()), 120000);
        QVERIFY(!probe.acquire());
        QVERIFY(!probe.holdsLock());

        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(probe.acquire());
        QVERIFY(probe.holdsLock());
    }

    // A copy that is refused asks the running one to show itself; a request waits for the running
    // copy's event loop, and only the holder of the lock listens.
    void refusedCopyBringsRunningOneForward()
    {
        zxtest::TempHome home;
        const QString name = QStringLiteral("Zaehlix - Erinnerung");
        zx::SingleInstance first(name);
        QVERIFY(first.acquire());
        int requests = 0;
        QVERIFY(first.listenForActivation([&requests] { ++requests; }));

        zx::SingleInstance second(name);
        QVERIFY(!second.acquire());
        QVERIFY(!second.listenForActivation([] {}));
        QVERIFY(second.requestActivation());
        QCOMPARE(requests, 0);
        QTRY_COMPARE(requests, 1);
    }

    // A socket left by a copy that was killed reaches nobody, and the next holder takes its place.
    void socketOfDeadCopyIsReplaced()
    {
        zxtest::TempHome home;
        const QString name = QStringLiteral("Zaehlix - Erinnerung");
        const QString socketPath = zx::SingleInstance(name).activationPath();
        {
            zx::SingleInstance dead(name);
            QVERIFY(dead.acquire());
            QVERIFY(dead.listenForActivation([] {}));
            QVERIFY(QFileInfo::exists(socketPath));
        }
        QVERIFY(!QFileInfo::exists(socketPath)); // removed on a normal end
        // As a kill leaves it: a bound socket nobody listens on.
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(socketPath);
        std::memcpy(addr.sun_path, bytes.constData(), size_t(bytes.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(socketPath));
        QVERIFY(!zx::SingleInstance(name).requestActivation());

        zx::SingleInstance next(name);
        QVERIFY(next.acquire());
        int requests = 0;
        QVERIFY(next.listenForActivation([&requests] { ++requests; }));
        QVERIFY(zx::SingleInstance(name).requestActivation());
        QTRY_COMPARE(requests, 1);
    }

    void lockIsPerName()
    {
        zxtest::TempHome home;
        zx::SingleInstance main(QStringLiteral("Zaehlix"));
        zx::SingleInstance reminder(QStringLiteral("Zaehlix - Erinnerung"));
        QVERIFY(main.acquire());
        QVERIFY(reminder.acquire());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
