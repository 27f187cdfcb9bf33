// A connection that only reads takes the file in blocks: it must still see every change another
// connection makes between its reads, in both journal modes, and as the file grows and shrinks.

#include "store/database.h"
#include "store/read_ahead_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using zx::Database;
using zx::QueryResult;

namespace {

void createTable(Database &db)
{
    db.execute(QStringLiteral("CREATE TABLE t (Id INTEGER PRIMARY KEY, Stand TEXT, Info TEXT)"));
}

// Rows of about 300 bytes: 2 000 of them fill some 150 pages, many blocks of the reading layer.
void fillRows(Database &db, int from, int count)
{
    db.beginTransaction();
    for (int i = from; i < from + count; ++i)
        db.execute(QStringLiteral("INSERT INTO t (Id, Stand, Info) VALUES (?, ?, ?)"),
                   {i, QStringLiteral("%1,00").arg(i), QString(300, QChar(u'a' + i % 26))});
    db.commit();
}

// Every row's values, in key order, as one text: two connections that see the same rows give the
// same text.
QString everything(Database &db)
{
    QString out;
    QueryResult r = db.query(QStringLiteral("SELECT Id, Stand, Info FROM t ORDER BY Id"));
    for (; !r.atEnd(); r.next())
        out += r.fieldAsText(0) + QLatin1Char('|') + r.fieldAsText(1) + QLatin1Char('|') + r.fieldAsText(2) +
               QLatin1Char('\n');
    return out;
}

QString layerOf(Database &db)
{
    sqlite3_vfs *vfs = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_VFS_POINTER, &vfs) != SQLITE_OK || !vfs)
        return {};
    return QString::fromUtf8(vfs->zName);
}

} // namespace

class TestReadAheadFiles : public QObject
{
    Q_OBJECT

private slots:
    void onlyReadingConnectionsUseIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Rivadivir.dbs"));
        Database writer;
        writer.open(path);
        createTable(writer);
        Database reader;
        reader.open(path, Database::OpenMode::ReadOnly);
        QVERIFY(zx::readAheadFileLayer());
        QCOMPARE(layerOf(reader), QString::fromUtf8(zx::readAheadFileLayer()));
        QVERIFY(layerOf(writer) != layerOf(reader));
    }

    void seesEveryChangeBetweenReads_data()
    {
        QTest::addColumn<QString>("journalMode");
        QTest::addColumn<int>("rows");
        // A few rows lie in one block, which a stale copy would answer every read from.
        QTest::newRow("rollback journal, one block") << QStringLiteral("DELETE") << 10;
        QTest::newRow("rollback journal, many blocks") << QStringLiteral("DELETE") << 2000;
        QTest::newRow("write-ahead log, one block") << QStringLiteral("WAL") << 10;
        QTest::newRow("write-ahead log, many blocks") << QStringLiteral("WAL") << 2000;
    }
    void seesEveryChangeBetweenReads()
    {
        QFETCH(QString, journalMode);
        QFETCH(int, rows);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Rivadivir.dbs"));
        Database writer;
        writer.open(path);
        writer.query(QStringLiteral("PRAGMA journal_mode = ") + journalMode);
        createTable(writer);
        fillRows(writer, 0, rows);

        Database reader;
        reader.open(path, Database::OpenMode::ReadOnly);
        QCOMPARE(everything(reader), everything(writer));

        // Rows changed in the first, a middle and the last block; in WAL mode moved into the file
        // itself too, so that the file's pages change under a reader that keeps its shared lock.
        writer.execute(QStringLiteral("UPDATE t SET Stand = 'neu' WHERE Id IN (1, ?, ?)"), {rows / 2, rows - 1});
        writer.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QCOMPARE(reader.query(QStringLiteral("SELECT Stand FROM t WHERE Id = ?"), {rows / 2}).fieldAsText(0),
                 QStringLiteral("neu"));
        QCOMPARE(everything(reader), everything(writer));

        // The file grows, then shrinks below what the reader read before.
        fillRows(writer, rows, 3000);
        writer.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QCOMPARE(everything(reader), everything(writer));
        writer.execute(QStringLiteral("DELETE FROM t WHERE Id >= ?"), {rows / 2});
        writer.execute(QStringLiteral("VACUUM"));
        writer.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QCOMPARE(reader.query(QStringLiteral("SELECT COUNT(*) FROM t")).fieldAsText(0), QString::number(rows / 2));
        QCOMPARE(everything(reader), everything(writer));
        QCOMPARE(reader.query(QStringLiteral("PRAGMA quick_check")).fieldAsText(0), QStringLiteral("ok"));
    }

    // A file cut short inside a block: opening or checking it names the damage, nothing crashes.
    void fileCutShortIsReportedAsDamaged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Rivadivir.dbs"));
        {
            Database writer;
            writer.open(path);
            createTable(writer);
            fillRows(writer, 0, 2000);
        }
        QFile file(path);
        QVERIFY(file.resize(file.size() / 2 + 1000));
        Database reader;
        QString result;
        try {
            reader.open(path, Database::OpenMode::ReadOnly);
            result = reader.query(QStringLiteral("PRAGMA quick_check")).fieldAsText(0);
        } catch (const zx::DbError &e) {
            result = e.reason();
        }
        QVERIFY(!result.isEmpty());
        QVERIFY(result != QStringLiteral("ok"));
    }
};

QTEST_GUILESS_MAIN(TestReadAheadFiles)
#include "test_read_ahead_files.moc"
