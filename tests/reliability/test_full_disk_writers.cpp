// Every file the program writes, written over an existing one on a disk that fills up: the old
// file keeps its bytes, no temporary is left, and the user reads why (no success message).
#include "../output/test_report_support.h"
#include "app_core/settings.h"
#include "db_fixture.h"
#include "file_size_limit.h"
#include "output/csv_export.h"
#include "output/dlg_preview.h"
#include "output/office_export.h"
#include "output/print_save_dialog.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Writers travel through the test data as int and are cast back at the switch.
enum Writer { Csv, Excel, Word, Pdf, SettingsFile };

// The target file holds these bytes before each write, and it must still equal them byte for byte
// afterwards.
const QByteArray kOld = QByteArrayLiteral("[WINDOW]\r\nLeft=40\r\n; the bytes that were there\r\n");
// The cause of the error is expected as the tail of each error message.
const QString kFullDisk = QStringLiteral("Auf dem Datenträger ist nicht genügend freier Speicherplatz.");

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // "<missing>" makes a deleted file fail the comparison with kOld in a readable way.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writePlain(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entries(const QString &folder)
{
    // Hidden and System are included, so a left-over temporary whose name starts with a dot is
    // counted.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The messages the user saw, one line each: "<kind> <text>" with line breaks as "|".
QByteArray shown(const zxtest::RecordingPresenter &messages)
{
    QByteArray out;
    for (const zx::MessageRequest &m : messages.messages) {
        QString text = m.text;
        // "\r\n" is replaced before "\n", so a CRLF becomes one '|' and not "\r|".
        text.replace(QLatin1String("\r\n"), QLatin1String("|")).replace(QLatin1Char('\n'), QLatin1Char('|'));
        out += QByteArray::number(int(m.kind)) + ' ' + text.toUtf8() + '\n';
    }
    return out;
}

} // namespace

class TestFullDiskWriters : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        // A fixed clock keeps time-based output independent of when the test runs.
        zx::setNowOverride(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
        zx::setDefaultApplicationLookup([](const QString &) { return QStringLiteral("office.desktop"); });
    }
    // The handlers are cleared because their lambdas capture the locals of the last row by
    // reference, and those locals no longer exist.
    void cleanup()
    {
        zx::setSaveFileDialogHandler({});
        zx::setSaveFileNameHandler({});
        zx::setDefaultApplicationLookup({});
        zx::setNowOverride({});
        m_messages.reset();
        m_home.reset();
    }

    void oldFileStaysWhole_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QString>("error"); // the start of the error message, before the cause
        // %1 is replaced by the target path when the expected message is built.
        QTest::newRow("CSV export") << int(Csv) << QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden:|");
        QTest::newRow("Excel export") << int(Excel)
                                      << QStringLiteral("Die Excel-Tabelle konnte nicht erstellt werden:|");
        QTest::newRow("Word export") << int(Word) << QStringLiteral("Das Word-Dokument konnte nicht erstellt werden:|");
        QTest::newRow("report as PDF") << int(Pdf)
                                       << QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.||");
        // An empty error means the settings write must show no message at all.
        QTest::newRow("settings file") << int(SettingsFile) << QString();
    }
    void oldFileStaysWhole()
    {
        QFETCH(int, writer);
        QFETCH(QString, error);
        const QStringList info{QStringLiteral("Strom Büro"), QStringLiteral("Zählernummer: 4711")};
        const zxtest::ShownTable table = zxtest::readingsTable(true, 400);
        QString path;
        std::function<void()> write;
        std::unique_ptr<zxtest::DbFixture> fx;
        std::unique_ptr<TDLG_Preview> preview;
        switch (Writer(writer)) {
        case Csv:
            path = m_home->documentsDir() + QStringLiteral("/Strom.csv");
            // The dialog answers with the existing file, and BtnYes agrees to overwrite it.
            zx::setSaveFileDialogHandler([&](const zx::SaveDialogRequest &) { return path; });
            m_messages->answers = {zx::BtnYes};
            write = [&] { zx::runCsvExport(info, table); };
            break;
        case Excel:
        case Word:
            // An earlier export stays as it is; the new one leaves nothing behind.
            path = zx::exportFolder() + QStringLiteral("/Strom Büro 2026-03-01 08-00-00.xlsx");
            write = [&, writer] {
                if (writer == Excel)
                    zx::ExportExcel(&info, &table, QStringLiteral("Summe"));
                else
                    zx::ExportWord(&info, &table, QStringLiteral("Summe"));
            };
            break;
        case Pdf: {
            path = m_home->documentsDir() + QStringLiteral("/Bericht.pdf");
            fx = std::make_unique<zxtest::DbFixture>();
            zxtest::MeterValues m;
            m.bezeichnung = QStringLiteral("Strom Büro");
            const QString id = fx->addMeter(m);
            // The Pdf row saves through the preview dialog by clicking its tb_Save button.
            preview = std::make_unique<TDLG_Preview>(nullptr, zxtest::printed(table, &fx->db(), id));
            preview->show();
            zx::setSaveFileNameHandler([&](const zx::SaveFileRequest &) { return path; });
            m_messages->answers = {zx::BtnYes};
            write = [&] { QTest::mouseClick(preview->tb_Save, Qt::LeftButton); };
            break;
        }
        case SettingsFile:
            path = zx::settingsFilePath();
            write = [&] {
                zx::SettingsEnvironment env;
                env.printerCount = 1;
                zx::Settings s;
                s.read(path, env);
                // 3000 characters make the new settings larger than the 2048 used as the limit
                // below, so the write cannot fit.
                s.lastObjekt = QString(3000, QLatin1Char('x'));
                if (s.write(path))
                    zx::showInformation(QStringLiteral("geschrieben"));
            };
            break;
        }
        // The old bytes are written before the folder is listed, so before already contains the
        // target file.
        writePlain(path, kOld);
        const QString folder = QFileInfo(path).absolutePath();
        const QStringList before = entries(folder);

        // The messages are read inside the callback, so they are captured before the callback
        // returns.
        const QByteArray seen = zxtest::runWithFileSizeLimit(2048, [&] {
            write();
            return shown(*m_messages);
        });

        QCOMPARE(readFile(path), kOld);
        QCOMPARE(entries(folder), before);
        // seen ends in '\n', so split yields an empty last element, and the final message is the
        // element at size − 2.
        const QByteArrayList lines = seen.split('\n');
        if (error.isEmpty()) {
            QCOMPARE(seen, QByteArray()); // no message, above all no success
            return;
        }
        // The overwrite question may come first; the error is the last word, with its cause.
        const QByteArray expected = QByteArray::number(int(zx::DialogKind::Error)) + ' ' +
                                    (error.contains(QStringLiteral("%1")) ? error.arg(path) : error).toUtf8() +
                                    kFullDisk.toUtf8() + '|';
        QVERIFY2(lines.size() >= 2 && lines.at(lines.size() - 2).startsWith(expected), seen.constData());
        // "gespeichert." at the end of a line would be a success message and must never appear.
        QVERIFY2(!seen.contains("gespeichert.\n"), seen.constData());
    }

private:
    // The members are held by unique_ptr so that init and cleanup can create a fresh home and
    // presenter for each row.
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
};

// QTEST_MAIN is used because the Pdf row shows a widget dialog.
QTEST_MAIN(TestFullDiskWriters)
#include "test_full_disk_writers.moc"
