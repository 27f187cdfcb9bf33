#pragma once

#include "controls/tavo_ribbon_styles.h"
#include "controls/tavo_ribbon_tool_bar.h"

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class TTavoRibbonMenu;

// One tab of the ribbon's tab row; it is also the tab's collection item (caption, ShowTab, tool
// bar, ID). The ribbon creates and frees it.
class TTavoRibbonMenuTab : public QWidget
{
    Q_OBJECT

public:
    ~TTavoRibbonMenuTab() override;

    TTavoRibbonMenu *ribbon() const { return m_ribbon; }
    int id() const { return m_id; }
    // Collection index in the ribbon.
    int index() const;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // A hidden tab takes no room in the tab row.
    bool showTab() const { return m_showTab; }
    void setShowTab(bool on);
    // The tool bar shown while this tab is active. The ribbon takes it over (reparents and frees
    // it); the previous one is freed.
    TTavoRibbonToolBar *toolBar() const { return m_toolBar.data(); }
    void setToolBar(TTavoRibbonToolBar *bar);

    bool isActive() const { return m_active; }
    bool isHovered() const { return m_hover; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class TTavoRibbonMenu;
    TTavoRibbonMenuTab(TTavoRibbonMenu *ribbon, int id);

    TTavoRibbonMenu *m_ribbon;
    int m_id;
    QString m_caption;
    // The caption's width in the bold menu font; -1 until measured again (caption or font changed).
    mutable int m_captionWidth = -1;
    bool m_showTab = true;
    bool m_active = false;
    bool m_hover = false;
    QPointer<TTavoRibbonToolBar> m_toolBar;
};

using TTabCollectionItem = TTavoRibbonMenuTab;

// The application-menu button at the left end of the tab row. Its settings live in the ribbon
// (TTavoRibbonMenu::menuButton()).
class TTavoRibbonMenuButton : public QWidget
{
    Q_OBJECT

public:
    TTavoRibbonMenu *ribbon() const { return m_ribbon; }
    bool isHovered() const { return m_hover; }
    // Raises the ribbon's menuButtonClicked() and opens the popup below the button; what a mouse
    // press does (and what assistive tools call). Opened from the keyboard, the popup's first
    // entry is marked so that the arrow keys and Enter work at once.
    void trigger(bool fromKeyboard = false);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    friend class TTavoRibbonMenu;
    explicit TTavoRibbonMenuButton(TTavoRibbonMenu *ribbon);

    TTavoRibbonMenu *m_ribbon;
    bool m_hover = false;
};

// The ribbon: a row of tabs with the application-menu button at its left end, and below it the
// tool bar of the active tab. 119 pixels high, 25 when collapsed.
class TTavoRibbonMenu : public QWidget
{
    Q_OBJECT

public:
    // Asked before the active tab changes; returning false refuses the change.
    using BeforeChangeHandler = std::function<bool(TTavoRibbonMenu *sender, int newIndex)>;

    static constexpr int kTabRowHeight = zx::kTabRowHeight;
    static constexpr int kFullHeight = 119;

    explicit TTavoRibbonMenu(QWidget *parent = nullptr);
    ~TTavoRibbonMenu() override;

    // MenuTabs. A new tab gets an empty tool bar of its own (tab->toolBar()), in the ribbon's style
    // and font; an empty caption becomes "MenuTab " + its index.
    TTavoRibbonMenuTab *addTab(const QString &caption = QString());
    void removeTab(int index);
    int tabCount() const { return static_cast<int>(m_tabs.size()); }
    TTavoRibbonMenuTab *tab(int index) const;
    TTavoRibbonMenuTab *tabById(int id) const;

    // Collection index of the active tab, -1 before the first selection.
    int tabIndex() const { return m_tabIndex; }
    // Selects a tab; false when the index is out of range or the change was refused.
    bool setTabIndex(int index);
    void setBeforeChangeHandler(BeforeChangeHandler handler) { m_beforeChange = std::move(handler); }

    const TTavoRibbonMenuButtonPropertys &menuButton() const { return m_menuButton; }
    void setMenuButton(const TTavoRibbonMenuButtonPropertys &props);
    TTavoRibbonMenuButton *menuButtonControl() const { return m_menuButtonControl; }

    QFont menuFont() const { return m_menuFont; }
    // Sets the font of tabs and menu button and passes it on to every tab's tool bar; set the tool
    // bars' own font afterwards when it differs.
    void setMenuFont(const QFont &font);
    TTavoRibbonFontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(TTavoRibbonFontStyle style);

    TTavoRibbonStyle menuStyle() const { return m_menuStyle; }
    // Loads the style's colours into MenuColors, the menu button and every tab's tool bar.
    void setMenuStyle(TTavoRibbonStyle style);
    const TTavoRibbonMenuColors &menuColors() const { return m_colors; }
    void setMenuColors(const TTavoRibbonMenuColors &colors);

    bool activeBold() const { return m_activeBold; }
    void setActiveBold(bool on);

    // Only the tab row is shown; the tool bars are hidden.
    bool collapse() const { return m_collapse; }
    void setCollapse(bool on);

    // Keys that open the application menu from anywhere in the window (for example F10).
    void setMenuButtonShortcuts(const QList<QKeySequence> &keys);
    // The next or previous shown tab, from the active one; wraps around. -1 without shown tabs.
    int neighbourTab(int step) const;

    // The font tabs and menu button measure their width with.
    QFont boldMenuFont() const;
    // Places menu button and tabs; runs by itself whenever tabs, font, colours or the menu button change.
    void layoutTabs();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // After the active tab changed (OnChange).
    void changed(int index);
    // The application-menu button was pressed (OnMenuButtonClick), just before its popup opens.
    void menuButtonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
    // Ctrl+Page Up/Down (from anywhere in the ribbon) and, on the tab row itself, Left and Right
    // switch tabs.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class TTavoRibbonMenuTab;
    // Selects a tab from the keyboard; focus moves on to the new tool bar's first button when it
    // was on a button of the old one.
    void stepTab(int step);
    // The menu font and its bold form, without laying anything out.
    void setMenuFontOnly(const QFont &font);
    void placeToolBar(TTavoRibbonToolBar *bar);
    void updateToolBarVisibility();

    QList<TTavoRibbonMenuTab *> m_tabs;
    int m_tabIndex = -1;
    int m_nextId = 0;
    BeforeChangeHandler m_beforeChange;
    TTavoRibbonMenuButtonPropertys m_menuButton;
    TTavoRibbonMenuButton *m_menuButtonControl;
    QFont m_menuFont;
    QFont m_boldMenuFont; // kept with m_menuFont: a font made anew is looked up anew on every use
    TTavoRibbonFontStyle m_fontStyle = rfsSystem;
    TTavoRibbonStyle m_menuStyle = rsSilver;
    TTavoRibbonMenuColors m_colors;
    bool m_activeBold = false;
    bool m_collapse = false;
    QList<QObject *> m_menuShortcuts;
};
