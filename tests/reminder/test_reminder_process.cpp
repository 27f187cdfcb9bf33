#include "app_core/single_instance.h"
#include "db_fixture.h"
#include "platform/date_text.h"
#include "store/additions.h"
#include "store/meter_extras.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <memory>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Run
{
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString log;
};

// Ablesewecker as the desktop starts it, in the temporary HOME. Messages go to a log instead of a
// dialog, so a run can never wait for the user; a window left open fails the run by time-out.
Run runReminder(const zxtest::TempHome &home, const QStringList &extra = {})
{
    const QString log = home.path() + QStringLiteral("/messages.log");
    QFile::remove(log);
    QProcess p;
    p.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/Ablesewecker"));
    p.setArguments(QStringList{QStringLiteral("--message-log"), log} + extra);
    p.start();
    Run run;
    run.finished = p.waitForFinished(60000);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.log = QString::fromUtf8(fileBytes(log));
    return run;
}

// Dates around the real today with wide margins: the child process runs on the real clock.
QDate today()
{
    return QDate::currentDate();
}

} // namespace

class TestReminderProcess : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        QVERIFY(QDir().mkpath(m_home->dataFolder()));
    }
    void cleanup() { m_home.reset(); }

    void dueMetersShownInWindow()
    {
        QStringList expected;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            QVERIFY(fx.isValid());
            zxtest::ObjectValues house;
            house.bezeichnung = QStringLiteral("Wohnhaus");
            const QString houseId = fx.addObject(house);
            zxtest::MeterValues strom;
            strom.bezeichnung = QStringLiteral("Strom");
            strom.standort = QStringLiteral("Keller");
            strom.objektId = houseId;
            strom.intervall = 3;
            strom.erinnerung = 1;
            const QDate read = today().addMonths(-3);
            fx.addReading(fx.addMeter(strom), zx::dateToStored(read), QStringLiteral("1"));
            zxtest::MeterValues wasser;
            wasser.bezeichnung = QStringLiteral("Wasser");
            wasser.anfangsDatum = zx::dateToStored(today().addDays(-30));
            wasser.intervall = 2;
            wasser.erinnerung = 1;
            fx.addMeter(wasser);
            zxtest::MeterValues gas; // next date a month ahead
            gas.bezeichnung = QStringLiteral("Gas");
            gas.anfangsDatum = zx::dateToStored(today().addDays(-2));
            gas.intervall = 3;
            gas.erinnerung = 1;
            fx.addMeter(gas);
            zxtest::MeterValues oel; // reminder off
            oel.bezeichnung = QStringLiteral("Öl");
            oel.anfangsDatum = QStringLiteral("2015-01-01");
            oel.intervall = 3;
            fx.addMeter(oel);
            expected << zx::dateToDisplay(read.addMonths(1)) + QStringLiteral("\tStrom\tWohnhaus\tKeller")
                     << zx::dateToDisplay(today().addDays(-23)) + QStringLiteral("\tWasser\t\t");
        }
        const QByteArray before = fileBytes(m_home->databasePath());
        // The main program's lock does not keep the reminder from starting.
        zx::SingleInstance mainProgram(QStringLiteral("Zaehlix"));
        QVERIFY(mainProgram.acquire());

        const Run run = runReminder(*m_home, {QStringLiteral("--quit-after-show")});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QCOMPARE(run.log, QString());
        QCOMPARE(fileBytes(m_home->databasePath()), before);
    }

    // A meter whose calibration ended is shown with nothing else due; the settings switch hides it.
    void endedCalibrationShownUnlessSwitchedOff_data()
    {
        QTest::addColumn<QByteArray>("ini"); // empty: no settings file
        QTest::addColumn<bool>("shown");
        QTest::newRow("no settings file") << QByteArray() << true;
        QTest::newRow("switched off") << QByteArray("[CONFIG]\nEichung=0\n") << false;
    }
    void endedCalibrationShownUnlessSwitchedOff()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, shown);
        const int ended = today().year() - 1;
        {
            zxtest::DbFixture fx(m_home->databasePath());
            QVERIFY(fx.isValid());
            QVERIFY(zx::createMissingAdditionTables(fx.db()));
            zxtest::MeterValues wasser; // no reminder, no reading due
            wasser.bezeichnung = QStringLiteral("Wasser");
            wasser.nummer = QStringLiteral("KW-7");
            zx::MeterExtrasRecord extras;
            extras.Zaehler_ID = fx.addMeter(wasser);
            extras.GeeichtBis = ended;
            QCOMPARE(zx::saveMeterExtras(fx.db(), extras), zx::SaveResult::Saved);
        }
        if (!ini.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(m_home->settingsPath()).path()));
            QFile f(m_home->settingsPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(ini), qint64(ini.size()));
        }
        const QByteArray before = fileBytes(m_home->databasePath());
        // Without the window the program ends by itself; with it, --quit-after-show ends it.
        const Run run = runReminder(*m_home, {QStringLiteral("--quit-after-show")});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, shown ? QStringLiteral("31.12.") + QString::number(ended) +
                                      QStringLiteral("\tWasser\tKW-7\t\tabgelaufen\n")
                                : QString());
        QCOMPARE(run.log, QString());
        QCOMPARE(fileBytes(m_home->databasePath()), before);
    }

    void nothingDueEndsAtOnce()
    {
        {
            zxtest::DbFixture fx(m_home->databasePath());
            QVERIFY(fx.isValid());
            zxtest::MeterValues gas;
            gas.bezeichnung = QStringLiteral("Gas");
            gas.anfangsDatum = zx::dateToStored(today().addDays(-2));
            gas.intervall = 3;
            gas.erinnerung = 1;
            fx.addMeter(gas);
        }
        const QByteArray before = fileBytes(m_home->databasePath());
        // No --quit-after-show: a window would keep the program running into the time-out.
        const Run run = runReminder(*m_home);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.log, QString());
        QCOMPARE(fileBytes(m_home->databasePath()), before);
    }

    // The program reads the database while it starts up and reports what it found only once it
    // holds its lock: the missing program-data folder still ends it with the error message.
    void missingDataFolderIsReported()
    {
        QVERIFY(QDir(m_home->dataFolder()).removeRecursively());
        const Run run = runReminder(*m_home);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.log.contains(QStringLiteral("Das Verzeichnis für die Programmdaten wurde nicht gefunden!")),
                 qPrintable(run.log));
        QVERIFY(!QFileInfo::exists(m_home->dataFolder()));
    }

    // The reminder shows no help, so the help viewer's libraries (Qt Help and the SQL module beneath
    // it) are not loaded at its start, which they would only hold up.
    void startsWithoutTheHelpLibraries()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The dynamic loader lists the libraries it loads for the program and ends without running it.
        env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/Ablesewecker"), QStringList());
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        const QString libraries = QString::fromLocal8Bit(p.readAllStandardOutput());
        QVERIFY2(libraries.contains(QStringLiteral("libQt6Widgets.so")), qPrintable(libraries));
        QVERIFY2(!libraries.contains(QStringLiteral("libQt6Help")), qPrintable(libraries));
        QVERIFY2(!libraries.contains(QStringLiteral("libQt6Sql")), qPrintable(libraries));
    }

    void missingDatabaseStaysMissing()
    {
        const Run run = runReminder(*m_home);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.log, QString());
        QVERIFY(!QFile::exists(m_home->databasePath()));
        QCOMPARE(QDir(m_home->dataFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // A second copy ends by itself at once, with no message box of its own, which would wait
    // under the first copy's window (it stays on top) for an OK nobody can see. It runs with the
    // real message boxes: one shown would keep it running into the time-out.
    void secondCopyEndsAtOnce_data()
    {
        QTest::addColumn<bool>("firstShowsWindow"); // else a lock alone, nobody listening
        QTest::newRow("first copy shows its window") << true;
        QTest::newRow("lock held, first copy unreachable") << false;
    }
    void secondCopyEndsAtOnce()
    {
        QFETCH(bool, firstShowsWindow);
        const QString name = QStringLiteral("Zaehlix - Erinnerung");
        QProcess first;
        std::unique_ptr<zx::SingleInstance> lockOnly;
        if (firstShowsWindow) {
            {
                zxtest::DbFixture fx(m_home->databasePath());
                QVERIFY(fx.isValid());
                zxtest::MeterValues strom;
                strom.bezeichnung = QStringLiteral("Strom");
                strom.anfangsDatum = zx::dateToStored(today().addDays(-30));
                strom.intervall = 2;
                strom.erinnerung = 1;
                fx.addMeter(strom);
            }
            first.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/Ablesewecker"));
            first.setArguments({QStringLiteral("--message-log"), m_home->path() + QStringLiteral("/first.log")});
            first.start();
            QVERIFY(first.waitForStarted());
            // The first copy listens for the others as soon as it holds the lock.
            const QString socket = zx::SingleInstance(name).activationPath();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(socket).exists(), 20000);
        } else {
            lockOnly = std::make_unique<zx::SingleInstance>(name);
            QVERIFY(lockOnly->acquire());
        }

        QProcess second;
        second.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/Ablesewecker"));
        second.start();
        const bool ended = second.waitForFinished(20000);
        if (!ended) {
            second.kill();
            second.waitForFinished();
        }
        QVERIFY2(ended, "the second copy waits for an answer");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        if (firstShowsWindow) {
            QCOMPARE(second.readAllStandardError(), QByteArray());
            // The first copy goes on showing its window.
            QCOMPARE(first.state(), QProcess::Running);
            first.kill();
            QVERIFY(first.waitForFinished(30000));
            QCOMPARE(fileBytes(m_home->path() + QStringLiteral("/first.log")), QByteArray());
        } else {
            QVERIFY(lockOnly->acquire()); // still its lock
        }
    }

private:
    std::unique_ptr<zxtest::TempHome> m_home;
};

QTEST_GUILESS_MAIN(TestReminderProcess)
#include "test_reminder_process.moc"
