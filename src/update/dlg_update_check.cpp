#include "update/dlg_update_check.h"

#include "app_core/desktop_services.h"
#include "app_core/settings.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/wait_cursor.h"
#include "platform/message_seam.h"
#include "update/update_check.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kNoConnection = QStringLiteral("Für den Update-Check ist eine Internet-Verbindung erforderlich!");

const QString kFailed = QStringLiteral("Es konnte kein Update-Check durchgeführt werden!");

// A quick answer is waited for without a window, so none flashes up; a slower one gets a window
// with "Abbrechen".
constexpr int kQuietWaitMs = 400;
// The longest part of a refused setting quoted back to the user.
constexpr qsizetype kQuotedSettingLimit = 200;

// Asks for the version file while the event loop runs. For the first moment user input waits, as
// for any short command; then a modal window offers "Abbrechen" (closing it or Escape does the
// same), and the rest of the program stays painted and responsive behind it.
zx::VersionFileReply waitForVersionFile(const QUrl &url, QWidget *owner)
{
    zx::VersionFileFetch fetch(url, zx::updateDeadlineMs());
    QEventLoop loop;
    QObject::connect(&fetch, &zx::VersionFileFetch::finished, &loop, &QEventLoop::quit);
    QTimer quiet;
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);

    // The hourglass for the time the request takes, also when it fails.
    zx::WaitCursor wait;
    fetch.start();
    if (!fetch.isFinished()) {
        quiet.start(kQuietWaitMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!fetch.isFinished() && quiet.remainingTime() < 0) {
        QProgressDialog progress(QStringLiteral("Der Update-Server wird gefragt …"), QStringLiteral("Abbrechen"), 0, 0,
                                 owner ? owner->window() : QApplication::activeWindow());
        progress.setObjectName(QStringLiteral("DLG_UpdateWait"));
        progress.setWindowTitle(QStringLiteral("Update-Check"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.setMinimumDuration(0);
        QObject::connect(&progress, &QProgressDialog::canceled, &fetch, &zx::VersionFileFetch::cancel);
        QObject::connect(&progress, &QDialog::rejected, &fetch, &zx::VersionFileFetch::cancel);
        progress.show();
        // The busy pointer: the window can be used, the check goes on behind it.
        QApplication::changeOverrideCursor(Qt::BusyCursor);
        if (!fetch.isFinished())
            loop.exec();
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    }
    // The loops also end when the program is told to quit: the check ends with them.
    if (!fetch.isFinished())
        fetch.cancel();
    return fetch.reply();
}

QString refusedSettingText(const QString &setting)
{
    QString quoted = setting.trimmed();
    if (quoted.size() > kQuotedSettingLimit)
        quoted = quoted.left(kQuotedSettingLimit) + QStringLiteral("…");
    return QStringLiteral("Für den Update-Check sind nur https-Adressen zulässig.\n\nDie Einstellung [UPDATE] "
                          "Server in der Datei „%1“ lautet „%2“. Es wurde keine Anfrage gesendet.")
        .arg(QDir::toNativeSeparators(zx::settingsFilePath()), quoted);
}

QLabel *plainLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // What follows the captions comes from the server: never shown as markup.
    label->setTextFormat(Qt::PlainText);
    // A long text is cut at the dialog's edge instead of widening it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

TDLG_UpdateCheck::TDLG_UpdateCheck(QWidget *AOwner, bool &AUpdateOK) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DLG_UpdateCheck"));
    setWindowTitle(QStringLiteral("Update-Check"));
    buildForm();
    AUpdateOK = runCheck();
}

void TDLG_UpdateCheck::buildForm()
{
    setFixedSize(425, 317);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(14, 12, 14, 10);
    body->setSpacing(4);

    Label_AppVersion = plainLabel(QStringLiteral("Label_AppVersion"), QStringLiteral("Programmversion: "), this);
    Label_UpdateVersion = plainLabel(QStringLiteral("Label_UpdateVersion"), QStringLiteral("Update-Version:"), this);
    QFont bold = Label_UpdateVersion->font();
    bold.setBold(true);
    Label_UpdateVersion->setFont(bold);
    Label_UpdateInfo =
        plainLabel(QStringLiteral("Label_UpdateInfo"), QStringLiteral("Informationen zum Update:"), this);

    Memo_UpdateInfo = new QPlainTextEdit(this);
    Memo_UpdateInfo->setObjectName(QStringLiteral("Memo_UpdateInfo"));
    Memo_UpdateInfo->setReadOnly(true);
    Memo_UpdateInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_UpdateInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    body->addWidget(Label_AppVersion);
    body->addWidget(Label_UpdateVersion);
    body->addSpacing(10);
    body->addWidget(Label_UpdateInfo);
    body->addWidget(Memo_UpdateInfo, 1);
    outer->addLayout(body, 1);

    outer->addWidget(zx::separatorLine(this));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(14, 8, 14, 10);
    buttons->setSpacing(6);
    Button_Download = new QPushButton(QStringLiteral("Download"), this);
    Button_Download->setObjectName(QStringLiteral("Button_Download"));
    Button_Close = new QPushButton(QStringLiteral("Schließen"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setToolTip(QStringLiteral("Dialog schließen"));
    Button_Download->setAutoDefault(false);
    Button_Close->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(Button_Download);
    buttons->addWidget(Button_Close);
    outer->addLayout(buttons);

    connect(Button_Download, &QPushButton::clicked, this, &TDLG_UpdateCheck::Button_DownloadClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    Button_Download->setFocus();
}

bool TDLG_UpdateCheck::runCheck()
{
    Label_AppVersion->setText(QStringLiteral("Programmversion: ") + zx::programVersion());

    if (!zx::internetReachable()) {
        zx::updateMessageBox(kNoConnection, zx::UpdIconInformation | zx::UpdOk);
        return false;
    }

    const QString setting = zx::settings().updateServer;
    const std::optional<QUrl> server = zx::updateServerUrl(setting);
    if (!server) {
        zx::updateMessageBox(refusedSettingText(setting), zx::UpdIconStop | zx::UpdOk);
        return false;
    }
    m_server = *server;
    const zx::VersionFileReply reply = waitForVersionFile(zx::versionFileUrl(m_server), parentWidget());
    // The user ended the check: nothing to tell.
    if (reply.failure == zx::FetchFailure::Cancelled)
        return false;
    const zx::VersionFileContent content =
        reply.ok ? zx::readVersionFile(zx::decodeVersionFile(reply.body, reply.contentType)) : zx::VersionFileContent{};
    if (content.verdict == zx::UpdateVerdict::Failed) {
        zx::updateMessageBox(kFailed, zx::UpdIconStop | zx::UpdOk);
        return false;
    }

    Label_UpdateVersion->setText(QStringLiteral("Update-Version: ") + content.version);
    Memo_UpdateInfo->setPlainText(content.description);

    if (content.verdict == zx::UpdateVerdict::Current) {
        zx::updateMessageBox(QStringLiteral("Ihre Programmversion ist aktuell."), zx::UpdIconInformation | zx::UpdOk);
        return false;
    }
    zx::updateMessageBox(QStringLiteral("Eine neue Version ist verfügbar."), zx::UpdIconInformation | zx::UpdOk);
    return true;
}

void TDLG_UpdateCheck::Button_DownloadClick()
{
    zx::updateMessageBox(QStringLiteral("Bitte beenden Sie nach dem Download das Programm Zaehlix und installieren "
                                        "Sie das geladene Paket."),
                         zx::UpdIconInformation | zx::UpdOk);
    zx::openUrl(zx::downloadPageUrl(m_server));
}
