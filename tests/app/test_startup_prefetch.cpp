/*
 * Tests the start-up prefetch, which reads the meter list and the selected meter's readings in a
 * second thread. When it also reads the settings file, it builds the first readings table there as
 * well. Each test gets a fresh fixture database from init and compares what takeMeters,
 * takeReadings and takeReport hand out with what the direct query functions return on the same
 * file. A take gives a value only when the caller's filter, meter or table choices match what the
 * thread read, and only the first time. A mismatch, a failed read or a file that changed since the
 * read gives an empty optional, and the window then reads for itself.
 */
#include "app/meter_list.h"
#include "app/readings_view.h"
#include "app/startup_prefetch.h"
#include "app_core/ini_file.h"
#include "db_fixture.h"
#include "reading_rows.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reduces entries to their ids, so one QCOMPARE checks both which meters are listed and their
// order.
QStringList meterIds(const QList<zx::MeterListEntry> &entries)
{
    QStringList ids;
    for (const zx::MeterListEntry &e : entries)
        ids << e.id;
    return ids;
}

// Flattens each row into its Daten_ID followed by its cells, so two reports compare row by row
// including the row key.
QList<QStringList> cellsOf(const zx::ReadingReport &report)
{
    QList<QStringList> cells;
    for (const zx::ReadingRow &row : report.rows)
        cells << (QStringList() << row.Daten_ID << row.cells);
    return cells;
}

// Wraps a path in a function that returns it on every call, which is the form
// forRememberedSelection takes for the database and settings paths.
std::function<QString()> fixed(const QString &path)
{
    return [path] { return path; };
}

} // namespace

// The meter list and first readings read in a second thread at start-up.
class TestStartupPrefetch : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::DbFixture> m_fx;
    // Ids the fixture returned for the house object and the three meters; init sets them again for
    // every test.
    QString m_house, m_power, m_gas, m_water;

private slots:
    // Power and water belong to the house, while gas has no object and typ 1. Power's readings are
    // added out of date order, one with a note in non-ASCII text, so the comparisons cover order
    // and text as the thread returns them.
    void init()
    {
        m_fx = std::make_unique<zxtest::DbFixture>();
        zxtest::ObjectValues house;
        house.bezeichnung = QStringLiteral("Wohnhaus Lindenstraße");
        m_house = m_fx->addObject(house);
        zxtest::MeterValues power;
        power.objektId = m_house;
        power.bezeichnung = QStringLiteral("Strom");
        power.kosten = QStringLiteral("0.3120");
        power.anfangsDatum = QStringLiteral("2024-01-01");
        m_power = m_fx->addMeter(power);
        m_fx->addReading(m_power, QStringLiteral("2024-03-01"), QStringLiteral("250"),
                         QStringLiteral("Zählerwechsel €"));
        m_fx->addReading(m_power, QStringLiteral("2024-02-01"), QStringLiteral("120.5"));
        zxtest::MeterValues gas;
        gas.bezeichnung = QStringLiteral("Gas");
        gas.zaehlerTyp = 1;
        gas.zusatzzahl = QStringLiteral("0.95");
        gas.brennwert = QStringLiteral("11.2");
        m_gas = m_fx->addMeter(gas);
        m_fx->addReading(m_gas, QStringLiteral("2024-01-31"), QStringLiteral("110"));
        zxtest::MeterValues water;
        water.objektId = m_house;
        water.bezeichnung = QStringLiteral("Wasser");
        m_water = m_fx->addMeter(water);
    }
    // Drops the fixture so the next test starts on a new database file.
    void cleanup() { m_fx.reset(); }

    // What the thread reads is what the window would read itself, for the meter it would select.
    void sameAsReadingDirectly_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("selected"); // index into the listed meters

        QTest::newRow("no filter, first meter") << QString() << 0 << 0;
        QTest::newRow("no filter, second meter") << QString() << 1 << 1;
        // A remembered index past the end of the list and one of -1 both expect the first listed
        // meter, index 0.
        QTest::newRow("remembered index past the end") << QString() << 7 << 0;
        QTest::newRow("no index remembered") << QString() << -1 << 0;
        // "house" is a marker that the test swaps for the house object's id, since that id exists
        // only after init has run.
        QTest::newRow("object filter") << QStringLiteral("house") << 1 << 1;
    }
    void sameAsReadingDirectly()
    {
        QFETCH(QString, filter);
        QFETCH(int, remembered);
        QFETCH(int, selected);
        if (filter == QLatin1String("house"))
            filter = m_house;

        // The direct reads on the fixture's own connection are the reference that the thread's
        // results must match.
        const QList<zx::MeterListEntry> direct = zx::queryMeterEntries(m_fx->db(), filter);
        const QString meter = direct.at(selected).id;
        const QList<zx::ReadingQueryRow> readings = zx::queryReadings(m_fx->db(), meter);
        // Every meter except water has readings, so this keeps the comparison below from passing
        // on two empty lists.
        QVERIFY(!readings.isEmpty() || meter == m_water);

        // The prefetch gets the same filter and remembered index the window would use, and works
        // out the selected meter itself.
        zx::StartupPrefetch prefetch(m_fx->path(), filter, remembered);
        const auto meters = prefetch.takeMeters(filter);
        QVERIFY(meters.has_value());
        // Ids are compared first, then each shown field per entry, so a difference in title,
        // lines, colour, type or position is caught too.
        QCOMPARE(meterIds(*meters), meterIds(direct));
        for (qsizetype i = 0; i < direct.size(); ++i) {
            QCOMPARE(meters->at(i).title, direct.at(i).title);
            QCOMPARE(meters->at(i).header, direct.at(i).header);
            QCOMPARE(meters->at(i).lines, direct.at(i).lines);
            QCOMPARE(meters->at(i).color, direct.at(i).color);
            QCOMPARE(meters->at(i).typ, direct.at(i).typ);
            QCOMPARE(meters->at(i).position, direct.at(i).position);
        }
        // The selected meter's readings are handed out once.
        const auto first = prefetch.takeReadings(meter);
        QVERIFY(first.has_value());
        QCOMPARE(zxtest::readingQueryTexts(*first), zxtest::readingQueryTexts(readings));
        // A second take of the same readings, or of the meter list, gives nothing: each is handed
        // out once.
        QVERIFY(!prefetch.takeReadings(meter).has_value());
        QVERIFY(!prefetch.takeMeters(filter).has_value());

        // Another meter's are not; asking for them lets the read rows go.
        for (const zx::MeterListEntry &e : direct) {
            if (e.id == meter)
                continue;
            // A fresh prefetch is used for each other meter. Asking for a meter that was not
            // selected gives nothing and also drops the rows already read, so asking for the
            // selected meter right after is empty as well.
            zx::StartupPrefetch other(m_fx->path(), filter, remembered);
            QVERIFY(!other.takeReadings(e.id).has_value());
            QVERIFY(!other.takeReadings(meter).has_value());
        }
    }

    void otherFilterGetsNothing()
    {
        // Made for the house filter: asking with the empty filter gives nothing and lets the list
        // go, so the later ask with the matching filter is empty too.
        zx::StartupPrefetch prefetch(m_fx->path(), m_house, 0);
        QVERIFY(!prefetch.takeMeters(QString()).has_value());
        QVERIFY(!prefetch.takeMeters(m_house).has_value());
    }

    // Whatever goes wrong in the thread leaves the reading to the window; the file is not touched.
    void unreadableFilesGiveNothing_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing file") << QByteArray();
        // Plain text repeated to some length; opening it as a database must fail.
        QTest::newRow("no database") << QByteArray("Das ist keine Datenbank, sondern Text.\n").repeated(200);
    }
    void unreadableFilesGiveNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Rivadivir.dbs"));
        // Only non-empty content is written, so the missing-file row leaves nothing at the path.
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        {
            // Both ways of making a prefetch, the direct constructor and forRememberedSelection
            // with no settings path, must fail quietly.
            zx::StartupPrefetch prefetch(path, QString(), 0);
            QVERIFY(!prefetch.takeMeters(QString()).has_value());
            QVERIFY(!prefetch.takeReadings(m_power).has_value());
        }
        {
            auto early = zx::StartupPrefetch::forRememberedSelection(fixed(path), {});
            QVERIFY(!early->takeMeters(QString()).has_value());
            QVERIFY(!early->takeReadings(m_power).has_value());
        }
        // Both prefetches are destroyed by now. A missing file must not have been created by the
        // attempt, and the text file must keep its bytes.
        if (content.isEmpty()) {
            QVERIFY(!QFile::exists(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    void emptyDatabaseListsNoMeters()
    {
        zxtest::DbFixture empty;
        // An empty database is a successful read, so the list is present but has no entries,
        // unlike the failures above.
        zx::StartupPrefetch prefetch(empty.path(), QString(), 0);
        const auto meters = prefetch.takeMeters(QString());
        QVERIFY(meters.has_value());
        QVERIFY(meters->isEmpty());
    }

    // Made at the very start: the filter and meter come from the settings file, read in the thread.
    void remembersTheSettingsFileSelection_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("houseFilter");
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("selected");

        // Without a settings file the thread falls back to no filter and the first meter; the -1
        // is not written anywhere.
        QTest::newRow("no settings file") << false << false << -1 << 0;
        QTest::newRow("second meter, no filter") << true << false << 1 << 1;
        // The house filter lists the house's meters, so remembered index 1 selects the second of
        // them.
        QTest::newRow("object filter, second of its meters") << true << true << 1 << 1;
        QTest::newRow("index past the end") << true << true << 9 << 0;
    }
    void remembersTheSettingsFileSelection()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, houseFilter);
        QFETCH(int, remembered);
        QFETCH(int, selected);
        const QString filter = houseFilter ? m_house : QString();
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Rivadivir.ini"));
        if (withFile) {
            // The filter goes to LAST/Objekt and the index to LAST/Zaehler; sync must succeed
            // before the thread can read the file.
            zx::IniFile file(ini);
            file.writeString(QStringLiteral("LAST"), QStringLiteral("Objekt"), filter);
            file.writeInteger(QStringLiteral("LAST"), QStringLiteral("Zaehler"), remembered);
            QVERIFY(file.sync());
        }
        const QList<zx::MeterListEntry> direct = zx::queryMeterEntries(m_fx->db(), filter);
        const QString meter = direct.at(selected).id;

        // Both paths are passed as functions; the thread reads the settings itself to learn the
        // filter and meter.
        auto prefetch = zx::StartupPrefetch::forRememberedSelection(fixed(m_fx->path()), fixed(ini));
        const auto meters = prefetch->takeMeters(filter);
        QVERIFY(meters.has_value());
        QCOMPARE(meterIds(*meters), meterIds(direct));
        const auto readings = prefetch->takeReadings(meter);
        QVERIFY(readings.has_value());
        QCOMPARE(zxtest::readingQueryTexts(*readings), zxtest::readingQueryTexts(zx::queryReadings(m_fx->db(), meter)));

        // The program read other settings: nothing fits.
        auto other = zx::StartupPrefetch::forRememberedSelection(fixed(m_fx->path()), fixed(ini));
        // Asking with the opposite filter (the house when none was written, none when the house
        // was) stands for the program having read other settings.
        QVERIFY(!other->takeMeters(houseFilter ? QString() : m_house).has_value());
    }

    // With the settings file read in the thread, the first readings table is made there too, with
    // the file's cost and currency choices; it is handed out only for those, and once.
    void makesTheTableWithTheFileChoices_data()
    {
        // kosten and waehrung are written to the file, askCosts and askCurrency are what the
        // window asks for, and given says whether a table should come back.
        QTest::addColumn<bool>("kosten");
        QTest::addColumn<QString>("waehrung");
        QTest::addColumn<bool>("askCosts");
        QTest::addColumn<QString>("askCurrency");
        QTest::addColumn<bool>("given");

        const QString euro = QStringLiteral("€");
        // No currency is written in this row, yet the euro is asked for and the table is given, so
        // the thread takes the euro when the file has no currency key.
        QTest::newRow("defaults") << true << QString() << true << euro << true;
        QTest::newRow("without costs, in CHF")
            << false << QStringLiteral("CHF") << false << QStringLiteral("CHF") << true;
        // The file turns costs off but the window asks with costs, so the table made without costs
        // is not handed out.
        QTest::newRow("costs asked, made without") << false << euro << true << euro << false;
        QTest::newRow("another currency asked") << true << QStringLiteral("CHF") << true << euro << false;
    }
    void makesTheTableWithTheFileChoices()
    {
        QFETCH(bool, kosten);
        QFETCH(QString, waehrung);
        QFETCH(bool, askCosts);
        QFETCH(QString, askCurrency);
        QFETCH(bool, given);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Rivadivir.ini"));
        {
            zx::IniFile file(ini);
            // Index 0 and no Objekt key make the thread select the first meter of the unfiltered
            // list, which the test checks below is the power meter.
            file.writeInteger(QStringLiteral("LAST"), QStringLiteral("Zaehler"), 0);
            file.writeBool(QStringLiteral("CONFIG"), QStringLiteral("Kosten"), kosten);
            if (!waehrung.isEmpty())
                file.writeString(QStringLiteral("CONFIG"), QStringLiteral("Waehrung"), waehrung);
            QVERIFY(file.sync());
        }
        const QString meter = zx::queryMeterEntries(m_fx->db(), QString()).at(0).id;
        QCOMPARE(meter, m_power);

        auto prefetch = zx::StartupPrefetch::forRememberedSelection(fixed(m_fx->path()), fixed(ini));
        // A table comes back only when the asked cost flag and currency equal the ones the thread
        // read from the file.
        auto made = prefetch->takeReport(meter, askCosts, askCurrency);
        QCOMPARE(made.has_value(), given);
        // The second ask is empty whether or not the first matched.
        QVERIFY(!prefetch->takeReport(meter, askCosts, askCurrency).has_value());
        // The readings stay to be taken on their own.
        QVERIFY(prefetch->takeReadings(meter).has_value());
        // Another meter's table is not handed out.
        auto other = zx::StartupPrefetch::forRememberedSelection(fixed(m_fx->path()), fixed(ini));
        // This prefetch selected the power meter, so asking for the gas meter's table gives
        // nothing.
        QVERIFY(!other->takeReport(m_gas, askCosts, askCurrency).has_value());
        if (!given)
            return;
        // A table built directly with the same choices is the reference; the handed-out one is
        // compared through whole().
        const zx::ReadingReport direct = zx::buildReadingReport(m_fx->db(), meter, askCosts, askCurrency);
        const zx::ReadingReport whole = made->whole();
        QCOMPARE(whole.withCosts, askCosts);
        QCOMPARE(whole.currency, askCurrency);
        QCOMPARE(whole.infoLines, direct.infoLines);
        QCOMPARE(whole.columns.size(), direct.columns.size());
        QCOMPARE(cellsOf(whole), cellsOf(direct));
        QCOMPARE(whole.summary.text, direct.summary.text);
    }

    // A read made before the program opened the file counts only for the file as it was opened.
    void keptOnlyForTheFileAsOpened_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept");

        QTest::newRow("opened as read") << QString() << true;
        QTest::newRow("rows changed since") << QStringLiteral("rows") << false;
        QTest::newRow("another schema") << QStringLiteral("schema") << false;
    }
    void keptOnlyForTheFileAsOpened()
    {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        // Started with no settings path before the program opens the same file, as happens at
        // start-up.
        auto prefetch = zx::StartupPrefetch::forRememberedSelection(fixed(m_fx->path()), {});
        zx::Database program;
        program.open(m_fx->path());
        // The update writes the value the row already holds, yet nothing is kept, so the check
        // does not rest on the values differing.
        if (change == QLatin1String("rows"))
            program.execute(QStringLiteral("UPDATE tab_zaehler SET Bezeichnung = 'Strom' WHERE Zaehler_ID = ?"),
                            {m_power});
        // Giving a schema version one above the opened file's tells the prefetch the program sees
        // another schema; otherwise it takes the version of the program's connection.
        if (change == QLatin1String("schema"))
            prefetch->expectSchema(program.schemaVersion() + 1, true);
        else
            prefetch->expectSchemaOf(program);
        // The first meter comes from the program's own read, so the readings ask names the meter
        // the thread would have selected.
        const QString first = zx::queryMeterEntries(program, QString()).at(0).id;
        QCOMPARE(prefetch->takeMeters(QString()).has_value(), kept);
        QCOMPARE(prefetch->takeReadings(first).has_value(), kept);
    }

    // Never taken: the destructor waits for the thread.
    void droppedUntaken() { zx::StartupPrefetch prefetch(m_fx->path(), QString(), 0); }
};

// Runs without a GUI application, since only database work and threads are involved.
QTEST_GUILESS_MAIN(TestStartupPrefetch)
#include "test_startup_prefetch.moc"
