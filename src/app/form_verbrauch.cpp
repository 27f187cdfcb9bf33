/*
 * Builds and runs the main window. The constructor lays out the ribbon, the filter bar, a splitter
 * holding the meter list and the readings table, and the status panels. It then hands these
 * widgets to helpers: MeterList fills the list, ReadingsView fills the table and
 * MainWindowSettings keeps the window's place. initialize() must follow once the database is open.
 * A 300 ms timer, and each opening of the application menu, recompute which commands are enabled
 * from the current selection. Every command runs through a table keyed by command id; the window
 * registers its own handlers, and the features add theirs.
 */
#include "app/form_verbrauch.h"

#include "app/commands_exchange.h"
#include "app/main_commands.h"
#include "app/main_window_panels.h"
#include "app/main_window_settings.h"
#include "app/readings_view.h"
#include "app/startup_prefetch.h"
#include "app_core/desktop_services.h"
#include "app_core/dlg_info.h"
#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/settings.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "controls/tavo_ribbon_menu.h"
#include "controls/tavo_ribbon_tool_bar.h"
#include "controls/vista_grad_panel.h"
#include "platform/error_cause.h"
#include "platform/message_seam.h"
#include "store/records.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

using zx::kMinPaneWidth;
using zx::makeCaptionPanel;

namespace {

// The ribbon's fixed height in pixels, applied once in buildLayout.
constexpr int kRibbonHeight = 119;

} // namespace

TForm_Verbrauch::TForm_Verbrauch(zx::Database &db, QWidget *parent) : QMainWindow(parent), m_db(db)
{
    setObjectName(QStringLiteral("Form_Verbrauch"));
    setWindowTitle(QStringLiteral("Zaehlix (64-bit)"));
    setMinimumSize(850, 500);
    resize(956, 638);

    // buildLayout must come first. It creates the ribbon and the date panel, which buildRibbon
    // then styles and colours.
    buildLayout();
    buildRibbon();
    // Tab runs through the tab row, the shown tab's buttons, the meter list and the readings table.
    QWidget *previous = TavoRibbonMenu_App;
    // Tool buttons are chained in child order after the previous widget. With no buttons, the
    // meter list follows the ribbon directly.
    for (QWidget *button : TavoRibbonMenu_App->findChildren<TTavoRibbonToolButton *>()) {
        setTabOrder(previous, button);
        previous = button;
    }
    setTabOrder(previous, ListBox_Zaehler);
    setTabOrder(ListBox_Zaehler, ListView_Daten);

    // ReadingsView is made before MeterList because MeterList keeps a reference to it for
    // refilling the table when the selection changes.
    m_readings = std::make_unique<zx::ReadingsView>(m_db, ListView_Daten);
    m_readings->setPanels(VCap_Daten, VCap_Status_Name, VCap_Status_Text);
    m_meters = std::make_unique<zx::MeterList>(m_db, ListBox_Zaehler, VCap_Zaehler, VCap_Objekt, *m_readings);
    // The settings helper receives the widgets whose place, splitter and tab it restores and
    // saves.
    m_settings = std::make_unique<zx::MainWindowSettings>(zx::MainWindowSettings::Widgets{
        this, Splitter_Main, Panel_Back_Zaehler, VCap_Status_Name, TavoRibbonMenu_App, ListBox_Zaehler});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Every 300 ms the enabling is recomputed, so buttons follow selection changes that no handler
    // reports.
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TForm_Verbrauch::Timer1Timer);
    Timer1->start();

    // registerOwnCommands fills m_runs, which buildRibbon created. Key preview is turned off again
    // first thing in the destructor.
    registerOwnCommands();
    m_commands->setKeyPreview(true);
}

TForm_Verbrauch::~TForm_Verbrauch()
{
    m_commands->setKeyPreview(false);
    // Settings are written here only when they have not been saved yet, so a window destroyed
    // without a close event still keeps its place.
    if (!m_settings->saved())
        saveSettings();
    // The table and the list's item data are cleared while the helpers that fill them still exist.
    m_readings->clearTable();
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

    VCap_DatumZeit = makeCaptionPanel(TavoRibbonMenu_App, QStringLiteral("VCap_DatumZeit"), QString());
    VCap_DatumZeit->setShowCaption(false);
    VCap_DatumZeit->setShowDate(true);
    VCap_DatumZeit->setShowKW(false);
    VCap_DatumZeit->setShowTime(true);
    VCap_DatumZeit->setAutoSize(true);
    VCap_DatumZeit->setGradOrientation(goRightToLeft);
    // The window watches the ribbon so that every ribbon resize re-places the date panel (see
    // eventFilter).
    TavoRibbonMenu_App->installEventFilter(this);

    VCap_Objekt = makeCaptionPanel(central, QStringLiteral("VCap_Objekt"), QStringLiteral(" "));
    zx::setFilterBarColors(VCap_Objekt);
    // Zero height keeps the filter bar invisible until MeterList, which receives it, changes it.
    VCap_Objekt->setFixedHeight(0);
    v->addWidget(VCap_Objekt);

    Splitter_Main = new QSplitter(Qt::Horizontal, central);
    Splitter_Main->setObjectName(QStringLiteral("Splitter_Main"));
    // Neither pane can be collapsed to nothing, and each also keeps kMinPaneWidth.
    Splitter_Main->setChildrenCollapsible(false);
    Splitter_Main->setHandleWidth(4);
    v->addWidget(Splitter_Main, 1);

    Panel_Back_Zaehler = new QWidget(Splitter_Main);
    Panel_Back_Zaehler->setObjectName(QStringLiteral("Panel_Back_Zaehler"));
    Panel_Back_Zaehler->setMinimumWidth(kMinPaneWidth);
    auto *left = new QVBoxLayout(Panel_Back_Zaehler);
    left->setContentsMargins(4, 4, 0, 4);
    left->setSpacing(0);
    VCap_Zaehler = makeCaptionPanel(Panel_Back_Zaehler, QStringLiteral("VCap_Zaehler"), QStringLiteral("Zähler (0)"));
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
    VCap_Daten = makeCaptionPanel(right, QStringLiteral("VCap_Daten"), QStringLiteral("Ablesedaten"));
    VCap_Daten->setFixedHeight(22);
    rv->addWidget(VCap_Daten);
    ListView_Daten = new TTavoDsgListView(right);
    ListView_Daten->setObjectName(QStringLiteral("ListView_Daten"));
    ListView_Daten->setAccessibleName(QStringLiteral("Ablesedaten"));
    ListView_Daten->setListViewStyle(dsWindows7);
    ListView_Daten->setIndexDraw(true);
    rv->addWidget(ListView_Daten, 1);

    // When the window grows, only the readings pane widens; the meter pane keeps its width.
    Splitter_Main->setStretchFactor(0, 0);
    Splitter_Main->setStretchFactor(1, 1);

    VCap_Status = new QWidget(central);
    VCap_Status->setObjectName(QStringLiteral("VCap_Status"));
    VCap_Status->setFixedHeight(24);
    auto *sh = new QHBoxLayout(VCap_Status);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(0);
    VCap_Status_Name =
        makeCaptionPanel(VCap_Status, QStringLiteral("VCap_Status_Name"), QStringLiteral("Kein Zähler gewählt"));
    VCap_Status_Name->setRightLine(true);
    // This starting width is replaced by the meter pane's width plus 4 whenever the splitter moves
    // (see the last connection below).
    VCap_Status_Name->setFixedWidth(244);
    VCap_Status_Text =
        makeCaptionPanel(VCap_Status, QStringLiteral("VCap_Status_Text"), QStringLiteral("Keine Daten vorhanden"));
    sh->addWidget(VCap_Status_Name);
    sh->addWidget(VCap_Status_Text, 1);
    v->addWidget(VCap_Status);

    setCentralWidget(central);

    // Double-click and Enter on a meter both edit it, and Delete deletes it. The readings table's
    // handlers ignore the row number in the signal and work from the current selection.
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

    // m_runs must exist before the command widgets, which take a reference to it.
    m_runs = std::make_unique<zx::CommandRuns>();
    m_commands = std::make_unique<zx::MainCommandWidgets>(*this, *m_runs, *r, barFont);
    RibbonPopupMenu_App = m_commands->menu();
    // Each time the menu opens its entries follow the selection.
    connect(RibbonPopupMenu_App, &QMenu::aboutToShow, this, &TForm_Verbrauch::Timer1Timer);
    TTavoRibbonMenuButtonPropertys props = r->menuButton();
    props.PopupMenu = RibbonPopupMenu_App;
    r->setMenuButton(props);
    // The application menu from the keyboard: F10, as in other programs, and Alt with the first
    // letter of "Menü".
    r->setMenuButtonShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::ALT | Qt::Key_M)});

    // Starts on the first tab; initialize replaces it with the remembered tab.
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
    // The panel is 4 pixels shorter than the tab row and sits 3 pixels from its top. Its bottom is
    // therefore at row height minus 1, inside the row.
    const int h = TTavoRibbonMenu::kTabRowHeight - 4;
    // Right edge on the ribbon's right edge; the panel keeps its text 4 pixels inside.
    VCap_DatumZeit->setGeometry(TavoRibbonMenu_App->width() - s.width(), 3, s.width(), h);
    // Raised above the ribbon, which is its parent and shares the tab row with it.
    VCap_DatumZeit->raise();
}

// ---------------------------------------------------------------- start-up and shutdown

void TForm_Verbrauch::initialize()
{
    // The order matters. The object filter is set before fill, so that only matching meters are
    // listed. Columns are built before fill restores the selection, which refills the table.
    // Timer1Timer runs at once, so the enabling fits the restored selection without waiting for
    // the first tick.
    const zx::Settings &s = zx::settings();
    m_settings->restorePlace();
    m_meters->setObjectFilter(s.lastObjekt);
    m_readings->buildColumns(s.kosten);
    ListBox_Zaehler->setShowColors(s.farben);
    m_meters->fill(true);
    m_settings->restoreTab();
    m_meters->updateFilterBar();
    m_meters->updateCaptions();
    Timer1Timer();
    placeDateTimePanel();
    // Whatever was not taken is not needed any more. The second thread may still be closing its
    // connection; it is joined once the event loop runs rather than waited for here.
    if (m_prefetch)
        QTimer::singleShot(0, this, [this] {
            // Both helpers drop their pointer before the prefetch object is destroyed, so neither
            // is left holding a dangling one.
            m_meters->setPrefetch(nullptr);
            m_readings->setPrefetch(nullptr);
            m_prefetch.reset();
        });
}

void TForm_Verbrauch::setStartupPrefetch(std::unique_ptr<zx::StartupPrefetch> prefetch)
{
    // The window owns the object and the helpers get a non-owning pointer. This must come before
    // initialize, which releases it afterwards.
    m_prefetch = std::move(prefetch);
    m_meters->setPrefetch(m_prefetch.get());
    m_readings->setPrefetch(m_prefetch.get());
}

void TForm_Verbrauch::saveSettings()
{
    // The current object filter is saved together with the window's place.
    m_settings->save(m_meters->objectFilter());
}

void TForm_Verbrauch::closeEvent(QCloseEvent *event)
{
    // Settings are saved and the help window is closed on every close, before the base class
    // handles the event.
    saveSettings();
    zx::closeHelpWindow();
    QMainWindow::closeEvent(event);
}

void TForm_Verbrauch::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The base class handles the resize first. The date panel is re-placed because its x position
    // depends on the ribbon's width.
    m_settings->noteResize();
    placeDateTimePanel();
}

void TForm_Verbrauch::changeEvent(QEvent *event)
{
    // Only window state changes go to the settings helper, and every event still reaches the base
    // class.
    if (event->type() == QEvent::WindowStateChange)
        m_settings->noteStateChange(*static_cast<QWindowStateChangeEvent *>(event));
    QMainWindow::changeEvent(event);
}

bool TForm_Verbrauch::eventFilter(QObject *watched, QEvent *event)
{
    // Only ribbon resizes are acted on. Every event is passed on, so nothing is filtered out.
    if (watched == TavoRibbonMenu_App && event->type() == QEvent::Resize)
        placeDateTimePanel();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- deleting a meter or a reading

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
    // A refusal and a failed delete can both occur. The refusal is shown first, then, when nothing
    // was deleted, the general error, with the explained failure on a second line when one was
    // given.
    const zx::DeleteOutcome deleted = zx::deleteMeter(m_db, id);
    if (!deleted.refusal.isEmpty())
        zx::showError(deleted.refusal);
    if (deleted.deleted)
        m_meters->removeSelected();
    else
        zx::showError(
            QStringLiteral("Der gewählte Zähler konnte nicht gelöscht werden!") +
            (deleted.failure.isEmpty() ? QString() : QLatin1Char('\n') + zx::explainFailure(deleted.failure)));
}

void TForm_Verbrauch::TB_Daten_DeleteClick()
{
    const QString key = m_readings->selectedReadingKey();
    // The exchange is tried only once a reading is selected. For an exchange's row it does the
    // work itself and returns true before any confirmation is shown.
    if (key.trimmed().isEmpty() || zx::deleteSelectedExchange(*this))
        return;
    if (zx::messageBox(QStringLiteral("Sind Sie sicher, dass die gewählten Ablesedaten gelöscht werden sollen?"),
                       zx::DialogKind::Confirmation, zx::SoundKind::Question, zx::BtnYes | zx::BtnNo, 0,
                       zx::BtnNo) != zx::BtnYes)
        return;
    // The row is read before the refill. With 5 rows (0 to 4), deleting row 2 refocuses row 2, the
    // former third. Deleting row 4 leaves 4 rows and focuses row 3.
    const int row = ListView_Daten->selectedRow();
    const zx::DeleteOutcome deleted = zx::deleteReading(m_db, key);
    if (!deleted.refusal.isEmpty())
        zx::showError(deleted.refusal);
    if (deleted.deleted) {
        m_readings->fillTable(selectedMeterId());
        // The reading that moved into the deleted one's place, or the new last one.
        m_readings->focusRow(qMin(row, ListView_Daten->rowCount() - 1));
    } else {
        zx::showError(
            QStringLiteral("Die Ablesedaten konnten nicht gelöscht werden!") +
            (deleted.failure.isEmpty() ? QString() : QLatin1Char('\n') + zx::explainFailure(deleted.failure)));
    }
}

// ---------------------------------------------------------------- enabling

void TForm_Verbrauch::Timer1Timer()
{
    // The state is read fresh from the widgets on each tick. meterSelected comes from the selected
    // key, not from the index.
    zx::CommandState state;
    state.meterIndex = ListBox_Zaehler->itemIndex();
    state.meterCount = ListBox_Zaehler->count();
    state.meterSelected = !selectedMeterId().isEmpty();
    state.readingSelected = ListView_Daten->selectedRow() >= 0;
    state.tableHasRows = ListView_Daten->rowCount() > 0;
    m_commands->applyEnabling(state);
}

// ---------------------------------------------------------------- commands

void TForm_Verbrauch::registerOwnCommands()
{
    using Id = zx::MainCommandId;
    // Each pair maps a command id to one of the window's member handlers.
    const std::pair<Id, void (TForm_Verbrauch::*)()> own[] = {
        {Id::ZaehlerAdd, &TForm_Verbrauch::TB_Zaehler_AddClick},
        {Id::ZaehlerEdit, &TForm_Verbrauch::TB_Zaehler_EditClick},
        {Id::ZaehlerDelete, &TForm_Verbrauch::TB_Zaehler_DeleteClick},
        {Id::ZaehlerMoveUp, &TForm_Verbrauch::TB_Zaehler_MoveUpClick},
        {Id::ZaehlerMoveDown, &TForm_Verbrauch::TB_Zaehler_MoveDownClick},
        {Id::DatenAdd, &TForm_Verbrauch::TB_Daten_AddClick},
        {Id::DatenEdit, &TForm_Verbrauch::TB_Daten_EditClick},
        {Id::DatenDelete, &TForm_Verbrauch::TB_Daten_DeleteClick},
        {Id::ObjektAdd, &TForm_Verbrauch::TB_Objekt_AddClick},
        {Id::ObjektChange, &TForm_Verbrauch::TB_Objekt_ChangeClick},
        {Id::ObjekteList, &TForm_Verbrauch::TB_Objekte_ListClick},
        {Id::KontakteLieferant, &TForm_Verbrauch::TB_Kontakte_LieferantClick},
        {Id::KontakteService, &TForm_Verbrauch::TB_Kontakte_ServiceClick},
        {Id::KontakteOwner, &TForm_Verbrauch::TB_Kontakte_OwnerClick},
        {Id::Config, &TForm_Verbrauch::TB_ConfigClick},
        {Id::Hilfe, &TForm_Verbrauch::TB_HilfeClick},
        {Id::Info, &TForm_Verbrauch::TB_InfoClick},
        {Id::Online, &TForm_Verbrauch::TB_OnlineClick},
        {Id::Close, &TForm_Verbrauch::TB_CloseClick},
    };
    for (const auto &[id, handler] : own)
        m_runs->set(id, [this, handler = handler] { (this->*handler)(); });
}

void TForm_Verbrauch::runCommand(zx::MainCommandId id)
{
    // Runs whatever is registered for the id, whether the window's own handler or one a feature
    // added.
    m_runs->run(id);
}

void TForm_Verbrauch::TB_HilfeClick()
{
    zx::showHelpTopic(zx::HelpMainWindow);
}

void TForm_Verbrauch::TB_InfoClick()
{
    zx::TDLG_Info dlg(this);
    // Modal; the command returns once the info dialog is closed.
    dlg.exec();
}

QString TForm_Verbrauch::webSiteUrl()
{
    return QStringLiteral("https://www.birkhain-online.de/");
}

void TForm_Verbrauch::TB_OnlineClick()
{
    // The address comes from the static webSiteUrl, which needs no window.
    zx::openUrl(QUrl(webSiteUrl()));
}
