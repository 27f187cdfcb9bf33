/*
 * These tests check the CSV writer ExportCsv and the save flow runCsvExport against a hand-built
 * ReadingReport, with a RecordingPresenter catching every message and answering questions, and a
 * save-dialog handler standing in for the dialog. The files are compared byte for byte: every
 * field quoted, quotes doubled, ';' between fields and CRLF after each line. Text is written in a
 * single-byte code page where a missing character becomes '?'. The title block is the first info
 * line, an empty line, the remaining info lines and another empty line; then come the header and
 * the rows, both without the leading "Nr" column.
 */
#include "calc/reading_report.h"
#include "output/csv_export.h"
#include "platform/codepage.h"
#include "platform/message_seam.h"
#include "recording_presenter.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Builds a report with a leading right-aligned "Nr" column plus five or seven captions. withCosts
// is true only for seven. Datum and Bemerkung are left-aligned and the rest right-aligned. Row IDs
// are padded to eight digits, e.g. i = 0 gives "DT00000001".
zx::ReadingReport table(int dataColumns, const QList<QStringList> &rows)
{
    zx::ReadingReport t;
    const QStringList seven = {QStringLiteral("Datum"),    QStringLiteral("Zählerstand"), QStringLiteral("Verbrauch"),
                               QStringLiteral("Ø Monat"),  QStringLiteral("Kosten"),      QStringLiteral("Ø Kosten"),
                               QStringLiteral("Bemerkung")};
    const QStringList five = {QStringLiteral("Datum"), QStringLiteral("Zählerstand"), QStringLiteral("Verbrauch"),
                              QStringLiteral("Ø Monat"), QStringLiteral("Bemerkung")};
    t.withCosts = dataColumns == 7;
    t.columns.append({QStringLiteral("Nr"), Qt::AlignRight});
    for (const QString &c : dataColumns == 7 ? seven : five)
        t.columns.append(
            {c, c == QStringLiteral("Datum") || c == QStringLiteral("Bemerkung") ? Qt::AlignLeft : Qt::AlignRight});
    for (int i = 0; i < rows.size(); ++i) {
        zx::ReadingRow row;
        row.Daten_ID = QStringLiteral("DT%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        row.cells = rows.at(i);
        t.rows.append(row);
    }
    return t;
}

// "<missing>" makes a missing file fail the comparison visibly and never match an empty
// expectation.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestCsvExport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a fresh presenter, so message counts and queued answers never carry over.
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        m_requests.clear();
    }
    void cleanup()
    {
        // The handler lambdas capture locals of the finished test, so they are removed before the
        // next test can reach them.
        zx::setSaveFileDialogHandler({});
        m_messages.reset();
    }

    void bytesOfTheFile_data()
    {
        QTest::addColumn<QStringList>("infoLines");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QByteArray>("expected");

        // The remark holds quotes, a semicolon and CRLF and must stay one quoted field; € and the
        // Ø captions go out as single bytes.
        QTest::newRow("seven columns, three info lines, quotes and a line break")
            << QStringList{QStringLiteral("Strom \"Büro\""), QStringLiteral("Zählernummer: 4711"),
                           QStringLiteral("Kosten pro Einheit: 0,30 €")}
            << 7
            << QList<QStringList>{{QStringLiteral("01.02.2024"), QStringLiteral("12.310,5"), QStringLiteral("310,5"),
                                   QStringLiteral("310,5"), QStringLiteral("93,15"), QStringLiteral("93,15"),
                                   QStringLiteral("Sagte \"ja\"; dann\r\nging er")},
                                  {QStringLiteral("01.03.2024"), QStringLiteral("12.580"), QStringLiteral("269,5"),
                                   QStringLiteral("290"), QStringLiteral("80,85"), QStringLiteral("87"), QString()}}
            << QByteArray("\"Strom \"\"B\xfcro\"\"\"\r\n"
                          "\"\"\r\n"
                          "\"Z\xe4hlernummer: 4711\"\r\n"
                          "\"Kosten pro Einheit: 0,30 \x80\"\r\n"
                          "\"\"\r\n"
                          "\"Datum\";\"Z\xe4hlerstand\";\"Verbrauch\";\"\xd8 Monat\";\"Kosten\";\"\xd8 "
                          "Kosten\";\"Bemerkung\"\r\n"
                          "\"01.02.2024\";\"12.310,5\";\"310,5\";\"310,5\";\"93,15\";\"93,15\";\"Sagte \"\"ja\"\"; "
                          "dann\r\nging er\"\r\n"
                          "\"01.03.2024\";\"12.580\";\"269,5\";\"290\";\"80,85\";\"87\";\"\"\r\n");
        // With only the designation, the empty line after the title is followed at once by the
        // closing empty line, so two "" lines precede the header.
        QTest::newRow("five columns, designation only, no readings")
            << QStringList{QStringLiteral("Gaszähler")} << 5 << QList<QStringList>{}
            << QByteArray("\"Gasz\xe4hler\"\r\n\"\"\r\n\"\"\r\n"
                          "\"Datum\";\"Z\xe4hlerstand\";\"Verbrauch\";\"\xd8 Monat\";\"Bemerkung\"\r\n");
        // No info lines at all: the title falls back to "Ablesedaten" and the rows are still
        // written.
        QTest::newRow("five columns, meter not readable")
            << QStringList{} << 5
            << QList<QStringList>{{QStringLiteral("01.01.2024"), QStringLiteral("5"), QString(), QString(),
                                   QStringLiteral("ab")}}
            << QByteArray("\"Ablesedaten\"\r\n\"\"\r\n\"\"\r\n"
                          "\"Datum\";\"Z\xe4hlerstand\";\"Verbrauch\";\"\xd8 Monat\";\"Bemerkung\"\r\n"
                          "\"01.01.2024\";\"5\";\"\";\"\";\"ab\"\r\n");
        // ✓ does not exist in the code page and is written as '?'.
        QTest::newRow("a character the code page lacks")
            << QStringList{QStringLiteral("Wärme ✓")} << 5 << QList<QStringList>{}
            << QByteArray("\"W\xe4rme ?\"\r\n\"\"\r\n\"\"\r\n"
                          "\"Datum\";\"Z\xe4hlerstand\";\"Verbrauch\";\"\xd8 Monat\";\"Bemerkung\"\r\n");
    }
    void bytesOfTheFile()
    {
        QFETCH(QStringList, infoLines);
        QFETCH(int, columns);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        const zx::ReadingReport t = table(columns, rows);
        // A successful write shows exactly one Information message.
        QVERIFY(zx::ExportCsv(path, &infoLines, &t));
        QCOMPARE(readFile(path), expected);
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("Die Daten wurden als CSV-Datei gespeichert.")});
        QCOMPARE(m_messages->messages.first().kind, zx::DialogKind::Information);
    }

    void missingInputWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        const QStringList lines{QStringLiteral("Strom")};
        const zx::ReadingReport t = table(5, {});
        // A null info list or a null report each make ExportCsv return false without creating the
        // file or showing a message.
        QVERIFY(!zx::ExportCsv(path, nullptr, &t));
        QVERIFY(!zx::ExportCsv(path, &lines, nullptr));
        QVERIFY(!QFile::exists(path));
        QVERIFY(m_messages->messages.isEmpty());
    }

    void chosenNameAndSuggestion_data()
    {
        QTest::addColumn<QString>("meterName");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");

        // ".CSV" in upper case is taken as the extension; any other extension, or none, gets
        // ".csv" appended.
        QTest::newRow("upper-case extension kept") << QStringLiteral("Strom") << QStringLiteral("Strom")
                                                   << QStringLiteral("Daten.CSV") << QStringLiteral("Daten.CSV");
        QTest::newRow("txt extended") << QStringLiteral("Strom") << QStringLiteral("Strom")
                                      << QStringLiteral("Daten.txt") << QStringLiteral("Daten.txt.csv");
        QTest::newRow("no extension") << QStringLiteral("Strom") << QStringLiteral("Strom") << QStringLiteral("Daten")
                                      << QStringLiteral("Daten.csv");
        QTest::newRow("separator in the meter name") << QStringLiteral("Strom/Keller") << QStringLiteral("Strom_Keller")
                                                     << QStringLiteral("a.csv") << QStringLiteral("a.csv");
        // '/', '\' and tab become '_', and so does a leading dot. For "../../etc/x" only the first
        // dot changes, giving "_._.._etc_x".
        QTest::newRow("backslash, tab and leading dot")
            << QStringLiteral(".Gas\\Dach\tOG") << QStringLiteral("_Gas_Dach_OG") << QStringLiteral("a.csv")
            << QStringLiteral("a.csv");
        QTest::newRow("parent folder") << QStringLiteral("../../etc/x") << QStringLiteral("_._.._etc_x")
                                       << QStringLiteral("a.csv") << QStringLiteral("a.csv");
        // A name of only spaces falls back to "Ablesedaten".
        QTest::newRow("blank name") << QStringLiteral("   ") << QStringLiteral("Ablesedaten") << QStringLiteral("a.csv")
                                    << QStringLiteral("a.csv");
    }
    void chosenNameAndSuggestion()
    {
        QFETCH(QString, meterName);
        QFETCH(QString, suggested);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QTemporaryDir dir;
        zx::setSaveFileDialogHandler([&](const zx::SaveDialogRequest &r) {
            m_requests << r;
            return dir.filePath(chosen);
        });
        zx::runCsvExport({meterName, QStringLiteral("Zählernummer: 1")}, table(5, {}));
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.first().title, QStringLiteral("Daten exportieren..."));
        QCOMPARE(m_requests.first().filter, QStringLiteral("CSV-Format (*.csv)"));
        QCOMPARE(m_requests.first().suggestedName, suggested);
        // Exactly one file is written, under the final name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QVERIFY(readFile(dir.filePath(written)).startsWith('"'));
    }

    void noMeterNameSuggestsAblesedaten()
    {
        zx::setSaveFileDialogHandler([&](const zx::SaveDialogRequest &r) {
            m_requests << r;
            // An empty path stands for a cancelled dialog: nothing is written and no message is
            // shown.
            return QString(); // cancelled
        });
        zx::runCsvExport({}, table(5, {}));
        QCOMPARE(m_requests.size(), 1);
        QCOMPARE(m_requests.first().suggestedName, QStringLiteral("Ablesedaten"));
        QVERIFY(m_messages->messages.isEmpty());
    }

    void existingFileReplacedOnlyAfterYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("yes") << int(zx::BtnYes) << true;
        QTest::newRow("no") << int(zx::BtnNo) << false;
    }
    void existingFileReplacedOnlyAfterYes()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Daten.csv"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old contents");
        }
        zx::setSaveFileDialogHandler(
            [&](const zx::SaveDialogRequest &) { return dir.filePath(QStringLiteral("Daten")); });
        m_messages->answers = {zx::MsgButton(answer)};
        zx::runCsvExport({QStringLiteral("Strom")}, table(5, {}));
        QVERIFY(!m_messages->messages.isEmpty());
        const zx::MessageRequest &q = m_messages->messages.first();
        QCOMPARE(q.text,
                 QStringLiteral(
                     "Es existiert bereits eine Datei unter diesem Namen! Soll diese Datei überschrieben werden?"));
        QCOMPARE(q.kind, zx::DialogKind::Confirmation);
        QCOMPARE(q.buttons, zx::BtnYes | zx::BtnNo);
        // Yes replaces the old contents and adds the success message, making two messages; No
        // keeps the file and shows only the question.
        QCOMPARE(readFile(path).startsWith("\"Strom\"\r\n"), replaced);
        QCOMPARE(m_messages->messages.size(), replaced ? 2 : 1);
    }

    void failedWriteReportsTheReason_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("target is a folder") << QStringLiteral("folder.csv");
        QTest::newRow("parent is a file") << QStringLiteral("file/out.csv");
    }
    void failedWriteReportsTheReason()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        // Both failure cases are prepared: a folder named folder.csv, and a plain file "file" used
        // as a parent folder.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
        {
            QFile f(dir.filePath(QStringLiteral("file")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QStringList lines{QStringLiteral("Strom")};
        const zx::ReadingReport t = table(5, {});
        QVERIFY(!zx::ExportCsv(dir.filePath(relative), &lines, &t));
        QCOMPARE(m_messages->messages.size(), 1);
        const zx::MessageRequest &m = m_messages->messages.first();
        QCOMPARE(m.kind, zx::DialogKind::Error);
        QVERIFY2(m.text.startsWith(QStringLiteral("Die Datei \"")), qPrintable(m.text));
        // The reason follows on its own line.
        QVERIFY2(m.text.section(QLatin1Char('\n'), 1).size() > 3, qPrintable(m.text));
        // The failed write leaves no file behind; the only file is still "file".
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file")});
        // No override cursor may stay set after the error path.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

private:
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    QList<zx::SaveDialogRequest> m_requests;
};

QTEST_MAIN(TestCsvExport)
#include "test_csv_export.moc"
