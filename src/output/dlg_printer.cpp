/*
 * Shows the installed printers in a fixed-size dialog and lets the user pick one, open that
 * printer's page setup, or confirm with "Drucken". The list comes from the system printers; the
 * stored program printer index preselects an entry. A 300 ms timer keeps "Einstellungen" and
 * "Drucken" enabled only while an entry is selected. "Einstellungen" makes the chosen printer the
 * program printer before its page setup opens. "Drucken" writes the index back to the settings and
 * accepts the dialog.
 */
#include "output/dlg_printer.h"

#include "app_core/printers.h"
#include "app_core/settings.h"
#include "output/print_printer.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TDLG_Printer::TDLG_Printer(QWidget *AOwner, const QString &ATitle) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DLG_Printer"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(345, 177);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);

    Label_Title = new QLabel(ATitle, this);
    Label_Title->setObjectName(QStringLiteral("Label_Title"));
    QFont heading = Label_Title->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    Label_Title->setFont(heading);
    layout->addWidget(Label_Title);
    layout->addSpacing(4);

    Label_Printer = new QLabel(QStringLiteral("Drucker wählen:"), this);
    Label_Printer->setObjectName(QStringLiteral("Label_Printer"));
    layout->addWidget(Label_Printer);
    ComboBox_Printer = new QComboBox(this);
    ComboBox_Printer->setObjectName(QStringLiteral("ComboBox_Printer"));
    Label_Printer->setBuddy(ComboBox_Printer);
    layout->addWidget(ComboBox_Printer);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    Button_Setup = new QPushButton(QStringLiteral("Einstellungen"), this);
    Button_Setup->setObjectName(QStringLiteral("Button_Setup"));
    Button_Print = new QPushButton(QStringLiteral("Drucken"), this);
    Button_Print->setObjectName(QStringLiteral("Button_Print"));
    Button_Print->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    buttons->addWidget(Button_Setup);
    buttons->addStretch(1);
    buttons->addWidget(Button_Print);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);

    connect(Button_Setup, &QPushButton::clicked, this, &TDLG_Printer::Button_SetupClick);
    connect(Button_Print, &QPushButton::clicked, this, &TDLG_Printer::Button_PrintClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject); // Esc as well (QDialog)

    const QStringList names = zx::systemPrinters().names;
    ComboBox_Printer->addItems(names);
    if (names.isEmpty()) {
        // With an empty list the combo box has no current index (-1), so the first timer check
        // below disables both buttons.
        zx::showPrinterWarning();
    } else {
        const int stored = zx::settings().printerIndex;
        // A stored index outside the list falls back to the first printer: with 3 printers a
        // stored 5 or -1 selects index 0.
        ComboBox_Printer->setCurrentIndex(stored >= 0 && stored < names.size() ? stored : 0);
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Printer::Timer1Timer);
    // The timer polls the selection instead of reacting to combo box signals; the direct call sets
    // the buttons before the first tick, 300 ms later.
    Timer1->start();
    Timer1Timer();

    // Centers the dialog on the owner's screen, or on the primary screen when there is no owner.
    if (const QScreen *screen = AOwner ? AOwner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TDLG_Printer::Timer1Timer()
{
    const bool selected = ComboBox_Printer->currentIndex() >= 0;
    Button_Setup->setEnabled(selected);
    // Printing needs a printer to print on.
    Button_Print->setEnabled(selected);
}

void TDLG_Printer::Button_SetupClick()
{
    const int index = ComboBox_Printer->currentIndex();
    if (index < 0)
        return;
    // The page setup below edits the program printer, so the chosen entry must become that printer
    // first.
    zx::selectProgramPrinter(index);
    // The driver's own settings (paper, orientation, tray) land in the program printer.
    QPageSetupDialog dialog(&zx::programPrinter(), this);
    dialog.exec();
}

void TDLG_Printer::Button_PrintClick()
{
    const int index = ComboBox_Printer->currentIndex();
    if (index < 0)
        return;
    // The choice is stored only here; Cancel and Esc leave the saved index unchanged.
    zx::settings().printerIndex = index;
    accept();
}
