/*
 * A dialog that copies the program's database file into a folder the user picks, and copies it
 * back from there. buildForm lays out the widgets, and setBackupPath keeps m_backupPath and the
 * read-only edit in step. Timer1 keeps the backup button enabled only while that folder is not
 * blank. Each button click asks for confirmation, stores m_backupPath in the settings and then
 * calls CopyToBackup or CopyFromBackup, which read the folder back from the settings. Both refuse
 * a backup folder that is the data folder, copy with copyFileSafely under the isSoundDatabaseFile
 * check, and turn each failure into a German message through withCause. A restore closes the
 * shared connection first, opens it again on failure, and sets m_programMustEnd when the program
 * cannot go on with that connection.
 */
#include "backup/dlg_backup.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/settings.h"
#include "backup/backup_files.h"
#include "backup/folder_dialog.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/wait_cursor.h"
#include "platform/clock.h"
#include "platform/error_cause.h"
#include "platform/message_seam.h"
#include "store/backup_check.h"
#include "store/database.h"
#include "store/schema.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace {

// The single file that is backed up and restored; both directions append it to the data folder and
// to the backup folder, and isSameFolder also compares this file in both places.
const QString kDatabaseFile = QStringLiteral("Rivadivir.dbs");
// Interval of Timer1, which re-checks how often the backup button follows m_backupPath.
constexpr int kTimerMs = 300;

// Messages shared by both directions; the first is shown before any file is touched.
const QString kIdentical = QStringLiteral("Backup- und Datenverzeichnis dürfen nicht identisch sein!");
const QString kCopyFailed = QStringLiteral("Fehler beim Kopieren der Sicherungsdaten!");
const QString kRestoreFailed = QStringLiteral("Fehler beim Wiederherstellen der Daten!");

// Causes the system cannot name, because they are about what the files hold.
const QString kBackupDamaged = QStringLiteral("Die Sicherungsdatei ist beschädigt.");
// Passed to withCause as `cause`, so it takes the place of the list of likely medium causes, which
// would mislead for a copy that was written but failed the content check.
const QString kCopyNotSound =
    QStringLiteral("Die Kopie hat die Prüfung nicht bestanden: die Daten oder der Datenträger sind beschädigt.");
// Passed as the cause when makeFolder reports EEXIST, where strerror alone would only say that
// something exists.
const QString kFileInFoldersPlace = QStringLiteral("An der Stelle des Ordners liegt eine Datei.");

// A database drum with a green arrow going round it: save and bring back.
QPixmap titlePicture()
{
    // The pixmap is 64×64 pixels with a device pixel ratio of 2, so the drawing below uses 32×32
    // logical coordinates and stays sharp on high-density screens.
    const qreal dpr = 2.0;
    QPixmap pm(int(32 * dpr), int(32 * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // The drum's body spans 20 by 22 units at (4,5); `cap` is the height of the ellipses that form
    // its top and bottom.
    const QRectF body(4, 5, 20, 22);
    const qreal cap = 6;
    QLinearGradient side(body.left(), 0, body.right(), 0);
    side.setColorAt(0.0, QColor(40, 96, 160));
    side.setColorAt(0.45, QColor(110, 170, 230));
    side.setColorAt(1.0, QColor(30, 80, 140));
    // The side outline runs down the left edge, along the lower half-ellipse, up the right edge
    // and back over the top; the full lid ellipse is painted over it afterwards.
    QPainterPath drum;
    drum.moveTo(body.left(), body.top() + cap / 2);
    drum.lineTo(body.left(), body.bottom() - cap / 2);
    drum.arcTo(QRectF(body.left(), body.bottom() - cap, body.width(), cap), 180, 180);
    drum.lineTo(body.right(), body.top() + cap / 2);
    drum.arcTo(QRectF(body.left(), body.top(), body.width(), cap), 0, -180);
    p.setPen(QPen(QColor(20, 60, 110), 1));
    p.setBrush(side);
    p.drawPath(drum);
    // Rings between the platters and the lid.
    p.setBrush(Qt::NoBrush);
    // Two rings, 8 and 15 units below the top, drawn as the lower half of an ellipse; drawArc
    // takes its angles in sixteenths of a degree.
    for (qreal y : {body.top() + 8, body.top() + 15})
        p.drawArc(QRectF(body.left(), y - cap / 2, body.width(), cap), 180 * 16, 180 * 16);
    p.setBrush(QColor(170, 210, 245));
    // The lid is painted last so that it covers the top of the side outline.
    p.drawEllipse(QRectF(body.left(), body.top(), body.width(), cap));

    // The arrow: a green ring, lower right, with its head.
    const QPointF c(23, 22);
    // The same 270° arc is drawn twice: first with a wide white pen, then with a narrower green
    // one, leaving a white rim that separates the arrow from the drum. The gap in the arc is left
    // for the head.
    p.setPen(QPen(QColor(255, 255, 255), 5.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(c.x() - 6, c.y() - 6, 12, 12), 60 * 16, 270 * 16);
    p.setPen(QPen(QColor(0, 140, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(c.x() - 6, c.y() - 6, 12, 12), 60 * 16, 270 * 16);
    QPainterPath head;
    // The triangular head sits at the arc's starting end, at the ring's upper right.
    head.moveTo(c.x() + 3.0, c.y() - 9.5);
    head.lineTo(c.x() + 8.5, c.y() - 4.0);
    head.lineTo(c.x() + 1.0, c.y() - 2.5);
    head.closeSubpath();
    p.setPen(QPen(QColor(0, 110, 30), 0.8));
    p.setBrush(QColor(0, 150, 45));
    p.drawPath(head);
    return pm;
}

} // namespace

// The initial state comes from the settings. Timer1Timer runs once before the timer starts, so the
// backup button is right from the first paint and not only after 300 ms.
TDLG_Backup::TDLG_Backup(zx::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("DLG_Backup"));
    setWindowTitle(QStringLiteral("Datensicherung"));
    buildForm();

    // m_backupPath is set from the settings as they stand; the edit only displays it.
    setBackupPath(zx::settings().backupPath);
    Label_BackupDate->setText(zx::settings().backupDate);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerMs);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Backup::Timer1Timer);
    Timer1Timer();
    Timer1->start();
}

void TDLG_Backup::buildForm()
{
    // The layout below is sized for this fixed window.
    setFixedSize(465, 313);

    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Title"), QStringLiteral("Label_Title"));
    Image_Title = head.image;
    Label_Title = head.title;
    Image_Title->setPixmap(titlePicture());
    Label_Title->setText(QStringLiteral("Daten sichern und wieder herstellen"));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    body->setSpacing(4);

    Label_PathChange = new QLabel(
        QStringLiteral("Bitte wählen Sie das Verzeichnis, in das die zu sichernden Daten kopiert werden sollen. "
                       "Aus diesem Verzeichnis erfolgt später auch die Daten- Wiederherstellung."),
        this);
    Label_PathChange->setObjectName(QStringLiteral("Label_PathChange"));
    Label_PathChange->setWordWrap(true);
    body->addWidget(Label_PathChange);
    body->addSpacing(10);

    // Read-only: the folder changes only through the folder browser, by way of setBackupPath.
    Edit_BackupPath = new QLineEdit(this);
    Edit_BackupPath->setObjectName(QStringLiteral("Edit_BackupPath"));
    Edit_BackupPath->setReadOnly(true);
    // Clicking in still lets the user scroll through a long path; Tab passes it by.
    Edit_BackupPath->setFocusPolicy(Qt::ClickFocus);
    QPalette tint = Edit_BackupPath->palette();
    tint.setColor(QPalette::Base, QColor(236, 242, 250));
    Edit_BackupPath->setPalette(tint);
    Label_BackupPath = new QLabel(QStringLiteral("Verzeichnis der Datensicherung:"), this);
    Label_BackupPath->setObjectName(QStringLiteral("Label_BackupPath"));
    Label_BackupPath->setBuddy(Edit_BackupPath);
    body->addWidget(Label_BackupPath);

    Button_BackupPath =
        zx::dialogButton(QStringLiteral("Verzeichnis wählen..."), QStringLiteral("Button_BackupPath"), this);
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(6);
    pathRow->addWidget(Edit_BackupPath, 1);
    pathRow->addWidget(Button_BackupPath);
    body->addLayout(pathRow);
    body->addSpacing(10);

    Label2 = new QLabel(QStringLiteral("Letzte Datensicherung:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label_BackupDate = new QLabel(this);
    Label_BackupDate->setObjectName(QStringLiteral("Label_BackupDate"));
    // The date comes from the settings file: shown as it stands, never as markup.
    Label_BackupDate->setTextFormat(Qt::PlainText);
    QFont bold = Label_BackupDate->font();
    bold.setBold(true);
    Label_BackupDate->setFont(bold);
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(6);
    dateRow->addWidget(Label2);
    dateRow->addWidget(Label_BackupDate, 1);
    body->addLayout(dateRow);
    body->addStretch(1);
    outer->addLayout(body, 1);

    auto *buttons = zx::addButtonRow(this, outer, 6);
    Button_Help = zx::dialogButton(QStringLiteral("Hilfe"), QStringLiteral("Button_Help"), this);
    Button_Backup = zx::dialogButton(QStringLiteral("Datenbank sichern"), QStringLiteral("Button_Backup"), this);
    Button_Backup->setToolTip(QStringLiteral("Datensicherung starten"));
    Button_Restore = zx::dialogButton(QStringLiteral("Wiederherstellen"), QStringLiteral("Button_Restore"), this);
    Button_Restore->setToolTip(QStringLiteral("Gesicherte Daten ins Programm übernehmen"));
    Button_Cancel = zx::dialogButton(QStringLiteral("Abbrechen"), QStringLiteral("Button_Cancel"), this);
    // Enter must never start a backup or a restore by accident.
    zx::clearDefaultButtons({Button_BackupPath, Button_Help, Button_Backup, Button_Restore, Button_Cancel});
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Backup);
    buttons->addWidget(Button_Restore);
    buttons->addWidget(Button_Cancel);

    connect(Button_BackupPath, &QPushButton::clicked, this, &TDLG_Backup::Button_BackupPathClick);
    connect(Button_Backup, &QPushButton::clicked, this, &TDLG_Backup::Button_BackupClick);
    connect(Button_Restore, &QPushButton::clicked, this, &TDLG_Backup::Button_RestoreClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpBackup); });

    // Tab goes from the folder button through backup, restore and cancel to help; the edit is
    // skipped because of its ClickFocus policy.
    setTabOrder(Button_BackupPath, Button_Backup);
    setTabOrder(Button_Backup, Button_Restore);
    setTabOrder(Button_Restore, Button_Cancel);
    setTabOrder(Button_Cancel, Button_Help);
    Button_BackupPath->setFocus();
}

// Every change of the folder goes through here, so the value used by the buttons and the text
// shown never differ.
void TDLG_Backup::setBackupPath(const QString &path)
{
    m_backupPath = path;
    Edit_BackupPath->setText(path);
    // Puts the cursor at the start so that the beginning of a long path is visible.
    Edit_BackupPath->setCursorPosition(0);
    // The hint repeats the whole folder, so a long one can be read in full; as plain text, so a
    // folder name that looks like markup is shown as it is.
    Edit_BackupPath->setToolTip(path.isEmpty() ? QString() : Qt::convertFromPlainText(path, Qt::WhiteSpaceNoWrap));
}

// Used when nothing more specific is known: the message, an empty line, then three common causes
// (no medium, write-protected medium, missing access rights).
QString TDLG_Backup::withCauseLines(const QString &message)
{
    return message + QStringLiteral("\n\nMögliche Ursachen:\n- Kein Datenträger vorhanden\n"
                                    "- Datenträger ist schreibgeschützt\n- Es fehlen die nötigen Zugriffsrechte");
}

// Three cases. A given `cause` comes right after the message, followed by `detail` when there is
// one. Without it, the system's cause is looked up from `err`, or from the text when `err` is 0.
// If no cause is found, the generic list and then `detail` follow. If one is found,
// explainFailure(detail, err) supplies it. For example, a failed check passes kCopyNotSound with
// err 0 and an empty detail, which gives the message, an empty line and that sentence.
QString TDLG_Backup::withCause(const QString &message, int err, const QString &detail, const QString &cause)
{
    if (!cause.isEmpty())
        return message + QStringLiteral("\n\n") + cause + (detail.isEmpty() ? QString() : QLatin1Char('\n') + detail);
    // The list of likely causes only when the system named none the user could act on.
    const QString known = err != 0 ? zx::errnoCause(err) : zx::causeFromText(detail);
    if (known.isEmpty())
        return withCauseLines(message) + (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail);
    return message + QStringLiteral("\n\n") + zx::explainFailure(detail, err);
}

void TDLG_Backup::keyPressEvent(QKeyEvent *event)
{
    // Only a bare F1 opens the help; every other key, Escape among them, goes on to QDialog's own
    // handling.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        zx::showHelpTopic(zx::HelpBackup);
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept, reject, Cancel and Escape all end here, so the timer stops however the dialog closes and
// does not tick after it.
void TDLG_Backup::done(int result)
{
    Timer1->stop();
    QDialog::done(result);
}

// The button is only touched when its state would change. The restore button is never disabled
// here; CopyFromBackup rejects a blank folder itself.
void TDLG_Backup::Timer1Timer()
{
    const bool enabled = !m_backupPath.trimmed().isEmpty();
    if (Button_Backup->isEnabled() != enabled)
        Button_Backup->setEnabled(enabled);
}

void TDLG_Backup::Button_BackupPathClick()
{
    const QString folder = zx::chooseFolder(this, QStringLiteral("Verzeichnis wählen..."));
    // An empty answer means the user cancelled, and the previous folder stays.
    if (!folder.isEmpty())
        setBackupPath(folder);
}

// The folder is written to the settings before the copy, because CopyToBackup reads it from there.
// The date of the last backup is written only after a successful copy.
void TDLG_Backup::Button_BackupClick()
{
    if (zx::messageBox(QStringLiteral("Soll die Datensicherung jetzt durchgeführt werden?"),
                       zx::DialogKind::Confirmation, zx::SoundKind::Question, zx::BtnOk | zx::BtnCancel) != zx::BtnOk)
        return;
    zx::settings().backupPath = m_backupPath;
    if (!CopyToBackup())
        return;
    zx::settings().backupDate = zx::now().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    zx::showInformation(QStringLiteral("Die Datensicherung wurde erfolgreich abgeschlossen."));
    accept();
}

// After a failed restore the dialog stays open, unless the connection could not be reopened; it is
// then rejected so that the caller can read programMustEnd(). After success the flag is set before
// accept().
void TDLG_Backup::Button_RestoreClick()
{
    if (zx::messageBox(QStringLiteral("Beim Wiederherstellen werden die aktuellen Daten überschrieben!"),
                       zx::DialogKind::Information, zx::SoundKind::Information, zx::BtnOk | zx::BtnCancel) != zx::BtnOk)
        return;
    zx::settings().backupPath = m_backupPath;
    if (!CopyFromBackup()) {
        if (m_programMustEnd)
            reject();
        return;
    }
    zx::showInformation(QStringLiteral(
        "Das Wiederherstellen der Daten war erfolgreich. Zur Datenübernahme muss das Programm neu gestartet werden."));
    m_programMustEnd = true;
    accept();
}

bool TDLG_Backup::CopyToBackup()
{
    // Trailing slashes let the file name be appended directly, and give isSameFolder the same form
    // on both sides.
    const QString dataFolder = zx::withTrailingSlash(zx::programDataFolder());
    const QString backupFolder = zx::withTrailingSlash(zx::settings().backupPath);

    // The busy cursor lasts for the whole method. `fail` restores it before showing the error, so
    // the message box is not shown under a wait cursor, and returns false so that each check can
    // `return fail(...)`.
    zx::WaitCursor wait;
    const auto fail = [&wait](const QString &message) {
        wait.restore();
        zx::showError(message);
        return false;
    };

    // This check comes first, so the copy can never write the live file onto itself through a
    // second name for the same folder.
    if (zx::isSameFolder(dataFolder, backupFolder, kDatabaseFile))
        return fail(kIdentical);
    // The source is checked before anything in the backup folder is touched.
    if (!QFileInfo(dataFolder).isDir())
        return fail(QStringLiteral("Datenverzeichnis wurde nicht gefunden!"));
    int folderError = 0;
    // The folder is only created when it is not already a directory. On failure the errno from
    // makeFolder is shown with its system text, and EEXIST gets the plainer cause that a file
    // stands where the folder should be.
    if (!QFileInfo(backupFolder).isDir() && !zx::makeFolder(backupFolder, &folderError))
        return fail(withCause(QStringLiteral("Verzeichnis für die Datensicherung konnte nicht angelegt werden!"),
                              folderError, QString::fromLocal8Bit(std::strerror(folderError)),
                              folderError == EEXIST ? kFileInFoldersPlace : QString()));

    // The old backup stays until the new one is complete, on disk and checked.
    const QString target = backupFolder + kDatabaseFile;
    // Checked before the copy: if no earlier backup existed, a failed rename is reported as a
    // plain copy failure, because there was no old backup to remove.
    const bool hadBackup = QFileInfo::exists(target);
    zx::CopyFailure why;
    // SourceUnreadable, CopyFailed, and ReplaceFailed without an earlier backup all fall through
    // to the general copy message with the system's reason. In every failing case the old backup
    // is still in place.
    switch (zx::copyFileSafely(dataFolder + kDatabaseFile, target, &zx::isSoundDatabaseFile, &why)) {
    case zx::SafeCopyResult::Ok:
        return true;
    case zx::SafeCopyResult::CheckFailed:
        return fail(withCause(kCopyFailed, 0, QString(), kCopyNotSound));
    case zx::SafeCopyResult::ReplaceFailed:
        if (hadBackup)
            return fail(withCause(QStringLiteral("Fehler beim Entfernen alter Sicherungsdaten!"), why.err, why.detail));
        break;
    default:
        break;
    }
    return fail(withCause(kCopyFailed, why.err, why.detail));
}

bool TDLG_Backup::CopyFromBackup()
{
    const QString dataFolder = zx::withTrailingSlash(zx::programDataFolder());
    // The raw setting is kept so that a blank folder can be detected below, before the trailing
    // slash is added.
    const QString backupPath = zx::settings().backupPath;
    const QString backupFolder = zx::withTrailingSlash(backupPath);
    const QString backupFile = backupFolder + kDatabaseFile;
    const QString liveFile = dataFolder + kDatabaseFile;

    zx::WaitCursor wait;
    const auto fail = [&wait](const QString &message) {
        wait.restore();
        zx::showError(message);
        return false;
    };

    if (zx::isSameFolder(dataFolder, backupFolder, kDatabaseFile))
        return fail(kIdentical);
    // No folder chosen means no backup, not the root folder.
    if (backupPath.trimmed().isEmpty() || !QFileInfo(backupFile).isFile())
        return fail(QStringLiteral("Es wurden keine gesicherten Daten gefunden!"));
    // A backup that is no sound database of this program is refused while the current data is
    // still in use.
    const zx::BackupFileCheck checked = zx::checkBackupFile(backupFile);
    switch (checked.state) {
    case zx::BackupFileState::Usable:
        break;
    case zx::BackupFileState::NotProgramData:
        return fail(QStringLiteral("Die Sicherung enthält keine Zaehlix-Daten"));
    case zx::BackupFileState::Unreadable:
        return fail(withCause(kRestoreFailed, checked.err, checked.detail));
    case zx::BackupFileState::Damaged:
        return fail(withCause(kRestoreFailed, 0, checked.detail, kBackupDamaged));
    }

    // The path is taken before closing: the path of the open connection, or the standard live file
    // when none is open. A failed restore reopens exactly this file.
    const QString reopenPath = m_db.isOpen() ? m_db.path() : liveFile;
    m_db.close();
    // If the connection is still open after close(), no copy is attempted and the current data
    // stays untouched.
    if (m_db.isOpen())
        return fail(QStringLiteral("Datenbankverbindung konnte nicht beendet werden!"));

    zx::CopyFailure why;
    const zx::SafeCopyResult copied = zx::copyFileSafely(backupFile, liveFile, &zx::isSoundDatabaseFile, &why);
    if (copied == zx::SafeCopyResult::Ok)
        return true;

    // The current file is still there, unchanged: work goes on with it.
    QString reopenError;
    // A failure to reopen is caught rather than passed up, and its reason is kept for the message
    // shown below.
    try {
        m_db.open(reopenPath);
    } catch (const zx::DbError &e) {
        reopenError = e.reason();
    }
    // The copy error is always shown first, even when reopening worked; the return value of `fail`
    // is not needed here. A failed rename gets its own message about the current data.
    if (copied == zx::SafeCopyResult::CheckFailed)
        fail(withCause(kRestoreFailed, 0, QString(), kCopyNotSound));
    else
        fail(withCause(copied == zx::SafeCopyResult::ReplaceFailed
                           ? QStringLiteral("Fehler beim Entfernen der aktuellen Daten!")
                           : kRestoreFailed,
                       why.err, why.detail));
    // A second message follows only when the connection stayed closed; the flag then makes
    // Button_RestoreClick reject the dialog.
    if (!m_db.isOpen()) {
        zx::showError(zx::openFailureMessage(reopenPath, reopenError));
        m_programMustEnd = true;
    }
    return false;
}
