/*
 * Tests zx::Database, the SQLite wrapper used by the store: how it opens and refuses files, binds
 * parameters and stores text one byte per character, converts results by declared column type,
 * walks rows through QueryResult and forEachRow, reports errors through DbError, handles
 * transactions and TransactionGuard, waits on locks and survives its file being shortened while
 * open. Each test gets a fresh temporary directory and m_db opened on test.dbs with table t, whose
 * columns carry the declared types the conversion tests rely on; cleanup closes the connection
 * before deleting the directory.
 */
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using zx::Database;
using zx::DbError;
using zx::QueryResult;
using zx::TransactionGuard;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Reopened by init for each test and closed by cleanup, so no state carries from one test to
    // the next.
    Database m_db;

    QString file(const QString &name) const { return m_dir->filePath(name); }

private slots:
    void init()
    {
        // A new directory per test keeps files and side files of one test away from the next.
        m_dir = new QTemporaryDir;
        m_db.open(file(QStringLiteral("test.dbs")));
        // The declared types INTEGER, TINYINT, DATE, VARCHAR and TEXT decide how fieldAsText reads
        // each column.
        m_db.execute(QStringLiteral("CREATE TABLE t (Id VARCHAR(10) PRIMARY KEY, Pos INTEGER, Typ TINYINT, "
                                    "Datum DATE, Stand VARCHAR(20), Info TEXT)"));
    }
    void cleanup()
    {
        m_db.close();
        delete m_dir;
        m_dir = nullptr;
    }

    // --- opening -------------------------------------------------------------------------------

    void openCreatesMissingFileWithUtf8Path()
    {
        // An umlaut and a space in the folder name check that the path reaches SQLite intact.
        const QString path = file(QStringLiteral("Zähler ö/Daten.dbs"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        Database db;
        db.open(path);
        QVERIFY(db.isOpen());
        QCOMPARE(db.path(), path);
        db.execute(QStringLiteral("CREATE TABLE x (a)"));
        db.close();
        QVERIFY(!db.isOpen());
        // A non-empty file shows the table was written to disk after close.
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void openRefusesWhatIsNoDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file") << QByteArray("Das ist keine Datenbank.\r\n").repeated(40);
        QTest::newRow("short garbage") << QByteArray("xyz");
        QByteArray header("SQLite format 3"); // right magic without its NUL, then garbage
        // The 15 bytes of text lack the 16th, NUL byte of the SQLite header, and 4081 bytes of
        // filler make 4096 bytes in all.
        QTest::newRow("almost a header") << header + QByteArray(4081, '\xAB');
    }
    void openRefusesWhatIsNoDatabase()
    {
        QFETCH(QByteArray, content);
        const QString path = file(QStringLiteral("garbage.dbs"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Database db;
        try {
            db.open(path);
            QFAIL("open accepted a file that is not a database");
        } catch (const DbError &e) {
            QVERIFY(!e.reason().isEmpty());
            // The message must include the reason so a caller showing only the message loses
            // nothing.
            QVERIFY(e.message().contains(e.reason()));
        }
        QVERIFY(!db.isOpen());
        // Refusing a file must leave its bytes exactly as they were.
        QCOMPARE(fileBytes(path), content);
        // Only the file itself may match, so no journal or other side file starting with its name
        // is left behind.
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("garbage*")}, QDir::Files),
                 QStringList{QStringLiteral("garbage.dbs")});
    }

    void openInMissingFolderFails()
    {
        Database db;
        // Opening does not create missing folders.
        QVERIFY_THROWS_EXCEPTION(DbError, db.open(file(QStringLiteral("nicht/da/x.dbs"))));
        QVERIFY(!db.isOpen());
    }

    void readOnlyNeitherCreatesNorWrites()
    {
        Database db;
        const QString missing = file(QStringLiteral("fehlt.dbs"));
        // A read-only open of a missing file fails without creating it.
        QVERIFY_THROWS_EXCEPTION(DbError, db.open(missing, Database::OpenMode::ReadOnly));
        QVERIFY(!QFile::exists(missing));
        QVERIFY(!db.isOpen());

        m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('a')"));
        // The bytes are taken after the write through m_db so the read-only session can be
        // compared against them.
        const QByteArray before = fileBytes(file(QStringLiteral("test.dbs")));
        db.open(file(QStringLiteral("test.dbs")), Database::OpenMode::ReadOnly);
        QCOMPARE(db.query(QStringLiteral("SELECT Id FROM t")).fieldAsText(0), QStringLiteral("a"));
        // Both a row insert and a schema change are refused on a read-only connection.
        QVERIFY_THROWS_EXCEPTION(DbError, db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('b')")));
        QVERIFY_THROWS_EXCEPTION(DbError, db.execute(QStringLiteral("CREATE TABLE u (x)")));
        db.close();
        // Reading and the refused writes leave the file byte for byte unchanged.
        QCOMPARE(fileBytes(file(QStringLiteral("test.dbs"))), before);
    }

    void statementsOnClosedDatabaseThrow()
    {
        Database db;
        QVERIFY_THROWS_EXCEPTION(DbError, db.execute(QStringLiteral("SELECT 1")));
        QVERIFY_THROWS_EXCEPTION(DbError, db.query(QStringLiteral("SELECT 1")));
        // A never-opened connection reports no transaction.
        QVERIFY(!db.inTransaction());
    }

    void moveKeepsTheConnection()
    {
        // The moved-from object reports closed, and the table stays reachable through the object
        // that received the connection.
        Database other(std::move(m_db));
        QVERIFY(!m_db.isOpen());
        QVERIFY(other.tableExists(QStringLiteral("t")));
        m_db = std::move(other);
        QVERIFY(m_db.isOpen());
        QVERIFY(m_db.tableExists(QStringLiteral("t")));
    }

    // --- parameters and text ---------------------------------------------------------------------

    void textIsStoredAsAnsiBytes()
    {
        const QString text = QStringLiteral("Zählerstand €");
        m_db.execute(QStringLiteral("INSERT INTO t (Id, Stand) VALUES (?, ?)"), {QStringLiteral("A"), text});
        QueryResult r =
            m_db.query(QStringLiteral("SELECT Stand, hex(Stand) AS H, length(CAST(Stand AS BLOB)) AS L FROM t"));
        // 13 characters give 13 bytes, so every character, ä and € included, is stored as one
        // byte.
        QCOMPARE(r.text(QStringLiteral("H")), QStringLiteral("5AE4686C65727374616E642080"));
        QCOMPARE(r.text(QStringLiteral("L")), QStringLiteral("13"));
        // Read back, the bytes decode to the original text.
        QCOMPARE(r.text(QStringLiteral("Stand")), text);
    }

    void statementTextIsAnsiToo()
    {
        // A literal in the statement text lands in the file exactly like a bound value.
        m_db.execute(QStringLiteral("INSERT INTO t (Id, Stand) VALUES ('B', 'Größe €')"));
        QueryResult r =
            m_db.query(QStringLiteral("SELECT hex(Stand) AS H FROM t WHERE Stand = ?"), {QStringLiteral("Größe €")});
        QCOMPARE(r.rowCount(), 1);
        // Seven characters give 14 hex digits, one byte each, and the bound value matched the
        // literal, so both were encoded the same way.
        QCOMPARE(r.text(QStringLiteral("H")), QStringLiteral("4772F6DF652080"));
    }

    void parameterKinds_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("sqlType");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QVariant(QStringLiteral("abc")) << "text"
                              << "abc";
        QTest::newRow("empty text is not NULL") << QVariant(QStringLiteral("")) << "text"
                                                << "";
        // A null QString still binds as empty text; only an invalid variant or nullptr binds NULL.
        QTest::newRow("null QString is empty text") << QVariant(QString()) << "text"
                                                    << "";
        QTest::newRow("invalid variant is NULL") << QVariant() << "null"
                                                 << "";
        QTest::newRow("nullptr is NULL") << QVariant::fromValue(nullptr) << "null"
                                         << "";
        QTest::newRow("int") << QVariant(42) << "integer"
                             << "42";
        // The value is beyond 32 bits, so it must be bound as a 64-bit integer.
        QTest::newRow("negative long long") << QVariant(qlonglong(-9000000000LL)) << "integer"
                                            << "-9000000000";
        QTest::newRow("bool") << QVariant(true) << "integer"
                              << "1";
        QTest::newRow("double") << QVariant(2.5) << "real"
                                << "2.5";
        QTest::newRow("quotes stay") << QVariant(QStringLiteral("O'Brien \"x\"")) << "text"
                                     << "O'Brien \"x\"";
    }
    void parameterKinds()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, sqlType);
        QFETCH(QString, text);
        QCOMPARE(m_db.query(QStringLiteral("SELECT typeof(?) AS T"), {value}).text(QStringLiteral("T")), sqlType);
        m_db.execute(QStringLiteral("INSERT INTO t (Id, Info) VALUES ('P', ?)"), {value});
        QueryResult r = m_db.query(QStringLiteral("SELECT Info FROM t WHERE Id = 'P'"));
        QCOMPARE(r.text(QStringLiteral("Info")), text);
        // Only values bound as NULL read back as null; empty text does not.
        QCOMPARE(r.isNull(r.fieldIndex(QStringLiteral("Info"))), sqlType == QLatin1String("null"));
    }

    void badParametersThrow()
    {
        const QString sql = QStringLiteral("INSERT INTO t (Id, Info) VALUES (?, ?)");
        // Too few values, an unsupported type such as QDate, and too many values all throw.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.execute(sql, {QStringLiteral("X")}));
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.execute(sql, {QStringLiteral("X"), QDate(2024, 1, 1)}));
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.execute(sql, {QStringLiteral("X"), 1, 2}));
        // None of the failed executions inserted a row.
        QCOMPARE(m_db.query(QStringLiteral("SELECT * FROM t")).rowCount(), 0);
    }

    // --- reading results -------------------------------------------------------------------------

    // The declared type decides how a column comes back; only INTEGER gives numbers.
    void fieldAsTextFollowsDeclaredType_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("INTEGER from text digits") << "Pos" << QVariant(QStringLiteral("7")) << "7";
        // A real stored in an INTEGER column reads as an integer, so 5.75 becomes 5.
        QTest::newRow("INTEGER from real") << "Pos" << QVariant(5.75) << "5";
        // Text that is no number reads as 0 in an INTEGER column, while NULL reads as empty text.
        QTest::newRow("INTEGER holding text") << "Pos" << QVariant(QStringLiteral("abc")) << "0";
        QTest::newRow("INTEGER NULL") << "Pos" << QVariant() << "";
        // TINYINT does not count as INTEGER, so the value comes back as text.
        QTest::newRow("TINYINT keeps text") << "Typ" << QVariant(QStringLiteral("1")) << "1";
        QTest::newRow("DATE as stored") << "Datum" << QVariant(QStringLiteral("2015-03-07")) << "2015-03-07";
        // A VARCHAR column keeps leading zeros because it is read as text.
        QTest::newRow("VARCHAR leading zeros") << "Stand" << QVariant(QStringLiteral("007.50")) << "007.50";
        QTest::newRow("VARCHAR holding a number") << "Stand" << QVariant(12.5) << "12.5";
    }
    void fieldAsTextFollowsDeclaredType()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        m_db.execute(QStringLiteral("INSERT INTO t (Id, ") + column + QStringLiteral(") VALUES ('K', ?)"), {stored});
        QueryResult r = m_db.query(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM t"));
        QCOMPARE(r.fieldAsText(0), text);
        // Walking the rows gives the same text.
        QStringList walked;
        m_db.forEachRow(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM t"), {},
                        [&](const zx::QueryRow &row) { walked << row.fieldAsText(0); });
        QCOMPARE(walked, QStringList{text});
    }

    // A computed column has no declared type: its first row's value decides for all rows.
    void computedColumnTakesKindOfFirstRow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("integer aggregate")
            << "SELECT MAX(CAST(Stand AS INTEGER)) + 1 AS V FROM t" << QStringList{QStringLiteral("13")};
        QTest::newRow("first row integer, later text")
            << "SELECT CASE Id WHEN 'a' THEN 3 ELSE '4.5' END AS V FROM t ORDER BY Id"
            << QStringList{QStringLiteral("3"), QStringLiteral("4")};
        QTest::newRow("first row text, later integer")
            << "SELECT CASE Id WHEN 'a' THEN 'x' ELSE 8 END AS V FROM t ORDER BY Id"
            << QStringList{QStringLiteral("x"), QStringLiteral("8")};
        QTest::newRow("sub-select text") << "SELECT (SELECT Stand FROM t WHERE Id = 'b') AS V"
                                         << QStringList{QStringLiteral("12.5")};
        // MAX over an empty table still yields one row holding NULL, which reads as an empty
        // string.
        QTest::newRow("aggregate over nothing") << "SELECT MAX(Pos) AS V FROM t" << QStringList{QString()};
    }
    void computedColumnTakesKindOfFirstRow()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, texts);
        // Two rows are inserted for the SELECTs to read; the aggregate-over-nothing case reads
        // Pos, which no row sets.
        m_db.execute(QStringLiteral("INSERT INTO t (Id, Stand) VALUES ('a', '7'), ('b', '12.5')"));
        QueryResult r = m_db.query(sql);
        QStringList got;
        for (; !r.atEnd(); r.next())
            got << r.fieldAsText(0);
        QCOMPARE(got, texts);
        QStringList walked;
        // forEachRow must decide the kind the same way as QueryResult.
        m_db.forEachRow(sql, {}, [&](const zx::QueryRow &row) { walked << row.fieldAsText(0); });
        QCOMPARE(walked, texts);
    }

    void walkingRowsOneByOne()
    {
        m_db.execute(QStringLiteral("INSERT INTO t (Id, Pos, Info) VALUES ('a', 1, 'Zähler €'), ('b', 2, NULL)"));
        QStringList seen;
        m_db.forEachRow(QStringLiteral("SELECT Id, Pos, Info FROM t WHERE Pos >= ? ORDER BY Pos"), {1},
                        [&](const zx::QueryRow &row) {
                            QCOMPARE(row.columnCount(), 3);
                            // Field names are looked up ignoring case.
                            const int info = row.fieldIndex(QStringLiteral("INFO"));
                            seen << row.text(QStringLiteral("id")) + row.fieldAsText(1) + QLatin1Char('|') +
                                        row.fieldAsText(info) + (row.isNull(info) ? "|null" : "");
                            QVERIFY_THROWS_EXCEPTION(DbError, row.fieldIndex(QStringLiteral("Fehlt")));
                            // Index 3 is past the three columns, so it throws instead of reading
                            // garbage.
                            QVERIFY_THROWS_EXCEPTION(DbError, row.fieldAsText(3));
                        });
        QCOMPARE(seen, QStringList({QStringLiteral("a1|Zähler €"), QStringLiteral("b2||null")}));

        // No rows: never called. A throwing visitor ends the walk, and the connection stays usable.
        int calls = 0;
        m_db.forEachRow(QStringLiteral("SELECT Id FROM t WHERE Pos > 9"), {}, [&](const zx::QueryRow &) { ++calls; });
        QCOMPARE(calls, 0);
        // The visitor's own exception comes out unchanged as std::runtime_error, not wrapped in
        // DbError.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 m_db.forEachRow(QStringLiteral("SELECT Id FROM t"), {}, [&](const zx::QueryRow &) {
                                     ++calls;
                                     throw std::runtime_error("halt");
                                 }));
        QCOMPARE(calls, 1);
        m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('c')"));
        // The aborted walk left no open statement blocking the insert, so three rows are counted.
        QCOMPARE(m_db.query(QStringLiteral("SELECT Id FROM t")).rowCount(), 3);
        QVERIFY_THROWS_EXCEPTION(
            DbError, m_db.forEachRow(QStringLiteral("SELECT Fehlt FROM t"), {}, [](const zx::QueryRow &) {}));
    }

    void walkingRowsAndFieldLookup()
    {
        m_db.execute(QStringLiteral("INSERT INTO t (Id, Pos) VALUES ('a', 1), ('b', 2), ('c', 3)"));
        QueryResult r = m_db.query(QStringLiteral("SELECT Id, Pos FROM t ORDER BY Pos"));
        QCOMPARE(r.rowCount(), 3);
        QCOMPARE(r.fieldIndex(QStringLiteral("pos")), 1);
        QCOMPARE(r.fieldIndex(QStringLiteral("ID")), 0);
        QStringList ids;
        for (; !r.atEnd(); r.next())
            ids << r.text(QStringLiteral("id"));
        QCOMPARE(ids, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        r.next(); // past the end stays at the end
        QVERIFY(r.atEnd());
        // At the end there is no current row, so reading a field throws.
        QVERIFY_THROWS_EXCEPTION(DbError, r.fieldAsText(0));
        QVERIFY_THROWS_EXCEPTION(DbError, r.fieldIndex(QStringLiteral("Nope")));
        // first rewinds to the first row.
        r.first();
        QCOMPARE(r.fieldAsText(0), QStringLiteral("a"));
        QVERIFY_THROWS_EXCEPTION(DbError, r.fieldAsText(2));
    }

    // Rows of a join repeat values; each row must still read as stored, NULL and umlauts included.
    void repeatedValuesReadBackPerRow()
    {
        // Neighbouring equal values, a null QString next to an invalid variant, and
        // near-duplicates differing only by umlaut or case.
        const QList<QVariant> infos = {QStringLiteral("0.9536"),
                                       QStringLiteral("0.9536"),
                                       QStringLiteral("0.9537"),
                                       QString(),
                                       QVariant(),
                                       QString(),
                                       QStringLiteral("Zähler"),
                                       QStringLiteral("Zähler"),
                                       QStringLiteral("Zahler"),
                                       QStringLiteral("zahler")};
        for (int i = 0; i < infos.size(); ++i)
            m_db.execute(QStringLiteral("INSERT INTO t (Id, Pos, Info) VALUES (?, ?, ?)"),
                         {QStringLiteral("k%1").arg(i), i, infos.at(i)});
        QueryResult r = m_db.query(QStringLiteral("SELECT Info FROM t ORDER BY Pos"));
        QCOMPARE(r.rowCount(), int(infos.size()));
        for (int i = 0; !r.atEnd(); r.next(), ++i) {
            // Only the invalid variant was stored as NULL; the null QStrings were stored as empty
            // text.
            QCOMPARE(r.isNull(0), !infos.at(i).isValid());
            QCOMPARE(r.fieldAsText(0), infos.at(i).toString());
        }
    }

    void emptyResultRefusesEveryName()
    {
        QueryResult r = m_db.query(QStringLiteral("SELECT Id FROM t"));
        QCOMPARE(r.rowCount(), 0);
        QVERIFY(r.atEnd());
        QCOMPARE(r.columnNames(), QStringList{QStringLiteral("Id")});
        // With no current row even an existing column name is refused, although columnNames still
        // lists it.
        QVERIFY_THROWS_EXCEPTION(DbError, r.fieldIndex(QStringLiteral("Id")));
    }

    void tableExistsIgnoresCase()
    {
        QVERIFY(m_db.tableExists(QStringLiteral("t")));
        QVERIFY(m_db.tableExists(QStringLiteral("T")));
        QVERIFY(!m_db.tableExists(QStringLiteral("tab_daten")));
        m_db.execute(QStringLiteral("CREATE VIEW v AS SELECT * FROM t"));
        // A view of the same data does not count as a table.
        QVERIFY(!m_db.tableExists(QStringLiteral("v")));
    }

    // --- statements and errors -------------------------------------------------------------------

    void errorsCarryStepAndSqliteMessage()
    {
        try {
            m_db.execute(QStringLiteral("INSERT INTO gibtsnicht VALUES (1)"));
            QFAIL("no error");
        } catch (const DbError &e) {
            QVERIFY(!e.step().isEmpty());
            QVERIFY2(e.reason().contains(QLatin1String("no such table: gibtsnicht")), qPrintable(e.reason()));
            QCOMPARE(QString::fromUtf8(e.what()), e.message());
            // The message starts with the step, and what() returns the same message as UTF-8.
            QVERIFY(e.message().startsWith(e.step()));
        }
    }

    void executeRefusesRowsAndSecondStatement()
    {
        // execute refuses a statement that returns rows.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.execute(QStringLiteral("SELECT 1")));
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('a'); "
                                                                      "DROP TABLE t")));
        // A second statement after the first is refused, and the DROP never ran.
        QVERIFY(m_db.tableExists(QStringLiteral("t")));
        // A trailing semicolon followed by CR LF does not count as a second statement.
        m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('a');\r\n")); // a trailing ";" is fine
        QCOMPARE(m_db.changes(), 1);
    }

    void insertReportsRowIdAndChanges()
    {
        m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('a'), ('b')"));
        QCOMPARE(m_db.changes(), 2);
        // Two rows in an empty table get rowids 1 and 2, so the last is 2.
        QCOMPARE(m_db.lastInsertRowId(), 2);
        m_db.execute(QStringLiteral("DELETE FROM t WHERE Id = ?"), {QStringLiteral("zz")});
        // A DELETE that matches nothing reports zero changes.
        QCOMPARE(m_db.changes(), 0);
    }

    // --- transactions ----------------------------------------------------------------------------

    void transactions()
    {
        m_db.beginTransaction();
        QVERIFY(m_db.inTransaction());
        // Transactions do not nest; a second begin throws.
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.beginTransaction());
        m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('a')"));
        m_db.rollback();
        QVERIFY(!m_db.inTransaction());
        QCOMPARE(m_db.query(QStringLiteral("SELECT * FROM t")).rowCount(), 0);

        m_db.beginTransaction();
        m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('b')"));
        m_db.commit();
        QCOMPARE(m_db.query(QStringLiteral("SELECT * FROM t")).rowCount(), 1);
        // Rollback with no transaction open is allowed, but commit throws.
        m_db.rollback(); // nothing open: no effect
        QVERIFY_THROWS_EXCEPTION(DbError, m_db.commit());
    }

    void guardRollsBackUnlessCommitted()
    {
        try {
            zx::TransactionGuard tx(m_db);
            m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('a')"));
            // The duplicate throws before commit, so the guard is destroyed uncommitted during
            // unwinding and rolls back the first insert too.
            m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('a')")); // duplicate key
            tx.commit();
            QFAIL("duplicate key accepted");
        } catch (const DbError &) {
        }
        QVERIFY(!m_db.inTransaction());
        QCOMPARE(m_db.query(QStringLiteral("SELECT * FROM t")).rowCount(), 0);
        {
            zx::TransactionGuard tx(m_db);
            m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('b')"));
            // A committed guard leaves the row in place when it is destroyed.
            tx.commit();
        }
        QCOMPARE(m_db.query(QStringLiteral("SELECT * FROM t")).rowCount(), 1);
    }

    void closeRollsBackOpenTransaction()
    {
        const QString path = m_db.path();
        m_db.beginTransaction();
        m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('a')"));
        // Closing with a transaction open discards it; after reopening neither the transaction nor
        // the row remains.
        m_db.close();
        m_db.open(path);
        QVERIFY(!m_db.inTransaction());
        QCOMPARE(m_db.query(QStringLiteral("SELECT * FROM t")).rowCount(), 0);
    }

    // A write that meets another connection's lock waits for the busy time-out, then fails.
    void lockedDatabaseFailsAfterTimeout()
    {
        Database other;
        other.open(m_db.path());
        other.beginTransaction();
        other.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('x')"));      // takes the write lock
        QCOMPARE(m_db.query(QStringLiteral("SELECT * FROM t")).rowCount(), 0); // reading still works
        try {
            m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('y')"));
            QFAIL("write through a lock");
        } catch (const DbError &e) {
            // The error code is masked with 0xFF to drop SQLite's extended bits and leave the
            // primary code.
            QCOMPARE(e.code() & 0xFF, SQLITE_BUSY);
        }
        // Once the other connection releases its lock, the same write succeeds.
        other.rollback();
        m_db.execute(QStringLiteral("INSERT INTO t (Id) VALUES ('y')"));
    }

    // A backup copied over the file or a sync tool shortens it while the program has it open, even
    // in the middle of a query. The query must fail with an error (no SIGBUS as through a memory
    // map), so must the next one, and the connection must go on serving statements.
    void fileShortenedWhileOpen_data()
    {
        QTest::addColumn<int>("keepPages");
        QTest::newRow("emptied") << 0;
        QTest::newRow("cut after the first pages, header kept") << 2;
    }
    void fileShortenedWhileOpen()
    {
        QFETCH(int, keepPages);
        const QString path = file(QStringLiteral("shortened.dbs"));
        {
            Database writer;
            writer.open(path);
            writer.execute(QStringLiteral("CREATE TABLE big (Id INTEGER PRIMARY KEY, Info TEXT)"));
            TransactionGuard tx(writer);
            // 400 rows of 300 characters fill many pages, so truncation lands well inside the
            // data.
            for (int i = 0; i < 400; ++i)
                writer.execute(QStringLiteral("INSERT INTO big (Info) VALUES (?)"), {QString(300, QLatin1Char('x'))});
            tx.commit();
        }
        Database db;
        db.open(path);
        const int pageSize = db.query(QStringLiteral("PRAGMA page_size")).fieldAsText(0).toInt();
        // At least 20 pages, so cutting to 0 or 2 pages removes most of the table.
        QVERIFY(QFileInfo(path).size() > qint64(pageSize) * 20);

        int rowsSeen = 0;
        const auto walk = [&] {
            db.forEachRow(QStringLiteral("SELECT Id, Info FROM big"), {}, [&](const zx::QueryRow &) {
                // The file is cut while the first row is being visited, in the middle of the
                // query.
                if (++rowsSeen == 1)
                    QFile::resize(path, qint64(pageSize) * keepPages);
            });
        };
        QVERIFY_THROWS_EXCEPTION(DbError, walk());
        QCOMPARE(QFileInfo(path).size(), qint64(pageSize) * keepPages);
        // The walk stopped before reaching every row.
        QVERIFY(rowsSeen < 400);
        // The next query on the shortened file fails as well.
        QVERIFY_THROWS_EXCEPTION(DbError, db.query(QStringLiteral("SELECT Id, Info FROM big")));
        // A statement that needs no table still runs, so the connection goes on serving.
        QCOMPARE(db.query(QStringLiteral("SELECT 1 + 1")).fieldAsText(0), QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
