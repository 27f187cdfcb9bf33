/*
 * Exercises the backup and restore dialog, the main window's ways into it, and the lower-level
 * copy and same-folder routines through Qt Test slots. Each test function and data row runs
 * against a fresh temporary home, a live database with one meter and one reading, and a frozen
 * clock, all set up in init and torn down in cleanup. Every message goes to a recording presenter
 * that also notes whether the busy cursor was still up, so a test reads back exactly what the user
 * saw and can queue the answers given. Faults that need a real full disk or a process killed
 * mid-copy start this same binary again through main's "--copy-child" branch with a file size
 * limit, and the child reports its messages and database state as tagged stdout lines that
 * runChildWithSizeLimit parses. Permission faults drop root's file-access overrides on the calling
 * thread only around the click, and many tests keep a transaction open on the live connection to
 * prove it was never closed.
 */
#include "app/form_verbrauch.h"
#include "app/meter_list.h"
#include "app/startup.h"
#include "app_core/help_window.h"
#include "app_core/printers.h"
#include "app_core/settings.h"
#include "backup/backup_files.h"
#include "backup/dlg_backup.h"
#include "backup/folder_dialog.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_ribbon_tool_bar.h"
#include "db_fixture.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "store/database.h"
#include "store/schema.h"
#include "temp_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextDocument>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <linux/capability.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Expected texts, compared character for character with what the presenter recorded; causedBy and
// headAndCause build the longer error forms from them.
const QString kIdentical = QStringLiteral("Backup- und Datenverzeichnis dürfen nicht identisch sein!");
const QString kNotFound = QStringLiteral("Es wurden keine gesicherten Daten gefunden!");
const QString kCopyFailed = QStringLiteral("Fehler beim Kopieren der Sicherungsdaten!");
const QString kRestoreFailed = QStringLiteral("Fehler beim Wiederherstellen der Daten!");
const QString kFolderFailed = QStringLiteral("Verzeichnis für die Datensicherung konnte nicht angelegt werden!");
const QString kNoZaehlixData = QStringLiteral("Die Sicherung enthält keine Zaehlix-Daten");
const QString kRestoreQuestion = QStringLiteral("Beim Wiederherstellen werden die aktuellen Daten überschrieben!");
const QString kNoSpace = QStringLiteral("Auf dem Datenträger ist nicht genügend freier Speicherplatz.");
const QString kNoPermission =
    QStringLiteral("Es fehlt die Berechtigung für den Zugriff auf die Datei oder den Ordner.");
const QString kNameTooLong = QStringLiteral("Der Dateiname oder der Pfad ist zu lang.");
const QString kBackupDamaged = QStringLiteral("Die Sicherungsdatei ist beschädigt.");

// "<message>\n\n<cause>\n<the system's text for err>"
QString causedBy(const QString &message, const QString &cause, int err)
{
    // Builds the four-line form the program must show, so the expectation follows the current
    // locale's strerror wording instead of a fixed string; e.g. causedBy(kCopyFailed, kNoSpace,
    // EFBIG) gives the copy failure, an empty line, the no-space sentence, then the system's text
    // for EFBIG.
    return message + QStringLiteral("\n\n") + cause + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(err));
}

// The first three lines of a message: what failed, an empty line, the cause.
QString headAndCause(const QString &message)
{
    // Fields 0 to 2 split at '\n' are the message, the empty line and the cause; anything after,
    // such as SQLite's own wording that differs per kind of damage, is dropped before comparing.
    return message.section(QLatin1Char('\n'), 0, 2);
}

// Root passes every permission check. For a while, the calling thread (the one the dialog runs
// in) gives up that power, so that folder and file modes are obeyed as for any user.
class PermissionsObeyed
{
public:
    // Reads the calling thread's capability sets (pid 0 means the caller), clears three bits in
    // the effective set only and writes that back; the permitted set is left whole, which is what
    // lets the destructor raise them again. m_ok is false when either call fails.
    PermissionsObeyed()
    {
        // Version 3 of the interface works on two 32-bit data words, hence the arrays of two.
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        m_ok = ::syscall(SYS_capget, &m_header, m_saved) == 0;
        if (!m_ok)
            return;
        // A copy is changed so that m_saved keeps the full sets for the destructor.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // cap / 32 picks the data word and cap % 32 the bit in it; e.g. CAP_FOWNER, which is 3,
        // clears bit 3 of word 0.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        m_ok = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    // Restores only after a successful setup, so a failed capget never leads to writing the zeroed
    // m_saved back.
    ~PermissionsObeyed()
    {
        if (m_ok)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    // Copying is forbidden because two objects would each restore the saved sets when destroyed.
    PermissionsObeyed(const PermissionsObeyed &) = delete;
    PermissionsObeyed &operator=(const PermissionsObeyed &) = delete;
    bool ok() const { return m_ok; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};

// Records, besides the message, whether the hourglass was still up when it appeared.
class CursorPresenter : public zxtest::RecordingPresenter
{
public:
    // The cursor is sampled before the base class records the request and picks an answer, so
    // hourglassAtMessage and messages stay index for index in step.
    zx::MsgButton present(const zx::MessageRequest &request) override
    {
        hourglassAtMessage << (QGuiApplication::overrideCursor() != nullptr);
        return RecordingPresenter::present(request);
    }
    // One entry per presented message, true when an override cursor was set while that message was
    // up.
    QList<bool> hourglassAtMessage;
};

// Gives an empty array for a missing or unreadable file, so in comparisons such a file looks the
// same as an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE here return only from this helper; the failure is still recorded, but the
// calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entriesOf(const QString &folder)
{
    // Hidden entries are included so that dot-named leftovers count too, and sorting by name lets
    // results be compared with sorted lists.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A second program database elsewhere, with one meter of the given name: what a backup holds.
QByteArray makeBackupFile(const QString &folder, const QString &meterName, int readings = 0)
{
    // The fixture lives in its own scope so that its connection is closed before the file's bytes
    // are read.
    QDir().mkpath(folder);
    QByteArray bytes;
    {
        // The file name is the one the dialog looks for in a backup folder and uses for the live
        // database.
        zxtest::DbFixture fx(folder + QStringLiteral("/Rivadivir.dbs"));
        zxtest::MeterValues m;
        m.bezeichnung = meterName;
        const QString id = fx.addMeter(m);
        // Each reading carries 200 characters of filler, so the count controls the file size; the
        // tests use 1500 to get well above 200 KiB.
        for (int i = 0; i < readings; ++i)
            fx.addReading(id, QStringLiteral("2020-01-01"), QString::number(i), QString(200, QLatin1Char('x')));
    }
    return bytesOf(folder + QStringLiteral("/Rivadivir.dbs"));
}

// ------------------------------------------------------------ child process for the copy faults

// Where the file size limit is reached in a child that is to be killed: it kills itself there,
// with SIGKILL, in the middle of writing the copy.
void killAtFileSizeLimit(int)
{
    // sizeof includes the terminating NUL, hence the minus one when writing.
    static const char kLine[] = "KILLED\n";
    (void)!::write(STDOUT_FILENO, kLine, sizeof kLine - 1);
    ::kill(::getpid(), SIGKILL);
}

// The test program runs itself as the backup program with a file size limit: "--copy-child
// backup|restore FOLDER [kill]". It prints each message and then whether its connection still
// works; with "kill" it is killed where the copy reaches the limit.
int runCopyChild(int argc, char **argv)
{
    // main only comes here with at least four arguments, so argv[2] (mode) and argv[3] (folder)
    // exist; argv[4] is read only when argc reaches five.
    QApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    // Without "kill" the SIGXFSZ disposition stays ignored as the parent's modifier set it, so a
    // write past the limit fails with EFBIG and the program must report it; with "kill" this
    // handler replaces that setting before any copy starts.
    if (argc >= 5 && qstrcmp(argv[4], "kill") == 0) {
        struct sigaction action = {};
        action.sa_handler = &killAtFileSizeLimit;
        ::sigaction(SIGXFSZ, &action, nullptr);
    }
    QTextStream out(stdout);

    // Each message's line breaks become '|' so that one message is one stdout line; the parent
    // turns them back.
    struct Printer : zxtest::RecordingPresenter
    {
        QTextStream *out = nullptr;
        zx::MsgButton present(const zx::MessageRequest &r) override
        {
            QString text = r.text;
            *out << "MSG:" << text.replace(QLatin1Char('\n'), QLatin1Char('|')) << Qt::endl;
            return RecordingPresenter::present(r);
        }
    } printer;
    printer.out = &out;

    // The folder comes from the command line and goes straight into the settings, so the dialog
    // needs no folder browser.
    zx::settings().backupPath = QString::fromLocal8Bit(argv[3]);
    zx::Database db;
    // Opens the live database of the temporary home the parent test prepared, as the program
    // itself would.
    db.open(zx::databaseFilePath());
    {
        // The dialog lives in its own scope so that it is gone before the connection state is
        // reported.
        TDLG_Backup dlg(db);
        dlg.show();
        (mode == QLatin1String("backup") ? dlg.Button_Backup : dlg.Button_Restore)->click();
        out << "MUSTEND:" << int(dlg.programMustEnd()) << Qt::endl;
    }
    // "OPEN:1" shows the connection survived, and the meter count shows the data is still readable
    // through it.
    out << "OPEN:" << int(db.isOpen()) << Qt::endl;
    if (db.isOpen())
        out << "METERS:" << zx::queryMeterEntries(db, QString()).size() << Qt::endl;
    return 0;
}

// The child's results as parsed from its stdout; a field stays empty when its tag never came, for
// example after a kill.
struct ChildRun
{
    bool finished = false;
    bool killed = false; // killed itself at the file size limit
    qint64 pid = 0;
    QStringList messages;
    QString open;
    QString meters;
    QString mustEnd;
};

// The limit, in bytes, applies to every file the child writes, so it must lie between the sizes of
// the small and the large file involved.
ChildRun runChildWithSizeLimit(const QString &mode, const QString &folder, qint64 limit, bool kill = false)
{
    QProcess p;
    // Runs this same binary; main recognises "--copy-child" and branches to runCopyChild.
    p.setProgram(QCoreApplication::applicationFilePath());
    QStringList args{QStringLiteral("--copy-child"), mode, folder};
    if (kill)
        args << QStringLiteral("kill");
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // Runs in the child after fork and before exec; resource limits and an ignored signal
    // disposition both carry over the exec into the new program.
    p.setChildProcessModifier([limit] {
        struct rlimit rl;
        rl.rlim_cur = rlim_t(limit);
        rl.rlim_max = rlim_t(limit);
        ::setrlimit(RLIMIT_FSIZE, &rl);
        // A write past the limit then fails with EFBIG instead of ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
    });
    p.start();
    ChildRun run;
    run.pid = p.processId();
    // Waits up to three minutes (180000 ms) for the child.
    const bool ended = p.waitForFinished(180000);
    // Counts as finished only with a normal exit and code 0, which a crash or a self-kill never
    // gives.
    run.finished = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // A run meant to be killed is expected to end abnormally, so only unexpected failures print
    // the child's stderr.
    if (!run.finished && !kill)
        qWarning().noquote() << p.readAllStandardError();
    // Each known tag is stripped by its length ("MSG:" is 4 characters, "METERS:" 7), and lines
    // without a known tag, such as the trailing empty one, are ignored.
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("MSG:")))
            run.messages << line.mid(4).replace(QLatin1Char('|'), QLatin1Char('\n'));
        else if (line.startsWith(QLatin1String("OPEN:")))
            run.open = line.mid(5);
        else if (line.startsWith(QLatin1String("METERS:")))
            run.meters = line.mid(7);
        else if (line.startsWith(QLatin1String("MUSTEND:")))
            run.mustEnd = line.mid(8);
        else if (line == QLatin1String("KILLED"))
            run.killed = ended && p.exitStatus() == QProcess::CrashExit;
    }
    return run;
}

// Runs a command that opens a modal dialog; `act` gets the dialog once it is shown.
void withModalDialog(const std::function<void()> &command, const std::function<void(QDialog *)> &act)
{
    // The poll is scheduled before the command because the command blocks in the dialog's own
    // event loop, and timers fire from inside that loop; it re-arms every 10 ms until a modal
    // dialog is active.
    bool seen = false;
    std::function<void()> poll;
    poll = [&] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(10, poll);
            return;
        }
        seen = true;
        // After `act`, a dialog still shown is rejected so that its loop ends and the command can
        // return; seen then proves a dialog ever appeared.
        act(dlg);
        if (dlg->isVisible())
            dlg->reject();
    };
    QTimer::singleShot(0, poll);
    command();
    QVERIFY(seen);
}

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private:
    // Created in init and released in cleanup, the home last because the database file lives
    // inside it.
    std::unique_ptr<zxtest::TempHome> m_home;
    std::unique_ptr<CursorPresenter> m_messages;
    std::unique_ptr<zxtest::DbFixture> m_data;
    QString m_meter;
    // Every topic the help handler was asked for, in order.
    QList<int> m_helpTopics;

    QString dataFolder() const { return m_home->dataFolder(); }
    QString livePath() const { return m_home->databasePath(); }
    QString folder(const QString &name) const { return m_home->path() + QLatin1Char('/') + name; }

    // The folder browser is replaced only for this click; a handler returning an empty string
    // plays a user who cancels the browser.
    void chooseFolderInDialog(TDLG_Backup &dlg, const QString &folder)
    {
        zx::setFolderChooserHandler([folder](QWidget *, const QString &) { return folder; });
        QTest::mouseClick(dlg.Button_BackupPath, Qt::LeftButton);
        zx::setFolderChooserHandler({});
    }

private slots:
    // Qt Test calls this before each test function and each data row, so every case starts from a
    // new home, default settings and one meter with one reading.
    void init()
    {
        m_home = std::make_unique<zxtest::TempHome>();
        m_messages = std::make_unique<CursorPresenter>();
        zx::settings().reset(zx::SettingsEnvironment{});
        // The frozen clock makes the stored backup date predictable.
        zx::setNowOverride(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 33)));
        QVERIFY(QDir().mkpath(dataFolder()));
        m_data = std::make_unique<zxtest::DbFixture>(livePath());
        QVERIFY(m_data->isValid());
        zxtest::MeterValues m;
        m.bezeichnung = QStringLiteral("Strom aktuell");
        m_meter = m_data->addMeter(m);
        m_data->addReading(m_meter, QStringLiteral("2025-01-01"), QStringLiteral("100"));
        m_helpTopics.clear();
        // The handler captures this object, so cleanup clears it before the test object can go
        // away.
        zx::setHelpTopicHandler([this](int topic) { m_helpTopics << topic; });
        // A fixed list with one printer, so that starting the main program does not depend on the
        // machine's printers.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Testdrucker")}, 0});
    }

    // Overrides are cleared first; the cursor check proves no test left the hourglass up, and the
    // fixture is released before the home that holds its file.
    void cleanup()
    {
        zx::setHelpTopicHandler({});
        zx::setFolderChooserHandler({});
        zx::setNowOverride(QDateTime());
        zx::setPrinterListOverride(std::nullopt);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        m_data.reset();
        m_messages.reset();
        m_home.reset();
    }

    // ------------------------------------------------------------ the dialog

    void controlsTextsAndLook()
    {
        // A long folder holding markup checks both plain-text display and that the tooltip shows
        // the markup as text; the last folder name is 60 'd's long.
        const QString longPath =
            folder(QStringLiteral("Sicherungen/<b>Haus</b> am See/") + QString(60, QLatin1Char('d')));
        zx::settings().backupPath = longPath;
        zx::settings().backupDate = QStringLiteral("<i>01.02.2026 08:15</i>");
        TDLG_Backup dlg(m_data->db());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        QCOMPARE(dlg.windowTitle(), QStringLiteral("Datensicherung"));
        // Equal minimum and maximum sizes keep the dialog from being resized.
        QCOMPARE(dlg.size(), QSize(465, 313));
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        QCOMPARE(dlg.Label_Title->text(), QStringLiteral("Daten sichern und wieder herstellen"));
        QVERIFY(!dlg.Image_Title->pixmap().isNull());
        QCOMPARE(
            dlg.Label_PathChange->text(),
            QStringLiteral("Bitte wählen Sie das Verzeichnis, in das die zu sichernden Daten kopiert werden sollen. "
                           "Aus diesem Verzeichnis erfolgt später auch die Daten- Wiederherstellung."));
        QVERIFY(dlg.Label_PathChange->wordWrap());
        QCOMPARE(dlg.Label_BackupPath->text(), QStringLiteral("Verzeichnis der Datensicherung:"));
        QCOMPARE(dlg.Label_BackupPath->buddy(), dlg.Edit_BackupPath);
        QCOMPARE(dlg.Button_BackupPath->text(), QStringLiteral("Verzeichnis wählen..."));
        QCOMPARE(dlg.Label2->text(), QStringLiteral("Letzte Datensicherung:"));
        QCOMPARE(dlg.Button_Help->text(), QStringLiteral("Hilfe"));
        QCOMPARE(dlg.Button_Backup->text(), QStringLiteral("Datenbank sichern"));
        QCOMPARE(dlg.Button_Backup->toolTip(), QStringLiteral("Datensicherung starten"));
        QCOMPARE(dlg.Button_Restore->text(), QStringLiteral("Wiederherstellen"));
        QCOMPARE(dlg.Button_Restore->toolTip(), QStringLiteral("Gesicherte Daten ins Programm übernehmen"));
        QCOMPARE(dlg.Button_Cancel->text(), QStringLiteral("Abbrechen"));
        // Timer1 ticks every 300 ms; the backup button's state follows the folder field on these
        // ticks.
        QCOMPARE(dlg.Timer1->interval(), 300);
        QVERIFY(dlg.Timer1->isActive());

        // The stored values, whole and as plain text.
        QCOMPARE(dlg.Edit_BackupPath->text(), longPath);
        QVERIFY(dlg.Edit_BackupPath->isReadOnly());
        // The read-only field must not take focus through Tab, which the loop below checks key by
        // key.
        QVERIFY(!(dlg.Edit_BackupPath->focusPolicy() & Qt::TabFocus));
        QCOMPARE(dlg.Label_BackupDate->text(), QStringLiteral("<i>01.02.2026 08:15</i>"));
        QCOMPARE(dlg.Label_BackupDate->textFormat(), Qt::PlainText);
        // The hint repeats the whole folder; markup in a folder name is shown, not obeyed.
        QTextDocument hint;
        hint.setHtml(dlg.Edit_BackupPath->toolTip());
        QCOMPARE(hint.toPlainText(), longPath);

        // Tab never lands in the read-only folder field.
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Eight presses walk the dialog's focus chain; after each one the focus must be somewhere
        // other than the folder field.
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(&dlg, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != dlg.Edit_BackupPath);
        }

        dlg.Edit_BackupPath->setToolTip(QString());
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("dlg_backup")).isEmpty());
    }

    void backupButtonFollowsFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no folder") << QString() << false;
        // A folder text of blanks only counts the same as none.
        QTest::newRow("blanks only") << QStringLiteral("   ") << false;
        QTest::newRow("a folder") << QStringLiteral("/media/stick") << true;
    }
    void backupButtonFollowsFolder()
    {
        QFETCH(QString, stored);
        QFETCH(bool, enabled);
        zx::settings().backupPath = stored;
        TDLG_Backup dlg(m_data->db());
        dlg.show();
        QCOMPARE(dlg.Button_Backup->isEnabled(), enabled);
        // Restore stays enabled whatever the folder; whether a backup exists is checked only when
        // it is clicked.
        QVERIFY(dlg.Button_Restore->isEnabled());

        // A chosen folder enables the button with the next timer tick, but is not stored yet.
        const QString chosen = folder(QStringLiteral("Sicherung"));
        chooseFolderInDialog(dlg, chosen);
        QCOMPARE(dlg.Edit_BackupPath->text(), chosen);
        // QTRY_VERIFY waits, because the button follows the field only on the next timer tick.
        QTRY_VERIFY(dlg.Button_Backup->isEnabled());
        // The settings change only when a backup succeeds, not when a folder is chosen.
        QCOMPARE(zx::settings().backupPath, stored);

        // Cancelling the folder browser keeps the folder.
        chooseFolderInDialog(dlg, QString());
        QCOMPARE(dlg.Edit_BackupPath->text(), chosen);
        QVERIFY(m_messages->messages.isEmpty());
    }

    void helpAndClosing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("F1") << 0;
        QTest::newRow("Hilfe button") << 1;
    }
    void helpAndClosing()
    {
        QFETCH(int, how);
        TDLG_Backup dlg(m_data->db());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        if (how == 0)
            QTest::keyClick(dlg.Button_Restore, Qt::Key_F1); // from a control, as the user presses it
        else
            QTest::mouseClick(dlg.Button_Help, Qt::LeftButton);
        // Exactly one help request was made, and the dialog stays open for it.
        QCOMPARE(m_helpTopics, QList<int>{1006});
        QVERIFY(dlg.isVisible());

        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // Closing stops the timer, so no tick runs on a dialog that is no longer shown.
        QVERIFY(!dlg.Timer1->isActive());
    }

    // ------------------------------------------------------------ backup

    void backupReplacesOldBackupAndStoresPathAndDate_data()
    {
        QTest::addColumn<bool>("oldBackup");
        QTest::newRow("new folder with parents") << false;
        QTest::newRow("folder with an older backup") << true;
    }
    void backupReplacesOldBackupAndStoresPathAndDate()
    {
        QFETCH(bool, oldBackup);
        // The nested target proves that missing parent folders are made; the other row proves an
        // older backup is replaced.
        const QString target =
            oldBackup ? folder(QStringLiteral("Stick")) : folder(QStringLiteral("neu/tief/Sicherung"));
        if (oldBackup)
            QVERIFY(!makeBackupFile(target, QStringLiteral("Alt")).isEmpty());
        // A previous date is stored so that its replacement can be seen.
        zx::settings().backupDate = QStringLiteral("01.01.2025 10:00");

        const QByteArray live = bytesOf(livePath());
        {
            TDLG_Backup dlg(m_data->db());
            dlg.show();
            chooseFolderInDialog(dlg, target);
            QTRY_VERIFY(dlg.Button_Backup->isEnabled());
            QTest::mouseClick(dlg.Button_Backup, Qt::LeftButton);

            // Exactly two messages: the question, then the success notice.
            QCOMPARE(m_messages->messages.size(), 2);
            const zx::MessageRequest &question = m_messages->messages.at(0);
            QCOMPARE(question.text, QStringLiteral("Soll die Datensicherung jetzt durchgeführt werden?"));
            QCOMPARE(question.kind, zx::DialogKind::Confirmation);
            QCOMPARE(question.sound, zx::SoundKind::Question);
            QCOMPARE(question.buttons, zx::BtnOk | zx::BtnCancel);
            const zx::MessageRequest &done = m_messages->messages.at(1);
            QCOMPARE(done.text, QStringLiteral("Die Datensicherung wurde erfolgreich abgeschlossen."));
            QCOMPARE(done.kind, zx::DialogKind::Information);
            QCOMPARE(done.buttons, zx::BtnOk);
            // The busy cursor is down while each of the two messages is shown.
            QCOMPARE(m_messages->hourglassAtMessage, (QList<bool>{false, false}));
            QVERIFY(!dlg.isVisible());
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }

        QCOMPARE(bytesOf(target + QStringLiteral("/Rivadivir.dbs")), live);
        // Only the database file remains: the copy left no temporary file behind and replaced the
        // older backup.
        QCOMPARE(entriesOf(target), QStringList{QStringLiteral("Rivadivir.dbs")});
        QCOMPARE(bytesOf(livePath()), live);
        QVERIFY(m_data->db().isOpen());
        QCOMPARE(zx::settings().backupPath, target);
        // The stored date is the frozen clock to the minute; its 33 seconds are dropped.
        QCOMPARE(zx::settings().backupDate, QStringLiteral("05.03.2026 14:07"));

        // The next opening shows the new date.
        TDLG_Backup again(m_data->db());
        QCOMPARE(again.Label_BackupDate->text(), QStringLiteral("05.03.2026 14:07"));
        QCOMPARE(again.Edit_BackupPath->text(), target);
    }

    void questionCancelledChangesNothing_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }
    void questionCancelledChangesNothing()
    {
        QFETCH(bool, restore);
        const QString stored = folder(QStringLiteral("Alt"));
        const QByteArray old = makeBackupFile(stored, QStringLiteral("Alt"));
        zx::settings().backupPath = stored;
        const QString chosen = folder(QStringLiteral("Neu"));
        const QByteArray chosenBackup = makeBackupFile(chosen, QStringLiteral("Neu"));
        const QByteArray live = bytesOf(livePath());

        TDLG_Backup dlg(m_data->db());
        dlg.show();
        chooseFolderInDialog(dlg, chosen);
        QTRY_VERIFY(dlg.Button_Backup->isEnabled());
        // The only question asked is answered with Cancel.
        m_messages->answers = {zx::BtnCancel};
        QTest::mouseClick(restore ? dlg.Button_Restore : dlg.Button_Backup, Qt::LeftButton);

        // Cancel ends the action after that one message.
        QCOMPARE(m_messages->messages.size(), 1);
        if (restore) {
            QCOMPARE(m_messages->messages.at(0).text,
                     QStringLiteral("Beim Wiederherstellen werden die aktuellen Daten überschrieben!"));
            QCOMPARE(m_messages->messages.at(0).kind, zx::DialogKind::Information);
            QCOMPARE(m_messages->messages.at(0).sound, zx::SoundKind::Information);
            QCOMPARE(m_messages->messages.at(0).buttons, zx::BtnOk | zx::BtnCancel);
        }
        QVERIFY(dlg.isVisible());
        QCOMPARE(zx::settings().backupPath, stored);
        // Stays empty because init reset the settings and no backup finished.
        QCOMPARE(zx::settings().backupDate, QString());
        QCOMPARE(bytesOf(stored + QStringLiteral("/Rivadivir.dbs")), old);
        QCOMPARE(bytesOf(chosen + QStringLiteral("/Rivadivir.dbs")), chosenBackup);
        QCOMPARE(bytesOf(livePath()), live);
        QVERIFY(m_data->db().isOpen());
        QVERIFY(!dlg.programMustEnd());
    }

    void sameFolderRefused_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("variant");
        const char *names[] = {"other letter case", "symbolic link",  "double slash",
                               "dot segment",       "parent segment", "trailing slashes"};
        // Twelve rows: each of the six spellings, once for backup and once for restore.
        for (int v = 0; v < 6; ++v) {
            QTest::newRow(qPrintable(QStringLiteral("backup, %1").arg(QLatin1String(names[v])))) << false << v;
            QTest::newRow(qPrintable(QStringLiteral("restore, %1").arg(QLatin1String(names[v])))) << true << v;
        }
    }
    void sameFolderRefused()
    {
        QFETCH(bool, restore);
        QFETCH(int, variant);
        const QString data = QDir::cleanPath(dataFolder()); // .../Documents/Zaehlix
        QString chosen;
        switch (variant) {
        case 0:
            // On a case-sensitive file system this folder does not exist, as the last check shows,
            // yet it must still be refused.
            chosen = data.toUpper();
            break;
        case 1:
            chosen = folder(QStringLiteral("Verknuepfung"));
            // A symbolic link elsewhere that points at the data folder.
            QVERIFY(QFile::link(data, chosen));
            break;
        case 2:
            chosen = m_home->documentsDir() + QStringLiteral("//Zaehlix");
            break;
        case 3:
            chosen = m_home->documentsDir() + QStringLiteral("/./Zaehlix/.");
            break;
        case 4:
            chosen = m_home->documentsDir() + QStringLiteral("/Zaehlix/../Zaehlix");
            break;
        default:
            chosen = data + QStringLiteral("///");
            break;
        }
        const QByteArray live = bytesOf(livePath());
        m_data->db().beginTransaction(); // survives only if the connection is never closed

        TDLG_Backup dlg(m_data->db());
        dlg.show();
        chooseFolderInDialog(dlg, chosen);
        QTRY_VERIFY(dlg.Button_Backup->isEnabled());
        QTest::mouseClick(restore ? dlg.Button_Restore : dlg.Button_Backup, Qt::LeftButton);

        // The question comes first, so the refusal is the second of exactly two messages.
        QCOMPARE(m_messages->texts().size(), 2);
        QCOMPARE(m_messages->messages.at(1).text, kIdentical);
        QCOMPARE(m_messages->messages.at(1).kind, zx::DialogKind::Error);
        QCOMPARE(m_messages->messages.at(1).sound, zx::SoundKind::Error);
        // The busy cursor is already down when the refusal is shown.
        QCOMPARE(m_messages->hourglassAtMessage.at(1), false);
        QVERIFY(dlg.isVisible());
        QVERIFY(m_data->db().inTransaction());
        m_data->db().rollback();
        // The data folder holds only the live file afterwards, so nothing was copied into it.
        QCOMPARE(entriesOf(dataFolder()), QStringList{QStringLiteral("Rivadivir.dbs")});
        QCOMPARE(bytesOf(livePath()), live);
        if (variant == 0)
            QVERIFY(!QFileInfo::exists(chosen));
    }

    void backupFolderCannotBeCreated_data()
    {
        QTest::addColumn<QString>("below");
        // In both rows a regular file stands where a folder has to be made, which yields EEXIST
        // either way.
        QTest::newRow("a file in place of the folder") << QString();
        QTest::newRow("a file in place of a parent folder") << QStringLiteral("/Sicherung");
    }
    void backupFolderCannotBeCreated()
    {
        QFETCH(QString, below);
        const QString file = folder(QStringLiteral("Stick"));
        writeBytes(file, "kein Verzeichnis");
        // A stored folder enables the backup button as soon as the dialog is shown, so no folder
        // browser is needed.
        zx::settings().backupPath = file + below;

        TDLG_Backup dlg(m_data->db());
        dlg.show();
        QTest::mouseClick(dlg.Button_Backup, Qt::LeftButton);

        QCOMPARE(m_messages->texts(),
                 (QStringList{
                     QStringLiteral("Soll die Datensicherung jetzt durchgeführt werden?"),
                     causedBy(kFolderFailed, QStringLiteral("An der Stelle des Ordners liegt eine Datei."), EEXIST)}));
        QCOMPARE(m_messages->messages.at(1).kind, zx::DialogKind::Error);
        // The file that blocked the folder is left as it was.
        QCOMPARE(bytesOf(file), QByteArray("kein Verzeichnis"));
        QCOMPARE(zx::settings().backupDate, QString());
        QVERIFY(dlg.isVisible());
    }

    void dataFolderMissing()
    {
        // The fixture is released so that the data folder can be removed, and the dialog gets a
        // database that was never opened.
        m_data.reset();
        QVERIFY(QDir(dataFolder()).removeRecursively());
        zx::Database none;
        const QString target = folder(QStringLiteral("Sicherung"));
        zx::settings().backupPath = target;

        TDLG_Backup dlg(none);
        dlg.show();
        QTest::mouseClick(dlg.Button_Backup, Qt::LeftButton);

        QCOMPARE(m_messages->texts().value(1), QStringLiteral("Datenverzeichnis wurde nicht gefunden!"));
        QCOMPARE(m_messages->messages.at(1).kind, zx::DialogKind::Error);
        // Nothing was made in the backup place before the source was found missing.
        QVERIFY(!QFileInfo::exists(target));
    }

    void backupCopyFailingHalfWayKeepsOldBackup()
    {
        // A live file well above the limit, an old backup to keep.
        for (int i = 0; i < 1500; ++i)
            m_data->addReading(m_meter, QStringLiteral("2025-02-01"), QString::number(i),
                               QString(200, QLatin1Char('y')));
        const QByteArray live = bytesOf(livePath());
        const QString target = folder(QStringLiteral("Stick"));
        const QByteArray old = makeBackupFile(target, QStringLiteral("Alt"));
        QVERIFY(live.size() > 200 * 1024);

        // With the limit at half the live file's size, the child's copy fails part way with EFBIG,
        // a real mid-copy failure.
        const ChildRun run = runChildWithSizeLimit(QStringLiteral("backup"), target, live.size() / 2);
        QVERIFY(run.finished);
        // EFBIG is reported with the no-space sentence and the system's text for it.
        QCOMPARE(run.messages, (QStringList{QStringLiteral("Soll die Datensicherung jetzt durchgeführt werden?"),
                                            causedBy(kCopyFailed, kNoSpace, EFBIG)}));
        // The child's own connection is still open and still shows its one meter.
        QCOMPARE(run.open, QStringLiteral("1"));
        QCOMPARE(run.meters, QStringLiteral("1"));
        // The old backup is byte for byte unchanged, and no partial copy remains beside it.
        QCOMPARE(bytesOf(target + QStringLiteral("/Rivadivir.dbs")), old);
        QCOMPARE(entriesOf(target), QStringList{QStringLiteral("Rivadivir.dbs")});
        QCOMPARE(bytesOf(livePath()), live);
    }

    // ------------------------------------------------------------ restore

    void restoreWithoutBackup_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty folder text") << QString();
        QTest::newRow("blank folder text") << QStringLiteral("  ");
        // Relative names are placed under the temporary home below; the "ordner" row has a folder
        // where the backup file should be.
        QTest::newRow("folder without backup") << QStringLiteral("leer");
        QTest::newRow("folder that does not exist") << QStringLiteral("fehlt/gar");
        QTest::newRow("backup name is a folder") << QStringLiteral("ordner");
    }
    void restoreWithoutBackup()
    {
        QFETCH(QString, stored);
        QDir().mkpath(folder(QStringLiteral("leer")));
        QDir().mkpath(folder(QStringLiteral("ordner/Rivadivir.dbs")));
        // Empty and blank texts are stored as they are, any other name becomes a path under the
        // temporary home.
        zx::settings().backupPath = stored.trimmed().isEmpty() ? stored : folder(stored);
        const QByteArray live = bytesOf(livePath());
        // A transaction open on the live connection survives only if the restore never closed it.
        m_data->db().beginTransaction();

        TDLG_Backup dlg(m_data->db());
        dlg.show();
        QTest::mouseClick(dlg.Button_Restore, Qt::LeftButton);

        QCOMPARE(m_messages->texts().size(), 2);
        QCOMPARE(m_messages->messages.at(1).text, kNotFound);
        QCOMPARE(m_messages->messages.at(1).kind, zx::DialogKind::Error);
        QVERIFY(m_data->db().inTransaction());
        m_data->db().rollback();
        QCOMPARE(bytesOf(livePath()), live);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.programMustEnd());
    }

    void damagedBackupRefusedBeforeClosing_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("not a database") << 0;
        QTest::newRow("cut off in the middle") << 1;
        QTest::newRow("a page overwritten") << 2;
        QTest::newRow("empty file") << 3;
    }
    void damagedBackupRefusedBeforeClosing()
    {
        QFETCH(int, damage);
        const QString source = folder(QStringLiteral("Stick"));
        QByteArray bytes = makeBackupFile(source, QStringLiteral("Gesichert"), 400);
        // The backup must reach past 16 blocks of 4096 bytes, so that the block overwritten at
        // offset 8 × 4096 lies inside the file.
        QVERIFY(bytes.size() > 16 * 4096);
        switch (damage) {
        case 0:
            // A text file in place of a database.
            bytes = "Zählerstände 2025\r\nStrom;100\r\n";
            break;
        case 1:
            // Keeps only the first half of the file.
            bytes.truncate(bytes.size() / 2);
            break;
        case 2:
            // A b-tree page in the middle of the readings turned to noise.
            for (int i = 0; i < 4096; ++i)
                bytes[8 * 4096 + i] = char((i * 7919) & 0xFF);
            break;
        default:
            // A file of zero bytes.
            bytes.clear();
            break;
        }
        writeBytes(source + QStringLiteral("/Rivadivir.dbs"), bytes);
        zx::settings().backupPath = source;
        const QByteArray live = bytesOf(livePath());
        m_data->db().beginTransaction(); // proves the connection is never closed

        TDLG_Backup dlg(m_data->db());
        dlg.show();
        QTest::mouseClick(dlg.Button_Restore, Qt::LeftButton);

        QCOMPARE(m_messages->texts().size(), 2);
        QCOMPARE(m_messages->texts().at(0), kRestoreQuestion);
        // Only the first three lines are compared, because the text SQLite adds differs with the
        // kind of damage.
        QCOMPARE(headAndCause(m_messages->texts().at(1)), kRestoreFailed + QStringLiteral("\n\n") + kBackupDamaged);
        QCOMPARE(m_messages->messages.at(1).kind, zx::DialogKind::Error);
        QVERIFY(m_data->db().isOpen());
        QVERIFY(m_data->db().inTransaction());
        m_data->db().rollback();
        QCOMPARE(bytesOf(livePath()), live);
        // The damaged backup is left exactly as written.
        QCOMPARE(bytesOf(source + QStringLiteral("/Rivadivir.dbs")), bytes);
        QCOMPARE(entriesOf(dataFolder()), QStringList{QStringLiteral("Rivadivir.dbs")});
        QVERIFY(!dlg.programMustEnd());
    }

    void restoreReplacesDatabase()
    {
        const QString source = folder(QStringLiteral("Stick"));
        const QByteArray backup = makeBackupFile(source, QStringLiteral("Gesichert"));
        zx::settings().backupPath = source;

        TDLG_Backup dlg(m_data->db());
        dlg.show();
        QTest::mouseClick(dlg.Button_Restore, Qt::LeftButton);

        QCOMPARE(m_messages->texts(),
                 (QStringList{QStringLiteral("Beim Wiederherstellen werden die aktuellen Daten überschrieben!"),
                              QStringLiteral("Das Wiederherstellen der Daten war erfolgreich. Zur Datenübernahme muss "
                                             "das Programm neu gestartet werden.")}));
        QCOMPARE(m_messages->messages.at(1).kind, zx::DialogKind::Information);
        QCOMPARE(m_messages->hourglassAtMessage, (QList<bool>{false, false}));
        // The dialog closes, flags that the program must end, and has closed the connection so
        // that the live file could be replaced.
        QVERIFY(!dlg.isVisible());
        QVERIFY(dlg.programMustEnd());
        QVERIFY(!m_data->db().isOpen());
        QCOMPARE(bytesOf(livePath()), backup);
        QCOMPARE(bytesOf(source + QStringLiteral("/Rivadivir.dbs")), backup);
        QCOMPARE(entriesOf(dataFolder()), QStringList{QStringLiteral("Rivadivir.dbs")});
        // A restore leaves the stored backup date alone.
        QCOMPARE(zx::settings().backupDate, QString());
    }

    void restoreCopyFailingKeepsDatabase()
    {
        const QString source = folder(QStringLiteral("Stick"));
        const QByteArray backup = makeBackupFile(source, QStringLiteral("Gesichert"), 1500);
        QVERIFY(backup.size() > 200 * 1024);
        m_data.reset(); // the child is the program now
        const QByteArray live = bytesOf(livePath());

        // The limit is half the large backup's size, so only the copy of the backup can reach it.
        const ChildRun run = runChildWithSizeLimit(QStringLiteral("restore"), source, backup.size() / 2);
        QVERIFY(run.finished);
        QCOMPARE(run.messages, (QStringList{kRestoreQuestion, causedBy(kRestoreFailed, kNoSpace, EFBIG)}));
        // The program goes on with its own data.
        QCOMPARE(run.open, QStringLiteral("1"));
        QCOMPARE(run.meters, QStringLiteral("1"));
        // "0" means the child need not end, since nothing was replaced.
        QCOMPARE(run.mustEnd, QStringLiteral("0"));
        QCOMPARE(bytesOf(livePath()), live);
        // The backup stays as it was, and the data folder holds only the live file.
        QCOMPARE(bytesOf(source + QStringLiteral("/Rivadivir.dbs")), backup);
        QCOMPARE(entriesOf(dataFolder()), QStringList{QStringLiteral("Rivadivir.dbs")});
    }

    // A sound SQLite file is no backup unless it holds the program's four tables with their key
    // columns; a file of an older version, without the meter columns added later, is one.
    void restoreTakesOnlyProgramData_data()
    {
        QTest::addColumn<QStringList>("changes"); // made to a backup of the program
        QTest::addColumn<bool>("accepted");
        QTest::newRow("another program's database")
            << QStringList{QStringLiteral("DROP TABLE tab_objekte"),
                           QStringLiteral("DROP TABLE tab_zaehler"),
                           QStringLiteral("DROP TABLE tab_daten"),
                           QStringLiteral("DROP TABLE tab_kontakte"),
                           QStringLiteral("CREATE TABLE notizen (id INTEGER PRIMARY KEY, text TEXT)"),
                           QStringLiteral("INSERT INTO notizen VALUES (1, 'Einkauf')")}
            << false;
        QTest::newRow("one table missing") << QStringList{QStringLiteral("DROP TABLE tab_kontakte")} << false;
        // The readings table loses its meter key column.
        QTest::newRow("readings without their meter column")
            << QStringList{QStringLiteral("ALTER TABLE tab_daten DROP COLUMN Zaehler_ID")} << false;
        // A view with the right name and column does not stand in for a table.
        QTest::newRow("a view in a table's place")
            << QStringList{QStringLiteral("DROP TABLE tab_objekte"),
                           QStringLiteral("CREATE VIEW tab_objekte AS SELECT Zaehler_ID AS Objekt_ID FROM tab_zaehler")}
            << false;
        // The only row that must be taken as program data.
        QTest::newRow("an older file without the later meter columns")
            << QStringList{QStringLiteral("ALTER TABLE tab_zaehler DROP COLUMN Brennwert"),
                           QStringLiteral("ALTER TABLE tab_zaehler DROP COLUMN Objekt_ID")}
            << true;
    }
    void restoreTakesOnlyProgramData()
    {
        QFETCH(QStringList, changes);
        QFETCH(bool, accepted);
        const QString source = folder(QStringLiteral("Stick"));
        QVERIFY(!makeBackupFile(source, QStringLiteral("Gesichert")).isEmpty());
        {
            zx::Database other;
            other.open(source + QStringLiteral("/Rivadivir.dbs"));
            for (const QString &sql : changes)
                other.execute(sql);
        }
        const QByteArray backup = bytesOf(source + QStringLiteral("/Rivadivir.dbs"));
        zx::settings().backupPath = source;
        const QByteArray live = bytesOf(livePath());
        // Only refused rows open a transaction, because an accepted restore closes the connection.
        if (!accepted)
            m_data->db().beginTransaction(); // survives only if the connection is never closed

        TDLG_Backup dlg(m_data->db());
        dlg.show();
        QTest::mouseClick(dlg.Button_Restore, Qt::LeftButton);

        // In every row the backup stays as it was and the data folder holds only the live file.
        QCOMPARE(bytesOf(source + QStringLiteral("/Rivadivir.dbs")), backup);
        QCOMPARE(entriesOf(dataFolder()), QStringList{QStringLiteral("Rivadivir.dbs")});
        if (accepted) {
            QVERIFY(dlg.programMustEnd());
            QCOMPARE(bytesOf(livePath()), backup);
            return;
        }
        QCOMPARE(m_messages->texts(), (QStringList{kRestoreQuestion, kNoZaehlixData}));
        QCOMPARE(m_messages->messages.at(1).kind, zx::DialogKind::Error);
        QVERIFY(m_data->db().inTransaction());
        m_data->db().rollback();
        QCOMPARE(bytesOf(livePath()), live);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.programMustEnd());
    }

    // Each fault is named for what it is, the system's or SQLite's own text after it; nothing
    // changes. (A full disk: backupCopyFailingHalfWayKeepsOldBackup, restoreCopyFailingKeepsDatabase.)
    void faultNamesItsCause_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("backup, folder not writable") << false << 0 << causedBy(kCopyFailed, kNoPermission, EACCES);
        // A folder name of 300 characters exceeds the 255-byte limit usual for one name on Linux
        // file systems, which gives ENAMETOOLONG.
        QTest::newRow("backup, folder name too long")
            << false << 1 << causedBy(kFolderFailed, kNameTooLong, ENAMETOOLONG);
        QTest::newRow("restore, backup not readable") << true << 2 << causedBy(kRestoreFailed, kNoPermission, EACCES);
        QTest::newRow("restore, data folder not writable")
            << true << 3 << causedBy(kRestoreFailed, kNoPermission, EACCES);
        // SQLite's own text follows as the third line, after the damaged-backup sentence.
        QTest::newRow("restore, backup no database")
            << true << 4
            << kRestoreFailed + QStringLiteral("\n\n") + kBackupDamaged + QStringLiteral("\nfile is not a database");
    }
    void faultNamesItsCause()
    {
        QFETCH(bool, restore);
        QFETCH(int, fault);
        QFETCH(QString, message);
        QString stick = folder(QStringLiteral("Stick"));
        QVERIFY(!makeBackupFile(stick, QStringLiteral("Alt")).isEmpty());
        const QString backupFile = stick + QStringLiteral("/Rivadivir.dbs");
        // Modes to put back, whatever the test comes to.
        struct Modes
        {
            // Each changed path with its old mode bits; prepend lets the destructor put back modes
            // in reverse order of setting.
            QList<QPair<QByteArray, mode_t>> saved;
            void set(const QString &path, mode_t mode)
            {
                struct stat st;
                const QByteArray p = QFile::encodeName(path);
                // A failed QCOMPARE returns only from set; the destructor still restores every
                // mode already changed, even when the test stops early.
                QCOMPARE(::stat(p.constData(), &st), 0);
                saved.prepend({p, st.st_mode & 07777});
                QCOMPARE(::chmod(p.constData(), mode), 0);
            }
            ~Modes()
            {
                for (const auto &[p, mode] : saved)
                    ::chmod(p.constData(), mode);
            }
        } modes;
        switch (fault) {
        case 0:
            // The backup folder becomes read-only, so no file can be made in it.
            modes.set(stick, 0555);
            break;
        case 1:
            // Only the stored path gets longer; no folder by that name is made.
            stick += QLatin1Char('/') + QString(300, QLatin1Char('n'));
            break;
        case 2:
            // Mode 0 leaves the backup file unreadable for anyone without the override.
            modes.set(backupFile, 0);
            break;
        case 3:
            // The data folder becomes read-only, so the restored file cannot be put in place.
            modes.set(dataFolder(), 0555);
            break;
        default:
            // The backup becomes a text file with the expected name.
            writeBytes(backupFile, "Zählerstände 2025\r\nStrom;100\r\n");
            break;
        }
        const QByteArray backup = bytesOf(backupFile);
        zx::settings().backupPath = stick;
        const QByteArray live = bytesOf(livePath());

        TDLG_Backup dlg(m_data->db());
        dlg.show();
        {
            // Root's override capabilities are dropped only around the click and are back before
            // the checks, so the test's own reads still work.
            PermissionsObeyed obeyed;
            // On root the drop must succeed, or the permission rows would pass through the
            // override; for other users it is not needed.
            QVERIFY(obeyed.ok() || ::geteuid() != 0);
            QTest::mouseClick(restore ? dlg.Button_Restore : dlg.Button_Backup, Qt::LeftButton);
        }

        QCOMPARE(m_messages->texts().size(), 2);
        QCOMPARE(m_messages->texts().at(1), message);
        QCOMPARE(m_messages->messages.at(1).kind, zx::DialogKind::Error);
        QVERIFY(m_data->db().isOpen());
        QVERIFY(!dlg.programMustEnd());
        QCOMPARE(bytesOf(livePath()), live);
        QCOMPARE(bytesOf(backupFile), backup);
        QCOMPARE(entriesOf(dataFolder()), QStringList{QStringLiteral("Rivadivir.dbs")});
        // In the long-name row this also proves no folder was made below the backup folder.
        QCOMPARE(entriesOf(folder(QStringLiteral("Stick"))), QStringList{QStringLiteral("Rivadivir.dbs")});
        QCOMPARE(zx::settings().backupDate, QString());
    }

    // A copy killed half-way leaves its file behind; the next backup into that folder, or the
    // next start for a restore, removes it, and nothing else.
    void leftoverOfKilledCopyRemoved_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("killed during a backup, then a backup") << false;
        QTest::newRow("killed during a restore, then a start") << true;
    }
    void leftoverOfKilledCopyRemoved()
    {
        QFETCH(bool, restore);
        const QString stick = folder(QStringLiteral("Stick"));
        QByteArray backup;
        if (restore) {
            // For a restore the backup is the large file copied into the data folder; for a backup
            // the live file is made large and the backup small.
            backup = makeBackupFile(stick, QStringLiteral("Gesichert"), 1500);
        } else {
            for (int i = 0; i < 1500; ++i)
                m_data->addReading(m_meter, QStringLiteral("2025-02-01"), QString::number(i),
                                   QString(200, QLatin1Char('y')));
            backup = makeBackupFile(stick, QStringLiteral("Alt"));
        }
        m_data.reset(); // the child is the program now
        const QByteArray live = bytesOf(livePath());
        // The half-written copy appears next to where the copy was headed: the data folder for a
        // restore, the backup folder for a backup.
        const QString tempFolder = restore ? dataFolder() : stick;
        // What else lies there stays: the user's own files, one named like a copy of another
        // make, and a copy still being written by a live process (this one).
        QStringList expected{QStringLiteral("Notizen.txt"), QStringLiteral("Rivadivir.dbs.a1B2c3"),
                             QStringLiteral("Rivadivir.dbs.zaehlix-%1-Ab12Cd.tmp").arg(::getpid())};
        for (const QString &name : expected)
            writeBytes(tempFolder + QLatin1Char('/') + name, "nicht anfassen");
        // The database file itself also stays, so it joins the expected names.
        expected << QStringLiteral("Rivadivir.dbs");
        expected.sort();

        const qint64 copySize = restore ? backup.size() : live.size();
        QVERIFY(copySize > 200 * 1024);
        const ChildRun run = runChildWithSizeLimit(restore ? QStringLiteral("restore") : QStringLiteral("backup"),
                                                   stick, copySize / 2, true);
        // The child must have reached the limit and killed itself while copying.
        QVERIFY(run.killed);
        // Exactly one entry more than the planted files and the database file: the half-written
        // copy.
        QCOMPARE(entriesOf(tempFolder).size(), expected.size() + 1); // the half-written copy
        QCOMPARE(bytesOf(livePath()), live);
        QCOMPARE(bytesOf(stick + QStringLiteral("/Rivadivir.dbs")), backup);

        if (restore) {
            // Starting the program is what removes a restore's leftover next to the live database.
            zx::StartupResult started = zx::startMainProgram();
            QVERIFY(started.ok());
        } else {
            m_data = std::make_unique<zxtest::DbFixture>(livePath());
            zx::settings().backupPath = stick;
            TDLG_Backup dlg(m_data->db());
            dlg.show();
            QTest::mouseClick(dlg.Button_Backup, Qt::LeftButton);
            // The backup succeeds and now holds the live file.
            QCOMPARE(m_messages->texts().value(1),
                     QStringLiteral("Die Datensicherung wurde erfolgreich abgeschlossen."));
            QCOMPARE(bytesOf(stick + QStringLiteral("/Rivadivir.dbs")), live);
        }
        // After the clean-up, exactly the planted files and the database file remain, each planted
        // file with its contents untouched.
        QCOMPARE(entriesOf(tempFolder), expected);
        for (const QString &name : expected)
            if (name != QLatin1String("Rivadivir.dbs"))
                QCOMPARE(bytesOf(tempFolder + QLatin1Char('/') + name), QByteArray("nicht anfassen"));
    }

    // ------------------------------------------------------------ from the main window

    void restoreEndsProgramAndNextStartShowsRestoredData()
    {
        // The fixture is released because the started program opens the database itself.
        m_data.reset();
        const QString source = folder(QStringLiteral("Stick"));
        const QByteArray backup = makeBackupFile(source, QStringLiteral("Gesichert"));

        {
            zx::StartupResult started = zx::startMainProgram();
            QVERIFY(started.ok());
            TForm_Verbrauch *w = started.window.get();
            w->show();
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(w->meterList()->GetItemDataTitle(), QStringLiteral("Strom aktuell"));

            // Ctrl+S on the meter list opens the backup dialog modally; the dialog is handled from
            // within its own loop.
            withModalDialog([&] { QTest::keyClick(w->meterList(), Qt::Key_S, Qt::ControlModifier); },
                            [&](QDialog *d) {
                                auto *dlg = qobject_cast<TDLG_Backup *>(d);
                                QVERIFY(dlg);
                                chooseFolderInDialog(*dlg, source);
                                QTest::mouseClick(dlg->Button_Restore, Qt::LeftButton);
                            });
            // After the restore, the main window is gone and its connection is closed.
            QVERIFY(!w->isVisible());
            QVERIFY(!started.db->isOpen());
            QCOMPARE(bytesOf(livePath()), backup);
        }
        // The window wrote the settings on its way out, the folder used among them.
        QSettings ini(m_home->settingsPath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("BACKUP/Path")).toString(), source);

        // The in-memory settings are reset so the next start must read them from the file.
        zx::settings().reset(zx::SettingsEnvironment{});
        zx::StartupResult next = zx::startMainProgram();
        QVERIFY(next.ok());
        // The first meter shown is now the one from the backup.
        QCOMPARE(next.window->meterList()->GetItemDataTitle(), QStringLiteral("Gesichert"));
        QCOMPARE(zx::settings().backupPath, source);
    }

    void backupFromMainWindowKeepsProgramRunning()
    {
        m_data.reset();
        const QString target = folder(QStringLiteral("Stick"));
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY(started.ok());
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // The toolbar button is found by its object name.
        withModalDialog([&] { w->findChild<QAbstractButton *>(QStringLiteral("ToolButton_Backup"))->click(); },
                        [&](QDialog *d) {
                            auto *dlg = qobject_cast<TDLG_Backup *>(d);
                            QVERIFY(dlg);
                            chooseFolderInDialog(*dlg, target);
                            QTRY_VERIFY(dlg->Button_Backup->isEnabled());
                            QTest::mouseClick(dlg->Button_Backup, Qt::LeftButton);
                        });
        // After a backup, the main window stays open with its connection.
        QVERIFY(w->isVisible());
        QVERIFY(started.db->isOpen());
        QCOMPARE(bytesOf(target + QStringLiteral("/Rivadivir.dbs")), bytesOf(livePath()));
        QCOMPARE(zx::settings().backupDate, QStringLiteral("05.03.2026 14:07"));
    }

    // ------------------------------------------------------------ the file work on its own

    void sameFolderRule_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        QTest::newRow("itself") << QStringLiteral("a/Zaehlix") << true;
        // A name that only starts with the same letters is a different folder.
        QTest::newRow("a longer name") << QStringLiteral("a/Zaehlix2") << false;
        QTest::newRow("a sub-folder") << QStringLiteral("a/Zaehlix/Sicherung") << false;
        QTest::newRow("the parent") << QStringLiteral("a") << false;
        // b holds a hard link to a's database file, so both folders hold the same file and count
        // as the same.
        QTest::newRow("hard link to the file") << QStringLiteral("b") << true;
        // c holds a file with the same name and contents, but a separate one, so it is not the
        // same.
        QTest::newRow("another folder") << QStringLiteral("c") << false;
    }
    void sameFolderRule()
    {
        QFETCH(QString, other);
        QFETCH(bool, same);
        const QString base = folder(QStringLiteral("rule/"));
        for (const char *d : {"a/Zaehlix/Sicherung", "a/Zaehlix2", "b", "c"})
            QVERIFY(QDir().mkpath(base + QLatin1String(d)));
        writeBytes(base + QStringLiteral("a/Zaehlix/Rivadivir.dbs"), "x");
        writeBytes(base + QStringLiteral("c/Rivadivir.dbs"), "x");
        QCOMPARE(::link(QFile::encodeName(base + QStringLiteral("a/Zaehlix/Rivadivir.dbs")).constData(),
                        QFile::encodeName(base + QStringLiteral("b/Rivadivir.dbs")).constData()),
                 0);
        // The rule must give the same answer in both orders, with a trailing slash on either side.
        QCOMPARE(zx::isSameFolder(base + QStringLiteral("a/Zaehlix/"), base + other, QStringLiteral("Rivadivir.dbs")),
                 same);
        QCOMPARE(zx::isSameFolder(base + other, base + QStringLiteral("a/Zaehlix/"), QStringLiteral("Rivadivir.dbs")),
                 same);
    }

    void copyRefusedByCheckLeavesTarget()
    {
        const QString dir = folder(QStringLiteral("copy"));
        QVERIFY(QDir().mkpath(dir));
        writeBytes(dir + QStringLiteral("/quelle"), QByteArray(100000, 'q'));
        writeBytes(dir + QStringLiteral("/ziel"), "alt");
        QString checked;
        bool completeWhenChecked = false;
        // The check receives the temporary file once it is fully written; returning false refuses
        // it, so the target keeps its old contents and the temporary file is removed.
        const auto result = zx::copyFileSafely(dir + QStringLiteral("/quelle"), dir + QStringLiteral("/ziel"),
                                               [&](const QString &temp) {
                                                   checked = temp;
                                                   completeWhenChecked = bytesOf(temp) == QByteArray(100000, 'q');
                                                   return false;
                                               });
        QCOMPARE(result, zx::SafeCopyResult::CheckFailed);
        QVERIFY(completeWhenChecked);
        // The temporary file sits next to the target, named after it with a dot and more after
        // that.
        QVERIFY(checked.startsWith(dir + QStringLiteral("/ziel.")));
        QCOMPARE(bytesOf(dir + QStringLiteral("/ziel")), QByteArray("alt"));
        QCOMPARE(entriesOf(dir), (QStringList{QStringLiteral("quelle"), QStringLiteral("ziel")}));

        // An empty check means none; a missing source is reported before anything is written.
        QCOMPARE(zx::copyFileSafely(dir + QStringLiteral("/fehlt"), dir + QStringLiteral("/ziel"), {}),
                 zx::SafeCopyResult::SourceUnreadable);
        QCOMPARE(zx::copyFileSafely(dir + QStringLiteral("/quelle"), dir + QStringLiteral("/ziel"), {}),
                 zx::SafeCopyResult::Ok);
        QCOMPARE(bytesOf(dir + QStringLiteral("/ziel")), QByteArray(100000, 'q'));
    }

    // The replaced file is closed after the copy returns; afterwards no descriptor of this process
    // may still hold it (its space would never be given back while the program runs).
    void replacedFileIsClosed()
    {
        const QString dir = folder(QStringLiteral("closed"));
        QVERIFY(QDir().mkpath(dir));
        writeBytes(dir + QStringLiteral("/quelle"), QByteArray(100000, 'q'));
        writeBytes(dir + QStringLiteral("/ziel"), QByteArray(50000, 'a'));
        // Counts this process's descriptors whose link target begins with the target's path; a
        // replaced file shows there with " (deleted)" appended, so it still matches.
        const auto heldDeletedTargets = [&] {
            int held = 0;
            const QDir fds(QStringLiteral("/proc/self/fd"));
            for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                held += QFile::symLinkTarget(fds.filePath(fd)).startsWith(dir + QStringLiteral("/ziel"));
            return held;
        };
        // Three rounds, each replacing the file the round before wrote.
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(zx::copyFileSafely(dir + QStringLiteral("/quelle"), dir + QStringLiteral("/ziel"), {}),
                     zx::SafeCopyResult::Ok);
            QCOMPARE(bytesOf(dir + QStringLiteral("/ziel")), QByteArray(100000, 'q'));
        }
        // Waits for closes handed off to the background, so the count below is final.
        zx::finishBackgroundCloses();
        QCOMPARE(heldDeletedTargets(), 0);
        QCOMPARE(entriesOf(dir), (QStringList{QStringLiteral("quelle"), QStringLiteral("ziel")}));
    }

    // Whatever bears the target's name is replaced; a pipe there must not make the copy wait for
    // a writer.
    void pipeInTargetsPlaceReplacedAtOnce()
    {
        const QString dir = folder(QStringLiteral("pipe"));
        QVERIFY(QDir().mkpath(dir));
        writeBytes(dir + QStringLiteral("/quelle"), QByteArray(1000, 'q'));
        const QByteArray pipe = QFile::encodeName(dir + QStringLiteral("/ziel"));
        // A named pipe takes the target's name; opening it for writing would wait until a reader
        // appears.
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        // Runs in another thread so that a copy stuck on the pipe can be noticed instead of
        // hanging the test.
        auto copied = std::async(std::launch::async, [&] {
            return zx::copyFileSafely(dir + QStringLiteral("/quelle"), dir + QStringLiteral("/ziel"), {});
        });
        // Ten seconds to finish.
        if (copied.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Lets a copy stuck on the pipe go on, so that the failure is reported, not a hang.
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            copied.wait();
            if (writer >= 0)
                ::close(writer);
            QFAIL("the copy waited for a writer to the pipe in the target's place");
        }
        // A copy that did not wait must have replaced the pipe with a regular file holding the
        // source's bytes.
        QCOMPARE(copied.get(), zx::SafeCopyResult::Ok);
        zx::finishBackgroundCloses();
        QCOMPARE(bytesOf(dir + QStringLiteral("/ziel")), QByteArray(1000, 'q'));
    }
};

int main(int argc, char **argv)
{
    // The child branch comes before any QApplication is made, since runCopyChild makes its own.
    if (argc >= 4 && qstrcmp(argv[1], "--copy-child") == 0)
        return runCopyChild(argc, argv);
    QApplication app(argc, argv);
    TestBackup test;
    // Runs every private slot of TestBackup, each with init before and cleanup after.
    return QTest::qExec(&test, argc, argv);
}

#include "test_backup.moc"
