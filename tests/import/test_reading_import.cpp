// The one write of an import: every accepted row in one transaction with keys in order, and
// nothing at all when the write fails on the way, the file is read-only or full, or the user cancels.
#include <QString> // before the child helper, which adds byte arrays with QStringBuilder

#include "../reliability/file_size_limit.h"
#include "db_fixture.h"
#include "import_test_support.h"
#include "platform/codepage.h"

#include <QFileInfo>
#include <QTest>

namespace {

// Makes n records for one meter, one per day from 2000-01-01 with readings 100+i. The 200 x's make
// each row a few hundred bytes, so large counts need new file space.
QList<zx::ReadingRecord> records(const QString &meter, int n)
{
    QList<zx::ReadingRecord> out;
    for (int i = 0; i < n; ++i) {
        zx::ReadingRecord r;
        r.Zaehler_ID = meter;
        r.Datum = QDate(2000, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
        r.Stand = QString::number(100 + i);
        r.Bemerkung = QStringLiteral("Zeile %1 ").arg(i) + QString(200, QLatin1Char('x'));
        out.append(r);
    }
    return out;
}

} // namespace

class TestReadingImport : public QObject
{
    Q_OBJECT
private slots:
    void keysFollowTheRowsFromTheNextFreeKey()
    {
        zxtest::DbFixture db;
        const QString meter = db.addMeter();
        zx::ReadingRecord old;
        old.Zaehler_ID = meter;
        old.Datum = QStringLiteral("1999-01-01");
        old.Stand = QStringLiteral("1");
        db.addReading(meter, QStringLiteral("1999-01-01"), QStringLiteral("1"));
        // Renumbers the one stored row to DT00000041, so the next free key must be 42.
        db.db().execute(QStringLiteral("UPDATE tab_daten SET Daten_ID = 'DT00000041'"));
        const zx::ImportWrite w = zx::insertReadings(db.db(), records(meter, 3));
        QCOMPARE(int(w.result), int(zx::ImportWriteResult::Written));
        // The keys follow the order of the records, one each.
        QCOMPARE(w.keys(), (QStringList{"DT00000042", "DT00000043", "DT00000044"}));
        const zx::QueryResult r =
            db.db().query(QStringLiteral("SELECT Daten_ID, Datum, Stand FROM tab_daten ORDER BY Daten_ID"));
        QCOMPARE(r.rowCount(), 4);
        QStringList rows;
        // Iterates a copy so that r itself stays at its start.
        for (zx::QueryResult q = r; !q.atEnd(); q.next())
            rows << q.fieldAsText(0) + QLatin1Char(' ') + q.fieldAsText(1) + QLatin1Char(' ') + q.fieldAsText(2);
        QCOMPARE(rows, (QStringList{"DT00000041 1999-01-01 1", "DT00000042 2000-01-01 100", "DT00000043 2000-01-02 101",
                                    "DT00000044 2000-01-03 102"}));
    }

    // Texts go into the file in its code page, as every other save writes them.
    void textsAreStoredInTheFilesCodePage()
    {
        zxtest::DbFixture db;
        const QString meter = db.addMeter();
        QList<zx::ReadingRecord> rows = records(meter, 1);
        // Holds characters the code page can take, and two (the emoji and the check mark) it
        // cannot.
        rows[0].Bemerkung = QStringLiteral("Küche – 5 € „gut“ \U0001F600 ✓");
        QVERIFY(zx::insertReadings(db.db(), rows).result == zx::ImportWriteResult::Written);
        // The cast to BLOB reads the stored bytes without any text conversion.
        const zx::QueryResult r = db.db().query(QStringLiteral("SELECT CAST(Bemerkung AS BLOB) AS b FROM tab_daten"));
        // Characters the code page cannot take are stored as "?".
        QCOMPARE(zx::toAnsi(r.text(QStringLiteral("b"))), zx::toAnsi(QStringLiteral("Küche – 5 € „gut“ ? ?")));
        QCOMPARE(zxtest::storedRows(db.db(), meter).first(), QStringLiteral("2000-01-01|100|Küche – 5 € „gut“ ? ?"));
    }

    // A statement that fails half-way (here a trigger refusing the 300th row) leaves the file as it was.
    void failureHalfWayStoresNothing()
    {
        zxtest::DbFixture db;
        const QString meter = db.addMeter();
        db.addReading(meter, QStringLiteral("1999-01-01"), QStringLiteral("1"));
        // The trigger fires once the table holds 300 rows. With one row there beforehand, the
        // 300th new row is refused.
        db.db().execute(QStringLiteral("CREATE TRIGGER refuse_late BEFORE INSERT ON tab_daten "
                                       "WHEN (SELECT COUNT(*) FROM tab_daten) >= 300 "
                                       "BEGIN SELECT RAISE(ABORT, 'Schreibfehler'); END"));
        // Takes a byte snapshot of the file to compare after the failed write.
        const QByteArray before = zxtest::readBytes(db.path());
        bool thrown = false;
        try {
            zx::insertReadings(db.db(), records(meter, 600));
        } catch (const zx::DbError &e) {
            thrown = true;
            QVERIFY2(e.reason().contains(QStringLiteral("Schreibfehler")), qPrintable(e.message()));
        }
        QVERIFY(thrown);
        // The failure must not leave an open transaction behind.
        QVERIFY(!db.db().inTransaction());
        QCOMPARE(db.rowCount(QStringLiteral("tab_daten")), 1);
        QCOMPARE(zxtest::readBytes(db.path()), before);
    }

    void readOnlyDatabaseStoresNothing()
    {
        zxtest::DbFixture db;
        const QString meter = db.addMeter();
        const QString path = db.path();
        // The fixture's connection is closed before the snapshot so the file is not changed
        // underneath it.
        db.db().close();
        const QByteArray before = zxtest::readBytes(path);
        zx::Database readOnly;
        // A write attempt on the read-only connection must throw DbError and leave the file
        // unchanged.
        readOnly.open(path, zx::Database::OpenMode::ReadOnly);
        QVERIFY_THROWS_EXCEPTION(zx::DbError, zx::insertReadings(readOnly, records(meter, 10)));
        readOnly.close();
        QCOMPARE(zxtest::readBytes(path), before);
    }

    // A disk that fills up during the write: nothing stored, the file byte-identical.
    void fullDiskStoresNothing()
    {
        zxtest::DbFixture db;
        const QString meter = db.addMeter();
        const QString path = db.path();
        db.db().close();
        const QByteArray before = zxtest::readBytes(path);
        // The limit equals the file's present size, so any growth fails. The lambda reports its
        // outcome as bytes because it runs under the size limit.
        const QByteArray out = zxtest::runWithFileSizeLimit(long(before.size()), [&]() -> QByteArray {
            try {
                zx::Database child;
                child.open(path);
                // 3000 rows of a few hundred bytes each must outgrow the limit.
                zx::insertReadings(child, records(meter, 3000));
                return "written";
            } catch (const zx::DbError &e) {
                return "refused: " + e.message().toUtf8();
            }
        });
        QVERIFY2(out.startsWith("refused: "), out.constData());
        QCOMPARE(zxtest::readBytes(path), before);
        zx::Database check;
        check.open(path);
        // The count is read through a fresh connection, so the stored state is checked rather than
        // anything a connection might hold.
        QCOMPARE(check.query(QStringLiteral("SELECT COUNT(*) AS n FROM tab_daten")).text(QStringLiteral("n")),
                 QStringLiteral("0"));
    }

    void cancelStoresNothing()
    {
        zxtest::DbFixture db;
        const QString meter = db.addMeter();
        const QByteArray before = zxtest::readBytes(db.path());
        QList<qsizetype> asked;
        // The callback receives the number of rows done and returns whether to go on.
        const zx::ImportWrite w = zx::insertReadings(db.db(), records(meter, 1000), [&](qsizetype done) {
            asked << done;
            // It is asked at 256 and at 512, and returning false at 512 cancels. The whole write
            // is dropped, so the count is 0 and nothing is stored.
            return done < 512;
        });
        QCOMPARE(int(w.result), int(zx::ImportWriteResult::Cancelled));
        QCOMPARE(w.count, 0);
        QCOMPARE(asked, (QList<qsizetype>{256, 512}));
        QVERIFY(!db.db().inTransaction());
        QCOMPARE(db.rowCount(QStringLiteral("tab_daten")), 0);
        QCOMPARE(zxtest::readBytes(db.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestReadingImport)
#include "test_reading_import.moc"
