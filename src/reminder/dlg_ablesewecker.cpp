/*
 * Builds the frameless, always-on-top reminder window. TReminderScreen paints the reminder picture
 * with its subtitle over the whole window and lets the user drag the window by it. showTermine and
 * showEichungen each refill one list and then call arrangeSections. arrangeSections shares the
 * room between the readings list and the calibration caption and list according to which of them
 * have rows, and picks the subtitle to match. LoadErinnerung fills only the readings list.
 */
#include "reminder/dlg_ablesewecker.h"

#include "controls/tavo_dsg_list_view.h"
#include "platform/date_text.h"
#include "reminder/calibration_due.h"
#include "reminder/reminder_picture.h"
#include "schedule/next_termin.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace {

// The room the lists share: from below the heading to above the button.
constexpr int kListsLeft = 16;
constexpr int kListsTop = 88;
constexpr int kListsWidth = 569;
// Bottom edge of both lists. The readings list alone is 344 - 88 = 256 px high and ends above the
// OK button at y 355.
constexpr int kListsBottom = 344;
// Height of the calibration caption; arrangeSections leaves 2 px below it before the calibration
// list.
constexpr int kCaptionHeight = 20;
// With both sections the readings keep the larger part: they are what the reminder is for.
constexpr int kReadingsShare = 130;

// Gives a list the look both lists share; the caller places it, adds its columns and shows or
// hides it. The parent owns it.
TTavoDsgListView *reminderList(QWidget *parent, const char *name)
{
    auto *list = new TTavoDsgListView(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setListViewStyle(dsWindows7);
    list->setGridLines(true);
    list->setBorderVisible(false);
    list->setFrameShape(QFrame::NoFrame);
    return list;
}

} // namespace

TReminderScreen::TReminderScreen(QWidget *parent) : QWidget(parent), m_subtitle(zx::readingsDueSubtitle())
{
    setObjectName(QStringLiteral("Image_Screen"));
    // Qt skips erasing the background before each paint, so paintReminderPicture has to fill the
    // exposed rectangle it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TReminderScreen::setSubtitle(const QString &subtitle)
{
    // Repaints only when the text really changes, because arrangeSections sets the subtitle on
    // every fill.
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    update();
}

void TReminderScreen::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    zx::paintReminderPicture(p, m_subtitle, event->rect());
}

void TReminderScreen::mousePressEvent(QMouseEvent *event)
{
    QWidget *w = window();
    // The window system moves the window as by a title bar; where it cannot (some X11 window
    // managers, the offscreen platform), the window follows the mouse by hand.
    if (QWindow *handle = w->windowHandle(); handle && handle->startSystemMove()) {
        event->accept();
        return;
    }
    m_dragging = true;
    // The offset from the frame's corner to the grab point keeps the window from jumping. For
    // example, a grab at (300,200) with the frame at (100,50) gives (200,150).
    m_grabOffset = event->globalPosition().toPoint() - w->frameGeometry().topLeft();
    event->accept();
}

void TReminderScreen::mouseMoveEvent(QMouseEvent *event)
{
    // m_dragging is set only when startSystemMove was not available.
    if (m_dragging)
        window()->move(event->globalPosition().toPoint() - m_grabOffset);
    event->accept();
}

void TReminderScreen::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

TDLG_Ablesewecker::TDLG_Ablesewecker(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DLG_Ablesewecker"));
    setWindowTitle(QStringLiteral("Zaehlix - Erinnerung an Ablesetermine"));
    // The fixed size matches the picture, and every geometry below is in the picture's pixels.
    setFixedSize(zx::kReminderPictureSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);

    Image_Screen = new TReminderScreen(this);
    // Created before the lists and the button, so those later siblings stack above the picture
    // that covers the whole window.
    Image_Screen->setGeometry(0, 0, zx::kReminderPictureSize.width(), zx::kReminderPictureSize.height());

    ListView_Erinnerung = reminderList(this, "ListView_Erinnerung");
    ListView_Erinnerung->setSortStyle(sDateTime);
    // Starts with the whole shared room; arrangeSections shrinks it once calibration rows exist.
    ListView_Erinnerung->setGeometry(kListsLeft, kListsTop, kListsWidth, kListsBottom - kListsTop);
    ListView_Erinnerung->addColumn(QStringLiteral("Datum"), 80);
    ListView_Erinnerung->addColumn(QStringLiteral("Verbrauchszähler"), 189);
    ListView_Erinnerung->addColumn(QStringLiteral("Objekt"), 150);
    ListView_Erinnerung->addColumn(QStringLiteral("Standort"), 150);
    // The meter column takes whatever the others leave, also when a scroll bar appears.
    ListView_Erinnerung->header()->setStretchLastSection(false);
    ListView_Erinnerung->header()->setSectionResizeMode(1, QHeaderView::Stretch);

    Label_Eichung = new QLabel(QStringLiteral("Eichfrist abgelaufen oder endet in den nächsten Monaten:"), this);
    Label_Eichung->setObjectName(QStringLiteral("Label_Eichung"));
    QFont captionFont = font();
    captionFont.setBold(true);
    Label_Eichung->setFont(captionFont);
    QPalette captionPalette = Label_Eichung->palette();
    captionPalette.setColor(QPalette::WindowText, QColor(0x1f, 0x4e, 0x86));
    Label_Eichung->setPalette(captionPalette);
    Label_Eichung->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // The caption and the calibration list stay hidden until arrangeSections finds calibration
    // rows.
    Label_Eichung->hide();

    ListView_Eichung = reminderList(this, "ListView_Eichung");
    ListView_Eichung->addColumn(QStringLiteral("Eichung bis"), 80);
    ListView_Eichung->addColumn(QStringLiteral("Verbrauchszähler"), 159);
    ListView_Eichung->addColumn(QStringLiteral("Zählernummer"), 100);
    ListView_Eichung->addColumn(QStringLiteral("Objekt"), 130);
    ListView_Eichung->addColumn(QStringLiteral("Status"), 100);
    ListView_Eichung->header()->setStretchLastSection(false);
    ListView_Eichung->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    Label_Eichung->setBuddy(ListView_Eichung);
    ListView_Eichung->hide();

    Button_Close = new QPushButton(QStringLiteral("OK"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(250, 355, 100, 24);
    // close() on a top-level window ends the reminder; Enter and Esc below do the same.
    connect(Button_Close, &QPushButton::clicked, this, &QWidget::close);

    // OK is both the default and the cancel button: Enter and Esc close wherever the focus is.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                    QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        auto *shortcut = new QShortcut(key, this);
        // The shortcuts fire while any widget in this window has focus, not just the button.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    Button_Close->setFocus();

    // Centres the window on the primary screen's usable area; with no screen it stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TDLG_Ablesewecker::~TDLG_Ablesewecker() = default;

bool TDLG_Ablesewecker::LoadErinnerung(zx::Database &db, const QDate &today)
{
    // Loads only the readings; the calibration list is filled separately through showEichungen.
    return showTermine(zx::dueTermine(db, today));
}

bool TDLG_Ablesewecker::showTermine(const QList<zx::TerminRow> &due)
{
    ListView_Erinnerung->clearRows();
    QList<QStringList> cells;
    cells.reserve(due.size());
    for (const zx::TerminRow &r : due)
        cells.append({zx::dateToDisplay(r.date), r.bezeichnung, r.objekt, r.standort});
    ListView_Erinnerung->addRows(cells);
    // Sorts on the date column, using the sDateTime style set in the constructor, only when there
    // are rows.
    if (!cells.isEmpty())
        ListView_Erinnerung->setColumnSort(0);
    // The return value is true when there is a reading to show; the layout depends on both lists'
    // row counts.
    arrangeSections();
    return !cells.isEmpty();
}

bool TDLG_Ablesewecker::showEichungen(const QList<zx::CalibrationDue> &due)
{
    ListView_Eichung->clearRows();
    QList<QStringList> cells;
    cells.reserve(due.size());
    for (const zx::CalibrationDue &d : due) {
        const QString state =
            d.state == zx::CalibrationState::Ended ? QStringLiteral("abgelaufen") : QStringLiteral("läuft ab");
        // Shows the end date calibrationEnd derives from geeichtBis, not geeichtBis itself.
        cells.append({zx::dateToDisplay(zx::calibrationEnd(d.meter.geeichtBis)), d.meter.bezeichnung, d.meter.nummer,
                      d.meter.objekt, state});
    }
    ListView_Eichung->addRows(cells);
    arrangeSections();
    return !cells.isEmpty();
}

void TDLG_Ablesewecker::arrangeSections()
{
    const bool readings = ListView_Erinnerung->rowCount() > 0;
    const bool calibrations = ListView_Eichung->rowCount() > 0;
    // Without anything to list (the window is not shown then) the readings list keeps its place.
    ListView_Erinnerung->setVisible(readings || !calibrations);
    Label_Eichung->setVisible(calibrations);
    ListView_Eichung->setVisible(calibrations);
    if (!calibrations) {
        ListView_Erinnerung->setGeometry(kListsLeft, kListsTop, kListsWidth, kListsBottom - kListsTop);
        Image_Screen->setSubtitle(zx::readingsDueSubtitle());
        return;
    }
    int captionTop = kListsTop;
    if (readings) {
        // With both lists, readings take y 88 to 218. The caption sits at 224 to 244, and the
        // calibration list runs from 246 to 344, which is 98 px.
        ListView_Erinnerung->setGeometry(kListsLeft, kListsTop, kListsWidth, kReadingsShare);
        captionTop = kListsTop + kReadingsShare + 6;
        Image_Screen->setSubtitle(QStringLiteral("Ablesungen sind fällig, und Eichfristen laufen ab."));
    } else {
        Image_Screen->setSubtitle(QStringLiteral("Bei diesen Zählern läuft die Eichfrist ab oder ist abgelaufen."));
    }
    Label_Eichung->setGeometry(kListsLeft, captionTop, kListsWidth, kCaptionHeight);
    const int listTop = captionTop + kCaptionHeight + 2;
    // Without readings the caption starts at 88, so the calibration list runs from 110 to 344,
    // which is 234 px.
    ListView_Eichung->setGeometry(kListsLeft, listTop, kListsWidth, kListsBottom - listTop);
}
