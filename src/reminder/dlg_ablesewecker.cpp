#include "reminder/dlg_ablesewecker.h"

#include "controls/tavo_dsg_list_view.h"
#include "platform/date_text.h"
#include "reminder/reminder_picture.h"
#include "schedule/next_termin.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

TReminderScreen::TReminderScreen(QWidget *parent) : QWidget(parent), m_picture(zx::reminderPicture())
{
    setObjectName(QStringLiteral("Image_Screen"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TReminderScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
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
    m_grabOffset = event->globalPosition().toPoint() - w->frameGeometry().topLeft();
    event->accept();
}

void TReminderScreen::mouseMoveEvent(QMouseEvent *event)
{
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
    Image_Screen->setGeometry(0, 0, zx::kReminderPictureSize.width(), zx::kReminderPictureSize.height());

    ListView_Erinnerung = new TTavoDsgListView(this);
    ListView_Erinnerung->setObjectName(QStringLiteral("ListView_Erinnerung"));
    ListView_Erinnerung->setListViewStyle(dsWindows7);
    ListView_Erinnerung->setGridLines(true);
    ListView_Erinnerung->setBorderVisible(false);
    ListView_Erinnerung->setFrameShape(QFrame::NoFrame);
    ListView_Erinnerung->setSortStyle(sDateTime);
    ListView_Erinnerung->setGeometry(16, 88, 569, 256);
    ListView_Erinnerung->addColumn(QStringLiteral("Datum"), 80);
    ListView_Erinnerung->addColumn(QStringLiteral("Verbrauchszähler"), 189);
    ListView_Erinnerung->addColumn(QStringLiteral("Objekt"), 150);
    ListView_Erinnerung->addColumn(QStringLiteral("Standort"), 150);
    // The meter column takes whatever the others leave, also when a scroll bar appears.
    ListView_Erinnerung->header()->setStretchLastSection(false);
    ListView_Erinnerung->header()->setSectionResizeMode(1, QHeaderView::Stretch);

    Button_Close = new QPushButton(QStringLiteral("OK"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(250, 355, 100, 24);
    connect(Button_Close, &QPushButton::clicked, this, &QWidget::close);

    // OK is both the default and the cancel button: Enter and Esc close wherever the focus is.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter),
                                    QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    Button_Close->setFocus();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TDLG_Ablesewecker::~TDLG_Ablesewecker() = default;

bool TDLG_Ablesewecker::LoadErinnerung(zx::Database &db, const QDate &today)
{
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
    if (cells.isEmpty())
        return false;
    ListView_Erinnerung->setColumnSort(0);
    return true;
}
