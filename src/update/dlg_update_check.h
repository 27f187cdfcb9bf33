#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Update-Check": asks the maker's web server for the newest version while it is being built.
// The caller shows it only when AUpdateOK comes back true (a newer or other version was found);
// every other outcome has been told in a message by then, except the user's own "Abbrechen" in
// the window shown while a slow server is waited for.
//
// Dial-up connections do not exist on this platform: the check never opens a connection of its
// own, so there is none to offer to hang up afterwards.
class TDLG_UpdateCheck : public QDialog
{
    Q_OBJECT

public:
    TDLG_UpdateCheck(QWidget *AOwner, bool &AUpdateOK);

    QLabel *Label_AppVersion = nullptr;
    QLabel *Label_UpdateVersion = nullptr;
    QLabel *Label_UpdateInfo = nullptr;
    QPlainTextEdit *Memo_UpdateInfo = nullptr;
    QPushButton *Button_Download = nullptr;
    QPushButton *Button_Close = nullptr;

private:
    void buildForm();
    bool runCheck();
    void Button_DownloadClick();

    QUrl m_server;
};
