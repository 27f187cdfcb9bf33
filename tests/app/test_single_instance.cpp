#include "single_instance.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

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
