#include "form_verbrauch.h"

#include "app_icons.h"
#include "database.h"
#include "desktop_services.h"
#include "dlg_info.h"
#include "feature_commands.h"
#include "help_engine.h"
#include "help_window.h"
#include "message_seam.h"
#include "meter_list.h"
#include "readings_view.h"
#include "startup_prefetch.h"
#include "records.h"
#include "screen_fit.h"
#include "settings.h"
#include "tavo_data_lines_list_box.h"
#include "tavo_dsg_list_view.h"
#include "tavo_ribbon_menu.h"
#include "vista_grad_panel.h"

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

QKeySequence ctrl(char letter) { return QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + (letter - 'A'))); }
QKeySequence ctrlAlt(char letter)
{
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(Qt::Key_A + (letter - 'A')));
}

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

}  // namespace

TForm_Verbrauch::TForm_Verbrauch(zx::Database &db, QWidget *parent) : QMainWindow(parent), m_db(db)
{
    setObjectName(QStringLiteral("Form_Verbrauch"));
    setWindowTitle(QStringLiteral("Zaehlix (64-bit)"));
    setMinimumSize(850, 500);
    resize(956, 638);

    buildLayout();
    buildRibbon();
    buildMenu();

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

    struct Btn
    {
        TTavoRibbonToolButton **slot;
        const char *name;
        QString caption;
        QString hint;
        const char *icon;
        void (TForm_Verbrauch::*handler)();
    };
    m_barFont = barFont;
    auto addBar = [this](TTavoRibbonMenuTab *tab, const QString &caption, std::initializer_list<Btn> buttons) {
        TTavoRibbonToolBar *bar = tab->toolBar()->addToolBar(caption);
        bar->setMenuFont(m_barFont);
        bar->setObjectName(QStringLiteral("ToolBar_") + caption);
        for (const Btn &b : buttons) {
            TTavoRibbonToolButton *button = bar->addButton(b.caption, zx::appIcon(QLatin1String(b.icon)), b.hint);
            button->setObjectName(QLatin1String(b.name));
            button->setAccessibleName(QString(b.caption).replace(QLatin1String("- "), QString()).simplified());
            button->setAccessibleDescription(b.hint);
            *b.slot = button;
            connect(button, &QAbstractButton::clicked, this, b.handler);
        }
        return bar;
    };

    TTavoRibbonMenuTab *tabDaten = r->addTab(QStringLiteral("Verbrauchsdaten"));
    addBar(tabDaten, QStringLiteral("Zähler"),
           {
               {&ToolButton_Zaehler_Add, "ToolButton_Zaehler_Add", QStringLiteral("Neuen Zähler hinzufügen"),
                QStringLiteral("Neuen Zähler hinzufügen (Strg+Z)"), "document-new", &TForm_Verbrauch::TB_Zaehler_AddClick},
               {&ToolButton_Zaehler_Edit, "ToolButton_Zaehler_Edit", QStringLiteral("Zählerdaten bearbeiten"),
                QStringLiteral("Angaben zum Zähler bearbeiten"), "document-edit", &TForm_Verbrauch::TB_Zaehler_EditClick},
               {&ToolButton_Zaehler_Delete, "ToolButton_Zaehler_Delete", QStringLiteral("Zähler entfernen"),
                QStringLiteral("Gewählten Zähler löschen"), "edit-delete", &TForm_Verbrauch::TB_Zaehler_DeleteClick},
               {&ToolButton_Zaehler_MoveUp, "ToolButton_Zaehler_MoveUp", QStringLiteral("Nach oben verschieben"),
                QStringLiteral("Zähler nach oben verschieben"), "go-up", &TForm_Verbrauch::TB_Zaehler_MoveUpClick},
               {&ToolButton_Zaehler_MoveDown, "ToolButton_Zaehler_MoveDown", QStringLiteral("Nach unten verschieben"),
                QStringLiteral("Zähler nach unten verschieben"), "go-down", &TForm_Verbrauch::TB_Zaehler_MoveDownClick},
           });
    addBar(tabDaten, QStringLiteral("Ablesedaten"),
           {
               {&ToolButton_Daten_Add, "ToolButton_Daten_Add", QStringLiteral("Neue Ablesung aufnehmen"),
                QStringLiteral("Neue Ablesedaten aufnehmen (Strg+A)"), "appointment-new", &TForm_Verbrauch::TB_Daten_AddClick},
               {&ToolButton_Daten_Edit, "ToolButton_Daten_Edit", QStringLiteral("Ablesedaten bearbeiten"),
                QStringLiteral("Gewählte Ablesedaten bearbeiten"), "document-edit", &TForm_Verbrauch::TB_Daten_EditClick},
               {&ToolButton_Daten_Delete, "ToolButton_Daten_Delete", QStringLiteral("Ablesung entfernen"),
                QStringLiteral("Gewählte Ablesedaten löschen"), "edit-delete", &TForm_Verbrauch::TB_Daten_DeleteClick},
           });
    addBar(tabDaten, QStringLiteral("Ausgabe"),
           {
               {&ToolButton_Auswertung, "ToolButton_Auswertung", QStringLiteral("Grafische Auswertung"),
                QStringLiteral("Verbrauchsdaten grafisch auswerten (Strg+G)"), "office-chart-line",
                &TForm_Verbrauch::TB_AuswertungClick},
               {&ToolButton_Drucken_Preview, "ToolButton_Drucken_Preview", QStringLiteral("Druck- vorschau"),
                QStringLiteral("Verbrauchsdaten drucken (Strg+D)"), "document-preview",
                &TForm_Verbrauch::TB_Drucken_PreviewClick},
               {&ToolButton_Export, "ToolButton_Export", QStringLiteral("Daten- Export "),
                QStringLiteral("Verbrauchsdaten exportieren (Strg+X)"), "document-export", &TForm_Verbrauch::TB_ExportClick},
           });

    TTavoRibbonMenuTab *tabObjekte = r->addTab(QStringLiteral("Objekte"));
    addBar(tabObjekte, QStringLiteral("Objekte"),
           {
               {&ToolButton_Objekt_New, "ToolButton_Objekt_New", QStringLiteral("Neues Objekt anlegen"),
                QStringLiteral("Ein neues Objekt anlegen (Strg+N)"), "home", &TForm_Verbrauch::TB_Objekt_AddClick},
               {&ToolButton_Objekt_Change, "ToolButton_Objekt_Change", QStringLiteral("Ein Objekt wählen"),
                QStringLiteral("Nur Zähler eines bestimmten Objektes zeigen (Strg+W)"), "view-filter",
                &TForm_Verbrauch::TB_Objekt_ChangeClick},
               {&ToolButton_Objekte_List, "ToolButton_Objekte_List", QStringLiteral("Übersicht aller Objekte"),
                QStringLiteral("Objekte bearbeiten und entfernen"), "view-list-details",
                &TForm_Verbrauch::TB_Objekte_ListClick},
           });

    TTavoRibbonMenuTab *tabKontakte = r->addTab(QStringLiteral("Kontakte"));
    addBar(tabKontakte, QStringLiteral("Kontakte"),
           {
               {&ToolButton_Lieferant, "ToolButton_Lieferant", QStringLiteral("Anbieter Lieferant"),
                QStringLiteral("Angaben zum Lieferanten (Strg+L)"), "institution",
                &TForm_Verbrauch::TB_Kontakte_LieferantClick},
               {&ToolButton_Service, "ToolButton_Service", QStringLiteral("Wartung Reparatur"),
                QStringLiteral("Angaben zum Service (Strg+R)"), "tools", &TForm_Verbrauch::TB_Kontakte_ServiceClick},
               {&ToolButton_Owner, "ToolButton_Owner", QStringLiteral("Eigentümer Mieter"),
                QStringLiteral("Angaben zum Eigentümer (Strg+E)"), "system-users", &TForm_Verbrauch::TB_Kontakte_OwnerClick},
           });

    TTavoRibbonMenuTab *tabOptionen = r->addTab(QStringLiteral("Optionen"));
    addBar(tabOptionen, QStringLiteral("Optionen"),
           {
               {&ToolButton_Termine, "ToolButton_Termine", QStringLiteral("Nächste Ablesetermine"),
                QStringLiteral("Fällige Ablesungen nach Intervall (Strg+T)"), "view-calendar",
                &TForm_Verbrauch::TB_TermineClick},
               {&ToolButton_Config, "ToolButton_Config", QStringLiteral("Programm Einstellungen"),
                QStringLiteral("Einstellungen zum Programm"), "configure", &TForm_Verbrauch::TB_ConfigClick},
               {&ToolButton_Backup, "ToolButton_Backup", QStringLiteral("Datensicherung Backup"),
                QStringLiteral("Daten sichern und wieder herstellen (Strg+S)"), "document-save-all",
                &TForm_Verbrauch::TB_BackupClick},
           });

    TTavoRibbonMenuTab *tabHilfe = r->addTab(QStringLiteral("Hilfe"));
    addBar(tabHilfe, QStringLiteral("Hilfe & Support"),
           {
               {&ToolButton_Hilfe_Themen, "ToolButton_Hilfe_Themen", QStringLiteral("Programmhilfe aufrufen"),
                QStringLiteral("Programmhilfe aufrufen"), "help-contents", &TForm_Verbrauch::TB_HilfeClick},
               {&ToolButton_Hilfe_Info, "ToolButton_Hilfe_Info", QStringLiteral("Informationen zum Programm"),
                QStringLiteral("Informationen zum Programm"), "help-about", &TForm_Verbrauch::TB_InfoClick},
               {&ToolButton_UpdateCheck, "ToolButton_UpdateCheck", QStringLiteral("Update Check"),
                QStringLiteral("Auf neue Version prüfen"), "view-refresh", &TForm_Verbrauch::TB_UpdateCheckClick},
               {&ToolButton_Hilfe_Online, "ToolButton_Hilfe_Online", QStringLiteral("Birkhain im Internet"),
                QStringLiteral("Besuchen Sie Birkhain-Online"), "internet-web-browser", &TForm_Verbrauch::TB_OnlineClick},
           });

    r->setTabIndex(0);

    // The date panel sits in the tab row and takes its colour.
    const QColor tabRow = r->menuColors().TabBackColor;
    VCap_DatumZeit->setStartColor(tabRow);
    VCap_DatumZeit->setEndColor(tabRow);
}

void TForm_Verbrauch::buildMenu()
{
    RibbonPopupMenu_App = new QMenu(this);
    RibbonPopupMenu_App->setObjectName(QStringLiteral("RibbonPopupMenu_App"));
    RibbonPopupMenu_App->setToolTipsVisible(true);
    QMenu *m = RibbonPopupMenu_App;

    // Shortcuts are only shown here; the window's key handler runs them, so the actions must not
    // react to them a second time.
    auto entry = [this](QMenu *menu, const QString &text, const QKeySequence &keys, const char *icon,
                        void (TForm_Verbrauch::*handler)()) {
        QAction *a = menu->addAction(text);
        if (icon)
            a->setIcon(zx::appIcon(QLatin1String(icon)));
        if (!keys.isEmpty())
            a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto sub = [](QMenu *menu, const QString &title, const QString &hint, const char *icon) {
        QMenu *s = menu->addMenu(title);
        s->setToolTipsVisible(true);
        s->menuAction()->setToolTip(hint);
        s->menuAction()->setStatusTip(hint);
        if (icon)
            s->setIcon(zx::appIcon(QLatin1String(icon)));
        return s;
    };

    entry(m, QStringLiteral("&Zähler"), ctrl('Z'), "document-new", &TForm_Verbrauch::TB_Zaehler_AddClick);
    Menu_Ablesung = entry(m, QStringLiteral("&Ablesung"), ctrl('A'), "appointment-new", &TForm_Verbrauch::TB_Daten_AddClick);
    m->addSeparator();
    QMenu *chart = sub(m, QStringLiteral("&Grafische Auswertung"), QStringLiteral("Verbrauchsdaten grafisch auswerten"),
                       "office-chart-line");
    Menu_Auswertung1 = entry(chart, QStringLiteral("&Tatsächlicher Verbrauch"), ctrlAlt('T'), nullptr,
                             &TForm_Verbrauch::TB_Auswertung1Click);
    Menu_Auswertung2 = entry(chart, QStringLiteral("&Durchschnittlicher Verbrauch"), ctrlAlt('D'), nullptr,
                             &TForm_Verbrauch::TB_Auswertung2Click);
    Menu_Preview =
        entry(m, QStringLiteral("&Druckvorschau"), ctrl('D'), "document-preview", &TForm_Verbrauch::TB_Drucken_PreviewClick);
    QMenu *exp = sub(m, QStringLiteral("Daten e&xportieren"), QStringLiteral("Verbrauchsdaten nach Excel, Word und CSV"),
                     "document-export");
    Menu_Export_Excel = entry(exp, QStringLiteral("&Excel-Tabelle"), ctrlAlt('E'), "x-office-spreadsheet",
                              &TForm_Verbrauch::TB_Export_ExcelClick);
    Menu_Export_Word =
        entry(exp, QStringLiteral("&Word-Dokument"), ctrlAlt('W'), "x-office-document", &TForm_Verbrauch::TB_Export_WordClick);
    Menu_Export_CSV = entry(exp, QStringLiteral("&CSV-Datei"), ctrlAlt('C'), "text-csv", &TForm_Verbrauch::TB_Export_CSVClick);
    m->addSeparator();
    QMenu *obj = sub(m, QStringLiteral("&Objekte"), QStringLiteral("Objekte anlegen und verwalten"), "home");
    entry(obj, QStringLiteral("&Neues Objekt anlegen"), ctrl('N'), nullptr, &TForm_Verbrauch::TB_Objekt_AddClick);
    entry(obj, QStringLiteral("Ein Objekt &wählen"), ctrl('W'), nullptr, &TForm_Verbrauch::TB_Objekt_ChangeClick);
    entry(obj, QStringLiteral("Übersicht aller &Objekte"), ctrl('O'), nullptr, &TForm_Verbrauch::TB_Objekte_ListClick);
    QMenu *kon = sub(m, QStringLiteral("&Kontakte"), QStringLiteral("Lieferant / Service / Eigentümer"), "system-users");
    Menu_Lieferant =
        entry(kon, QStringLiteral("Anbieter / &Lieferant"), ctrl('L'), nullptr, &TForm_Verbrauch::TB_Kontakte_LieferantClick);
    Menu_Service =
        entry(kon, QStringLiteral("Wartung / &Reparatur"), ctrl('R'), nullptr, &TForm_Verbrauch::TB_Kontakte_ServiceClick);
    Menu_Owner =
        entry(kon, QStringLiteral("&Eigentümer / Mieter"), ctrl('E'), nullptr, &TForm_Verbrauch::TB_Kontakte_OwnerClick);
    m->addSeparator();
    entry(m, QStringLiteral("Nächste Ablese&termine"), ctrl('T'), "view-calendar", &TForm_Verbrauch::TB_TermineClick);
    entry(m, QStringLiteral("Daten&sicherung"), ctrl('S'), "document-save-all", &TForm_Verbrauch::TB_BackupClick);
    m->addSeparator();
    QMenu *help = sub(m, QStringLiteral("&Hilfe"), QStringLiteral("Hilfethemen und Informationen"), "help-contents");
    entry(help, QStringLiteral("&Hilfethemen"), QKeySequence(Qt::Key_F1), nullptr, &TForm_Verbrauch::TB_HilfeClick);
    entry(help, QStringLiteral("&Information"), QKeySequence(Qt::Key_F2), nullptr, &TForm_Verbrauch::TB_InfoClick);
    m->addSeparator();
    entry(m, QStringLiteral("Programm &beenden"), QKeySequence(), "application-exit", &TForm_Verbrauch::TB_CloseClick);

    connect(RibbonPopupMenu_App, &QMenu::aboutToShow, this, &TForm_Verbrauch::updateMenuEnabling);

    TTavoRibbonMenuButtonPropertys props = TavoRibbonMenu_App->menuButton();
    props.PopupMenu = RibbonPopupMenu_App;
    TavoRibbonMenu_App->setMenuButton(props);
}

void TForm_Verbrauch::placeDateTimePanel()
{
    VCap_DatumZeit->setFont(TavoRibbonMenu_App->menuFont());
    VCap_DatumZeit->adjustSize();
    const QSize s = VCap_DatumZeit->sizeHint();
    const int h = TTavoRibbonMenu::TabRowHeight - 4;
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

    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != this || !isActiveWindow())
            return QMainWindow::eventFilter(watched, event);
        // A popup of this window (the application menu) handles its own keys.
        if (QApplication::activePopupWidget())
            return QMainWindow::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const Command command = commandForKey(key->modifiers(), key->key());
        if (!command)
            return QMainWindow::eventFilter(watched, event);
        // Claim the key so no control's own shortcut takes it; the key press that follows runs it.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        (this->*command)();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

TForm_Verbrauch::Command TForm_Verbrauch::commandForKey(Qt::KeyboardModifiers mods, int key)
{
    if (mods & Qt::ControlModifier) {
        // The chart and export entries of the application menu show Ctrl+Alt shortcuts; those
        // keys do what the menu says. Otherwise Alt and Shift do not matter.
        if (mods & Qt::AltModifier) {
            switch (key) {
            case Qt::Key_T:
                return &TForm_Verbrauch::TB_Auswertung1Click;
            case Qt::Key_D:
                return &TForm_Verbrauch::TB_Auswertung2Click;
            case Qt::Key_E:
                return &TForm_Verbrauch::TB_Export_ExcelClick;
            case Qt::Key_W:
                return &TForm_Verbrauch::TB_Export_WordClick;
            case Qt::Key_C:
                return &TForm_Verbrauch::TB_Export_CSVClick;
            default:
                break;
            }
        }
        switch (key) {
        case Qt::Key_A:
            return &TForm_Verbrauch::TB_Daten_AddClick;
        case Qt::Key_D:
            return &TForm_Verbrauch::TB_Drucken_PreviewClick;
        case Qt::Key_E:
            return &TForm_Verbrauch::TB_Kontakte_OwnerClick;
        case Qt::Key_G:
            return &TForm_Verbrauch::TB_AuswertungClick;
        case Qt::Key_L:
            return &TForm_Verbrauch::TB_Kontakte_LieferantClick;
        case Qt::Key_N:
            return &TForm_Verbrauch::TB_Objekt_AddClick;
        case Qt::Key_O:
            return &TForm_Verbrauch::TB_Objekte_ListClick;
        case Qt::Key_R:
            return &TForm_Verbrauch::TB_Kontakte_ServiceClick;
        case Qt::Key_S:
            return &TForm_Verbrauch::TB_BackupClick;
        case Qt::Key_T:
            return &TForm_Verbrauch::TB_TermineClick;
        case Qt::Key_W:
            return &TForm_Verbrauch::TB_Objekt_ChangeClick;
        case Qt::Key_X:
            return &TForm_Verbrauch::TB_ExportClick;
        case Qt::Key_Z:
            return &TForm_Verbrauch::TB_Zaehler_AddClick;
        default:
            return nullptr;
        }
    }
    if (key == Qt::Key_F1)
        return &TForm_Verbrauch::TB_HilfeClick;
    if (key == Qt::Key_F2)
        return &TForm_Verbrauch::TB_InfoClick;
    return nullptr;
}

// ---------------------------------------------------------------- meter list

QString TForm_Verbrauch::selectedMeterId() const { return ListBox_Zaehler->GetItemDataID(); }

int TForm_Verbrauch::selectedMeterType() const { return ListBox_Zaehler->GetItemDataTyp(); }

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
    VCap_Zaehler->setCaption(QStringLiteral("Zähler (") + QString::number(ListBox_Zaehler->count()) +
                             QLatin1Char(')'));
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

void TForm_Verbrauch::buildColumns() { m_readings->buildColumns(zx::settings().kosten); }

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

QString TForm_Verbrauch::selectedReadingKey() const { return m_readings->selectedReadingKey(); }

int TForm_Verbrauch::rowOfReading(const QString &key) const { return m_readings->rowOfReading(key); }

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

void TForm_Verbrauch::setEnabledIfChanged(QWidget *w, bool on)
{
    if (w && w->isEnabled() != on)
        w->setEnabled(on);
}

void TForm_Verbrauch::Timer1Timer()
{
    const int index = ListBox_Zaehler->itemIndex();
    const bool meter = !selectedMeterId().isEmpty();
    const bool reading = ListView_Daten->selectedRow() >= 0;
    const bool rows = ListView_Daten->rowCount() > 0;
    for (QWidget *w : {static_cast<QWidget *>(ToolButton_Zaehler_Edit), static_cast<QWidget *>(ToolButton_Zaehler_Delete),
                       static_cast<QWidget *>(ToolButton_Lieferant), static_cast<QWidget *>(ToolButton_Service),
                       static_cast<QWidget *>(ToolButton_Owner), static_cast<QWidget *>(ToolButton_Daten_Add)})
        setEnabledIfChanged(w, meter);
    setEnabledIfChanged(ToolButton_Daten_Edit, reading);
    setEnabledIfChanged(ToolButton_Daten_Delete, reading);
    setEnabledIfChanged(ToolButton_Auswertung, rows);
    setEnabledIfChanged(ToolButton_Drucken_Preview, rows);
    setEnabledIfChanged(ToolButton_Export, rows);
    setEnabledIfChanged(ToolButton_Zaehler_MoveUp, index > 0);
    setEnabledIfChanged(ToolButton_Zaehler_MoveDown, meter && index >= 0 && index < ListBox_Zaehler->count() - 1);
}

void TForm_Verbrauch::updateMenuEnabling()
{
    const bool meter = !selectedMeterId().isEmpty();
    const bool rows = ListView_Daten->rowCount() > 0;
    for (QAction *a : {Menu_Ablesung, Menu_Lieferant, Menu_Service, Menu_Owner})
        a->setEnabled(meter);
    for (QAction *a : {Menu_Auswertung1, Menu_Auswertung2, Menu_Preview, Menu_Export_Excel, Menu_Export_Word, Menu_Export_CSV})
        a->setEnabled(rows);
}

// ---------------------------------------------------------------- commands

void TForm_Verbrauch::setCommandHandler(ExternalCommand command, std::function<void(TForm_Verbrauch *)> handler)
{
    m_handlers[command] = std::move(handler);
}

void TForm_Verbrauch::runExternal(ExternalCommand command)
{
    auto it = m_handlers.find(command);
    if (it != m_handlers.end() && it->second)
        it->second(this);
}

void TForm_Verbrauch::TB_AuswertungClick() { runExternal(ExternalCommand::Chart); }
void TForm_Verbrauch::TB_Auswertung1Click() { runExternal(ExternalCommand::ChartActual); }
void TForm_Verbrauch::TB_Auswertung2Click() { runExternal(ExternalCommand::ChartAverage); }
void TForm_Verbrauch::TB_Drucken_PreviewClick() { runExternal(ExternalCommand::PrintPreview); }
void TForm_Verbrauch::TB_ExportClick() { runExternal(ExternalCommand::Export); }
void TForm_Verbrauch::TB_Export_ExcelClick() { runExternal(ExternalCommand::ExportExcel); }
void TForm_Verbrauch::TB_Export_WordClick() { runExternal(ExternalCommand::ExportWord); }
void TForm_Verbrauch::TB_Export_CSVClick() { runExternal(ExternalCommand::ExportCsv); }
void TForm_Verbrauch::TB_TermineClick() { runExternal(ExternalCommand::Schedule); }
void TForm_Verbrauch::TB_BackupClick() { runExternal(ExternalCommand::Backup); }
void TForm_Verbrauch::TB_UpdateCheckClick() { runExternal(ExternalCommand::UpdateCheck); }

void TForm_Verbrauch::TB_HilfeClick() { zx::showHelpTopic(zx::HelpMainWindow); }

void TForm_Verbrauch::TB_InfoClick()
{
    zx::TDLG_Info dlg(this);
    dlg.exec();
}

QString TForm_Verbrauch::webSiteUrl() { return QStringLiteral("https://www.birkhain-online.de/"); }

void TForm_Verbrauch::TB_OnlineClick() { zx::openUrl(QUrl(webSiteUrl())); }

void TForm_Verbrauch::TB_CloseClick() { close(); }
