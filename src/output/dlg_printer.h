#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

// Printer choice before a print job: the installed printers, the chosen printer's own settings,
// and "Drucken", which stores the choice as the program's printer index (settings
// PRINTER/Index). With no printer installed the printer warning is shown and "Drucken" stays
// disabled.
class TDLG_Printer : public QDialog
{
    Q_OBJECT
public:
    // ATitle is the heading shown above the list, e.g. "Ablesedaten drucken".
    TDLG_Printer(QWidget *AOwner, const QString &ATitle);

    QLabel *Label_Title = nullptr;
    QLabel *Label_Printer = nullptr;
    QComboBox *ComboBox_Printer = nullptr;
    QPushButton *Button_Setup = nullptr;
    QPushButton *Button_Print = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QTimer *Timer1 = nullptr;

    // Enables "Einstellungen" and "Drucken" from the selection (what the timer does).
    void Timer1Timer();

private:
    void Button_SetupClick();
    void Button_PrintClick();
};
