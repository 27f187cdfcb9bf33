/*
 * Builds TTavoRibbonMenu ribbons and checks their pixel layout, tab switching, collapse, button
 * sizing, access letters, accessibility, the menu button popup and screenshots. A ribbon holds
 * tabs. Each tab owns a tool bar, which holds nested tool bars, buttons, group marks and
 * separators. buildMainRibbon fills a ribbon the way the main window does, and several tests look
 * buttons up again by object name through findButton. Tests that need focus or painting show the
 * ribbon and wait until it is exposed or active before sending input.
 */
#include "controls/tavo_ribbon_menu.h"
#include "screenshot.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

namespace {

// The icon is taken from the current theme by name, and the style's standard icon is used if the
// theme has none.
QIcon themeIcon(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

// name becomes the object name that findButton searches for. caption and hint are UTF-8 because
// they contain umlauts.
struct ButtonSpec
{
    const char *name;
    const char *caption;
    const char *hint;
    const char *icon;
    QStyle::StandardPixmap fallback;
};

// Adds one nested bar to outer, with a button for each spec in order, and closes it with a
// separator. buttonLayoutFollowsModes shows that this closing separator sets where the bar ends.
TTavoRibbonToolBar *addBar(TTavoRibbonToolBar *outer, const QString &caption, std::initializer_list<ButtonSpec> specs)
{
    TTavoRibbonToolBar *bar = outer->addToolBar(caption);
    for (const ButtonSpec &s : specs) {
        TTavoRibbonToolButton *b =
            bar->addButton(QString::fromUtf8(s.caption), themeIcon(s.icon, s.fallback), QString::fromUtf8(s.hint));
        b->setObjectName(QString::fromLatin1(s.name));
    }
    bar->addSeparator();
    return bar;
}

// The ribbon as the main window builds it.
void buildMainRibbon(TTavoRibbonMenu &ribbon)
{
    // Style and fonts are set before any tab or button is added. Each tab's bar gets the 9-point
    // font.
    ribbon.setMenuStyle(rsWindows7);
    ribbon.setMenuFont(QFont(QStringLiteral("Segoe UI"), 10));
    const QFont barFont(QStringLiteral("Segoe UI"), 9);

    TTavoRibbonMenuTab *daten = ribbon.addTab(QStringLiteral("Verbrauchsdaten"));
    daten->toolBar()->setMenuFont(barFont);
    addBar(daten->toolBar(), QStringLiteral("Zähler"),
           {{"ToolButton_Zaehler_Add", "Neuen Zähler hinzufügen", "Neuen Zähler hinzufügen (Strg+Z)", "list-add",
             QStyle::SP_FileIcon},
            {"ToolButton_Zaehler_Edit", "Zählerdaten bearbeiten", "Angaben zum Zähler bearbeiten",
             "document-properties", QStyle::SP_FileDialogDetailedView},
            {"ToolButton_Zaehler_Delete", "Zähler entfernen", "Gewählten Zähler löschen", "edit-delete",
             QStyle::SP_TrashIcon},
            {"ToolButton_Zaehler_MoveUp", "Nach oben verschieben", "Zähler nach oben verschieben", "go-up",
             QStyle::SP_ArrowUp},
            {"ToolButton_Zaehler_MoveDown", "Nach unten verschieben", "Zähler nach unten verschieben", "go-down",
             QStyle::SP_ArrowDown}});
    addBar(daten->toolBar(), QStringLiteral("Ablesedaten"),
           {{"ToolButton_Daten_Add", "Neue Ablesung aufnehmen", "Neue Ablesedaten aufnehmen (Strg+A)", "document-new",
             QStyle::SP_FileIcon},
            {"ToolButton_Daten_Edit", "Ablesedaten bearbeiten", "Gewählte Ablesedaten bearbeiten", "document-open",
             QStyle::SP_FileDialogContentsView},
            {"ToolButton_Daten_Delete", "Ablesung entfernen", "Gewählte Ablesedaten löschen", "edit-clear",
             QStyle::SP_DialogDiscardButton}});
    // The captions "Druck- vorschau" and "Daten- Export " are wrapped into two lines by the
    // autosize rule tested in autosizeWidth, and the trailing blank is dropped there.
    addBar(daten->toolBar(), QStringLiteral("Ausgabe"),
           {{"ToolButton_Auswertung", "Grafische Auswertung", "Verbrauchsdaten grafisch auswerten (Strg+G)",
             "applications-graphics", QStyle::SP_ComputerIcon},
            {"ToolButton_Drucken_Preview", "Druck- vorschau", "Verbrauchsdaten drucken (Strg+D)", "document-print",
             QStyle::SP_FileDialogInfoView},
            {"ToolButton_Export", "Daten- Export ", "Verbrauchsdaten exportieren (Strg+X)", "document-save-as",
             QStyle::SP_DialogSaveButton}});

    TTavoRibbonMenuTab *objekte = ribbon.addTab(QStringLiteral("Objekte"));
    objekte->toolBar()->setMenuFont(barFont);
    addBar(objekte->toolBar(), QStringLiteral("Objekte"),
           {{"ToolButton_Objekt_New", "Neues Objekt anlegen", "Ein neues Objekt anlegen (Strg+N)", "folder-new",
             QStyle::SP_FileDialogNewFolder},
            {"ToolButton_Objekt_Change", "Ein Objekt wählen", "Nur Zähler eines bestimmten Objektes zeigen (Strg+W)",
             "edit-find", QStyle::SP_DirIcon},
            {"ToolButton_Objekte_List", "Übersicht aller Objekte", "Objekte bearbeiten und entfernen",
             "view-list-details", QStyle::SP_FileDialogListView}});
    // These three tabs carry no bars. They still take their place in the tab row and are reached
    // by index, as tab(2) and tab(3) are later.
    for (const char *caption : {"Kontakte", "Optionen", "Hilfe"}) {
        TTavoRibbonMenuTab *t = ribbon.addTab(QString::fromUtf8(caption));
        t->toolBar()->setMenuFont(barFont);
    }
    // No before-change handler exists yet, so this switch cannot be refused.
    ribbon.setTabIndex(0);
}

// Every accessible name below the interface, depth first.
void collectNames(QAccessibleInterface *iface, QStringList &names)
{
    // A null interface ends this branch of the walk.
    if (!iface)
        return;
    names << iface->text(QAccessible::Name);
    for (int i = 0; i < iface->childCount(); ++i)
        collectNames(iface->child(i), names);
}

} // namespace

class TestRibbon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tabLayoutSkipsHiddenTabs();
    void refusedChangeKeepsTabAndBar();
    void collapseLeavesTabRow();
    void buttonLayoutFollowsModes();
    void autosizeWidth_data();
    void autosizeWidth();
    void disabledButtonIgnoresClickAndAccessLetter();
    void accessLetterNeedsVisibleBar();
    void accessibilityReadsTexts();
    void menuButtonOpensPopup();
    void screenshots();
};

// The theme is set once for all tests, so themeIcon looks names up in the same icon theme on every
// run.
void TestRibbon::initTestCase()
{
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

void TestRibbon::tabLayoutSkipsHiddenTabs()
{
    TTavoRibbonMenu ribbon;
    TTavoRibbonMenuTab *a = ribbon.addTab(QStringLiteral("Verbrauchsdaten"));
    TTavoRibbonMenuTab *b = ribbon.addTab(QStringLiteral("Objekte"));
    TTavoRibbonMenuTab *c = ribbon.addTab(QStringLiteral("Kontakte"));
    ribbon.show();

    // Tabs are measured with the bold menu font. The menu button is the caption advance plus 32 at
    // (0, 1), 23 pixels high, and each tab is its caption advance plus 16 after a 2-pixel gap.
    const QFontMetrics bold(ribbon.boldMenuFont());
    const int menuWidth = bold.horizontalAdvance(ribbon.menuButton().Caption) + 32;
    QCOMPARE(ribbon.menuButtonControl()->geometry(), QRect(0, 1, menuWidth, 23));
    QCOMPARE(a->x(), menuWidth + 2);
    QCOMPARE(a->width(), bold.horizontalAdvance(QStringLiteral("Verbrauchsdaten")) + 16);
    QCOMPARE(b->x(), a->x() + a->width() + 2);
    const int bX = b->x();

    b->setShowTab(false);
    QVERIFY(!b->isVisible());
    // A hidden tab leaves no gap, so c moves to where b was.
    QCOMPARE(c->x(), bX);

    TTavoRibbonMenuButtonPropertys props = ribbon.menuButton();
    props.ShowButton = false;
    ribbon.setMenuButton(props);
    QVERIFY(!ribbon.menuButtonControl()->isVisible());
    // Without the menu button the first tab starts at the 2-pixel gap alone.
    QCOMPARE(a->x(), 2);

    // A tab added without a caption is named after its index. The hidden tab still counts, so the
    // fourth tab is "MenuTab 3" and tabCount is 4.
    QCOMPARE(ribbon.addTab()->caption(), QStringLiteral("MenuTab 3"));
    QCOMPARE(ribbon.tabCount(), 4);

    // Widths are kept per tab; a new caption or a new font measures again.
    a->setCaption(QStringLiteral("Daten"));
    QCOMPARE(a->width(), bold.horizontalAdvance(QStringLiteral("Daten")) + 16);
    ribbon.setFontStyle(rfsLarge);
    const QFontMetrics large(ribbon.boldMenuFont());
    // This guard makes sure the large style really changes the width, so that the next comparison
    // proves the tab was measured again.
    QVERIFY(large.horizontalAdvance(QStringLiteral("Daten")) != bold.horizontalAdvance(QStringLiteral("Daten")));
    QCOMPARE(a->width(), large.horizontalAdvance(QStringLiteral("Daten")) + 16);
    QCOMPARE(c->x(), a->x() + a->width() + 2);
}

void TestRibbon::refusedChangeKeepsTabAndBar()
{
    TTavoRibbonMenu ribbon;
    buildMainRibbon(ribbon);
    ribbon.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
    QCOMPARE(ribbon.tabIndex(), 0);

    QList<int> asked;
    bool allow = false;
    // The handler gets the requested index and returns whether the switch may happen. setTabIndex
    // and a mouse click on a tab both ask it, in the order they occur.
    ribbon.setBeforeChangeHandler([&](TTavoRibbonMenu *, int index) {
        asked << index;
        return allow;
    });
    QSignalSpy changed(&ribbon, &TTavoRibbonMenu::changed);

    // A refused switch makes setTabIndex return false, and nothing changes: the active flag, bar
    // visibility and the changed signal all stay as they were.
    QVERIFY(!ribbon.setTabIndex(2));
    QTest::mouseClick(ribbon.tab(1), Qt::LeftButton);
    QCOMPARE(asked, QList<int>({2, 1}));
    QCOMPARE(ribbon.tabIndex(), 0);
    QVERIFY(ribbon.tab(0)->isActive());
    QVERIFY(!ribbon.tab(1)->isActive());
    QVERIFY(ribbon.tab(0)->toolBar()->isVisible());
    QVERIFY(!ribbon.tab(1)->toolBar()->isVisible());
    QCOMPARE(changed.count(), 0);

    allow = true;
    QTest::mouseClick(ribbon.tab(1), Qt::LeftButton);
    QCOMPARE(ribbon.tabIndex(), 1);
    QVERIFY(ribbon.tab(1)->isActive());
    QVERIFY(!ribbon.tab(0)->isActive());
    QVERIFY(ribbon.tab(1)->toolBar()->isVisible());
    QVERIFY(!ribbon.tab(0)->toolBar()->isVisible());
    QCOMPARE(changed.count(), 1);
    // The changed signal carries the new tab index as its first argument.
    QCOMPARE(changed.at(0).at(0).toInt(), 1);

    // An index past the last tab is refused and leaves the active tab as it was.
    QVERIFY(!ribbon.setTabIndex(7));
    QCOMPARE(ribbon.tabIndex(), 1);

    // Removing a tab before the active one keeps the same tab active.
    ribbon.removeTab(0);
    // The active tab was at index 1. After the removal the same tab is at index 0, so tabIndex
    // follows it.
    QCOMPARE(ribbon.tabIndex(), 0);
    QCOMPARE(ribbon.tab(0)->caption(), QStringLiteral("Objekte"));
}

void TestRibbon::collapseLeavesTabRow()
{
    TTavoRibbonMenu ribbon;
    buildMainRibbon(ribbon);
    ribbon.show();
    // The tab row takes 25 pixels and the active bar 94 more below it, giving 119.
    QCOMPARE(ribbon.height(), 119);
    QCOMPARE(ribbon.tab(0)->toolBar()->geometry(), QRect(0, 25, ribbon.width(), 94));

    ribbon.setCollapse(true);
    // Collapsing keeps only the 25-pixel tab row: the bar hides while the tabs stay visible.
    QCOMPARE(ribbon.height(), 25);
    QVERIFY(!ribbon.tab(0)->toolBar()->isVisible());
    QVERIFY(ribbon.tab(0)->isVisible());

    ribbon.setCollapse(false);
    QCOMPARE(ribbon.height(), 119);
    QVERIFY(ribbon.tab(0)->toolBar()->isVisible());
}

void TestRibbon::buttonLayoutFollowsModes()
{
    TTavoRibbonToolBar bar;
    bar.setAutoWidth(true);
    TTavoRibbonToolButton *one = bar.addButton(QStringLiteral("Eins"));
    TTavoRibbonToolButton *group = bar.addGroup();
    TTavoRibbonToolButton *hidden = bar.addButton(QStringLiteral("Versteckt"));
    // An empty caption gets "Button" plus the index. The group mark and the hidden button count,
    // so this is "Button 3".
    TTavoRibbonToolButton *two = bar.addButton(QString());
    TTavoRibbonToolButton *closing = bar.addSeparator();
    hidden->setShowButton(false);

    QCOMPARE(two->caption(), QStringLiteral("Button 3"));
    // Buttons start at x 4 and y 3 and are 68 high, with 2 pixels after each one. A group mark is
    // 3 wide and 72 high. The hidden button takes no room, so two directly follows the group.
    QCOMPARE(one->geometry(), QRect(4, 3, one->width(), 68));
    QCOMPARE(group->geometry(), QRect(one->x() + one->width() + 2, 3, 3, 72));
    QCOMPARE(two->x(), group->x() + 3 + 2);
    // The closing separator gets an extra 2 pixels of gap, spans y 0 to 92 and is 3 wide.
    QCOMPARE(closing->geometry(), QRect(two->x() + two->width() + 2 + 2, 0, 3, 93));
    // The closing separator ends the bar.
    QCOMPARE(bar.width(), closing->x() + 3);
    QCOMPARE(bar.height(), 94);

    // Nested bars line up one after the other.
    TTavoRibbonToolBar outer;
    TTavoRibbonToolBar *first = outer.addToolBar(QStringLiteral("A"));
    first->addButton(QStringLiteral("Eins"));
    first->addSeparator();
    TTavoRibbonToolBar *second = outer.addToolBar(QStringLiteral("B"));
    second->addButton(QStringLiteral("Zwei"))->setObjectName(QStringLiteral("ToolButton_Zwei"));
    second->addSeparator();
    QCOMPARE(first->pos(), QPoint(0, 0));
    // Nested bars sit side by side at y 0. Growing the first one shifts the second to the right.
    QCOMPARE(second->pos(), QPoint(first->width(), 0));
    const int secondX = second->x();
    first->addButton(QStringLiteral("Noch einer"));
    QVERIFY(second->x() > secondX);
    // findButton also searches nested bars and matches on object name.
    QCOMPARE(outer.findButton(QStringLiteral("ToolButton_Zwei")), second->button(0));
}

void TestRibbon::autosizeWidth_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("autosize");
    QTest::addColumn<int>("fixedWidth");
    QTest::addColumn<QStringList>("lines");

    // Autosized captions break at blanks into at most two lines. With three words, the split whose
    // wider line is narrower is kept.
    QTest::newRow("two words wrap into two lines") << QStringLiteral("Druck- vorschau") << true << 0
                                                   << QStringList{QStringLiteral("Druck-"), QStringLiteral("vorschau")};
    QTest::newRow("trailing blank is trimmed") << QStringLiteral("Daten- Export ") << true << 0
                                               << QStringList{QStringLiteral("Daten-"), QStringLiteral("Export")};
    QTest::newRow("three words keep the narrower split")
        << QStringLiteral("Informationen zum Programm") << true << 0
        << QStringList{QStringLiteral("Informationen"), QStringLiteral("zum Programm")};
    QTest::newRow("short caption stays at least 38")
        << QStringLiteral("OK") << true << 0 << QStringList{QStringLiteral("OK")};
    QTest::newRow("empty caption") << QStringLiteral("") << true << 0 << QStringList{};
    // The '&' marks the access letter and is not shown, so it adds no width.
    QTest::newRow("access mark takes no room")
        << QStringLiteral("&Drucken") << true << 0 << QStringList{QStringLiteral("Drucken")};
    QTest::newRow("fixed width") << QStringLiteral("Druck- vorschau") << false << 50
                                 << QStringList{QStringLiteral("Druck-"), QStringLiteral("vorschau")};
    // A fixed width below 24 is raised to 24, and the caption still wraps the same way.
    QTest::newRow("fixed width at least 24") << QStringLiteral("X") << false << 10 << QStringList{QStringLiteral("X")};
}

void TestRibbon::autosizeWidth()
{
    QFETCH(QString, caption);
    QFETCH(bool, autosize);
    QFETCH(int, fixedWidth);
    QFETCH(QStringList, lines);

    TTavoRibbonToolBar bar;
    bar.setMenuFont(QFont(QStringLiteral("Segoe UI"), 9));
    TTavoRibbonToolButton *b = bar.addButton(caption);
    b->setAutosize(autosize);
    b->setButtonWidth(fixedWidth);
    QCOMPARE(b->captionLines(), lines);

    int expected = std::max(fixedWidth, 24);
    if (autosize) {
        // Lines are measured in the bold version of the bar's font. The autosized width is the
        // widest line plus 6, but never below 38.
        QFont bold = bar.menuFont();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        expected = std::max(widest + 6, 38);
    }
    QCOMPARE(b->width(), expected);
    // Every button is 68 high, whatever its caption or width mode.
    QCOMPARE(b->height(), 68);
}

void TestRibbon::disabledButtonIgnoresClickAndAccessLetter()
{
    TTavoRibbonMenu ribbon;
    TTavoRibbonMenuTab *tab = ribbon.addTab(QStringLiteral("Start"));
    TTavoRibbonToolButton *print = tab->toolBar()->addButton(QStringLiteral("&Drucken"));
    TTavoRibbonToolButton *group = tab->toolBar()->addGroup();
    ribbon.setTabIndex(0);
    ribbon.show();
    ribbon.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ribbon));
    QSignalSpy clicks(print, &TTavoRibbonToolButton::clicked);
    QSignalSpy groupClicks(group, &TTavoRibbonToolButton::clicked);

    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    // Alt with the letter after '&' clicks the button. The click comes later, which is why
    // QTRY_COMPARE polls for it.
    QTest::keyClick(&ribbon, Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 2);

    print->setEnabled(false);
    QTest::mouseClick(print, Qt::LeftButton);
    QTest::keyClick(&ribbon, Qt::Key_D, Qt::AltModifier);
    // Even a direct click() on a disabled button emits nothing.
    print->click();
    QTest::qWait(200); // a letter would click after a short press animation
    QCOMPARE(clicks.count(), 2);

    // Enabling again costs nothing when nothing changes and moves nothing.
    const QRect place = print->geometry();
    print->setEnabled(true);
    print->setEnabled(true);
    QCOMPARE(print->geometry(), place);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(clicks.count(), 3);

    // A group mark never emits clicked, even though it is a TTavoRibbonToolButton.
    QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(1, 10));
    QCOMPARE(groupClicks.count(), 0);
}

void TestRibbon::accessLetterNeedsVisibleBar()
{
    TTavoRibbonMenu ribbon;
    TTavoRibbonMenuTab *first = ribbon.addTab(QStringLiteral("Eins"));
    TTavoRibbonToolBar *inner = first->toolBar()->addToolBar(QStringLiteral("Innen"));
    TTavoRibbonToolButton *button = inner->addButton(QStringLiteral("&Export"));
    ribbon.addTab(QStringLiteral("Zwei"));
    // Tab 1 is made active, so the bar holding &Export is hidden.
    ribbon.setTabIndex(1);
    ribbon.show();
    ribbon.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ribbon));
    QSignalSpy clicks(button, &TTavoRibbonToolButton::clicked);

    QTest::keyClick(&ribbon, Qt::Key_E, Qt::AltModifier);
    // The wait covers the delay before a letter click, so a count of 0 means it was really
    // ignored.
    QTest::qWait(200);
    QCOMPARE(clicks.count(), 0);

    ribbon.setTabIndex(0);
    QTest::keyClick(&ribbon, Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(clicks.count(), 1);
}

void TestRibbon::accessibilityReadsTexts()
{
    TTavoRibbonMenu ribbon;
    buildMainRibbon(ribbon);
    ribbon.show();
    TTavoRibbonToolButton *preview = ribbon.tab(0)->toolBar()->findButton(QStringLiteral("ToolButton_Drucken_Preview"));
    TTavoRibbonToolButton *edit = ribbon.tab(0)->toolBar()->findButton(QStringLiteral("ToolButton_Daten_Edit"));
    QVERIFY(preview && edit);
    // The button is disabled before its accessible interface is queried.
    edit->setEnabled(false);

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(preview);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::PushButton);
    // The accessible name is the caption and the description is the hint.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Druck- vorschau"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Verbrauchsdaten drucken (Strg+D)"));
    QVERIFY(!iface->state().disabled);

    QAccessibleInterface *disabled = QAccessible::queryAccessibleInterface(edit);
    QCOMPARE(disabled->text(QAccessible::Name), QStringLiteral("Ablesedaten bearbeiten"));
    QVERIFY(disabled->state().disabled);
    // A disabled button offers no accessible actions.
    QVERIFY(disabled->actionInterface()->actionNames().isEmpty());

    QSignalSpy clicks(preview, &TTavoRibbonToolButton::clicked);
    // The press action emits clicked at once, since the count is checked without waiting.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.count(), 1);

    // A screen reader walking the ribbon meets the menu button, every tab and every button.
    QStringList names;
    collectNames(QAccessible::queryAccessibleInterface(&ribbon), names);
    // "Daten- Export" is listed without the trailing blank its caption has. "Menü" is the menu
    // button's name.
    for (const char *text : {"Menü", "Verbrauchsdaten", "Objekte", "Hilfe", "Zähler", "Neuen Zähler hinzufügen",
                             "Daten- Export", "Übersicht aller Objekte"})
        QVERIFY2(names.contains(QString::fromUtf8(text)), text);

    // A tab is a PageTab whose selected state tracks the active tab. Its press action switches to
    // it, and here no handler refuses.
    QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(ribbon.tab(1));
    QCOMPARE(tab->role(), QAccessible::PageTab);
    QVERIFY(!tab->state().selected);
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(ribbon.tabIndex(), 1);
    QVERIFY(tab->state().selected);
}

void TestRibbon::menuButtonOpensPopup()
{
    TTavoRibbonMenu ribbon;
    QMenu menu;
    menu.addAction(QStringLiteral("&Zähler"));
    TTavoRibbonMenuButtonPropertys props = ribbon.menuButton();
    props.PopupMenu = &menu;
    ribbon.setMenuButton(props);
    ribbon.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
    QSignalSpy clicked(&ribbon, &TTavoRibbonMenu::menuButtonClicked);

    // A press alone is enough: menuButtonClicked is emitted once and the popup opens directly
    // below the button's bottom-left corner.
    QTest::mousePress(ribbon.menuButtonControl(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QTRY_VERIFY(menu.isVisible());
    const QWidget *button = ribbon.menuButtonControl();
    QCOMPARE(menu.pos(), button->mapToGlobal(QPoint(0, button->height())));
    menu.hide();
}

void TestRibbon::screenshots()
{
    QWidget window;
    // Three 119-pixel ribbons are stacked at y 0, 129 and 258, so the window is 377 pixels high.
    window.resize(956, 119 * 3 + 20);
    TTavoRibbonMenu main(&window);
    main.setGeometry(0, 0, 956, 119);
    buildMainRibbon(main);
    TTavoRibbonToolBar *bars = main.tab(0)->toolBar();
    bars->findButton(QStringLiteral("ToolButton_Zaehler_MoveUp"))->setEnabled(false);
    bars->findButton(QStringLiteral("ToolButton_Daten_Edit"))->setEnabled(false);
    bars->findButton(QStringLiteral("ToolButton_Daten_Delete"))->setEnabled(false);
    // setDowned shows the print preview button as pressed.
    bars->findButton(QStringLiteral("ToolButton_Drucken_Preview"))->setDowned(true);
    TTavoRibbonToolButton *hovered = bars->findButton(QStringLiteral("ToolButton_Zaehler_Edit"));

    // The object tab active, another style, a drop arrow and a hovered tab.
    TTavoRibbonMenu objects(&window);
    objects.setGeometry(0, 129, 956, 119);
    buildMainRibbon(objects);
    objects.setTabIndex(1);
    // This gives a drop arrow to the second button of the first nested bar on the object tab.
    objects.tab(1)->toolBar()->toolBars().at(0)->button(1)->setDropButton(true);

    TTavoRibbonMenu silver(&window);
    silver.setGeometry(0, 258, 956, 119);
    buildMainRibbon(silver);
    silver.setMenuStyle(rsSilver);
    silver.setActiveBold(true);
    silver.setTabIndex(2);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A synthetic enter event sets the hover look without moving the real cursor. tab(3) is the
    // "Kontakte" tab.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered, &enter);
    QApplication::sendEvent(objects.tab(3), &enter);
    QVERIFY(hovered->isHovered());

    // A non-empty result from saveScreenshot is taken as success.
    QVERIFY(!zxtest::saveScreenshot(&main, QStringLiteral("ribbon_main")).isEmpty());
    QVERIFY(!zxtest::saveScreenshot(&window, QStringLiteral("ribbon_variants")).isEmpty());
    // The collapsed shot comes after the others, so they show the ribbon at full height.
    main.setCollapse(true);
    QVERIFY(!zxtest::saveScreenshot(&main, QStringLiteral("ribbon_collapsed")).isEmpty());
}

// A full QApplication is started, because these tests show widgets and query styles and fonts.
QTEST_MAIN(TestRibbon)
#include "test_ribbon.moc"
