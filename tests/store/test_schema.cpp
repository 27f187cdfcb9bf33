#include "recording_presenter.h"
#include "store/additions.h"
#include "store/database.h"
#include "store/schema.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using zx::Database;

namespace {

// The first part of the open failure message; the full message goes on with the file and the
// reason.
const char *const kOpenFailed = "Fehler beim Öffnen der Datenbank! Das Programm wird beendet.";

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "name type" of every column, in table order.
QStringList columns(Database &db, const QString &table)
{
    QStringList out;
    zx::QueryResult r = db.query(QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")"));
    for (; !r.atEnd(); r.next())
        out << r.text(QStringLiteral("name")) + QLatin1Char(' ') + r.text(QStringLiteral("type"));
    return out;
}

QStringList tables(Database &db)
{
    QStringList out;
    // Only tables are listed, sorted by name in SQLite's binary order, so views and indexes do not
    // appear.
    zx::QueryResult r = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (; !r.atEnd(); r.next())
        out << r.fieldAsText(0);
    return out;
}

// The four tables as given, and the tables the program adds beside them, in the catalogue's order.
QStringList withAddedTables(QStringList four)
{
    for (const zx::TableDefinition &t : zx::additionTableDefinitions())
        four << t.name;
    // QString's default order is case-sensitive, as SQLite's ORDER BY name is here, so
    // "TAB_OBJEKTE" sorts before the lower-case names in both lists.
    std::sort(four.begin(), four.end());
    return four;
}

QString schemaSql(Database &db, const QString &table)
{
    zx::QueryResult r = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table});
    // Gives an empty text when no object has that name.
    return r.rowCount() ? r.fieldAsText(0) : QString();
}

// Writes a database file with the given statements, as an older program version would have.
void makeFile(const QString &path, const QStringList &statements)
{
    // A plain open, without openProgramDatabase, so nothing is created or upgraded before the
    // test's own statements run.
    Database db;
    db.open(path);
    for (const QString &sql : statements)
        db.execute(sql);
}

// The tab_zaehler columns in table order, as "name type" strings in the form columns() returns
// them.
const QStringList kZaehlerColumns = {
    QStringLiteral("Zaehler_ID VARCHAR(10)"), QStringLiteral("Objekt_ID VARCHAR(10)"),
    QStringLiteral("PositionNr INTEGER"),     QStringLiteral("Bezeichnung VARCHAR(50)"),
    QStringLiteral("Nummer VARCHAR(50)"),     QStringLiteral("ZaehlerTyp TINYINT"),
    QStringLiteral("Farbe TINYINT"),          QStringLiteral("Einheit VARCHAR(10)"),
    QStringLiteral("Kosten VARCHAR(10)"),     QStringLiteral("AnfangsStand VARCHAR(20)"),
    QStringLiteral("AnfangsDatum DATE"),      QStringLiteral("Zusatzzahl VARCHAR(10)"),
    QStringLiteral("Brennwert VARCHAR(10)"),  QStringLiteral("Status TINYINT"),
    QStringLiteral("Intervall TINYINT"),      QStringLiteral("Erinnerung TINYINT"),
    QStringLiteral("Standort VARCHAR(50)"),   QStringLiteral("Beschreibung TEXT"),
};

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_path;

private slots:
    void init()
    {
        // Each test gets its own folder; cleanup deletes it, and with it the file.
        m_dir = new QTemporaryDir;
        m_path = m_dir->filePath(QStringLiteral("Rivadivir.dbs"));
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void fileLivesInDocumentsFolder()
    {
        // TempHome points the home folder to a temporary place, and both paths must follow it.
        zxtest::TempHome home;
        QCOMPARE(zx::programDataFolder(), home.dataFolder());
        QCOMPARE(zx::databaseFilePath(), home.databasePath());
    }

    void newFileGetsTheFourTablesAndTheAddedOnes()
    {
        zxtest::RecordingPresenter presenter;
        Database db;
        const zx::DatabaseOpenOutcome opened = zx::openProgramDatabase(db, m_path);
        QVERIFY(opened.opened);
        QVERIFY(opened.errors.isEmpty());
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(tables(db), withAddedTables({QStringLiteral("tab_daten"), QStringLiteral("tab_kontakte"),
                                              QStringLiteral("tab_objekte"), QStringLiteral("tab_zaehler")}));

        // SQLite keeps the statement as sent, without the closing ";" and the CR LF after it.
        const QString crlf = QStringLiteral("\r\n");
        const QString objekte =
            QStringLiteral("CREATE TABLE tab_objekte (\r\nObjekt_ID VARCHAR(10) PRIMARY KEY\r\n,Bezeichnung "
                           "VARCHAR(50)\r\n,Art VARCHAR(50)\r\n,Merkmale VARCHAR(255)\r\n,Strasse VARCHAR(50)\r\n"
                           ",Ort VARCHAR(50)\r\n,Verwalter VARCHAR(50)\r\n,Telefon VARCHAR(30)\r\n,Mobil "
                           "VARCHAR(30)\r\n,Bemerkung VARCHAR(255));\r\n");
        // Built like the statement the program sends: the first column gets PRIMARY KEY, every
        // later line starts with a comma, the last ends with ");", and each line ends in CR LF.
        QString zaehler = QStringLiteral("CREATE TABLE tab_zaehler (\r\n");
        for (int i = 0; i < kZaehlerColumns.size(); ++i) {
            QString line = kZaehlerColumns.at(i);
            if (i == 0)
                line += QStringLiteral(" PRIMARY KEY");
            zaehler += (i ? QStringLiteral(",") : QString()) + line +
                       (i == kZaehlerColumns.size() - 1 ? QStringLiteral(");") : QString()) + crlf;
        }
        const QString daten = QStringLiteral("CREATE TABLE tab_daten (\r\nDaten_ID VARCHAR(10) PRIMARY KEY\r\n"
                                             ",Zaehler_ID VARCHAR(10)\r\n,Datum DATE\r\n,Stand VARCHAR(20)\r\n"
                                             ",Bemerkung VARCHAR(255));\r\n");
        const QString kontakte =
            QStringLiteral("CREATE TABLE tab_kontakte (\r\nKontakt_ID VARCHAR(10) PRIMARY KEY\r\n,Zaehler_ID "
                           "VARCHAR(10)\r\n,Typ TINYINT\r\n,Firma VARCHAR(50)\r\n,Name VARCHAR(50)\r\n,Strasse "
                           "VARCHAR(50)\r\n,Ort VARCHAR(50)\r\n,Telefon VARCHAR(30)\r\n,Mobil VARCHAR(30)\r\n,Mail "
                           "VARCHAR(50)\r\n,Bemerkung VARCHAR(255));\r\n");
        const QStringList expected = {objekte, zaehler, daten, kontakte};
        const QList<zx::TableDefinition> &defs = zx::tableDefinitions();
        QCOMPARE(defs.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(zx::createTableStatement(defs.at(i)), expected.at(i));
            // The stored SQL lacks the closing ";\r\n", so it is appended before comparing.
            QCOMPARE(schemaSql(db, defs.at(i).name) + QStringLiteral(";\r\n"), expected.at(i));
        }
        QCOMPARE(columns(db, QStringLiteral("tab_zaehler")), kZaehlerColumns);
        // Besides the tables there are only the automatic indexes SQLite makes for primary keys:
        // no other index, trigger or view.
        QCOMPARE(db.query(QStringLiteral("SELECT * FROM sqlite_master WHERE type <> 'table' AND name NOT LIKE "
                                         "'sqlite_autoindex%'"))
                     .rowCount(),
                 0);
    }

    // Creation and upgrade run on every start and change nothing in a complete file.
    void secondStartChangesNothing()
    {
        {
            Database db;
            QVERIFY(zx::openProgramDatabase(db, m_path).opened);
        }
        // The bytes after the first start, so the comparison shows whether the second start wrote
        // anything at all.
        const QByteArray before = fileBytes(m_path);
        zxtest::RecordingPresenter presenter;
        Database db;
        const zx::DatabaseOpenOutcome opened = zx::openProgramDatabase(db, m_path);
        QVERIFY(opened.opened);
        // The connection is closed before the file is read back.
        db.close();
        QVERIFY(opened.errors.isEmpty());
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(fileBytes(m_path), before);
    }

    void oldFileGainsMissingColumnsInOrder()
    {
        // An older tab_zaehler lacks Standort, PositionNr and Brennwert.
        QStringList old = kZaehlerColumns;
        old.removeAll(QStringLiteral("Standort VARCHAR(50)"));
        old.removeAll(QStringLiteral("PositionNr INTEGER"));
        old.removeAll(QStringLiteral("Brennwert VARCHAR(10)"));
        const QString objekte = QStringLiteral("CREATE TABLE TAB_OBJEKTE (Objekt_ID VARCHAR(10) PRIMARY KEY, "
                                               "Bezeichnung VARCHAR(50))");
        makeFile(m_path,
                 {QStringLiteral("CREATE TABLE tab_zaehler (") + old.join(QStringLiteral(", ")) + QStringLiteral(")"),
                  QStringLiteral("INSERT INTO tab_zaehler (Zaehler_ID, Bezeichnung) VALUES ('ZH00000001', "
                                 "'Alt')"),
                  objekte, QStringLiteral("INSERT INTO TAB_OBJEKTE VALUES ('OB00000001', 'Haus')")});

        zxtest::RecordingPresenter presenter;
        Database db;
        const zx::DatabaseOpenOutcome opened = zx::openProgramDatabase(db, m_path);
        QVERIFY(opened.opened);
        QVERIFY(opened.errors.isEmpty());
        QVERIFY(presenter.messages.isEmpty());
        // The missing columns are added at the end, in the order Standort, PositionNr, Brennwert,
        // not at their places in kZaehlerColumns.
        QCOMPARE(columns(db, QStringLiteral("tab_zaehler")),
                 old + QStringList({QStringLiteral("Standort VARCHAR(50)"), QStringLiteral("PositionNr INTEGER"),
                                    QStringLiteral("Brennwert VARCHAR(10)")}));
        zx::QueryResult r = db.query(QStringLiteral("SELECT Bezeichnung, Standort IS NULL AND PositionNr IS NULL AND "
                                                    "Brennwert IS NULL AS AllNull FROM tab_zaehler"));
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.text(QStringLiteral("Bezeichnung")), QStringLiteral("Alt"));
        // The existing row keeps its name and gets NULL in all three new columns.
        QCOMPARE(r.text(QStringLiteral("AllNull")), QStringLiteral("1"));

        // The object table was there (in other letter case) and stays as it was; the others are new.
        QCOMPARE(schemaSql(db, QStringLiteral("TAB_OBJEKTE")), objekte);
        QCOMPARE(db.query(QStringLiteral("SELECT * FROM tab_objekte")).rowCount(), 1);
        QCOMPARE(tables(db), withAddedTables({QStringLiteral("TAB_OBJEKTE"), QStringLiteral("tab_daten"),
                                              QStringLiteral("tab_kontakte"), QStringLiteral("tab_zaehler")}));
    }

    void columnInOtherCaseIsNotAddedAgain()
    {
        // Standort and Farbe exist in other letter case; the upgrade must count them as present,
        // so the column list stays exactly as written.
        QStringList old = kZaehlerColumns;
        old.replace(old.indexOf(QStringLiteral("Standort VARCHAR(50)")), QStringLiteral("standort VARCHAR(50)"));
        old.replace(old.indexOf(QStringLiteral("Farbe TINYINT")), QStringLiteral("FARBE TINYINT"));
        makeFile(m_path,
                 {QStringLiteral("CREATE TABLE tab_zaehler (") + old.join(QStringLiteral(", ")) + QStringLiteral(")")});
        Database db;
        QVERIFY(zx::openProgramDatabase(db, m_path).opened);
        QCOMPARE(columns(db, QStringLiteral("tab_zaehler")), old);
    }

    void ensureColumn()
    {
        Database db;
        db.open(m_path);
        db.execute(QStringLiteral("CREATE TABLE t (a TEXT)"));
        // A missing table gives false.
        QVERIFY(!zx::ensureColumn(db, QStringLiteral("fehlt"), QStringLiteral("b"), QStringLiteral("TEXT")));
        // A column that exists under another case counts as present: true, and its type stays
        // TEXT.
        QVERIFY(zx::ensureColumn(db, QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("INTEGER")));
        QVERIFY(zx::ensureColumn(db, QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("VARCHAR(5)")));
        QCOMPARE(columns(db, QStringLiteral("t")),
                 QStringList({QStringLiteral("a TEXT"), QStringLiteral("b VARCHAR(5)")}));
    }

    // A view in the way of a table makes its CREATE fail; the others are still created.
    void tablesThatCannotBeCreated_data()
    {
        // views lists view names that take a table's place; listed is the expected name block of
        // the first error message.
        QTest::addColumn<QStringList>("views");
        QTest::addColumn<QString>("listed");
        // Each failed table appears in quotes followed by CR LF: tab_daten is listed as
        // "Ablesedaten".
        QTest::newRow("readings") << QStringList{QStringLiteral("tab_daten")} << QStringLiteral("\"Ablesedaten\"\r\n");
        QTest::newRow("meters and contacts")
            << QStringList{QStringLiteral("tab_zaehler"), QStringLiteral("tab_kontakte")}
            << QStringLiteral("\"Zähler\"\r\n\"tab_kontakte\"\r\n");
    }
    void tablesThatCannotBeCreated()
    {
        QFETCH(QStringList, views);
        QFETCH(QString, listed);
        QStringList statements;
        for (const QString &v : views)
            statements << QStringLiteral("CREATE VIEW ") + v + QStringLiteral(" AS SELECT 1 AS x");
        makeFile(m_path, statements);

        zxtest::RecordingPresenter presenter;
        Database db;
        const zx::DatabaseOpenOutcome opened = zx::openProgramDatabase(db, m_path);
        // Two messages come back: the list of failed tables, then the fatal one.
        QVERIFY(!opened.opened);
        QCOMPARE(opened.errors,
                 QStringList({QStringLiteral("Fehler beim Erstellen folgender Tabellen:\r\n\r\n") + listed,
                              QStringLiteral("Fehler beim Erstellen der Tabellen!\nDas Programm wird beendet.")}));
        // The store only reports; the start-up shows the messages.
        QVERIFY(presenter.messages.isEmpty());
        // Table creation went on past the failures, so tab_objekte exists.
        QVERIFY(db.tableExists(QStringLiteral("tab_objekte")));
    }

    void upgradeThatFailsShowsItsMessage()
    {
        QStringList old = kZaehlerColumns;
        old.removeAll(QStringLiteral("Brennwert VARCHAR(10)"));
        makeFile(m_path,
                 {QStringLiteral("CREATE TABLE tab_zaehler (") + old.join(QStringLiteral(", ")) + QStringLiteral(")")});
        {
            // A first full open creates the other tables; dropping Brennwert afterwards leaves
            // that column as the only thing to add.
            Database db; // the other three tables, so that only the upgrade has to write
            QVERIFY(zx::openProgramDatabase(db, m_path).opened);
            db.execute(QStringLiteral("ALTER TABLE tab_zaehler DROP COLUMN Brennwert"));
        }
        Database writer; // another program holds the write lock longer than the busy time-out
        writer.open(m_path);
        writer.beginTransaction();
        writer.execute(QStringLiteral("INSERT INTO tab_daten (Daten_ID) VALUES ('DT1')"));

        zxtest::RecordingPresenter presenter;
        Database db;
        const zx::DatabaseOpenOutcome opened = zx::openProgramDatabase(db, m_path);
        // Adding the column fails while the other connection holds its write transaction, and that
        // failure yields exactly one message.
        QVERIFY(!opened.opened);
        QCOMPARE(opened.errors, QStringList{QStringLiteral(
                                    "Fehler beim Hinzufügen neuer Datenbankfelder! Das Programm wird beendet.")});
        QVERIFY(presenter.messages.isEmpty());
    }

    void garbageFileGivesOpenFailureAndStaysUntouched()
    {
        zxtest::TempHome home;
        QVERIFY(QDir().mkpath(home.dataFolder()));
        QByteArray garbage;
        // 3000 bytes that do not form a database file.
        for (int i = 0; i < 3000; ++i)
            garbage.append(char((i * 37 + 11) & 0xFF));
        {
            QFile f(home.databasePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(garbage);
        }

        zxtest::RecordingPresenter presenter;
        Database db;
        const zx::DatabaseOpenOutcome opened = zx::openProgramDatabase(db, zx::databaseFilePath());
        QVERIFY(!opened.opened);
        QVERIFY(!db.isOpen());
        // The message is the fixed text, a blank line, "Datei:" with the path, and "Grund:" with
        // an explanation followed by SQLite's own error text.
        QCOMPARE(opened.errors,
                 QStringList{QString::fromUtf8(kOpenFailed) + QStringLiteral("\n\nDatei: ") + home.databasePath() +
                             QStringLiteral("\nGrund: Die Datenbankdatei ist beschädigt oder keine "
                                            "gültige Datenbank.\nfile is not a database")});
        QVERIFY(presenter.messages.isEmpty());
        // The refused file keeps every byte.
        QCOMPARE(fileBytes(home.databasePath()), garbage);
        // Hidden files are listed too, so a journal or other file left beside the database would
        // show.
        QCOMPARE(QDir(home.dataFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Rivadivir.dbs")});
    }

    void missingFolderGivesOpenFailure()
    {
        zxtest::RecordingPresenter presenter;
        Database db;
        const QString path = m_dir->filePath(QStringLiteral("fehlt/Rivadivir.dbs"));
        const zx::DatabaseOpenOutcome opened = zx::openProgramDatabase(db, path);
        QVERIFY(!opened.opened);
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(opened.errors.size(), 1);
        // Only the start of the message is checked, up to "Grund: ".
        QVERIFY(opened.errors.first().startsWith(QString::fromUtf8(kOpenFailed) + QStringLiteral("\n\nDatei: ") + path +
                                                 QStringLiteral("\nGrund: ")));
        // The open neither creates the missing folder nor the file.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
