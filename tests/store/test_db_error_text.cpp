/*
 * Checks how zx::dbErrorCause, zx::dbErrorText and zx::dbErrorReason turn a DbError's SQLite
 * result code and English message into German text for the user. Data-driven rows map primary and
 * extended codes to one of the cause constants, or to an empty string where no cause applies.
 * Further rows show that the message can supply a cause when the code gives none, but never
 * overrides one. The last test provokes each fault on a real temporary file through zx::Database
 * and checks the text of the thrown DbError, which is the cause, an empty line, then the step and
 * SQLite's message.
 */
#include "store/database.h"
#include "store/db_error_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sqlite3.h>

#include <functional>

using zx::Database;
using zx::DbError;

namespace {

// Expected causes, compared word for word. Each one is shared by several result codes in the
// tables below, so any change of wording must be made here as well.
const QString kInUse = QStringLiteral("Die Datenbank wird gerade von einem anderen Programm verwendet. Bitte schließen "
                                      "Sie das andere Programm und versuchen Sie es erneut.");
const QString kProtected = QStringLiteral("Die Datenbankdatei oder ihr Ordner ist schreibgeschützt oder nicht "
                                          "zugänglich. Bitte prüfen Sie die Zugriffsrechte.");
const QString kFull = QStringLiteral("Der Datenträger ist voll. Bitte schaffen Sie freien Speicherplatz und "
                                     "versuchen Sie es erneut.");
const QString kDamaged = QStringLiteral("Die Datenbankdatei ist beschädigt oder keine gültige Datenbank.");
const QString kIo = QStringLiteral("Beim Lesen oder Schreiben der Datenbankdatei ist ein Fehler aufgetreten. Bitte "
                                   "prüfen Sie den Datenträger.");
// No result code maps to this cause. It is only reached through the message text, as in "no such
// column" or "no such table" under SQLITE_ERROR.
const QString kMissing = QStringLiteral("Der Datei fehlt eine erwartete Tabelle oder Spalte; sie stammt vermutlich von "
                                        "einem anderen Programm oder ist beschädigt.");

} // namespace

class TestDbErrorText : public QObject
{
    Q_OBJECT

private slots:
    // Each extended code keeps its primary code in the low eight bits, for example
    // SQLITE_BUSY_SNAPSHOT under SQLITE_BUSY. The paired rows check that both codes give the same
    // cause.
    void causeByResultCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cause");
        QTest::newRow("busy") << SQLITE_BUSY << kInUse;
        QTest::newRow("busy snapshot (extended)") << SQLITE_BUSY_SNAPSHOT << kInUse;
        QTest::newRow("locked") << SQLITE_LOCKED << kInUse;
        QTest::newRow("locked shared cache (extended)") << SQLITE_LOCKED_SHAREDCACHE << kInUse;
        QTest::newRow("readonly") << SQLITE_READONLY << kProtected;
        QTest::newRow("readonly, file moved (extended)") << SQLITE_READONLY_DBMOVED << kProtected;
        QTest::newRow("cantopen") << SQLITE_CANTOPEN << kProtected;
        QTest::newRow("full") << SQLITE_FULL << kFull;
        QTest::newRow("corrupt") << SQLITE_CORRUPT << kDamaged;
        QTest::newRow("corrupt index (extended)") << SQLITE_CORRUPT_INDEX << kDamaged;
        QTest::newRow("notadb") << SQLITE_NOTADB << kDamaged;
        QTest::newRow("ioerr") << SQLITE_IOERR << kIo;
        QTest::newRow("short read (extended)") << SQLITE_IOERR_SHORT_READ << kIo;
        QTest::newRow("write error (extended)") << SQLITE_IOERR_WRITE << kIo;
        // Faults of the statement itself or of the layer have no cause a user could act on.
        QTest::newRow("error") << SQLITE_ERROR << QString();
        QTest::newRow("constraint") << SQLITE_CONSTRAINT << QString();
        QTest::newRow("misuse") << SQLITE_MISUSE << QString();
        // 0 is SQLITE_OK. It stands for errors that the Database layer raises without a SQLite
        // code.
        QTest::newRow("refused by the layer") << 0 << QString();
        // SQLITE_ROW is a step result, not an error, so it must not produce a cause.
        QTest::newRow("row") << SQLITE_ROW << QString();
    }
    // Every row uses the same message. So any cause comes only from the code, and rows expecting
    // none show that "database is locked" in the text does not add kInUse by itself. With
    // SQLITE_FULL the text is kFull + "\n\nAbfrage lesen: database is locked" and the reason is
    // kFull + "\ndatabase is locked". With SQLITE_ERROR they are just the detail and the bare
    // message.
    void causeByResultCode()
    {
        QFETCH(int, code);
        QFETCH(QString, cause);
        QCOMPARE(zx::dbErrorCause(code), cause);

        const DbError e(QStringLiteral("Abfrage lesen"), QStringLiteral("database is locked"), code);
        const QString detail = QStringLiteral("Abfrage lesen: database is locked");
        // dbErrorText separates cause and detail with an empty line, and the detail keeps the
        // step. dbErrorReason below uses a single newline and drops the step.
        QCOMPARE(zx::dbErrorText(e), cause.isEmpty() ? detail : cause + QStringLiteral("\n\n") + detail);
        QCOMPARE(zx::dbErrorReason(e), cause.isEmpty() ? QStringLiteral("database is locked")
                                                       : cause + QStringLiteral("\ndatabase is locked"));
    }

    // What the user reads first for the errors met on real files: the German cause, never SQLite's
    // English text; the step and that text follow after an empty line.
    void firstLineOfText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("firstLine");
        // Under SQLITE_ERROR the cause is taken from the message. Both the missing-column and
        // missing-table texts must lead to kMissing.
        QTest::newRow("column missing at start") << SQLITE_ERROR << QStringLiteral("Anweisung vorbereiten")
                                                 << QStringLiteral("no such column: d.Stand") << kMissing;
        QTest::newRow("table missing") << SQLITE_ERROR << QStringLiteral("Anweisung vorbereiten")
                                       << QStringLiteral("no such table: tab_daten") << kMissing;
        QTest::newRow("malformed in the reminder") << SQLITE_CORRUPT << QStringLiteral("Abfrage lesen")
                                                   << QStringLiteral("database disk image is malformed") << kDamaged;
        // The same "malformed" text gives a shorter literal cause, not kDamaged, when the code is
        // plain SQLITE_ERROR. So kDamaged stays tied to the codes.
        QTest::newRow("malformed, code of the plain error")
            << SQLITE_ERROR << QStringLiteral("Abfrage lesen") << QStringLiteral("database disk image is malformed")
            << QStringLiteral("Die Datei ist beschädigt.");
        // Precedence: a code with its own cause ignores the message. SQLITE_FULL with "no such
        // column" gives kFull, not kMissing.
        QTest::newRow("the code's cause wins over the text")
            << SQLITE_FULL << QStringLiteral("Abfrage lesen") << QStringLiteral("no such column: x") << kFull;
        // With no cause the text is a single line, so the first line is the whole message, "step:
        // reason".
        QTest::newRow("syntax error: no cause")
            << SQLITE_ERROR << QStringLiteral("Anweisung vorbereiten") << QStringLiteral("near \"SELEC\": syntax error")
            << QStringLiteral("Anweisung vorbereiten: near \"SELEC\": syntax error");
    }
    void firstLineOfText()
    {
        QFETCH(int, code);
        QFETCH(QString, step);
        QFETCH(QString, reason);
        QFETCH(QString, firstLine);
        const DbError e(step, reason, code);
        // With a cause, splitting gives three parts: the cause, an empty string and the message.
        // Without one it gives one part, so first and last are then the same element.
        const QStringList lines = zx::dbErrorText(e).split(QLatin1Char('\n'));
        QCOMPARE(lines.first(), firstLine);
        // The message is "step: reason" and contains no newline in these rows, so the last part is
        // all of it.
        QCOMPARE(lines.last(), e.message());
    }

    // The codes the layer really reports for faults met on real files.
    void realFaults_data()
    {
        // The fault names are matched as strings in realFaults. A name no branch knows provokes
        // nothing and ends in QFAIL("no error").
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        QTest::newRow("another connection writes") << QStringLiteral("busy") << kInUse;
        QTest::newRow("opened read-only") << QStringLiteral("readonly") << kProtected;
        QTest::newRow("folder missing") << QStringLiteral("cantopen") << kProtected;
        QTest::newRow("page limit reached") << QStringLiteral("full") << kFull;
        QTest::newRow("no database") << QStringLiteral("notadb") << kDamaged;
        QTest::newRow("damaged page") << QStringLiteral("corrupt") << kDamaged;
        QTest::newRow("column missing") << QStringLiteral("column") << kMissing;
    }
    // Every row starts from a fresh temporary directory and a file holding table t with 50 rows of
    // 200 characters each. setup goes out of scope at the inner closing brace, before any fault is
    // provoked.
    void realFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Rivadivir.dbs"));
        {
            Database setup;
            setup.open(path);
            setup.execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
            for (int i = 0; i < 50; ++i)
                setup.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QString(200, QLatin1Char('a'))});
        }
        Database other;
        Database db;
        // The lambda captures by reference so the branches can use dir, path, other and db. Each
        // branch must end in a call that throws DbError.
        const std::function<void()> action = [&] {
            if (fault == QLatin1String("busy")) {
                other.open(path);
                // other keeps a write transaction open with an uncommitted insert. The write by
                // the second connection, db, on the same file is therefore expected to fail as
                // busy, which maps to kInUse.
                other.beginTransaction();
                other.execute(QStringLiteral("INSERT INTO t VALUES ('x')"));
                db.open(path);
                db.execute(QStringLiteral("INSERT INTO t VALUES ('y')"));
            } else if (fault == QLatin1String("readonly")) {
                db.open(path, Database::OpenMode::ReadOnly);
                db.execute(QStringLiteral("INSERT INTO t VALUES ('y')"));
            } else if (fault == QLatin1String("cantopen")) {
                // The folder "fehlt" does not exist inside the temporary directory, so the open
                // itself is expected to throw.
                db.open(dir.filePath(QStringLiteral("fehlt/Rivadivir.dbs")));
            } else if (fault == QLatin1String("full")) {
                db.open(path);
                // SQLite does not lower max_page_count below the file's current size, so the limit
                // pins the file where it is. The 5000-character row needs a new page and fails as
                // full.
                db.query(QStringLiteral("PRAGMA max_page_count = 1"));
                db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {QString(5000, QLatin1Char('b'))});
            } else if (fault == QLatin1String("notadb")) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                // The whole file is replaced by 4096 bytes without a SQLite header, so the open is
                // expected to fail as notadb.
                f.write(QByteArray(4096, 'z'));
                f.close();
                db.open(path);
            } else if (fault == QLatin1String("corrupt")) {
                // Page 2 is the table's root page: its page kind byte becomes one that does not exist.
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite));
                // The page size is the big-endian 16-bit value at header bytes 16 and 17, which
                // read(18).right(2) picks out. Pages count from 1, so offset pageSize is the first
                // byte of page 2.
                const int pageSize = int(qFromBigEndian<quint16>(f.read(18).right(2).constData()));
                QVERIFY(f.seek(pageSize));
                f.write("\x7F\x13\x37\xA5", 4);
                f.close();
                db.open(path);
                // Reading all of t walks the damaged root page, so this query is what throws.
                db.query(QStringLiteral("SELECT * FROM t"));
            } else if (fault == QLatin1String("column")) {
                db.open(path, Database::OpenMode::ReadOnly);
                // Table t has only column a, so d.Stand fails as SQLITE_ERROR with "no such
                // column". The cause then comes from the message.
                db.query(QStringLiteral("SELECT d.Stand FROM t d"));
            }
        };
        try {
            action();
            QFAIL("no error");
        } catch (const DbError &e) {
            // The text must begin with the cause and the empty line, and end with the message. On
            // failure the full text is printed.
            QVERIFY2(zx::dbErrorText(e).startsWith(cause + QStringLiteral("\n\n")), qPrintable(zx::dbErrorText(e)));
            QVERIFY(zx::dbErrorText(e).endsWith(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDbErrorText)
#include "test_db_error_text.moc"
