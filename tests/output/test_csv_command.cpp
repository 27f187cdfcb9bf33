// The CSV export as the user starts it in the main window (Ctrl+Alt+C): what the window shows
// goes into the file, the save dialog remembers its folder, and meter texts as other programs
// leave them in the file.
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "db_fixture.h"
#include "output/csv_export.h"
#include "platform/codepage.h"
#include "platform/message_seam.h"
#include "recording_presenter.h"
#include "store/raw_rows.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Starts the program, shows its window active and selects that meter, as the user finds it before
// pressing the export key.
bool startWithMeterSelected(zx::StartupResult &started, const QString &meter)
{
    started = zx::startMainProgram();
    TForm_Verbrauch *w = started.window.get();
    if (!w)
        return false;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) && w->meterList()->SetItemIndexFromID(meter);
}

} // namespace

class TestCsvCommand : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        m_requests.clear();
    }
    void cleanup()
    {
        zx::setSaveFileDialogHandler({});
        m_messages.reset();
    }

    // The user presses Ctrl+Alt+C in the main window: the table exactly as shown goes into the file.
    void commandFromTheMainWindow_data()
    {
        QTest::addColumn<bool>("withCosts");
        QTest::addColumn<int>("fields");
        QTest::newRow("cost columns shown") << true << 7;
        QTest::newRow("cost columns hidden") << false << 5;
    }
    void commandFromTheMainWindow()
    {
        QFETCH(bool, withCosts);
        QFETCH(int, fields);
        zxtest::TempHome home;
        QDir().mkpath(home.dataFolder());
        QDir().mkpath(home.configDir() + QStringLiteral("/Zaehlix"));
        {
            QSettings ini(home.settingsPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("CONFIG/Kosten"), withCosts ? 1 : 0);
        }
        QString meter;
        {
            zxtest::DbFixture fx(home.databasePath());
            zxtest::MeterValues m;
            m.bezeichnung = QStringLiteral("Strom/Keller");
            m.nummer = QStringLiteral("A-1");
            m.kosten = QStringLiteral("0.5");
            m.anfangsStand = QStringLiteral("100");
            meter = fx.addMeter(m);
            fx.addReading(meter, QStringLiteral("2024-02-01"), QStringLiteral("150.5"),
                          QStringLiteral("Zähler \"neu\"\r\nim Flur"));
            fx.addReading(meter, QStringLiteral("2024-03-01"), QStringLiteral("180"));
        }
        zx::StartupResult started;
        QVERIFY(startWithMeterSelected(started, meter));
        TForm_Verbrauch *w = started.window.get();

        QTemporaryDir out;
        zx::setSaveFileDialogHandler([&](const zx::SaveDialogRequest &r) {
            m_requests << r;
            return out.filePath(r.suggestedName);
        });
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.first().suggestedName, QStringLiteral("Strom_Keller"));
        const QByteArray bytes = readFile(out.filePath(QStringLiteral("Strom_Keller.csv")));
        QVERIFY2(bytes.startsWith("\"Strom/Keller\"\r\n\"\"\r\n\"Z\xe4hlernummer: A-1\"\r\n"), bytes.constData());
        QVERIFY(bytes.contains("\"Kosten pro Einheit: 0,50 \x80\"\r\n"));
        QVERIFY(bytes.contains("\"Z\xe4hler \"\"neu\"\"\r\nim Flur\"\r\n"));
        // After the title block: the header and two readings, each with the field count of the table.
        const TListSnapshot shown = w->readingsList()->snapshot();
        QCOMPARE(shown.rows.size(), 2);
        QByteArray expectedTable;
        QStringList header;
        for (int c = 1; c <= fields; ++c)
            header << zx::csvField(shown.columns.at(c).caption);
        expectedTable += header.join(QLatin1Char(';')).toLatin1() + "\r\n";
        for (const QStringList &row : shown.rows) {
            QStringList cells;
            for (int c = 1; c <= fields; ++c)
                cells << zx::csvField(row.at(c));
            expectedTable += cells.join(QLatin1Char(';')).toLatin1() + "\r\n";
        }
        QCOMPARE(int(shown.columns.size()), fields + 1);
        QVERIFY2(bytes.endsWith(QByteArray(QByteArray("\"\"\r\n") + expectedTable)), bytes.constData());
        QCOMPARE(m_messages->texts().last(), QStringLiteral("Die Daten wurden als CSV-Datei gespeichert."));
        w->close();
    }

    // The save dialog opens in the documents folder the first time, then where the last export
    // went, also after the program was closed and started again.
    void saveDialogOpensInTheLastFolder()
    {
        zxtest::TempHome home;
        QDir().mkpath(home.dataFolder());
        QString meter;
        {
            zxtest::DbFixture fx(home.databasePath());
            zxtest::MeterValues m;
            m.bezeichnung = QStringLiteral("Strom");
            meter = fx.addMeter(m);
        }
        QTemporaryDir chosenDir;
        zx::setSaveFileDialogHandler([&](const zx::SaveDialogRequest &r) {
            m_requests << r;
            return chosenDir.filePath(QStringLiteral("a.csv"));
        });
        for (int run = 0; run < 2; ++run) {
            zx::StartupResult started;
            QVERIFY(startWithMeterSelected(started, meter));
            TForm_Verbrauch *w = started.window.get();
            m_messages->answers = {zx::BtnYes};
            QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
            QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
            w->close();
        }
        QCOMPARE(m_requests.size(), 4);
        const QStringList expected{home.documentsDir(), chosenDir.path(), chosenDir.path(), chosenDir.path()};
        QStringList folders;
        for (const zx::SaveDialogRequest &r : m_requests)
            folders << r.directory;
        QCOMPARE(folders, expected);
    }

    // Meter texts as other programs may leave them in the file: stored as BLOBs, or a name far
    // longer than a file name may be. The title block keeps the text; the suggested name is
    // shortened to what the file system takes (255 bytes with ".csv"), and that name saves.
    void meterTextsFromTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("blobColumn");
        QTest::addColumn<QString>("suggested");
        const QString umlauts(254, QChar(0xe4));
        QTest::newRow("name stored as BLOB")
            << QStringLiteral("Gas Küche") << QStringLiteral("Bezeichnung") << QStringLiteral("Gas Küche");
        QTest::newRow("key stored as BLOB")
            << QStringLiteral("Gas Küche") << QStringLiteral("Zaehler_ID") << QStringLiteral("Gas Küche");
        QTest::newRow("254 characters, two bytes each") << umlauts << QString() << umlauts.left(125);
        QTest::newRow("254 plain characters")
            << QString(254, QLatin1Char('Z')) << QString() << QString(251, QLatin1Char('Z'));
    }
    void meterTextsFromTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, blobColumn);
        QFETCH(QString, suggested);
        zxtest::TempHome home;
        QDir().mkpath(home.dataFolder());
        QString meter;
        {
            zxtest::DbFixture fx(home.databasePath());
            zxtest::MeterValues m;
            m.bezeichnung = name;
            m.nummer = QStringLiteral("A-1");
            meter = fx.addMeter(m);
            fx.addReading(meter, QStringLiteral("2024-02-01"), QStringLiteral("150.5"));
            if (!blobColumn.isEmpty()) {
                const QString text = blobColumn == QStringLiteral("Zaehler_ID") ? meter : name;
                zx::writeRawValue(fx.db(), zx::RawTable::Meters, meter, blobColumn, QVariant(zx::toAnsi(text)));
            }
        }
        zx::StartupResult started;
        QVERIFY(startWithMeterSelected(started, meter));
        TForm_Verbrauch *w = started.window.get();

        QTemporaryDir out;
        zx::setSaveFileDialogHandler([&](const zx::SaveDialogRequest &r) {
            m_requests << r;
            return out.filePath(QFileInfo(r.suggestedName).fileName());
        });
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(QFileInfo(m_requests.first().suggestedName).fileName(), suggested);
        const QByteArray bytes = readFile(out.filePath(suggested + QStringLiteral(".csv")));
        const QByteArray title = "\"" + zx::toAnsi(name) + "\"\r\n\"\"\r\n\"Z\xe4hlernummer: A-1\"\r\n";
        QVERIFY2(bytes.startsWith(title), bytes.left(300).constData());
        QCOMPARE(m_messages->texts().last(), QStringLiteral("Die Daten wurden als CSV-Datei gespeichert."));
        w->close();
    }

private:
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    QList<zx::SaveDialogRequest> m_requests;
};

QTEST_MAIN(TestCsvCommand)
#include "test_csv_command.moc"
