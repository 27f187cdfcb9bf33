/*
 * Shows each meter's next reading date from the database in a sortable list and lets the user open
 * a meter from it. The constructor builds the form and then fills the list, and the checkbox
 * refills it with only the meters whose reminder is on. A double-click or Enter opens the selected
 * meter through the installed editor hook. After a successful edit the list is reloaded and
 * FZaehlerDatenChange is set. One event filter, installed on the dialog and on every child,
 * catches Enter and F1 before any button can act on them.
 */
#include "schedule/dlg_termine.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "controls/tavo_dsg_list_view.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/meter_editor_hook.h"
#include "platform/date_text.h"
#include "schedule/next_termin.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Fixed client size: setFixedSize applies it, and the dialog is centred on the primary screen's
// available area from it.
constexpr int kClientWidth = 689;
constexpr int kClientHeight = 425;
constexpr int kPictureSize = zx::kDialogHeadPictureSize;

// A calendar sheet with two rings and a marked day: the schedule's title picture.
QPixmap calendarPicture()
{
    // The drawing coordinates below are fixed numbers and do not scale with kPictureSize.
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(0x44, 0x4c, 0x56);
    const QRectF sheet(3.5, 5.5, 25, 23);
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 2, 2);
    // header band
    QPainterPath band;
    band.addRoundedRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 7), 2, 2);
    p.fillPath(band, QColor(0xc8, 0x3c, 0x2c));
    // The outline is drawn again after the red band, because the band was filled over the sheet's
    // top border.
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(sheet, 2, 2);
    // rings
    p.setPen(QPen(outline, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 3), QPointF(10, 8));
    p.drawLine(QPointF(22, 3), QPointF(22, 8));
    // day grid
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Three rows of four cells; only row 1, column 2 is dark blue, the marked day, e.g.
            // its top left is at (6.5 + 2 × 5.5, 15.5 + 4.2) = (17.5, 19.7).
            const QRectF cell(6.5 + col * 5.5, 15.5 + row * 4.2, 3.5, 2.6);
            p.setBrush(row == 1 && col == 2 ? QColor(0x2f, 0x5f, 0x98) : QColor(0xb8, 0xc2, 0xcc));
            p.drawRect(cell);
        }
    return pixmap;
}

} // namespace

TDLG_Termine::TDLG_Termine(zx::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("DLG_Termine"));
    setWindowTitle(QStringLiteral("Nächste Ablesungstermine"));
    buildForm();
    // LoadTermine reads the list view and the checkbox, so buildForm must have created them first.
    LoadTermine();
}

TDLG_Termine::~TDLG_Termine() = default;

void TDLG_Termine::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Termine"), QStringLiteral("Label_Termine"));
    Image_Termine = head.image;
    Image_Termine->setPixmap(calendarPicture());
    Label_Termine = head.title;
    Label_Termine->setText(QStringLiteral("Nächste Ablesetermine"));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    body->setSpacing(8);
    Label_PathChange = new QLabel(QStringLiteral("Für das Ermitteln der nächsten Ablesetermine müssen Sie für jeden "
                                                 "Zähler einen Ablese-Intervall wählen."),
                                  this);
    Label_PathChange->setObjectName(QStringLiteral("Label_PathChange"));
    Label_PathChange->setWordWrap(true);
    body->addWidget(Label_PathChange);

    ListView_Termine = new TTavoDsgListView(this);
    ListView_Termine->setObjectName(QStringLiteral("ListView_Termine"));
    ListView_Termine->setListViewStyle(dsWindows7);
    ListView_Termine->setGridLines(true);
    ListView_Termine->setSortStyle(sDateTime);
    ListView_Termine->addColumn(QStringLiteral("Datum"), 80);
    ListView_Termine->addColumn(QStringLiteral("Verbrauchszähler"), 150);
    ListView_Termine->addColumn(QStringLiteral("Objekt"), 150);
    ListView_Termine->addColumn(QStringLiteral("Standort"), 150);
    ListView_Termine->addColumn(QStringLiteral("Intervall"), 100);
    body->addWidget(ListView_Termine, 1);
    connect(ListView_Termine, &TTavoDsgListView::rowDoubleClicked, this, [this](int) { openSelectedMeter(); });

    CheckBox_Erinnerung = new QCheckBox(QStringLiteral("Nur Ablesetermine mit aktivierter Erinnerung"), this);
    CheckBox_Erinnerung->setObjectName(QStringLiteral("CheckBox_Erinnerung"));
    CheckBox_Erinnerung->setToolTip(QStringLiteral("Nur Ablesetermine mit aktivierter Erinnerung zeigen"));
    // Unchecked at start, so the first load lists every meter (TerminFilter::All).
    CheckBox_Erinnerung->setChecked(false);
    // clicked fires only on user action, so setting the check state in code does not reload.
    connect(CheckBox_Erinnerung, &QCheckBox::clicked, this, [this] { LoadTermine(); });
    body->addWidget(CheckBox_Erinnerung);
    outer->addLayout(body, 1);

    QHBoxLayout *buttons = zx::addButtonRow(this, outer);
    Button_Help = zx::dialogButton(QStringLiteral("Hilfe"), QStringLiteral("Button_Help"), this);
    Button_OK = zx::dialogButton(QStringLiteral("Schließen"), QStringLiteral("Button_OK"), this);
    // Enter opens the selected meter, so no button may take it as the default.
    zx::clearDefaultButtons({Button_Help, Button_OK});
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpSchedule); });
    // Esc reaches reject() through QDialog, which is what "Schließen" does as well.
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(kClientWidth, kClientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Every control's keys pass the dialog first, as the list's Enter must not reach a button.
    installEventFilter(this);
    // Only children that exist now get the filter; findChildren searches recursively, so nested
    // controls are covered too.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    ListView_Termine->setFocus();
}

bool TDLG_Termine::LoadTermine()
{
    // The key is taken before clearRows, which would otherwise drop the selection.
    const QString selected = ListView_Termine->selectedKey();
    ListView_Termine->clearRows();
    const QList<zx::TerminRow> rows = zx::loadTermine(
        m_db, CheckBox_Erinnerung->isChecked() ? zx::TerminFilter::WithErinnerung : zx::TerminFilter::All);
    QList<QStringList> cells;
    QStringList keys;
    cells.reserve(rows.size());
    keys.reserve(rows.size());
    for (const zx::TerminRow &r : rows) {
        cells.append({zx::dateToDisplay(r.date), r.bezeichnung, r.objekt, r.standort, r.intervallLabel});
        keys.append(r.zaehlerId);
    }
    ListView_Termine->addRows(cells, keys);
    // An empty result returns false before any sort or reselection.
    if (ListView_Termine->rowCount() == 0)
        return false;
    // Sorts on the date column, whose sort style was set to sDateTime.
    ListView_Termine->setColumnSort(0);
    // The meter just edited stays the selected one, so the user sees where it moved.
    if (!selected.isEmpty()) {
        const int row = ListView_Termine->rowOfKey(selected);
        if (row >= 0)
            ListView_Termine->selectRow(row);
    }
    return true;
}

void TDLG_Termine::openSelectedMeter()
{
    const QString id = ListView_Termine->selectedKey();
    // Needs both a selected row and a non-empty key; otherwise nothing happens.
    if (ListView_Termine->selectedRow() < 0 || id.isEmpty())
        return;
    const zx::MeterEditorOpener editMeter = zx::meterEditorOpener();
    // With no opener installed, or an editor that returns false, the list stays as it is and the
    // change flag is left untouched.
    if (!editMeter || !editMeter(m_db, id, this))
        return;
    LoadTermine();
    // Set only after an edit that returned true, and never reset in this dialog.
    FZaehlerDatenChange = true;
}

bool TDLG_Termine::handleDialogKey(QKeyEvent *event)
{
    // The keypad flag is masked off so that keypad Enter counts as a plain key. Any other
    // modifier, e.g. Shift+Enter, returns false and the key passes on.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openSelectedMeter();
        return true;
    case Qt::Key_F1:
        zx::showHelpTopic(zx::HelpSchedule);
        return true;
    default:
        return false;
    }
}

bool TDLG_Termine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only keys meant for this dialog: the meter editor opened from here has keys of its own.
        if (widget && widget->window() == this && handleDialogKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    // Keys not handled here, Esc among them, go on to QDialog's usual processing.
    return QDialog::eventFilter(watched, event);
}
