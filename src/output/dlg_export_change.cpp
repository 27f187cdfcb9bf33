/*
 * Builds the export choice: a fixed-size dialog with one command link per export kind, made in a
 * loop from a table of caption, theme icon, fallback icon and mode. Clicking a link, or pressing
 * the X, W or C key that clicks it, stores the mode and accepts the dialog. After exec() returns
 * Accepted the caller reads GetExportMode(); Cancel rejects and leaves ModeNone. F1 and the help
 * button open the same help topic, and showEvent centres the window on a screen before it appears.
 */
#include "output/dlg_export_change.h"

#include "app_core/help_window.h"
#include "controls/tavo_command_link.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Uses the desktop theme's icon when the theme has one, else the widget style's standard pixmap; w
// must not be null.
QIcon themedIcon(const char *name, QStyle::StandardPixmap fallback, const QWidget *w)
{
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    return icon.isNull() ? w->style()->standardIcon(fallback) : icon;
}

} // namespace

TDLG_Export_Change::TDLG_Export_Change(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDLG_Export_Change"));
    setWindowTitle(QStringLiteral("Daten exportieren"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(353, 257);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    root->setSpacing(2);

    // Each row's link field points at the member that receives the created link. After the loop
    // VCommLink_Export1..3 are therefore set, which the focus call and keyPressEvent rely on.
    const struct
    {
        TTavoCommandLink **link;
        const char *name;
        QString caption;
        QString description;
        const char *icon;
        QStyle::StandardPixmap fallback;
        int mode;
    } links[] = {
        {&VCommLink_Export1, "VCommLink_Export1", QStringLiteral("Excel-Tabelle"),
         QStringLiteral("Verbrauchsdaten nach Excel exportieren"), "x-office-spreadsheet",
         QStyle::SP_FileDialogDetailedView, ModeExcel},
        {&VCommLink_Export2, "VCommLink_Export2", QStringLiteral("Word-Dokument"),
         QStringLiteral("Verbrauchsdaten nach Word exportieren"), "x-office-document", QStyle::SP_FileIcon, ModeWord},
        {&VCommLink_Export3, "VCommLink_Export3", QStringLiteral("CSV-Datei"),
         QStringLiteral("Verbrauchsdaten als CSV-Datei speichern"), "text-csv", QStyle::SP_DialogSaveButton, ModeCsv},
    };
    for (const auto &l : links) {
        auto *link = new TTavoCommandLink(l.caption, l.description, this);
        link->setObjectName(QString::fromLatin1(l.name));
        link->setIcon(themedIcon(l.icon, l.fallback, this));
        link->setIconSize(QSize(32, 32));
        // The mode is copied out so the lambda captures a value; the table is local and is gone by
        // the time the clicks arrive.
        const int mode = l.mode;
        connect(link, &TTavoCommandLink::clicked, this, [this, mode] { choose(mode); });
        root->addWidget(link);
        *l.link = link;
    }
    root->addStretch(1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addWidget(line);
    root->addSpacing(6);

    auto *buttons = new QHBoxLayout;
    Button_Help = new QPushButton(this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    Button_Help->setIcon(themedIcon("help-contents", QStyle::SP_MessageBoxQuestion, this));
    Button_Help->setToolTip(QStringLiteral("Hilfe"));
    Button_Help->setFixedWidth(36);
    // Keeps this button from becoming the default button that Return presses.
    Button_Help->setAutoDefault(false);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(1015); });
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setAutoDefault(false);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Cancel);
    root->addLayout(buttons);

    VCommLink_Export1->setFocus();
}

void TDLG_Export_Change::choose(int mode)
{
    FExportMode = mode;
    accept();
}

void TDLG_Export_Change::keyPressEvent(QKeyEvent *event)
{
    // X, W and C pick an export, with or without Shift; F1 shows the help.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Shift and keypad are masked out, so x and X both match; with Ctrl or Alt held, the key goes
    // on to QDialog.
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_X:
            // click() emits clicked, so a key takes the same path through choose() as the mouse.
            VCommLink_Export1->click();
            return;
        case Qt::Key_W:
            VCommLink_Export2->click();
            return;
        case Qt::Key_C:
            VCommLink_Export3->click();
            return;
        case Qt::Key_F1:
            zx::showHelpTopic(1015);
            return;
        default:
            break;
        }
    }
    // All other keys, Escape among them, keep QDialog's handling.
    QDialog::keyPressEvent(event);
}

void TDLG_Export_Change::showEvent(QShowEvent *event)
{
    // Centred on the screen, not over the main window.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // With no screen found, the dialog keeps the position Qt gave it.
    if (screen) {
        // The frame geometry includes the title bar, so the whole window is centred, not only its
        // client area.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}
