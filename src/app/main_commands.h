#pragma once

#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;
class TTavoRibbonMenu;
class TTavoRibbonToolButton;

namespace zx {

// Every command of the main window, in the order of the command table.
enum class MainCommandId {
    ZaehlerAdd,
    ZaehlerEdit,
    ZaehlerDelete,
    ZaehlerMoveUp,
    ZaehlerMoveDown,
    DatenAdd,
    DatenEdit,
    DatenDelete,
    Zaehlerwechsel,
    Stichtag,
    Auswertung,
    Auswertung1,
    Auswertung2,
    DruckenPreview,
    Export,
    ExportExcel,
    ExportWord,
    ExportCsv,
    Import,
    Jahresuebersicht,
    Tarife,
    Abrechnung,
    RechnungPruefen,
    ObjektAdd,
    ObjektChange,
    ObjekteList,
    KontakteLieferant,
    KontakteService,
    KontakteOwner,
    Termine,
    Config,
    Backup,
    Hilfe,
    Info,
    UpdateCheck,
    Online,
    Close,
};

// When a command's ribbon button and menu entry are enabled.
enum class CommandEnabling {
    Always,
    MeterSelected,
    ReadingSelected,
    TableHasRows,
    MeterAboveFirst, // the selected meter can move up
    MeterBeforeLast, // the selected meter can move down
};

// The selection the enabling rules look at.
struct CommandState
{
    int meterIndex = -1;
    int meterCount = 0;
    bool meterSelected = false;
    bool readingSelected = false;
    bool tableHasRows = false;
};

// One command of the main window: how the ribbon, the application menu and the keyboard reach it,
// and what it runs.
struct MainCommand
{
    MainCommandId id;
    const char *buttonName; // ribbon button; nullptr: none
    QString buttonCaption;
    QString hint;
    const char *actionName; // application-menu entry; nullptr: none
    QString menuCaption;
    const char *picture; // theme icon name; nullptr: none
    // Answered by the window's key handler and shown beside the menu entry.
    QKeySequence shortcut;
    CommandEnabling enabling;
};

// The command table.
const QList<MainCommand> &mainCommands();
const MainCommand &mainCommand(MainCommandId id);

// Whether a command is enabled for a selection.
bool commandEnabled(CommandEnabling rule, const CommandState &state);

// The command a key press runs, if any: Ctrl with a letter runs the command of that Ctrl shortcut
// whatever Alt and Shift do (Ctrl+Alt with a letter first runs the menu entry that shows it);
// without Ctrl, F1 and F2.
std::optional<MainCommandId> commandForKeyPress(Qt::KeyboardModifiers modifiers, int key);

// What each command of a window runs: one callable per command. The window registers its own
// commands, each feature registers the commands that open its windows; a command without a
// callable does nothing.
class CommandRuns
{
public:
    using Run = std::function<void()>;
    void set(MainCommandId id, Run run);
    // Runs the command's callable; false when none is registered.
    bool run(MainCommandId id) const;

private:
    std::map<MainCommandId, Run> m_runs;
};

// The ribbon buttons and application-menu entries made from the command table for one window.
class MainCommandWidgets
{
public:
    // Fills the ribbon's tabs with their tool bars and buttons (in the given tool bar font) and
    // builds the application menu; buttons, entries and shortcut keys run `runs`.
    MainCommandWidgets(QWidget &window, const CommandRuns &runs, TTavoRibbonMenu &ribbon, const QFont &barFont);
    ~MainCommandWidgets();

    QMenu *menu() const { return m_menu; }
    TTavoRibbonToolButton *button(MainCommandId id) const;
    QAction *action(MainCommandId id) const;

    // Enables and disables buttons and menu entries for the selection; widgets whose state already
    // matches are left alone.
    void applyEnabling(const CommandState &state);

    // Key preview: while on, the window sees every key of its controls first and runs the
    // commands' shortcut keys (commandForKeyPress) before any control's own shortcut takes them.
    void setKeyPreview(bool on);

private:
    void buildRibbon(TTavoRibbonMenu &ribbon, const QFont &barFont);
    void buildMenu();

    QWidget &m_window;
    const CommandRuns &m_runs;
    QMenu *m_menu = nullptr;
    std::map<MainCommandId, TTavoRibbonToolButton *> m_buttons;
    std::map<MainCommandId, QAction *> m_actions;
    std::unique_ptr<QObject> m_keyPreview;
};

} // namespace zx
