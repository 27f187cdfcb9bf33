/*
 * Tests the reminder's start-up and its window against a fixed clock of 15.02.2026 07:30, a fresh
 * temporary home folder and recorders for messages and sounds, all rebuilt by init before each
 * test and released by cleanup. The data-driven startUp test builds one on-disk state per row (no
 * folder, a broken file, due meters, a writer holding or leaving a lock), runs startReminder, and
 * checks the exit code, the message, the listed meters and the single warning sound. It then
 * checks that the database and its journal keep their bytes. The other tests check the warning
 * wave's header, holding that wave until the window's first paint, the calibration section, the
 * fixed window layout, the closing keys and dragging by the picture.
 */
#include "controls/tavo_dsg_list_view.h"
#include "db_fixture.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "reminder/dlg_ablesewecker.h"
#include "reminder/reminder_start.h"
#include "reminder/wave_after_paint.h"
#include "screenshot.h"
#include "sound_recorder.h"
#include "store/additions.h"
#include "store/database.h"
#include "store/meter_extras.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QtEndian>

#include <memory>

namespace {

// Reads a whole file for before/after comparisons; a file that cannot be opened gives an empty
// array, so missing and empty compare equal and existence has to be checked on its own.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the start-up finds in the program folder.
enum class Setup {
    NoFolder,
    NoFile,
    NotADatabase,
    NoMeterTable,
    ColumnMissing, // the meters' Standort dropped, as another tool may leave the file
    // The readings table's root page is overwritten by damageReadings after the fixture is built.
    DamagedPage,
    NothingDue,
    // Strom and Wasser fall due on 15.02.2026; Gas has its reminder off.
    Due,
    WriterKilled,    // the main program was killed in the middle of a save
    WriterHoldsLock, // the main program is writing
    WriterBriefLock, // the main program finishes a save
};

// Expected text of the information message for a killed or still-writing main program; it is
// compared whole, so any change to the wording must be made here too.
const QString kBeingWritten = QStringLiteral(
    "Die Zählerdaten werden gerade gespeichert, oder ein Speichervorgang wurde unterbrochen. Bitte starten Sie die "
    "Erinnerung in Kürze noch einmal.\nErscheint diese Meldung wieder, starten Sie einmal Rivadivir: Es stellt den "
    "zuletzt gespeicherten Stand wieder her.");

// Helper executable expected beside the test binary; startUp starts it with a mode and the
// database path to hold or break a save.
QString writerChild()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zx_reminder_writer_child");
}

// Noise over the head of the readings table's root page.
void damageReadings(const QString &path)
{
    // Both numbers come from a read-only connection in an inner scope, so that connection is gone
    // before the raw write below.
    int root = 0;
    int pageSize = 0;
    {
        zx::Database db;
        db.open(path, zx::Database::OpenMode::ReadOnly);
        root = db.query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'tab_daten'"))
                   .fieldAsText(0)
                   .toInt();
        pageSize = db.query(QStringLiteral("PRAGMA page_size")).fieldAsText(0).toInt();
    }
    // Page 1 of an SQLite file holds the schema, so a readings root page must come later.
    QVERIFY(root > 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // SQLite pages are numbered from 1, so page N starts at (N - 1) * pageSize; root 3 with
    // 4096-byte pages gives offset 8192.
    QVERIFY(f.seek(qint64(root - 1) * pageSize));
    // Eight bytes at the page start are enough for the reminder's query to report "database disk
    // image is malformed", the text the DamagedPage row expects.
    QCOMPARE(f.write("\xC3\x5A\x91\x0E\x7B\xE4\x22\xD8", 8), qint64(8));
}

} // namespace

// Needed so QTest::addColumn and QFETCH can carry these types in data rows.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(zx::DialogKind)

class TestAblesewecker : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Every due date in the fixtures is reckoned against this fixed now.
        zx::setNowOverride(QDateTime(QDate(2026, 2, 15), QTime(7, 30)));
        // A new temporary home per test keeps database and settings files from leaking between
        // rows.
        m_home = std::make_unique<zxtest::TempHome>();
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        m_sounds = std::make_unique<zx::RecordingSoundPlayer>();
    }
    void cleanup()
    {
        // Released in reverse order of creation, then the clock override is cleared so the real
        // clock applies again.
        m_sounds.reset();
        m_messages.reset();
        m_home.reset();
        zx::setNowOverride(QDateTime());
    }

    // Checks the canonical 44-byte WAV header: RIFF size, format chunk, PCM mono 16-bit at 22050
    // Hz, and a data chunk that fills the rest of the array.
    void warningWaveIsShortMonoPcm()
    {
        const QByteArray wav = zx::warningWave();
        QVERIFY(wav.size() > 44);
        auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
        auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        // The RIFF size counts everything after its own 8 header bytes.
        QCOMPARE(u32(4), quint32(wav.size() - 8));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(u16(20), quint16(1));     // PCM
        QCOMPARE(u16(22), quint16(1));     // mono
        QCOMPARE(u32(24), quint32(22050)); // samples per second
        QCOMPARE(u16(34), quint16(16));    // bits per sample
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        // 16-bit mono at 22050 Hz is 44100 bytes per second, so 15876 data bytes give 0.36 s; the
        // 0.005 s tolerance allows about 220 bytes either way.
        const double seconds = u32(40) / (22050.0 * 2);
        QVERIFY2(qAbs(seconds - 0.36) < 0.005, qPrintable(QString::number(seconds)));
        QCOMPARE(int(u32(40)), wav.size() - 44);
    }

    // Only the missing folder, the missing column and the damaged page end with exit code 1; the
    // other failures end quietly with 0 and no message.
    void startUp_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<zx::DialogKind>("kind");      // of the message
        // An empty list means startReminder must not give a window and must play no sound.
        QTest::addColumn<QStringList>("listedMeters"); // empty: no window
        // Rows without a message still need a kind; Error fills the column and is not checked
        // there.
        const QStringList none;
        const zx::DialogKind error = zx::DialogKind::Error;
        QTest::newRow("program folder missing")
            << Setup::NoFolder << 1 << QStringList{"Das Verzeichnis für die Programmdaten wurde nicht gefunden!"}
            << error << none;
        // A missing file, a non-database and a file without the meter table all end silently.
        QTest::newRow("database file missing") << Setup::NoFile << 0 << none << error << none;
        QTest::newRow("file is no database") << Setup::NotADatabase << 0 << none << error << none;
        QTest::newRow("no meter table") << Setup::NoMeterTable << 0 << none << error << none;
        QTest::newRow("column of the meters missing")
            << Setup::ColumnMissing << 1
            << QStringList{"Der Datei fehlt eine erwartete Tabelle oder Spalte; sie stammt vermutlich von einem "
                           "anderen Programm oder ist beschädigt.\n\nAnweisung vorbereiten: no such column: "
                           "z.Standort"}
            << error << none;
        QTest::newRow("damaged page of the readings")
            << Setup::DamagedPage << 1
            << QStringList{"Die Datenbankdatei ist beschädigt oder keine gültige Datenbank.\n\nAbfrage lesen: "
                           "database disk image is malformed"}
            << error << none;
        QTest::newRow("nothing due") << Setup::NothingDue << 0 << none << error << none;
        // Rows appear in date order, so Wasser (08.02.) comes before Strom (15.02.).
        QTest::newRow("two due") << Setup::Due << 0 << none << error << QStringList{"Wasser", "Strom"};
        QTest::newRow("main program killed while saving")
            << Setup::WriterKilled << 0 << QStringList{kBeingWritten} << zx::DialogKind::Information << none;
        QTest::newRow("main program writing")
            << Setup::WriterHoldsLock << 0 << QStringList{kBeingWritten} << zx::DialogKind::Information << none;
        // The writer has printed "locked" before startReminder runs, yet this row expects both
        // meters listed as in the plain Due row.
        QTest::newRow("main program ends its save")
            << Setup::WriterBriefLock << 0 << none << error << QStringList{"Wasser", "Strom"};
    }
    void startUp()
    {
        QFETCH(Setup, setup);
        QFETCH(int, exitCode);
        QFETCH(QStringList, messages);
        QFETCH(zx::DialogKind, kind);
        QFETCH(QStringList, listedMeters);
        const QString path = m_home->databasePath();
        // SQLite's rollback journal sits beside the database under this name.
        const QString journal = path + QStringLiteral("-journal");
        // Every setup but NoFolder gets the program-data folder, so the file checks below start
        // from an existing folder.
        if (setup != Setup::NoFolder)
            QVERIFY(QDir().mkpath(m_home->dataFolder()));
        if (setup == Setup::NotADatabase) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Plain text, so opening or querying it as a database fails.
            f.write("Zählerstände vom Keller\n");
        } else if (setup == Setup::NoMeterTable) {
            zx::Database db;
            db.open(path);
            // A valid database file that has no meter table.
            db.execute(QStringLiteral("CREATE TABLE notizen (text TEXT)"));
        } else if (setup != Setup::NoFolder && setup != Setup::NoFile) {
            zxtest::DbFixture fx(path);
            QVERIFY(fx.isValid());
            zxtest::MeterValues strom;
            strom.bezeichnung = QStringLiteral("Strom");
            strom.intervall = 3;
            strom.erinnerung = 1;
            const QString stromId = fx.addMeter(strom);
            fx.addReading(stromId, QStringLiteral("2026-01-15"), QStringLiteral("10")); // due 15.02.2026
            zxtest::MeterValues gas;                                                    // reminder off
            gas.bezeichnung = QStringLiteral("Gas");
            gas.anfangsDatum = QStringLiteral("2020-01-01");
            gas.intervall = 3;
            fx.addMeter(gas);
            zxtest::MeterValues wasser;
            wasser.bezeichnung = QStringLiteral("Wasser");
            wasser.anfangsDatum = QStringLiteral("2026-02-01");
            wasser.intervall = 2; // due 08.02.2026
            wasser.erinnerung = 1;
            const QString wasserId = fx.addMeter(wasser);
            // A newer Strom reading and the removal of Wasser leave no meter due on 15.02.2026.
            if (setup == Setup::NothingDue) {
                fx.addReading(stromId, QStringLiteral("2026-02-01"), QStringLiteral("11"));
                fx.db().execute(QStringLiteral("DELETE FROM tab_zaehler WHERE Zaehler_ID = ?"), {wasserId});
            }
        }
        // Done after the fixture's scope has ended, so no connection of the fixture is left open
        // during the raw write.
        if (setup == Setup::DamagedPage)
            damageReadings(path);
        // Dropping Standort makes preparing the reminder's statement fail with "no such column:
        // z.Standort", the text the row expects.
        if (setup == Setup::ColumnMissing) {
            zx::Database db;
            db.open(path);
            db.execute(QStringLiteral("ALTER TABLE tab_zaehler DROP COLUMN Standort"));
        }
        std::unique_ptr<QProcess> writer;
        if (setup == Setup::WriterKilled || setup == Setup::WriterHoldsLock || setup == Setup::WriterBriefLock) {
            writer = std::make_unique<QProcess>();
            // In die-while-saving mode the child crashes in mid-save and leaves a non-empty
            // journal; in hold-lock mode it keeps the lock, and the extra argument of the brief
            // mode makes it let go.
            const bool dies = setup == Setup::WriterKilled;
            QStringList args{dies ? QStringLiteral("die-while-saving") : QStringLiteral("hold-lock"), path};
            if (setup == Setup::WriterBriefLock)
                args << QStringLiteral("300");
            writer->start(writerChild(), args);
            QVERIFY2(writer->waitForStarted(), qPrintable(writer->errorString()));
            if (dies) {
                QVERIFY(writer->waitForFinished(30000));
                QCOMPARE(writer->exitStatus(), QProcess::CrashExit);
                // On failure the child's standard error is shown as the reason.
                QVERIFY2(QFileInfo(journal).size() > 0, writer->readAllStandardError().constData());
            } else {
                // Waiting for "locked" on standard output makes sure the lock is held before the
                // reminder starts.
                QVERIFY(writer->waitForReadyRead(30000));
                QCOMPARE(writer->readAllStandardOutput(), QByteArray("locked\n"));
            }
        }
        // Snapshots taken after all setup, so the checks below see only what the reminder itself
        // changed.
        const bool fileBefore = QFile::exists(path);
        const QByteArray before = fileBytes(path);
        const QByteArray journalBefore = fileBytes(journal);

        zx::ReminderStart started = zx::startReminder();
        QCOMPARE(started.exitCode, exitCode);
        QCOMPARE(m_messages->texts(), messages);
        if (!messages.isEmpty()) {
            // Only the first message is checked for kind, matching sound and a lone OK button.
            QCOMPARE(m_messages->messages.first().kind, kind);
            QCOMPARE(m_messages->messages.first().sound,
                     kind == zx::DialogKind::Error ? zx::SoundKind::Error : zx::SoundKind::Information);
            QCOMPARE(m_messages->messages.first().buttons, zx::MsgButtons(zx::BtnOk));
        }
        // A window is expected exactly when meters are expected.
        QCOMPARE(started.ok(), !listedMeters.isEmpty());
        if (started.ok()) {
            QStringList listed;
            // Column 1 of each row is the meter name ("Verbrauchszähler").
            for (const QStringList &row : started.window->ListView_Erinnerung->snapshot().rows)
                listed << row.at(1);
            QCOMPARE(listed, listedMeters);
            // A shown window plays exactly one sound, the warning wave.
            QCOMPARE(m_sounds->wavs, QList<QByteArray>{zx::warningWave()});
        } else {
            QVERIFY(m_sounds->wavs.isEmpty());
        }
        // Releases the result, including its window, before the files are compared.
        started = {};
        // Read-only in every case: a missing file stays missing, an existing one keeps its bytes,
        // and a journal left by a killed writer stays for the main program to roll back.
        QCOMPARE(QFile::exists(path), fileBefore);
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QFile::exists(journal), setup == Setup::WriterKilled);
        QCOMPARE(fileBytes(journal), journalBefore);
        // A writer still running is ended by closing its standard input and must then exit with
        // code 0 within 30 seconds.
        if (writer && writer->state() != QProcess::NotRunning) {
            writer->closeWriteChannel();
            QVERIFY(writer->waitForFinished(30000));
            QCOMPARE(writer->exitCode(), 0);
        }
    }

    // With WaveAfterFirstPaint wrapping the recorder, the warning wave must wait until the window
    // has been painted, while message-box sounds still go straight through.
    void warningWaveWaitsForTheWindowsFirstPaint()
    {
        QVERIFY(QDir().mkpath(m_home->dataFolder()));
        {
            zxtest::DbFixture fx(m_home->databasePath());
            QVERIFY(fx.isValid());
            zxtest::MeterValues strom; // due on 15.02.2026
            strom.bezeichnung = QStringLiteral("Strom");
            strom.intervall = 3;
            strom.erinnerung = 1;
            fx.addReading(fx.addMeter(strom), QStringLiteral("2026-01-15"), QStringLiteral("10"));
        }
        zx::WaveAfterFirstPaint held(m_sounds.get());
        zx::setSoundPlayer(&held);
        // The guard puts the plain recorder back even when a QVERIFY below returns early, so later
        // tests record again.
        const auto restore = qScopeGuard([this] { zx::setSoundPlayer(m_sounds.get()); });

        zx::ReminderStart started = zx::startReminder();
        QVERIFY(started.ok());
        // Ties the held wave to the first paint of the window's picture.
        held.releaseAfterFirstPaint(started.window->Image_Screen);
        zx::playSound(zx::SoundKind::Error); // a message box's sound is not held
        // The Error sound arrived as an event at once while the wave is still held.
        QCOMPARE(m_sounds->events, QList<zx::SoundKind>{zx::SoundKind::Error});
        QVERIFY(m_sounds->wavs.isEmpty());
        started.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(started.window.get()));
        // QTRY polls, because the paint and the release come through the event loop after the
        // window is exposed.
        QTRY_COMPARE(m_sounds->wavs, QList<QByteArray>{zx::warningWave()});
    }

    // The calibration section on its own, beside due readings, and switched off in the settings.
    void calibrationSection_data()
    {
        QTest::addColumn<QDate>("today");
        // An empty array means no settings file is written, so the default applies and the section
        // is shown.
        QTest::addColumn<QByteArray>("ini"); // empty: no settings file
        QTest::addColumn<bool>("readingDue");
        QTest::addColumn<QList<QStringList>>("readings");     // rows of the readings list
        QTest::addColumn<QList<QStringList>>("calibrations"); // rows of the calibration list
        QTest::addColumn<QString>("subtitle");
        const QList<QStringList> none;
        const QDate feb(2026, 2, 15);
        // Kaltwasser's calibration ran to 2025, so on 15.02.2026 its row reads 31.12.2025 and
        // "abgelaufen"; columns are date, meter, number, object and status.
        const QStringList ended{"31.12.2025", "Kaltwasser", "KW-1", "Haus", "abgelaufen"};
        const QStringList readingRow{"15.02.2026", "Strom", "Haus", "Keller"};
        QTest::newRow("ended, nothing else due") << feb << QByteArray() << false << none << QList<QStringList>{ended}
                                                 << "Bei diesen Zählern läuft die Eichfrist ab oder ist abgelaufen.";
        QTest::newRow("ended, switched on in the file")
            << feb << QByteArray("[CONFIG]\nEichung=1\n") << false << none << QList<QStringList>{ended}
            << "Bei diesen Zählern läuft die Eichfrist ab oder ist abgelaufen.";
        QTest::newRow("ended, switched off: silent end")
            << feb << QByteArray("[CONFIG]\nEichung=0\n") << false << none << none << QString();
        QTest::newRow("switched off, a reading due")
            << feb << QByteArray("[CONFIG]\nEichung=0\n") << true << QList<QStringList>{readingRow} << none
            << "Für diese Zähler ist eine Ablesung fällig.";
        // On 01.09. the window reaches 31.12.: this year's end is listed, next year's is not.
        QTest::newRow("ending this year, seen in September")
            << QDate(2026, 9, 1) << QByteArray() << false << none
            << QList<QStringList>{ended, {"31.12.2026", "Warmwasser", "WW-2", "", "läuft ab"}}
            << "Bei diesen Zählern läuft die Eichfrist ab oder ist abgelaufen.";
        // With both sections the subtitle changes to a text naming both.
        QTest::newRow("both sections") << feb << QByteArray() << true << QList<QStringList>{readingRow}
                                       << QList<QStringList>{ended}
                                       << "Ablesungen sind fällig, und Eichfristen laufen ab.";
    }
    void calibrationSection()
    {
        QFETCH(QDate, today);
        QFETCH(QByteArray, ini);
        QFETCH(bool, readingDue);
        QFETCH(QList<QStringList>, readings);
        QFETCH(QList<QStringList>, calibrations);
        QFETCH(QString, subtitle);
        // Each row sets its own today, so the September row moves the calibration window.
        zx::setNowOverride(QDateTime(today, QTime(7, 30)));
        QVERIFY(QDir().mkpath(m_home->dataFolder()));
        if (!ini.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(m_home->settingsPath()).path()));
            QFile f(m_home->settingsPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(ini), qint64(ini.size()));
        }
        {
            zxtest::DbFixture fx(m_home->databasePath());
            QVERIFY(fx.isValid());
            // The extra tables must exist before saveMeterExtras can store GeeichtBis.
            QVERIFY(zx::createMissingAdditionTables(fx.db()));
            const QString haus = fx.addObject({.bezeichnung = QStringLiteral("Haus")});
            zxtest::MeterValues strom; // a reading due on 15.02.2026 when asked for
            strom.bezeichnung = QStringLiteral("Strom");
            strom.objektId = haus;
            strom.standort = QStringLiteral("Keller");
            strom.intervall = 3;
            // Strom's reminder is on only where the row wants a reading due.
            strom.erinnerung = readingDue ? 1 : 0;
            fx.addReading(fx.addMeter(strom), QStringLiteral("2026-01-15"), QStringLiteral("10"));
            // Adds a meter and stores the year its calibration runs to; the list shows it as
            // 31.12. of that year.
            const auto addCalibrated = [&fx](const QString &name, const QString &nummer, const QVariant &objekt,
                                             int year) {
                zxtest::MeterValues m;
                m.bezeichnung = name;
                m.nummer = nummer;
                m.objektId = objekt;
                zx::MeterExtrasRecord extras;
                extras.Zaehler_ID = fx.addMeter(m);
                extras.GeeichtBis = year;
                QCOMPARE(zx::saveMeterExtras(fx.db(), extras), zx::SaveResult::Saved);
            };
            addCalibrated(QStringLiteral("Warmwasser"), QStringLiteral("WW-2"), QString(), 2026);
            // Wärme, running to 2027, is expected in none of the rows.
            addCalibrated(QStringLiteral("Wärme"), QStringLiteral("WM-3"), haus, 2027);
            addCalibrated(QStringLiteral("Kaltwasser"), QStringLiteral("KW-1"), haus, 2025);
        }
        const QByteArray before = fileBytes(m_home->databasePath());

        zx::ReminderStart started = zx::startReminder();
        QCOMPARE(started.exitCode, 0);
        // Any message fails the test; their texts, joined by "|", are shown as the reason.
        QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->texts().join(QLatin1Char('|'))));
        const bool shown = !readings.isEmpty() || !calibrations.isEmpty();
        QCOMPARE(started.ok(), shown);
        // One warning wave for a shown window, none when the reminder ends silently.
        QCOMPARE(m_sounds->wavs.size(), shown ? 1 : 0);
        if (shown) {
            TDLG_Ablesewecker &w = *started.window;
            QCOMPARE(w.ListView_Erinnerung->snapshot().rows, readings);
            QCOMPARE(w.ListView_Eichung->snapshot().rows, calibrations);
            // An empty section is hidden, heading included.
            QCOMPARE(w.ListView_Erinnerung->isVisibleTo(&w), !readings.isEmpty());
            QCOMPARE(w.ListView_Eichung->isVisibleTo(&w), !calibrations.isEmpty());
            QCOMPARE(w.Label_Eichung->isVisibleTo(&w), !calibrations.isEmpty());
            // Each list shown lies within the room between the heading and the button, the
            // calibration section below the readings.
            const QRect room(16, 88, 569, 256);
            for (QWidget *part :
                 {static_cast<QWidget *>(w.ListView_Erinnerung), static_cast<QWidget *>(w.Label_Eichung),
                  static_cast<QWidget *>(w.ListView_Eichung)}) {
                if (part->isVisibleTo(&w))
                    QVERIFY(room.contains(part->geometry()));
            }
            // With both sections shown, the calibration heading must start below the readings
            // list.
            if (!readings.isEmpty() && !calibrations.isEmpty())
                QVERIFY(w.Label_Eichung->geometry().top() > w.ListView_Erinnerung->geometry().bottom());
            QCOMPARE(w.Image_Screen->subtitle(), subtitle);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Screenshot named by the data row with spaces turned into underscores, e.g. "both
            // sections" gives "ablesewecker_eichung_both_sections".
            QVERIFY(
                !zxtest::saveScreenshot(
                     &w, QStringLiteral("ablesewecker_eichung_") +
                             QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')))
                     .isEmpty());
        }
        started = {};
        // The calibration reminder also leaves the database bytes unchanged.
        QCOMPARE(fileBytes(m_home->databasePath()), before);
    }

    // Loads the window straight through LoadErinnerung with 15.02.2026 instead of startReminder,
    // then checks the fixed size, flags, colours, font, geometry, columns and rows.
    void windowLayout()
    {
        TDLG_Ablesewecker w;
        zxtest::DbFixture fx;
        QVERIFY(fx.isValid());
        // Each entry holds the last reading date, the meter name, the location and the interval.
        const char *names[][4] = {{"2026-01-15", "Strom Haushalt", "Keller", "3"},
                                  {"2025-11-20", "Gas Heizung", "Heizungsraum", "3"},
                                  {"2026-02-01", "Wasser Garten", "Schacht", "2"},
                                  {"2025-02-14", "Heizöl Tank", "Garage", "6"}};
        zxtest::ObjectValues house;
        house.bezeichnung = QStringLiteral("Wohnhaus Lindenstraße 4");
        const QString houseId = fx.addObject(house);
        for (const auto &n : names) {
            zxtest::MeterValues m;
            m.bezeichnung = QString::fromUtf8(n[1]);
            m.standort = QString::fromUtf8(n[2]);
            m.intervall = QString::fromLatin1(n[3]).toInt();
            m.erinnerung = 1;
            m.objektId = houseId;
            fx.addReading(fx.addMeter(m), QString::fromLatin1(n[0]), QStringLiteral("1"));
        }
        // All four meters are due on 15.02.2026.
        QVERIFY(w.LoadErinnerung(fx.db(), QDate(2026, 2, 15)));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QCOMPARE(w.windowTitle(), QStringLiteral("Zaehlix - Erinnerung an Ablesetermine"));
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        // Besides the two hints, the window is a plain top-level window.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QCOMPARE(w.size(), QSize(600, 400));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(240, 240, 240));
        QCOMPARE(w.font().family(), QStringLiteral("Arial"));
        QCOMPARE(w.font().pixelSize(), 13);
        QCOMPARE(w.Image_Screen->geometry(), QRect(0, 0, 600, 400));
        QCOMPARE(w.ListView_Erinnerung->geometry(), QRect(16, 88, 569, 256));
        QCOMPARE(w.Button_Close->geometry(), QRect(250, 355, 100, 24));
        QCOMPARE(w.Button_Close->text(), QStringLiteral("OK"));

        const TListSnapshot shown = w.ListView_Erinnerung->snapshot();
        QStringList captions;
        int sum = 0;
        for (const TListSnapshot::Column &c : shown.columns) {
            captions << c.caption;
            sum += c.width;
        }
        QCOMPARE(captions, (QStringList{"Datum", "Verbrauchszähler", "Objekt", "Standort"}));
        QCOMPARE(shown.columns.at(0).width, 80);
        QCOMPARE(shown.columns.at(2).width, 150);
        QCOMPARE(shown.columns.at(3).width, 150);
        // The three fixed columns take 380 pixels, so with a 550-pixel viewport the meter column
        // would get 170.
        QCOMPARE(sum, w.ListView_Erinnerung->viewport()->width()); // the meter column takes the rest
        // Rows are sorted by date, not by insertion order: Gas comes first though it was added
        // second.
        QCOMPARE(shown.rows, (QList<QStringList>{
                                 {"20.12.2025", "Gas Heizung", "Wohnhaus Lindenstraße 4", "Heizungsraum"},
                                 {"08.02.2026", "Wasser Garten", "Wohnhaus Lindenstraße 4", "Schacht"},
                                 {"14.02.2026", "Heizöl Tank", "Wohnhaus Lindenstraße 4", "Garage"},
                                 {"15.02.2026", "Strom Haushalt", "Wohnhaus Lindenstraße 4", "Keller"},
                             }));
        QVERIFY(!zxtest::saveScreenshot(&w, QStringLiteral("ablesewecker")).isEmpty());
    }

    void keysAndButtonClose_data()
    {
        // Keypad Enter is sent with KeypadModifier, as the real key arrives.
        QTest::addColumn<int>("key"); // 0: click OK
        QTest::addColumn<int>("modifiers");
        QTest::newRow("OK") << 0 << 0;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0;
    }
    // Focus sits on the list, so each key first reaches the list and must still close the dialog.
    void keysAndButtonClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TDLG_Ablesewecker w;
        w.ListView_Erinnerung->addRow({QStringLiteral("15.02.2026"), QStringLiteral("Strom")});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.ListView_Erinnerung->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (key == 0)
            QTest::mouseClick(w.Button_Close, Qt::LeftButton);
        else
            QTest::keyClick(w.ListView_Erinnerung, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!w.isVisible());
    }

    // Pressing on the picture and moving 40 right and 20 down must move the window by the same
    // amount.
    void dragByPicture()
    {
        TDLG_Ablesewecker w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint start = w.pos();
        QTest::mousePress(w.Image_Screen, Qt::LeftButton, {}, QPoint(300, 30));
        // The move event is built by hand so it carries the held left button and a global position
        // mapped from the picture.
        QMouseEvent move(QEvent::MouseMove, QPointF(340, 50), w.Image_Screen->mapToGlobal(QPointF(340, 50)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(w.Image_Screen, &move);
        QTest::mouseRelease(w.Image_Screen, Qt::LeftButton, {}, QPoint(340, 50));
        QCOMPARE(w.pos(), start + QPoint(40, 20));
    }

private:
    // Rebuilt in init and released in cleanup, so no test sees another test's folder, messages or
    // sounds.
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    std::unique_ptr<zx::RecordingSoundPlayer> m_sounds;
};

// QTEST_MAIN gives the tests a full application, which the widget tests need.
QTEST_MAIN(TestAblesewecker)
#include "test_ablesewecker.moc"
