// A reading the editor reported as saved survives the program being killed at any moment.
#include "db_fixture.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

namespace {

QString childPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zx_reliability_child");
}

} // namespace

class TestKillDuringSave : public QObject
{
    Q_OBJECT

private slots:
    // The child saves readings through the editor in a loop and is killed (SIGKILL) after a random
    // number of microseconds, so the kill lands at every step of a save: typing, key, insert,
    // journal, commit. After every kill the file must pass the integrity check and hold every
    // reading the child had reported, with its value.
    void killedWhileSaving()
    {
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        const QString meter = fx.addMeter();
        fx.db().close();

        QRandomGenerator rng(20261216);  // fixed, so a failure can be repeated
        QMap<QString, QString> reported; // Daten_ID -> Stand
        int killsAfterSaves = 0;
        const int kKills = 16;
        for (int kill = 0; kill < kKills; ++kill) {
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(childPath(),
                        {QStringLiteral("save-loop"), fx.path(), meter, QString::number(1000 * (kill + 1))});
            QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
            // Let the first saves happen, then kill at a random moment within the next saves.
            QVERIFY2(child.waitForReadyRead(60000), child.readAllStandardError().constData());
            QThread::usleep(rng.bounded(0, 400000));
            child.kill();
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);

            int savedThisRun = 0;
            const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() == 3 && parts[0] == "saved") {
                    reported.insert(QString::fromLatin1(parts[1]), QString::fromLatin1(parts[2]));
                    ++savedThisRun;
                } else {
                    QVERIFY2(line.isEmpty() || parts.size() < 3, line.constData()); // a cut-off last line
                }
            }
            killsAfterSaves += savedThisRun > 0;

            zx::Database db;
            db.open(fx.path());
            QCOMPARE(db.query(QStringLiteral("PRAGMA integrity_check")).fieldAsText(0), QStringLiteral("ok"));
            const zx::QueryResult rows =
                db.query(QStringLiteral("SELECT Daten_ID, Stand, Zaehler_ID, Bemerkung FROM tab_daten"));
            QMap<QString, QString> stored;
            zx::QueryResult r = rows;
            for (; !r.atEnd(); r.next()) {
                stored.insert(r.fieldAsText(0), r.fieldAsText(1));
                // Never a half-written row.
                QCOMPARE(r.fieldAsText(2), meter);
                QCOMPARE(r.fieldAsText(3), QStringLiteral("Lauf"));
            }
            for (auto it = reported.cbegin(); it != reported.cend(); ++it)
                QVERIFY2(stored.value(it.key()) == it.value(),
                         qPrintable(
                             QStringLiteral("reading %1 (%2) lost after kill %3").arg(it.key(), it.value()).arg(kill)));
        }
        qInfo("%d kills, %d of them after at least one save, %lld readings reported saved, none lost", kKills,
              killsAfterSaves, qlonglong(reported.size()));
        QVERIFY(killsAfterSaves > 0);
    }
};

QTEST_GUILESS_MAIN(TestKillDuringSave)
#include "test_kill_during_save.moc"
