/*
 * Defines every command of the main window in one table and builds the ribbon buttons and
 * application-menu entries from it. The table gives each command its widget names, captions, icon,
 * shortcut and enabling rule. Every button click, menu trigger and shortcut key goes through
 * CommandRuns, which holds the callable registered for that id. MainCommandWidgets builds the
 * ribbon first and then the menu, and keeps id-to-widget maps. applyEnabling uses these maps to
 * turn widgets on and off from each command's rule and a CommandState. Key preview installs an
 * application-wide event filter that maps key presses to commands through commandForKeyPress.
 */
#include "app/main_commands.h"

#include "app/app_icons.h"
#include "controls/tavo_ribbon_menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <functional>
#include <vector>

namespace zx {

namespace {

using Id = MainCommandId;
using E = CommandEnabling;

// Builds a one-chord sequence. commandForKeyPress compares only the first chord of a shortcut, so
// every shortcut in the table must stay a single chord.
QKeySequence ctrl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | key);
}
QKeySequence ctrlAlt(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | Qt::ALT | key);
}

// There is one entry per MainCommandId, with fields in MainCommand order. The hint texts spell out
// the shortcut in words, for example "(Strg+Z)", so they must be edited along with the shortcut
// field. When two commands share a shortcut, commandForKeyPress returns the earlier one in this
// table. Ctrl+W and Ctrl+Alt+W differ only by Alt and map to ObjektChange and ExportWord.
QList<MainCommand> makeCommands()
{
    return {
        {Id::ZaehlerAdd, "ToolButton_Zaehler_Add", QStringLiteral("Neuen Zähler hinzufügen"),
         QStringLiteral("Neuen Zähler hinzufügen (Strg+Z)"), "Menu_Zaehler", QStringLiteral("&Zähler"), "document-new",
         ctrl(Qt::Key_Z), E::Always},
        {Id::ZaehlerEdit, "ToolButton_Zaehler_Edit", QStringLiteral("Zählerdaten bearbeiten"),
         QStringLiteral("Angaben zum Zähler bearbeiten"), nullptr, QString(), "document-edit", QKeySequence(),
         E::MeterSelected},
        {Id::ZaehlerDelete, "ToolButton_Zaehler_Delete", QStringLiteral("Zähler entfernen"),
         QStringLiteral("Gewählten Zähler löschen"), nullptr, QString(), "edit-delete", QKeySequence(),
         E::MeterSelected},
        {Id::ZaehlerMoveUp, "ToolButton_Zaehler_MoveUp", QStringLiteral("Nach oben verschieben"),
         QStringLiteral("Zähler nach oben verschieben"), nullptr, QString(), "go-up", QKeySequence(),
         E::MeterAboveFirst},
        {Id::ZaehlerMoveDown, "ToolButton_Zaehler_MoveDown", QStringLiteral("Nach unten verschieben"),
         QStringLiteral("Zähler nach unten verschieben"), nullptr, QString(), "go-down", QKeySequence(),
         E::MeterBeforeLast},
        {Id::DatenAdd, "ToolButton_Daten_Add", QStringLiteral("Neue Ablesung aufnehmen"),
         QStringLiteral("Neue Ablesedaten aufnehmen (Strg+A)"), "Menu_Ablesung", QStringLiteral("&Ablesung"),
         "appointment-new", ctrl(Qt::Key_A), E::MeterSelected},
        {Id::DatenEdit, "ToolButton_Daten_Edit", QStringLiteral("Ablesedaten bearbeiten"),
         QStringLiteral("Gewählte Ablesedaten bearbeiten"), nullptr, QString(), "document-edit", QKeySequence(),
         E::ReadingSelected},
        {Id::DatenDelete, "ToolButton_Daten_Delete", QStringLiteral("Ablesung entfernen"),
         QStringLiteral("Gewählte Ablesedaten löschen"), nullptr, QString(), "edit-delete", QKeySequence(),
         E::ReadingSelected},
        {Id::Zaehlerwechsel, "ToolButton_Zaehlerwechsel", QStringLiteral("Zähler- wechsel"),
         QStringLiteral("Zählerwechsel erfassen (Strg+K)"), "Menu_Zaehlerwechsel", QStringLiteral("Zähler&wechsel"),
         "view-refresh", ctrl(Qt::Key_K), E::MeterSelected},
        {Id::Stichtag, "ToolButton_Stichtag", QStringLiteral("Stand zum Stichtag"),
         QStringLiteral("Zählerstand zu einem Stichtag ermitteln (Strg+M)"), "Menu_Stichtag",
         QStringLiteral("Stand zu&m Stichtag"), "x-office-calendar", ctrl(Qt::Key_M), E::MeterSelected},
        {Id::Auswertung, "ToolButton_Auswertung", QStringLiteral("Grafische Auswertung"),
         QStringLiteral("Verbrauchsdaten grafisch auswerten (Strg+G)"), nullptr, QString(), "office-chart-line",
         ctrl(Qt::Key_G), E::TableHasRows},
        {Id::Auswertung1, nullptr, QString(), QString(), "Menu_Auswertung1", QStringLiteral("&Tatsächlicher Verbrauch"),
         nullptr, ctrlAlt(Qt::Key_T), E::TableHasRows},
        {Id::Auswertung2, nullptr, QString(), QString(), "Menu_Auswertung2",
         QStringLiteral("&Durchschnittlicher Verbrauch"), nullptr, ctrlAlt(Qt::Key_D), E::TableHasRows},
        {Id::DruckenPreview, "ToolButton_Drucken_Preview", QStringLiteral("Druck- vorschau"),
         QStringLiteral("Verbrauchsdaten drucken (Strg+D)"), "Menu_Preview", QStringLiteral("&Druckvorschau"),
         "document-preview", ctrl(Qt::Key_D), E::TableHasRows},
        {Id::Export, "ToolButton_Export", QStringLiteral("Daten- Export "),
         QStringLiteral("Verbrauchsdaten exportieren (Strg+X)"), nullptr, QString(), "document-export", ctrl(Qt::Key_X),
         E::TableHasRows},
        {Id::ExportExcel, nullptr, QString(), QString(), "Menu_Export_Excel", QStringLiteral("&Excel-Tabelle"),
         "x-office-spreadsheet", ctrlAlt(Qt::Key_E), E::TableHasRows},
        {Id::ExportWord, nullptr, QString(), QString(), "Menu_Export_Word", QStringLiteral("&Word-Dokument"),
         "x-office-document", ctrlAlt(Qt::Key_W), E::TableHasRows},
        {Id::ExportCsv, nullptr, QString(), QString(), "Menu_Export_CSV", QStringLiteral("&CSV-Datei"), "text-csv",
         ctrlAlt(Qt::Key_C), E::TableHasRows},
        {Id::Import, "ToolButton_Import", QStringLiteral("Daten- Import"),
         QStringLiteral("Ablesungen aus CSV-, Excel- und LibreOffice-Dateien übernehmen (Strg+I)"), "Menu_Import",
         QStringLiteral("Daten-&Import"), "document-import", ctrl(Qt::Key_I), E::Always},
        {Id::Jahresuebersicht, "ToolButton_Jahresuebersicht", QStringLiteral("Jahres- übersicht"),
         QStringLiteral("Verbrauch nach Jahren und Monaten (Strg+J)"), "Menu_Jahresuebersicht",
         QStringLiteral("&Jahresübersicht"), "view-calendar-month", ctrl(Qt::Key_J), E::MeterSelected},
        {Id::Tarife, "ToolButton_Tarife", QStringLiteral("Tarife Abschläge"),
         QStringLiteral("Preise, Grundpreis und Abschläge des Zählers"), "Menu_Tarife",
         QStringLiteral("&Tarife und Abschläge"), "view-currency-list", QKeySequence(), E::MeterSelected},
        {Id::Abrechnung, "ToolButton_Abrechnung", QStringLiteral("Abrechnung Prognose"),
         QStringLiteral("Abrechnung und Prognose des Abrechnungsjahres (Strg+B)"), "Menu_Abrechnung",
         QStringLiteral("A&brechnung"), "accessories-calculator", ctrl(Qt::Key_B), E::MeterSelected},
        {Id::RechnungPruefen, "ToolButton_RechnungPruefen", QStringLiteral("Rechnung prüfen"),
         QStringLiteral("Rechnung des Versorgers mit den eigenen Ablesungen vergleichen (Strg+P)"),
         "Menu_RechnungPruefen", QStringLiteral("Rechnung &prüfen"), "document-edit-verify", ctrl(Qt::Key_P),
         E::MeterSelected},
        {Id::ObjektAdd, "ToolButton_Objekt_New", QStringLiteral("Neues Objekt anlegen"),
         QStringLiteral("Ein neues Objekt anlegen (Strg+N)"), "Menu_Objekt_New",
         QStringLiteral("&Neues Objekt anlegen"), "home", ctrl(Qt::Key_N), E::Always},
        {Id::ObjektChange, "ToolButton_Objekt_Change", QStringLiteral("Ein Objekt wählen"),
         QStringLiteral("Nur Zähler eines bestimmten Objektes zeigen (Strg+W)"), "Menu_Objekt_Change",
         QStringLiteral("Ein Objekt &wählen"), "view-filter", ctrl(Qt::Key_W), E::Always},
        {Id::ObjekteList, "ToolButton_Objekte_List", QStringLiteral("Übersicht aller Objekte"),
         QStringLiteral("Objekte bearbeiten und entfernen"), "Menu_Objekte_List",
         QStringLiteral("Übersicht aller &Objekte"), "view-list-details", ctrl(Qt::Key_O), E::Always},
        {Id::KontakteLieferant, "ToolButton_Lieferant", QStringLiteral("Anbieter Lieferant"),
         QStringLiteral("Angaben zum Lieferanten (Strg+L)"), "Menu_Lieferant", QStringLiteral("Anbieter / &Lieferant"),
         "institution", ctrl(Qt::Key_L), E::MeterSelected},
        {Id::KontakteService, "ToolButton_Service", QStringLiteral("Wartung Reparatur"),
         QStringLiteral("Angaben zum Service (Strg+R)"), "Menu_Service", QStringLiteral("Wartung / &Reparatur"),
         "tools", ctrl(Qt::Key_R), E::MeterSelected},
        {Id::KontakteOwner, "ToolButton_Owner", QStringLiteral("Eigentümer Mieter"),
         QStringLiteral("Angaben zum Eigentümer (Strg+E)"), "Menu_Owner", QStringLiteral("&Eigentümer / Mieter"),
         "system-users", ctrl(Qt::Key_E), E::MeterSelected},
        {Id::Termine, "ToolButton_Termine", QStringLiteral("Nächste Ablesetermine"),
         QStringLiteral("Fällige Ablesungen nach Intervall (Strg+T)"), "Menu_Termine",
         QStringLiteral("Nächste Ablese&termine"), "view-calendar", ctrl(Qt::Key_T), E::Always},
        {Id::Config, "ToolButton_Config", QStringLiteral("Programm Einstellungen"),
         QStringLiteral("Einstellungen zum Programm"), nullptr, QString(), "configure", QKeySequence(), E::Always},
        {Id::Backup, "ToolButton_Backup", QStringLiteral("Datensicherung Backup"),
         QStringLiteral("Daten sichern und wieder herstellen (Strg+S)"), "Menu_Backup",
         QStringLiteral("Daten&sicherung"), "document-save-all", ctrl(Qt::Key_S), E::Always},
        {Id::Hilfe, "ToolButton_Hilfe_Themen", QStringLiteral("Programmhilfe aufrufen"),
         QStringLiteral("Programmhilfe aufrufen"), "Menu_Hilfe_Themen", QStringLiteral("&Hilfethemen"), "help-contents",
         QKeySequence(Qt::Key_F1), E::Always},
        {Id::Info, "ToolButton_Hilfe_Info", QStringLiteral("Informationen zum Programm"),
         QStringLiteral("Informationen zum Programm"), "Menu_Hilfe_Info", QStringLiteral("&Information"), "help-about",
         QKeySequence(Qt::Key_F2), E::Always},
        {Id::UpdateCheck, "ToolButton_UpdateCheck", QStringLiteral("Update Check"),
         QStringLiteral("Auf neue Version prüfen"), nullptr, QString(), "view-refresh", QKeySequence(), E::Always},
        {Id::Online, "ToolButton_Hilfe_Online", QStringLiteral("Birkhain im Internet"),
         QStringLiteral("Besuchen Sie Birkhain-Online"), nullptr, QString(), "internet-web-browser", QKeySequence(),
         E::Always},
        {Id::Close, nullptr, QString(), QString(), "Menu_Close", QStringLiteral("Programm &beenden"),
         "application-exit", QKeySequence(), E::Always},
    };
}

// The ribbon: tabs, their tool bars and the buttons on each.
struct RibbonBar
{
    QString caption;
    QList<Id> buttons;
};
struct RibbonTab
{
    QString caption;
    QList<RibbonBar> bars;
};

// Tabs are added in this order, so the ribbon's tab index that the settings file keeps as lastMenu
// depends on it. Each id appears here at most once. A repeated id would leave only its last button
// in m_buttons, and applyEnabling would never reach the earlier button. Every id listed needs a
// buttonName and a buttonCaption in the table.
QList<RibbonTab> ribbonLayout()
{
    return {
        {QStringLiteral("Verbrauchsdaten"),
         {{QStringLiteral("Zähler"),
           {Id::ZaehlerAdd, Id::ZaehlerEdit, Id::ZaehlerDelete, Id::ZaehlerMoveUp, Id::ZaehlerMoveDown}},
          {QStringLiteral("Ablesedaten"), {Id::DatenAdd, Id::DatenEdit, Id::DatenDelete}},
          {QStringLiteral("Ausgabe"), {Id::Auswertung, Id::DruckenPreview, Id::Export, Id::Import}}}},
        {QStringLiteral("Abrechnung"),
         {{QStringLiteral("Kosten"), {Id::Tarife, Id::Abrechnung, Id::RechnungPruefen}},
          {QStringLiteral("Stände"), {Id::Zaehlerwechsel, Id::Stichtag, Id::Jahresuebersicht}}}},
        {QStringLiteral("Objekte"), {{QStringLiteral("Objekte"), {Id::ObjektAdd, Id::ObjektChange, Id::ObjekteList}}}},
        {QStringLiteral("Kontakte"),
         {{QStringLiteral("Kontakte"), {Id::KontakteLieferant, Id::KontakteService, Id::KontakteOwner}}}},
        {QStringLiteral("Optionen"), {{QStringLiteral("Optionen"), {Id::Termine, Id::Config, Id::Backup}}}},
        {QStringLiteral("Hilfe"),
         {{QStringLiteral("Hilfe & Support"), {Id::Hilfe, Id::Info, Id::UpdateCheck, Id::Online}}}},
    };
}

// The application menu, top to bottom. Entries of the object, contact, chart and help submenus
// go without a picture: the submenu shows it.
struct MenuItem
{
    // kind has no default, so items are built only through entry, separator and submenu, which
    // always set it. id is read only for Entry, picture only for Entry, and title, hint, icon and
    // entries only for Submenu.
    enum Kind { Entry, Separator, Submenu } kind;
    Id id = Id::Close;
    bool picture = true;
    QString title;
    QString hint;
    const char *icon = nullptr;
    std::vector<MenuItem> entries;
};

MenuItem entry(Id id, bool picture = true)
{
    // Aggregate initialisation: the values must follow the field order of MenuItem.
    return {MenuItem::Entry, id, picture, {}, {}, nullptr, {}};
}
MenuItem separator()
{
    // Id::Close is only filler here; fill never reads the id of a separator.
    return {MenuItem::Separator, Id::Close, false, {}, {}, nullptr, {}};
}
MenuItem submenu(const QString &title, const QString &hint, const char *icon, std::vector<MenuItem> entries)
{
    return {MenuItem::Submenu, Id::Close, true, title, hint, icon, std::move(entries)};
}

// Every id appears here at most once, because m_actions is keyed by id. Each entry's command needs
// an actionName and a menuCaption. Auswertung1, Auswertung2 and the three export entries have no
// ribbon button, so outside this menu they are reached only through their Ctrl+Alt shortcuts.
std::vector<MenuItem> menuLayout()
{
    return {
        entry(Id::ZaehlerAdd),
        entry(Id::DatenAdd),
        entry(Id::Zaehlerwechsel),
        entry(Id::Stichtag),
        separator(),
        submenu(QStringLiteral("&Grafische Auswertung"), QStringLiteral("Verbrauchsdaten grafisch auswerten"),
                "office-chart-line", {entry(Id::Auswertung1, false), entry(Id::Auswertung2, false)}),
        entry(Id::DruckenPreview),
        submenu(QStringLiteral("Daten e&xportieren"), QStringLiteral("Verbrauchsdaten nach Excel, Word und CSV"),
                "document-export", {entry(Id::ExportExcel), entry(Id::ExportWord), entry(Id::ExportCsv)}),
        entry(Id::Import),
        entry(Id::Jahresuebersicht),
        separator(),
        submenu(QStringLiteral("Abrech&nung"), QStringLiteral("Tarife, Abrechnung und Rechnungsprüfung"),
                "accessories-calculator",
                {entry(Id::Tarife, false), entry(Id::Abrechnung, false), entry(Id::RechnungPruefen, false)}),
        separator(),
        submenu(QStringLiteral("&Objekte"), QStringLiteral("Objekte anlegen und verwalten"), "home",
                {entry(Id::ObjektAdd, false), entry(Id::ObjektChange, false), entry(Id::ObjekteList, false)}),
        submenu(
            QStringLiteral("&Kontakte"), QStringLiteral("Lieferant / Service / Eigentümer"), "system-users",
            {entry(Id::KontakteLieferant, false), entry(Id::KontakteService, false), entry(Id::KontakteOwner, false)}),
        separator(),
        entry(Id::Termine),
        entry(Id::Backup),
        separator(),
        submenu(QStringLiteral("&Hilfe"), QStringLiteral("Hilfethemen und Informationen"), "help-contents",
                {entry(Id::Hilfe, false), entry(Id::Info, false)}),
        separator(),
        entry(Id::Close),
    };
}

// Runs a command for its shortcut key pressed anywhere in the window; installed on the application.
class CommandKeys : public QObject
{
public:
    // Keeps references only. The window and the CommandRuns must outlive the filter, which
    // MainCommandWidgets owns and removes in its destructor.
    CommandKeys(QWidget &window, const CommandRuns &runs) : m_window(window), m_runs(runs) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends ShortcutOverride before KeyPress, so both must be looked at to get ahead of the
        // controls' own shortcuts.
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        auto *w = qobject_cast<QWidget *>(watched);
        // The filter sits on the whole application and sees keys for every window. Keys sent to
        // dialogs or other top-level windows, and any key while this window is inactive, pass on
        // untouched.
        if (!w || w->window() != &m_window || !m_window.isActiveWindow())
            return QObject::eventFilter(watched, event);
        // A popup of this window (the application menu) handles its own keys.
        if (QApplication::activePopupWidget())
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const std::optional<MainCommandId> command = commandForKeyPress(key->modifiers(), key->key());
        if (!command)
            return QObject::eventFilter(watched, event);
        // Claim the key so no control's own shortcut takes it; the key press that follows runs it.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // The key is consumed even when no callable is registered. For example, Ctrl+Z with
        // nothing set for ZaehlerAdd does nothing and still never reaches the focused control.
        m_runs.run(*command);
        return true;
    }

private:
    QWidget &m_window;
    const CommandRuns &m_runs;
};

// Skips setEnabled when the state already matches, so applyEnabling can run on every selection
// change without touching unchanged widgets.
void setEnabledIfChanged(QWidget *w, bool on)
{
    if (w && w->isEnabled() != on)
        w->setEnabled(on);
}

} // namespace

const QList<MainCommand> &mainCommands()
{
    // Built once on first call; the reference stays valid for the rest of the program.
    static const QList<MainCommand> commands = makeCommands();
    return commands;
}

// A linear search over the table. Each id passed in must have an entry in makeCommands; otherwise
// control reaches Q_UNREACHABLE.
const MainCommand &mainCommand(MainCommandId id)
{
    for (const MainCommand &c : mainCommands())
        if (c.id == id)
            return c;
    Q_UNREACHABLE();
}

// Example: with meterCount 3, index 2 turns MoveUp on and MoveDown off, because 2 < 2 fails. Index
// 1 turns both on, and index 0 only MoveDown. MeterAboveFirst reads only the index, so it relies
// on meterIndex staying -1 while no meter is selected.
bool commandEnabled(CommandEnabling rule, const CommandState &s)
{
    switch (rule) {
    case E::Always:
        return true;
    case E::MeterSelected:
        return s.meterSelected;
    case E::ReadingSelected:
        return s.readingSelected;
    case E::TableHasRows:
        return s.tableHasRows;
    case E::MeterAboveFirst:
        return s.meterIndex > 0;
    case E::MeterBeforeLast:
        return s.meterSelected && s.meterIndex >= 0 && s.meterIndex < s.meterCount - 1;
    }
    // Reached only for a value outside the listed enumerators.
    return true;
}

std::optional<MainCommandId> commandForKeyPress(Qt::KeyboardModifiers modifiers, int key)
{
    // Builds a chord from the wanted modifiers and the key alone, so other modifiers held, such as
    // Shift, drop out of the match. The first table entry whose first chord matches wins.
    auto find = [key](Qt::KeyboardModifiers wanted) -> std::optional<MainCommandId> {
        const QKeyCombination combination(wanted, Qt::Key(key));
        for (const MainCommand &c : mainCommands())
            if (!c.shortcut.isEmpty() && c.shortcut[0] == combination)
                return c.id;
        return std::nullopt;
    };
    if (modifiers & Qt::ControlModifier) {
        // Ctrl with anything but a letter, such as a digit, an arrow or a function key, never maps
        // to a command.
        if (key < Qt::Key_A || key > Qt::Key_Z)
            return std::nullopt;
        // Example: Ctrl+Alt+W finds ExportWord. Ctrl+Alt+Z has no Ctrl+Alt entry and falls back to
        // Ctrl+Z, which gives ZaehlerAdd. Ctrl+Shift+A ignores Shift and gives DatenAdd.
        if (modifiers & Qt::AltModifier)
            if (auto id = find(Qt::ControlModifier | Qt::AltModifier))
                return id;
        return find(Qt::ControlModifier);
    }
    // Other modifiers held with F1 or F2 are not checked, so Shift+F1 still maps to Hilfe.
    if (key == Qt::Key_F1 || key == Qt::Key_F2)
        return find(Qt::NoModifier);
    return std::nullopt;
}

void CommandRuns::set(MainCommandId id, Run run)
{
    // Replaces any earlier callable for the id. Setting an empty Run makes run return false again.
    m_runs[id] = std::move(run);
}

bool CommandRuns::run(MainCommandId id) const
{
    const auto it = m_runs.find(id);
    // A missing entry and an empty callable both count as not registered.
    if (it == m_runs.end() || !it->second)
        return false;
    // A copy: the command may replace its own callable while it runs.
    const Run run = it->second;
    run();
    return true;
}

// The window and runs are held by reference and must outlive this object. Key preview stays off
// until setKeyPreview(true).
MainCommandWidgets::MainCommandWidgets(QWidget &window, const CommandRuns &runs, TTavoRibbonMenu &ribbon,
                                       const QFont &barFont)
    : m_window(window), m_runs(runs)
{
    buildRibbon(ribbon, barFont);
    buildMenu();
}

MainCommandWidgets::~MainCommandWidgets()
{
    // Removes the filter from the application before the unique_ptr deletes it, so qApp never
    // keeps a dangling filter.
    setKeyPreview(false);
}

void MainCommandWidgets::setKeyPreview(bool on)
{
    // A non-null m_keyPreview means the preview is on, so repeated calls with the same value do
    // nothing.
    if (on == bool(m_keyPreview))
        return;
    if (on) {
        m_keyPreview = std::make_unique<CommandKeys>(m_window, m_runs);
        qApp->installEventFilter(m_keyPreview.get());
    } else {
        qApp->removeEventFilter(m_keyPreview.get());
        m_keyPreview.reset();
    }
}

TTavoRibbonToolButton *MainCommandWidgets::button(MainCommandId id) const
{
    auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

QAction *MainCommandWidgets::action(MainCommandId id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void MainCommandWidgets::buildRibbon(TTavoRibbonMenu &ribbon, const QFont &barFont)
{
    for (const RibbonTab &tabLayout : ribbonLayout()) {
        TTavoRibbonMenuTab *tab = ribbon.addTab(tabLayout.caption);
        for (const RibbonBar &barLayout : tabLayout.bars) {
            TTavoRibbonToolBar *bar = tab->toolBar()->addToolBar(barLayout.caption);
            bar->setMenuFont(barFont);
            // The object name comes from the caption, for example "ToolBar_Zähler". It stays
            // unique only as long as the bar captions do.
            bar->setObjectName(QStringLiteral("ToolBar_") + barLayout.caption);
            for (Id id : barLayout.buttons) {
                const MainCommand &c = mainCommand(id);
                TTavoRibbonToolButton *button =
                    bar->addButton(c.buttonCaption, appIcon(QLatin1String(c.picture)), c.hint);
                button->setObjectName(QLatin1String(c.buttonName));
                // Two-line captions carry "- " or a space at the break. Removing "- " and
                // simplifying gives one-line names: "Zähler- wechsel" becomes "Zählerwechsel", and
                // "Daten- Export " becomes "DatenExport".
                button->setAccessibleName(
                    QString(c.buttonCaption).replace(QLatin1String("- "), QString()).simplified());
                button->setAccessibleDescription(c.hint);
                // The window is the context object, so the connection ends with the window. The
                // lambda reads m_runs through this, so this object must live as long as the button
                // can be clicked.
                QObject::connect(button, &QAbstractButton::clicked, &m_window, [this, id] { m_runs.run(id); });
                m_buttons[id] = button;
            }
        }
    }
}

void MainCommandWidgets::buildMenu()
{
    // Parented to the window, which deletes it; m_menu is only a non-owning pointer.
    m_menu = new QMenu(&m_window);
    m_menu->setObjectName(QStringLiteral("RibbonPopupMenu_App"));
    m_menu->setToolTipsVisible(true);

    // Held in a std::function so the lambda can call itself for nested submenus. It captures by
    // reference, which holds because it runs only inside buildMenu.
    std::function<void(QMenu *, const std::vector<MenuItem> &)> fill = [&](QMenu *menu,
                                                                           const std::vector<MenuItem> &items) {
        for (const MenuItem &item : items) {
            switch (item.kind) {
            case MenuItem::Separator:
                menu->addSeparator();
                break;
            case MenuItem::Submenu: {
                QMenu *sub = menu->addMenu(item.title);
                sub->setToolTipsVisible(true);
                sub->menuAction()->setToolTip(item.hint);
                sub->menuAction()->setStatusTip(item.hint);
                if (item.icon)
                    sub->setIcon(appIcon(QLatin1String(item.icon)));
                fill(sub, item.entries);
                break;
            }
            case MenuItem::Entry: {
                const MainCommand &c = mainCommand(item.id);
                QAction *a = menu->addAction(c.menuCaption);
                a->setObjectName(QLatin1String(c.actionName));
                // Submenu entries pass picture false, so only the submenu shows an icon. Commands
                // without a picture get none in any case.
                if (item.picture && c.picture)
                    a->setIcon(appIcon(QLatin1String(c.picture)));
                // Shortcuts are only shown here; the window's key handler runs them, so the action
                // must not react to them a second time.
                a->setShortcut(c.shortcut);
                // WidgetShortcut keeps the shortcut shown in the menu while stopping it from
                // firing as a window-wide shortcut.
                a->setShortcutContext(Qt::WidgetShortcut);
                const Id id = item.id;
                QObject::connect(a, &QAction::triggered, &m_window, [this, id] { m_runs.run(id); });
                m_actions[id] = a;
                break;
            }
            }
        }
    };
    fill(m_menu, menuLayout());
}

void MainCommandWidgets::applyEnabling(const CommandState &state)
{
    // Walks the whole table. button and action return nullptr for commands without that widget,
    // and those are skipped.
    for (const MainCommand &c : mainCommands()) {
        const bool on = commandEnabled(c.enabling, state);
        setEnabledIfChanged(button(c.id), on);
        if (QAction *a = action(c.id); a && a->isEnabled() != on)
            a->setEnabled(on);
    }
}

} // namespace zx
