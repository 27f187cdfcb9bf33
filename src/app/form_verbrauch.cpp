#include "app/form_verbrauch.h"

#include "app/app_icons.h"
#include "app/feature_commands.h"
#include "app/main_commands.h"
#include "app/meter_list.h"
#include "app/readings_view.h"
#include "app/startup_prefetch.h"
#include "app_core/desktop_services.h"
#include "app_core/dlg_info.h"
#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/screen_fit.h"
#include "app_core/settings.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "controls/tavo_ribbon_menu.h"
#include "controls/tavo_ribbon_tool_bar.h"
#include "controls/vista_grad_panel.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/records.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

constexpr int kRibbonHeight = 119;
constexpr int kMinPaneWidth = 200;

// The window's own panel colours: light blue caption and status bars, a dark blue filter bar.
const QColor kCaptionStart(231, 238, 248);
const QColor kCaptionEnd(207, 222, 241);
const QColor kCaptionFont(30, 57, 91);
const QColor kFilterStart(59, 115, 183);
const QColor kFilterEnd(42, 106, 168);
const QColor kFilterFont(239, 240, 241);
const QColor kPanelLine(123, 139, 145);

void setPanelColors(TVistaGradPanel *p, const QColor &start, const QColor &end, const QColor &font)
{
    p->setGradStyle(gsDEFAULT);
    p->setOrientation(Qt::AlignLeft);
    p->setStartColor(start);
    p->setEndColor(end);
    p->setLineColor(kPanelLine);
    p->setTopLine(false);
    p->setFontColor(font);
}

TVistaGradPanel *makeCaption(QWidget *parent, const QString &name, const QString &text)
{
    auto *p = new TVistaGradPanel(parent);
    p->setObjectName(name);
    p->setCaption(text);
    setPanelColors(p, kCaptionStart, kCaptionEnd, kCaptionFont);
    // Long meter and object names, and a summary longer than the status bar, end in "…" and
    // show whole as the panel's hint.
    p->setElideMode(Qt::ElideRight);
    return p;
}

} // namespace

TForm_Verbrauch::TForm_Verbrauch(zx::Database &db, QWidget *parent) : QMainWindow(parent), m_db(db)
{
    setObjectName(QStringLiteral("Form_Verbrauch"));
    setWindowTitle(QStringLiteral("Zaehlix (64-bit)"));
    setMinimumSize(850, 500);
    resize(956, 638);

    buildLayout();
    buildRibbon();
    // Tab runs through the tab row, the shown tab's buttons, the meter list and the readings table.
    QWidget *previous = TavoRibbonMenu_App;
    for (QWidget *button : TavoRibbonMenu_App->findChildren<TTavoRibbonToolButton *>()) {
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, ListBox_Zaehler);
    setTabOrder(ListBox_Zaehler, ListView_Daten);

    m_readings = std::make_unique<zx::ReadingsView>(m_db, ListView_Daten);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TForm_Verbrauch::Timer1Timer);
    Timer1->start();

    zx::installFeatureCommands(*this);

    // Key preview: the window sees every key of its controls first.
    qApp->installEventFilter(this);
}

TForm_Verbrauch::~TForm_Verbrauch()
{
    qApp->removeEventFilter(this);
    if (!m_settingsSaved)
        saveSettings();
    clearTable();
    ListBox_Zaehler->ClearItemsData();
}

// ---------------------------------------------------------------- layout

void TForm_Verbrauch::buildLayout()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel_Back"));
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    TavoRibbonMenu_App = new TTavoRibbonMenu(central);
    TavoRibbonMenu_App->setObjectName(QStringLiteral("TavoRibbonMenu_App"));
    TavoRibbonMenu_App->setFixedHeight(kRibbonHeight);
    v->addWidget(TavoRibbonMenu_App);

    VCap_DatumZeit = makeCaption(TavoRibbonMenu_App, QStringLiteral("VCap_DatumZeit"), QString());
    VCap_DatumZeit->setShowCaption(false);
    VCap_DatumZeit->setShowDate(true);
    VCap_DatumZeit->setShowKW(false);
    VCap_DatumZeit->setShowTime(true);
    VCap_DatumZeit->setAutoSize(true);
    VCap_DatumZeit->setGradOrientation(goRightToLeft);
    TavoRibbonMenu_App->installEventFilter(this);

    VCap_Objekt = makeCaption(central, QStringLiteral("VCap_Objekt"), QStringLiteral(" "));
    setPanelColors(VCap_Objekt, kFilterStart, kFilterEnd, kFilterFont);
    VCap_Objekt->setFixedHeight(0);
    v->addWidget(VCap_Objekt);

    Splitter_Main = new QSplitter(Qt::Horizontal, central);
    Splitter_Main->setObjectName(QStringLiteral("Splitter_Main"));
    Splitter_Main->setChildrenCollapsible(false);
    Splitter_Main->setHandleWidth(4);
    v->addWidget(Splitter_Main, 1);

    Panel_Back_Zaehler = new QWidget(Splitter_Main);
    Panel_Back_Zaehler->setObjectName(QStringLiteral("Panel_Back_Zaehler"));
    Panel_Back_Zaehler->setMinimumWidth(kMinPaneWidth);
    auto *left = new QVBoxLayout(Panel_Back_Zaehler);
    left->setContentsMargins(4, 4, 0, 4);
    left->setSpacing(0);
    VCap_Zaehler = makeCaption(Panel_Back_Zaehler, QStringLiteral("VCap_Zaehler"), QStringLiteral("Zähler (0)"));
    VCap_Zaehler->setFixedHeight(22);
    left->addWidget(VCap_Zaehler);
    ListBox_Zaehler = new TTavoDataLinesListBox(Panel_Back_Zaehler);
    ListBox_Zaehler->setObjectName(QStringLiteral("ListBox_Zaehler"));
    ListBox_Zaehler->setAccessibleName(QStringLiteral("Zähler"));
    left->addWidget(ListBox_Zaehler, 1);

    auto *right = new QWidget(Splitter_Main);
    right->setObjectName(QStringLiteral("Panel_Back_Daten"));
    right->setMinimumWidth(kMinPaneWidth);
    auto *rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 4, 4, 4);
    rv->setSpacing(0);
    VCap_Daten = makeCaption(right, QStringLiteral("VCap_Daten"), QStringLiteral("Ablesedaten"));
    VCap_Daten->setFixedHeight(22);
    rv->addWidget(VCap_Daten);
    ListView_Daten = new TTavoDsgListView(right);
    ListView_Daten->setObjectName(QStringLiteral("ListView_Daten"));
    ListView_Daten->setAccessibleName(QStringLiteral("Ablesedaten"));
    ListView_Daten->setListViewStyle(dsWindows7);
    ListView_Daten->setIndexDraw(true);
    rv->addWidget(ListView_Daten, 1);

    Splitter_Main->setStretchFactor(0, 0);
    Splitter_Main->setStretchFactor(1, 1);

    VCap_Status = new QWidget(central);
    VCap_Status->setObjectName(QStringLiteral("VCap_Status"));
    VCap_Status->setFixedHeight(24);
    auto *sh = new QHBoxLayout(VCap_Status);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(0);
    VCap_Status_Name =
        makeCaption(VCap_Status, QStringLiteral("VCap_Status_Name"), QStringLiteral("Kein Zähler gewählt"));
    VCap_Status_Name->setRightLine(true);
    VCap_Status_Name->setFixedWidth(244);
    VCap_Status_Text =
        makeCaption(VCap_Status, QStringLiteral("VCap_Status_Text"), QStringLiteral("Keine Daten vorhanden"));
    sh->addWidget(VCap_Status_Name);
    sh->addWidget(VCap_Status_Text, 1);
    v->addWidget(VCap_Status);

    setCentralWidget(central);

    connect(ListBox_Zaehler, &TTavoDataLinesListBox::itemClicked, this, &TForm_Verbrauch::meterSelected);
    connect(ListBox_Zaehler, &TTavoDataLinesListBox::itemDoubleClicked, this, &TForm_Verbrauch::TB_Zaehler_EditClick);
    connect(ListBox_Zaehler, &TTavoDataLinesListBox::enterPressed, this, &TForm_Verbrauch::TB_Zaehler_EditClick);
    connect(ListBox_Zaehler, &TTavoDataLinesListBox::deletePressed, this, &TForm_Verbrauch::TB_Zaehler_DeleteClick);
    connect(ListView_Daten, &TTavoDsgListView::rowDoubleClicked, this, [this](int) { TB_Daten_EditClick(); });
    connect(ListView_Daten, &TTavoDsgListView::enterPressed, this, [this](int) { TB_Daten_EditClick(); });
    connect(ListView_Daten, &TTavoDsgListView::deletePressed, this, [this](int) { TB_Daten_DeleteClick(); });
    connect(Splitter_Main, &QSplitter::splitterMoved, this,
            [this] { VCap_Status_Name->setFixedWidth(Panel_Back_Zaehler->width() + 4); });
}

void TForm_Verbrauch::buildRibbon()
{
    TTavoRibbonMenu *r = TavoRibbonMenu_App;
    r->setMenuStyle(rsWindows7);
    // Arial's metrics keep all three tool bars of the first tab within the minimum window width.
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPixelSize(13);
    r->setMenuFont(tabFont);
    QFont barFont(QStringLiteral("Arial"));
    barFont.setPixelSize(12);

    m_commands = std::make_unique<zx::MainCommandWidgets>(*this, *r, barFont);
    RibbonPopupMenu_App = m_commands->menu();
    // Each time the menu opens its entries follow the selection.
    connect(RibbonPopupMenu_App, &QMenu::aboutToShow, this, &TForm_Verbrauch::Timer1Timer);
    TTavoRibbonMenuButtonPropertys props = r->menuButton();
    props.PopupMenu = RibbonPopupMenu_App;
    r->setMenuButton(props);
    // The application menu from the keyboard: F10, as in other programs, and Alt with the first
    // letter of "Menü".
    r->setMenuButtonShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::ALT | Qt::Key_M)});

    r->setTabIndex(0);

    // The date panel sits in the tab row and takes its colour.
    const QColor tabRow = r->menuColors().TabBackColor;
    VCap_DatumZeit->setStartColor(tabRow);
    VCap_DatumZeit->setEndColor(tabRow);
}

void TForm_Verbrauch::placeDateTimePanel()
{
    VCap_DatumZeit->setFont(TavoRibbonMenu_App->menuFont());
    VCap_DatumZeit->adjustSize();
    const QSize s = VCap_DatumZeit->sizeHint();
    const int h = TTavoRibbonMenu::kTabRowHeight - 4;
    // Right edge on the ribbon's right edge; the panel keeps its text 4 pixels inside.
    VCap_DatumZeit->setGeometry(TavoRibbonMenu_App->width() - s.width(), 3, s.width(), h);
    VCap_DatumZeit->raise();
}

// ---------------------------------------------------------------- start-up and shutdown

void TForm_Verbrauch::initialize()
{
    zx::Settings &s = zx::settings();
    // Window place; a negative edge was already moved to 0 when the file was read. The place is
    // fitted to the screens, and the meter pane to the window, as the file may hold anything.
    zx::applyWindowPlace(*this, s.window);
    m_normalGeometry = geometry();
    const int pane = qBound(kMinPaneWidth, s.splitterZaehler, qMax(kMinPaneWidth, width() - kMinPaneWidth));
    Splitter_Main->setSizes({pane, width() - pane});
    VCap_Status_Name->setFixedWidth(pane + 4);

    m_objectFilter = s.lastObjekt;
    buildColumns();
    ListBox_Zaehler->setShowColors(s.farben);
    fillMeterList(true);
    const int tab = s.lastMenu;
    TavoRibbonMenu_App->setTabIndex(tab >= 0 && tab < TavoRibbonMenu_App->tabCount() ? tab : 0);
    updateObjectFilterBar();
    updateCaptions();
    Timer1Timer();
    placeDateTimePanel();
    // Whatever was not taken is not needed any more. The second thread may still be closing its
    // connection; it is joined once the event loop runs rather than waited for here.
    if (m_prefetch)
        QTimer::singleShot(0, this, [this] { m_prefetch.reset(); });
}

void TForm_Verbrauch::setStartupPrefetch(std::unique_ptr<zx::StartupPrefetch> prefetch)
{
    m_prefetch = std::move(prefetch);
}

void TForm_Verbrauch::saveSettings()
{
    zx::Settings &s = zx::settings();
    s.window.maximized = isMaximized();
    const QRect normal = isMaximized() || isMinimized() ? m_normalGeometry : geometry();
    if (normal.isValid()) {
        // The frame's top-left corner, as move() takes it.
        const QPoint framePos = isMaximized() || isMinimized() ? normal.topLeft() : pos();
        s.window.left = framePos.x();
        s.window.top = framePos.y();
        s.window.width = normal.width();
        s.window.height = normal.height();
    }
    s.splitterZaehler = Panel_Back_Zaehler->width();
    s.lastMenu = TavoRibbonMenu_App->tabIndex();
    s.lastZaehler = ListBox_Zaehler->itemIndex();
    s.lastObjekt = m_objectFilter;
    s.write(zx::settingsFilePath());
    m_settingsSaved = true;
}

void TForm_Verbrauch::closeEvent(QCloseEvent *event)
{
    saveSettings();
    zx::closeHelpWindow();
    QMainWindow::closeEvent(event);
}

void TForm_Verbrauch::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!isMaximized() && !isMinimized() && !isFullScreen())
        m_normalGeometry = QRect(pos(), size());
    placeDateTimePanel();
}

void TForm_Verbrauch::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        auto *e = static_cast<QWindowStateChangeEvent *>(event);
        if (!(e->oldState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            m_normalGeometry = QRect(pos(), size());
    }
    QMainWindow::changeEvent(event);
}

// ---------------------------------------------------------------- keyboard

bool TForm_Verbrauch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TavoRibbonMenu_App && event->type() == QEvent::Resize)
        placeDateTimePanel();

    // The first Down in a list without a selection takes its first entry, not the second.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        if (watched == ListView_Daten && ListView_Daten->selectedRow() < 0 && ListView_Daten->rowCount() > 0) {
            ListView_Daten->selectRow(0);
            return true;
        }
        if (watched == ListBox_Zaehler && ListBox_Zaehler->itemIndex() < 0 && ListBox_Zaehler->count() > 0) {
            ListBox_Zaehler->setItemIndex(0);
            meterSelected();
            return true;
        }
    }

    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != this || !isActiveWindow())
            return QMainWindow::eventFilter(watched, event);
        // A popup of this window (the application menu) handles its own keys.
        if (QApplication::activePopupWidget())
            return QMainWindow::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const std::optional<zx::MainCommandId> command = zx::commandForKeyPress(key->modifiers(), key->key());
        if (!command)
            return QMainWindow::eventFilter(watched, event);
        // Claim the key so no control's own shortcut takes it; the key press that follows runs it.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        runCommand(*command);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- meter list

QString TForm_Verbrauch::selectedMeterId() const
{
    return ListBox_Zaehler->GetItemDataID();
}

int TForm_Verbrauch::selectedMeterType() const
{
    return ListBox_Zaehler->GetItemDataTyp();
}

void TForm_Verbrauch::fillMeterList(bool restoreSelection)
{
    ListBox_Zaehler->ClearItemsData();
    std::optional<QList<zx::MeterListEntry>> prefetched;
    if (m_prefetch)
        prefetched = m_prefetch->takeMeters(m_objectFilter);
    const QList<zx::MeterListEntry> entries =
        prefetched ? std::move(*prefetched) : zx::queryMeterEntries(m_db, m_objectFilter);
    QList<TItemData> items;
    items.reserve(entries.size());
    for (const zx::MeterListEntry &e : entries) {
        TItemData d;
        d.ID = e.id;
        d.Position = e.position;
        d.Title = e.title;
        d.Header = e.header;
        d.Lines = e.lines;
        d.Color = e.color;
        d.Typ = e.typ;
        items.append(std::move(d));
    }
    ListBox_Zaehler->AddItemsData(items);

    if (restoreSelection && ListBox_Zaehler->count() > 0) {
        const int remembered = zx::settings().lastZaehler;
        ListBox_Zaehler->setItemIndex(remembered >= 0 && remembered < ListBox_Zaehler->count() ? remembered : 0);
        meterSelected();
    }
    VCap_Zaehler->setCaption(QStringLiteral("Zähler (") + QString::number(ListBox_Zaehler->count()) + QLatin1Char(')'));
}

void TForm_Verbrauch::meterSelected()
{
    updateCaptions();
    fillTable();
}

void TForm_Verbrauch::updateObjectFilterBar()
{
    const QString name = zx::objectName(m_db, m_objectFilter).trimmed();
    if (!name.isEmpty()) {
        VCap_Objekt->setCaption(zx::objectName(m_db, m_objectFilter));
        VCap_Objekt->setFixedHeight(20);
    } else {
        VCap_Objekt->setCaption(QStringLiteral(" "));
        VCap_Objekt->setFixedHeight(0);
    }
}

void TForm_Verbrauch::reselect(const QString &meterId)
{
    if (!meterId.isEmpty()) {
        // A meter that is no longer listed leaves no selection; the captions and the status bar
        // must then say so instead of naming it over an empty table.
        if (!ListBox_Zaehler->SetItemIndexFromID(meterId))
            meterSelected();
        return;
    }
    if (ListBox_Zaehler->count() > 0)
        ListBox_Zaehler->setItemIndex(ListBox_Zaehler->count() - 1);
    meterSelected();
}

void TForm_Verbrauch::applyObjectFilter(const QString &objektId)
{
    if (objektId == m_objectFilter)
        return;
    m_objectFilter = objektId;
    const QString remembered = selectedMeterId();
    clearTable();
    fillMeterList(false);
    reselect(remembered);
    updateObjectFilterBar();
}

void TForm_Verbrauch::reloadAfterObjectDeletion()
{
    const QString remembered = selectedMeterId();
    clearTable();
    fillMeterList(false);
    reselect(remembered);
}

void TForm_Verbrauch::reloadAfterMeterSaved(bool wasNew, const QString &meterId)
{
    fillMeterList(false);
    if (wasNew) {
        // The new meter normally sorts last, but a stored position that is no number sorts after
        // it: take the new meter by its key when it is listed (an object filter may hide it).
        if (!meterId.isEmpty() && ListBox_Zaehler->SetItemIndexFromID(meterId))
            return;
        if (ListBox_Zaehler->count() > 0)
            ListBox_Zaehler->setItemIndex(ListBox_Zaehler->count() - 1);
        meterSelected();
    } else if (!ListBox_Zaehler->SetItemIndexFromID(meterId)) {
        meterSelected();
    }
}

void TForm_Verbrauch::TB_Zaehler_DeleteClick()
{
    const QString id = selectedMeterId();
    if (id.isEmpty())
        return;
    // Enter must not delete a meter with all its readings: "Nein" is the default.
    if (zx::messageBox(QStringLiteral("Sind Sie sicher, dass der gewählte Zähler gelöscht werden soll?"),
                       zx::DialogKind::Confirmation, zx::SoundKind::Question, zx::BtnYes | zx::BtnNo, 0,
                       zx::BtnNo) != zx::BtnYes)
        return;
    const zx::DeleteOutcome deleted = zx::deleteMeter(m_db, id);
    if (!deleted.refusal.isEmpty())
        zx::showError(deleted.refusal);
    if (deleted.deleted) {
        clearTable();
        ListBox_Zaehler->DeleteItemData(ListBox_Zaehler->itemIndex());
        ListBox_Zaehler->setItemIndex(-1);
        updateCaptions();
        VCap_Zaehler->setCaption(QStringLiteral("Zähler (") + QString::number(ListBox_Zaehler->count()) +
                                 QLatin1Char(')'));
    } else {
        zx::showError(QStringLiteral("Der gewählte Zähler konnte nicht gelöscht werden!"));
    }
}

void TForm_Verbrauch::moveMeter(int offset)
{
    const int a = ListBox_Zaehler->itemIndex();
    const int b = a + offset;
    if (a < 0 || b < 0 || b >= ListBox_Zaehler->count())
        return;
    const QString idA = ListBox_Zaehler->GetItemDataIDFromIndex(a);
    const QString idB = ListBox_Zaehler->GetItemDataIDFromIndex(b);
    const int posA = ListBox_Zaehler->GetItemPositionFromIndex(a);
    const int posB = ListBox_Zaehler->GetItemPositionFromIndex(b);
    if (!zx::swapMeterPositions(m_db, idA, posA, idB, posB)) {
        zx::showError(QStringLiteral("Der gewählte Zähler konnte nicht verschoben werden!"));
        return;
    }
    fillMeterList(false);
    ListBox_Zaehler->setItemIndex(b);
    meterSelected();
}

void TForm_Verbrauch::TB_Zaehler_MoveUpClick()
{
    if (ListBox_Zaehler->itemIndex() > 0)
        moveMeter(-1);
}

void TForm_Verbrauch::TB_Zaehler_MoveDownClick()
{
    const int i = ListBox_Zaehler->itemIndex();
    if (i >= 0 && i < ListBox_Zaehler->count() - 1)
        moveMeter(+1);
}

// ---------------------------------------------------------------- readings table

void TForm_Verbrauch::buildColumns()
{
    m_readings->buildColumns(zx::settings().kosten);
}

void TForm_Verbrauch::clearTable()
{
    m_readings->clear();
    VCap_Status_Text->setCaption(m_readings->statusText());
}

bool TForm_Verbrauch::fillTable()
{
    VCap_Status_Text->setCaption(QStringLiteral("Keine Daten vorhanden"));
    const QString id = selectedMeterId();
    std::optional<QList<zx::ReadingQueryRow>> prefetched;
    if (m_prefetch)
        prefetched = m_prefetch->takeReadings(id);
    const bool ok = m_readings->fill(id, zx::settings().waehrung, std::move(prefetched));
    VCap_Status_Text->setCaption(m_readings->statusText());
    return ok;
}

void TForm_Verbrauch::updateCaptions()
{
    const QString id = selectedMeterId();
    if (id.isEmpty()) {
        VCap_Daten->setCaption(QStringLiteral("Ablesedaten"));
        VCap_Status_Name->setCaption(QStringLiteral("Kein Zähler gewählt"));
    } else {
        const QString title = ListBox_Zaehler->GetItemDataTitle();
        VCap_Daten->setCaption(QStringLiteral("Ablesedaten: ") + title);
        VCap_Status_Name->setCaption(title);
    }
}

QString TForm_Verbrauch::selectedReadingKey() const
{
    return m_readings->selectedReadingKey();
}

int TForm_Verbrauch::rowOfReading(const QString &key) const
{
    return m_readings->rowOfReading(key);
}

void TForm_Verbrauch::TB_Daten_DeleteClick()
{
    const QString key = selectedReadingKey();
    if (key.trimmed().isEmpty())
        return;
    if (zx::messageBox(QStringLiteral("Sind Sie sicher, dass die gewählten Ablesedaten gelöscht werden sollen?"),
                       zx::DialogKind::Confirmation, zx::SoundKind::Question, zx::BtnYes | zx::BtnNo, 0,
                       zx::BtnNo) != zx::BtnYes)
        return;
    const int row = ListView_Daten->selectedRow();
    const zx::DeleteOutcome deleted = zx::deleteReading(m_db, key);
    if (!deleted.refusal.isEmpty())
        zx::showError(deleted.refusal);
    if (deleted.deleted) {
        fillTable();
        // The reading that moved into the deleted one's place, or the new last one.
        focusReadingsTable(qMin(row, ListView_Daten->rowCount() - 1));
    } else {
        zx::showError(QStringLiteral("Die Ablesedaten konnten nicht gelöscht werden!"));
    }
}

void TForm_Verbrauch::focusReadingsTable(int row)
{
    if (row >= 0)
        ListView_Daten->selectRow(row);
    // Keys go on to the readings: Delete right after a reading was saved must not ask to
    // delete the whole meter.
    ListView_Daten->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- enabling

void TForm_Verbrauch::Timer1Timer()
{
    zx::CommandState state;
    state.meterIndex = ListBox_Zaehler->itemIndex();
    state.meterCount = ListBox_Zaehler->count();
    state.meterSelected = !selectedMeterId().isEmpty();
    state.readingSelected = ListView_Daten->selectedRow() >= 0;
    state.tableHasRows = ListView_Daten->rowCount() > 0;
    m_commands->applyEnabling(state);
}

// ---------------------------------------------------------------- commands

void TForm_Verbrauch::setCommandHandler(ExternalCommand command, std::function<void(TForm_Verbrauch *)> handler)
{
    m_handlers[command] = std::move(handler);
}

void TForm_Verbrauch::runCommand(zx::MainCommandId id)
{
    const zx::MainCommand &command = zx::mainCommand(id);
    if (command.external)
        runExternal(*command.external);
    else
        (this->*command.handler)();
}

void TForm_Verbrauch::runExternal(ExternalCommand command)
{
    auto it = m_handlers.find(command);
    if (it != m_handlers.end() && it->second)
        it->second(this);
}

void TForm_Verbrauch::TB_AuswertungClick()
{
    runExternal(ExternalCommand::Chart);
}
void TForm_Verbrauch::TB_Auswertung1Click()
{
    runExternal(ExternalCommand::ChartActual);
}
void TForm_Verbrauch::TB_Auswertung2Click()
{
    runExternal(ExternalCommand::ChartAverage);
}
void TForm_Verbrauch::TB_Drucken_PreviewClick()
{
    runExternal(ExternalCommand::PrintPreview);
}
void TForm_Verbrauch::TB_ExportClick()
{
    runExternal(ExternalCommand::Export);
}
void TForm_Verbrauch::TB_Export_ExcelClick()
{
    runExternal(ExternalCommand::ExportExcel);
}
void TForm_Verbrauch::TB_Export_WordClick()
{
    runExternal(ExternalCommand::ExportWord);
}
void TForm_Verbrauch::TB_Export_CSVClick()
{
    runExternal(ExternalCommand::ExportCsv);
}
void TForm_Verbrauch::TB_TermineClick()
{
    runExternal(ExternalCommand::Schedule);
}
void TForm_Verbrauch::TB_BackupClick()
{
    runExternal(ExternalCommand::Backup);
}
void TForm_Verbrauch::TB_UpdateCheckClick()
{
    runExternal(ExternalCommand::UpdateCheck);
}

void TForm_Verbrauch::TB_HilfeClick()
{
    zx::showHelpTopic(zx::HelpMainWindow);
}

void TForm_Verbrauch::TB_InfoClick()
{
    zx::TDLG_Info dlg(this);
    dlg.exec();
}

QString TForm_Verbrauch::webSiteUrl()
{
    return QStringLiteral("https://www.birkhain-online.de/");
}

void TForm_Verbrauch::TB_OnlineClick()
{
    zx::openUrl(QUrl(webSiteUrl()));
}

void TForm_Verbrauch::TB_CloseClick()
{
    close();
}
