// Saves that the system refuses: another program holds the database locked, the file or its folder
// is write-protected, the disk is full. Each time the user is told why, the reading editor stays
// open with what was typed, nothing is half-written, and the next Save works once the cause is gone.
#include "db_fixture.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString childPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zx_reliability_child");
}

// Reads the child's output up to (and including) the first line that starts with `prefix`.
QString waitForLine(QProcess &p, const QString &prefix, QStringList *before = nullptr)
{
    QString pending;
    for (;;) {
        while (p.canReadLine()) {
            const QString line = QString::fromUtf8(p.readLine()).chopped(1);
            if (line.startsWith(prefix))
                return line;
            if (before)
                before->append(line);
        }
        if (!p.waitForReadyRead(60000))
            return QStringLiteral("(no line \"%1\"; stderr: %2)")
                .arg(prefix, QString::fromUtf8(p.readAllStandardError()));
    }
}

int rowCount(const QString &path)
{
    zx::Database db;
    db.open(path, zx::Database::OpenMode::ReadOnly);
    return db.query(QStringLiteral("SELECT count(*) FROM tab_daten")).fieldAsText(0).toInt();
}

QString integrity(const QString &path)
{
    zx::Database db;
    db.open(path, zx::Database::OpenMode::ReadOnly);
    return db.query(QStringLiteral("PRAGMA integrity_check")).fieldAsText(0);
}

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void saveRefusedThenWorks_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        QTest::newRow("locked by another program") << "locked"
                                                   << "Die Datenbank wird gerade von einem anderen Programm verwendet.";
        QTest::newRow("file write-protected")
            << "read-only file"
            << "Die Datenbankdatei oder ihr Ordner ist schreibgeschützt oder nicht zugänglich.";
        QTest::newRow("folder write-protected")
            << "read-only folder"
            << "Die Datenbankdatei oder ihr Ordner ist schreibgeschützt oder nicht zugänglich.";
        // SQLite reports a write refused at the size limit (EFBIG) as a write error, not as a full disk.
        QTest::newRow("file size limit reached")
            << "full"
            << "Beim Lesen oder Schreiben der Datenbankdatei ist ein Fehler aufgetreten.";
    }
    void saveRefusedThenWorks()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Another user must reach the file when the child runs without root's rights.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
        const QString folder = dir.path() + QStringLiteral("/Zaehlix");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Rivadivir.dbs");
        QString meter;
        {
            zxtest::DbFixture fx(path);
            QVERIFY(fx.isValid());
            meter = fx.addMeter();
            for (int i = 1; i <= 20; ++i)
                fx.addReading(meter, QStringLiteral("2024-01-%1").arg(i, 2, 10, QLatin1Char('0')),
                              QString::number(100 * i));
        }
        const auto writable = QFileDevice::Permissions(0x7777);
        QFile::setPermissions(folder, writable);
        QFile::setPermissions(path, QFileDevice::Permissions(0x6666));
        const int before = rowCount(path);

        QString program = childPath();
        QStringList args{QStringLiteral("save-twice"), path, meter, QStringLiteral("123,5")};
        if (fault.startsWith(QLatin1String("read-only"))) {
            // File modes do not bind root: the editor runs as an ordinary user.
            if (fault == QLatin1String("read-only file"))
                QFile::setPermissions(path, QFileDevice::Permissions(0x4444));
            else
                QFile::setPermissions(folder, QFileDevice::Permissions(0x5555));
            program = QStringLiteral("setpriv");
            args.prepend(childPath());
            args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), QStringLiteral("--")} +
                   args;
        } else if (fault == QLatin1String("full")) {
            // Smaller than the journal's first page: the save cannot write, as on a full disk.
            args << QStringLiteral("1024");
        }

        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        editor.setProcessEnvironment(env);
        editor.start(program, args);
        QVERIFY2(editor.waitForStarted(), qPrintable(editor.errorString()));
        QCOMPARE(waitForLine(editor, QStringLiteral("ready")), QStringLiteral("ready"));

        // Another program takes the lock once the editor is open, and keeps it past the time-out.
        QProcess holder;
        if (fault == QLatin1String("locked")) {
            holder.start(childPath(), {QStringLiteral("hold-lock"), path, QStringLiteral("0")});
            QCOMPARE(waitForLine(holder, QStringLiteral("locked")), QStringLiteral("locked"));
        }
        editor.write("save\n");
        QStringList messages;
        const QString first = waitForLine(editor, QStringLiteral("first "), &messages);

        // The user was told why, the dialog is open and holds the input.
        QCOMPARE(first, QStringLiteral("first accepted=0 open=1 stand=123,5 remark=zweite Zeile id="));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(QStringLiteral("message ") + cause), qPrintable(messages.first()));

        // The cause goes away; the file holds no trace of the refused save.
        if (fault == QLatin1String("locked")) {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(30000));
            QCOMPARE(holder.exitCode(), 0);
        }
        QFile::setPermissions(folder, writable);
        QFile::setPermissions(path, QFileDevice::Permissions(0x6666));
        QCOMPARE(rowCount(path), before);
        QCOMPARE(integrity(path), QStringLiteral("ok"));

        editor.write("retry\n");
        editor.closeWriteChannel();
        const QString second = waitForLine(editor, QStringLiteral("second "));
        QVERIFY2(second.startsWith(QStringLiteral("second accepted=1 open=0 stand=123,5 remark=zweite Zeile id=DT")),
                 qPrintable(second));
        QVERIFY(editor.waitForFinished(30000));
        QCOMPARE(editor.exitCode(), 0);
        QCOMPARE(rowCount(path), before + 1);
        QCOMPARE(integrity(path), QStringLiteral("ok"));
        zx::Database db;
        db.open(path, zx::Database::OpenMode::ReadOnly);
        const zx::QueryResult row =
            db.query(QStringLiteral("SELECT Stand, Bemerkung FROM tab_daten WHERE Daten_ID = ?"),
                     {second.section(QStringLiteral("id="), 1)});
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(row.fieldAsText(0), QStringLiteral("123.5"));
        QCOMPARE(row.fieldAsText(1), QStringLiteral("zweite Zeile"));
    }

    // The reminder or a backup reads the file at the same moment: a lock held briefly delays the
    // save, it does not fail it.
    void briefLockDoesNotFailTheSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Rivadivir.dbs"));
        QString meter;
        {
            zxtest::DbFixture fx(path);
            QVERIFY(fx.isValid());
            meter = fx.addMeter();
        }
        QProcess editor;
        editor.start(childPath(), {QStringLiteral("save-twice"), path, meter, QStringLiteral("7")});
        QCOMPARE(waitForLine(editor, QStringLiteral("ready")), QStringLiteral("ready"));
        QProcess holder;
        holder.start(childPath(), {QStringLiteral("hold-lock"), path, QStringLiteral("300")});
        QCOMPARE(waitForLine(holder, QStringLiteral("locked")), QStringLiteral("locked"));
        editor.write("save\n");
        QStringList messages;
        const QString first = waitForLine(editor, QStringLiteral("first "), &messages);
        QVERIFY2(first.startsWith(QStringLiteral("first accepted=1 open=0 stand=7 ")), qPrintable(first));
        QCOMPARE(messages, QStringList());
        editor.closeWriteChannel();
        QVERIFY(editor.waitForFinished(30000));
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(rowCount(path), 1);
    }
};

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "test_save_faults.moc"
