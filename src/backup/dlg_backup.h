#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zx {
class Database;
}

// "Datensicherung": copies the database file into a backup folder the user chooses, and copies
// it back from there. There is one backup per folder; a new one replaces the old one only once
// it is complete and checked, and a restore replaces the live file only with a checked copy.
// After a successful restore the caller ends the program (programMustEnd()).
class TDLG_Backup : public QDialog
{
    Q_OBJECT

public:
    // `db` is the program's open connection, closed for a restore.
    explicit TDLG_Backup(zx::Database &db, QWidget *parent = nullptr);

    // Both take the backup folder from the settings, not from the edit: the buttons store the
    // edit's text first. Each shows its own message on failure and returns false.
    bool CopyToBackup();
    bool CopyFromBackup();

    // True after a successful restore, and after a failed one that could not open the current
    // file again: the program cannot go on with the connection it has.
    bool programMustEnd() const { return m_programMustEnd; }

    // The text that follows a message when the cause may be the medium or the access rights.
    static QString withCauseLines(const QString &message);
    // The message, an empty line, then the cause: `cause` when given, else the German cause of
    // `err` (or of the text `detail`) followed by `detail`; the likely causes of withCauseLines()
    // when none is known.
    static QString withCause(const QString &message, int err, const QString &detail, const QString &cause = QString());

    QLabel *Image_Title = nullptr;
    QLabel *Label_Title = nullptr;
    QLabel *Label_PathChange = nullptr;
    QLabel *Label_BackupPath = nullptr; // the edit's label
    QLineEdit *Edit_BackupPath = nullptr;
    QPushButton *Button_BackupPath = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label_BackupDate = nullptr;
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Backup = nullptr;
    QPushButton *Button_Restore = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void buildForm();
    void setBackupPath(const QString &path);
    void Timer1Timer();
    void Button_BackupPathClick();
    void Button_BackupClick();
    void Button_RestoreClick();

    zx::Database &m_db;
    // The folder exactly as chosen or read from the settings; the edit only shows it.
    QString m_backupPath;
    bool m_programMustEnd = false;
};
