/*
 * Tests how a start ends on a damaged database, and how stored window places are fitted to the
 * screen. main gives the offscreen platform a single 1280 by 800 screen before the application
 * object exists, and the expected window places depend on that size. Helpers build a database with
 * a meter and readings in a temporary HOME. They then either drop a column with the sqlite3 tool
 * or overwrite bytes at the start of a table's root page. The damage tests run the program's
 * executable as a child process and also call startMainProgram in this process. Both expect one
 * error message, exit code 1, and an unchanged database and settings file.
 */
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/application.h"
#include "app_core/settings.h"
#include "db_fixture.h"
#include "main_window_ui.h"
#include "recording_presenter.h"
#include "store/database.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <memory>

using zx::WindowPlace;

// Lets WindowPlace serve as a QTest data column read with QFETCH.
Q_DECLARE_METATYPE(zx::WindowPlace)

namespace {

// The screen the tests run on: set up in main() before the application object exists.
const QRect kScreen(0, 0, 1280, 800);

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncate makes the file hold exactly these bytes even if it was longer before, and the size
    // check catches a short write.
    QCOMPARE(f.write(bytes), bytes.size());
}

// A program database with a meter and its readings in the HOME's program folder.
void createDatabase(const zxtest::TempHome &home)
{
    QVERIFY(QDir().mkpath(home.dataFolder()));
    zxtest::DbFixture fx(home.databasePath());
    QVERIFY(fx.isValid());
    const QString meter = fx.addMeter();
    // Readings fall on the first of months 1 to 9 of 2024, with stands from 1150 to 2350 in steps
    // of 150. The "0%1" pattern gives a two-digit month only for these nine.
    for (int month = 1; month <= 9; ++month)
        fx.addReading(meter, QStringLiteral("2024-0%1-01").arg(month), QString::number(1000 + 150 * month));
}

// Column Stand removed from the readings table, as another tool may leave a file.
void dropColumn(const QString &path)
{
    QProcess cli;
    // Needs the sqlite3 command line tool; if the tool is missing or exits nonzero, the check
    // below fails.
    cli.start(QStringLiteral("sqlite3"), {path, QStringLiteral("ALTER TABLE tab_daten DROP COLUMN Stand")});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
}

// Sixteen bytes of noise over the head of the readings table's root page.
void damagePage(const QString &path)
{
    int root = 0;
    int pageSize = 0;
    {
        // Opened read-only in its own scope, so it is closed before the raw write into the file.
        zx::Database db;
        db.open(path, zx::Database::OpenMode::ReadOnly);
        root = db.query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'tab_daten'"))
                   .fieldAsText(0)
                   .toInt();
        pageSize = db.query(QStringLiteral("PRAGMA page_size")).fieldAsText(0).toInt();
    }
    // SQLite numbers pages from 1, so page n starts at byte (n-1) times the page size; for
    // example, root 3 with 4096-byte pages starts at 8192. A root above 1 keeps the write off the
    // first page, which holds the file header.
    QVERIFY(root > 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(root - 1) * pageSize));
    QCOMPARE(f.write("\xC3\x5A\x91\x0E\x7B\xE4\x22\xD8\x6F\xB1\x04\x9D\x38\xF6\xAA\x51", 16), qint64(16));
}

void applyFault(const QString &fault, const QString &path)
{
    // Any fault name other than "dropColumn" damages a page.
    if (fault == QLatin1String("dropColumn"))
        dropColumn(path);
    else
        damagePage(path);
}

} // namespace

class TestStartupFaults : public QObject
{
    Q_OBJECT

private slots:
    // The fitted window places below are computed for this screen, so a different screen fails
    // here rather than in those rows.
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kScreen); }

    // The real program on a damaged file: one error message, exit status 1, the file unchanged.
    void damagedDatabaseEndsTheProgram_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause"); // in German, before SQLite's text
        QTest::addColumn<QString>("detail");
        QTest::newRow("column Stand dropped")
            << QStringLiteral("dropColumn")
            << QStringLiteral("Der Datei fehlt eine erwartete Tabelle oder Spalte; sie stammt vermutlich von einem "
                              "anderen Programm oder ist beschädigt.")
            << QStringLiteral("no such column: d.Stand");
        QTest::newRow("noise in a page of the readings")
            << QStringLiteral("damagePage")
            << QStringLiteral("Die Datenbankdatei ist beschädigt oder keine gültige Datenbank.")
            << QStringLiteral("database disk image is malformed");
    }
    void damagedDatabaseEndsTheProgram()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        QFETCH(QString, detail);
        zxtest::TempHome home;
        createDatabase(home);
        applyFault(fault, home.databasePath());
        // Taken after the damage, so the later comparison shows that the program wrote nothing to
        // the file.
        const QByteArray before = fileBytes(home.databasePath());

        const QString log = home.path() + QStringLiteral("/messages.log");
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Replaces the value main set, so the child runs offscreen without the one-screen config
        // file.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/Rivadivir"));
        program.setArguments({QStringLiteral("--message-log"), log});
        program.start();
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);

        const QString text = QString::fromUtf8(fileBytes(log));
        // The log must read "Fehler: " and the German cause, a blank line, SQLite's own text, a
        // blank line and the closing sentence. The count check below allows only one error.
        QVERIFY2(text.startsWith(QStringLiteral("Fehler: ") + cause + QStringLiteral("\n\n")), qPrintable(text));
        QVERIFY2(text.contains(detail), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\n\nDas Programm wird beendet.\n")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Fehler: ")), 1);
        QVERIFY(fileBytes(home.databasePath()) == before);
        // Checked against the settings path, so even a window built before the failure must not
        // create the file.
        QVERIFY2(!QFile::exists(home.settingsPath()), "a failed start stores no settings");
    }

    // In the same process: the window that was built stores nothing when the start fails.
    void failedStartLeavesSettingsFileAlone()
    {
        zxtest::TempHome home;
        createDatabase(home);
        dropColumn(home.databasePath());
        QVERIFY(QDir().mkpath(home.configDir() + QStringLiteral("/Zaehlix")));
        // Window place, meter pane width and last menu entries. The byte comparison below shows
        // that none of them is written back when the start fails.
        const QByteArray settings("[WINDOW]\nLeft=40\nTop=30\nWidth=1000\nHeight=700\n[SPLITTER]\nZaehler=333\n"
                                  "[LAST]\nMenu=1\nZaehler=3\n");
        writeFile(home.settingsPath(), settings);
        const QByteArray before = fileBytes(home.databasePath());

        zxtest::RecordingPresenter messages;
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY(!started.ok());
        QCOMPARE(started.exitCode, 1);
        // A failed start hands back no database.
        QVERIFY(!started.db);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, zx::DialogKind::Error);
        QCOMPARE(messages.messages.first().sound, zx::SoundKind::Error);
        QVERIFY(messages.messages.first().text.endsWith(QStringLiteral("\n\nDas Programm wird beendet.")));
        QCOMPARE(fileBytes(home.settingsPath()), settings);
        QVERIFY(fileBytes(home.databasePath()) == before);
    }

    // Window places of any size from the settings file: the window lies inside the screen, the
    // meter pane inside the window, and the file gets the fitted values back.
    void extremeWindowPlaces_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<WindowPlace>("fitted");
        // A size larger than the screen shrinks to 1280 by 800 at 0,0. With int max the position
        // is also pulled back to the corner.
        QTest::newRow("100000 wide and high")
            << QByteArray("[WINDOW]\nWidth=100000\nHeight=100000\n") << WindowPlace{false, 0, 0, 1280, 800};
        QTest::newRow("int max everywhere")
            << QByteArray("[WINDOW]\nLeft=2147483647\nTop=2147483647\nWidth=2147483647\nHeight=2147483647\n"
                          "[SPLITTER]\nZaehler=2147483647\n")
            << WindowPlace{false, 0, 0, 1280, 800};
        // Negative values give an 850 by 500 window at 0,0.
        QTest::newRow("int min everywhere")
            << QByteArray("[WINDOW]\nLeft=-2147483648\nTop=-2147483648\nWidth=-2147483648\nHeight=-2147483648\n"
                          "[SPLITTER]\nZaehler=-2147483648\n")
            << WindowPlace{false, 0, 0, 850, 500};
        // Left 5000 lies beyond the screen, so the 900-wide window moves to 1280 minus 900, which
        // is 380. The top of 100 and the size stay as stored.
        QTest::newRow("second monitor gone") << QByteArray("[WINDOW]\nLeft=5000\nTop=100\nWidth=900\nHeight=600\n")
                                             << WindowPlace{false, 380, 100, 900, 600};
        // The window already fits and is kept as it is; only the pane is brought within the range
        // checked below.
        QTest::newRow("meter pane wider than the window")
            << QByteArray("[WINDOW]\nLeft=10\nTop=20\nWidth=900\nHeight=600\n[SPLITTER]\nZaehler=5000\n")
            << WindowPlace{false, 10, 20, 900, 600};
    }
    void extremeWindowPlaces()
    {
        QFETCH(QByteArray, file);
        QFETCH(WindowPlace, fitted);
        zxtest::TempHome home;
        createDatabase(home);
        QVERIFY(QDir().mkpath(home.configDir() + QStringLiteral("/Zaehlix")));
        writeFile(home.settingsPath(), file);
        zxtest::RecordingPresenter messages;
        {
            zx::StartupResult started = zx::startMainProgram();
            QVERIFY(started.ok());
            TForm_Verbrauch *w = started.window.get();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QCOMPARE(w->pos(), QPoint(fitted.left, fitted.top));
            QCOMPARE(w->size(), QSize(fitted.width, fitted.height));
            const int pane = zxtest::ui(w).Panel_Back_Zaehler->width();
            // The pane must be at least 200 pixels wide and leave at least 200 for the rest; in a
            // 900-wide window that means 200 to 700.
            QVERIFY2(pane >= 200 && pane <= w->width() - 200, qPrintable(QString::number(pane)));
            w->close();
        }
        QSettings ini(home.settingsPath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("WINDOW/Left")).toInt(), fitted.left);
        QCOMPARE(ini.value(QStringLiteral("WINDOW/Top")).toInt(), fitted.top);
        QCOMPARE(ini.value(QStringLiteral("WINDOW/Width")).toInt(), fitted.width);
        QCOMPARE(ini.value(QStringLiteral("WINDOW/Height")).toInt(), fitted.height);
        const int pane = ini.value(QStringLiteral("SPLITTER/Zaehler")).toInt();
        QVERIFY2(pane >= 200 && pane <= fitted.width - 200, qPrintable(QString::number(pane)));
    }
};

int main(int argc, char **argv)
{
    // One screen of a known size for the offscreen platform.
    QTemporaryDir configDir;
    // The JSON describes one screen with kScreen's position and size at 96 dpi and a device pixel
    // ratio of 1.
    const QString config = configDir.filePath(QStringLiteral("screens.json"));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write(QStringLiteral("{\"synchronousWindowSystemEvents\": false, \"windowFrameMargins\": true, "
                               "\"screens\": [{\"name\": \"Test\", \"x\": %1, \"y\": %2, \"width\": %3, "
                               "\"height\": %4, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                    .arg(kScreen.x())
                    .arg(kScreen.y())
                    .arg(kScreen.width())
                    .arg(kScreen.height())
                    .toUtf8());
    }
    // Set before zx::Application is built, because the platform and its screen config are loaded
    // when the application object is created.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    zx::Application app(argc, argv);
    TestStartupFaults test;
    // qExec gets the command line, so test function names and QTest options given there still
    // apply.
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup_faults.moc"
