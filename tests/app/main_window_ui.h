#pragma once

// The main window's controls as the tests see them: found by their object names, as a user's
// assistive tool would, never through the window's members.

#include "app/form_verbrauch.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "controls/tavo_ribbon_menu.h"
#include "controls/tavo_ribbon_tool_bar.h"
#include "controls/vista_grad_panel.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTest>

#include <memory>

namespace zxtest {

template <typename T> T *named(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no control named %s", name);
    return found;
}

struct MainUi
{
    explicit MainUi(const QWidget *w)
        : TavoRibbonMenu_App(named<TTavoRibbonMenu>(w, "TavoRibbonMenu_App")),
          RibbonPopupMenu_App(named<QMenu>(w, "RibbonPopupMenu_App")),
          VCap_Objekt(named<TVistaGradPanel>(w, "VCap_Objekt")),
          Panel_Back_Zaehler(named<QWidget>(w, "Panel_Back_Zaehler")),
          VCap_Zaehler(named<TVistaGradPanel>(w, "VCap_Zaehler")),
          ListBox_Zaehler(named<TTavoDataLinesListBox>(w, "ListBox_Zaehler")),
          Splitter_Main(named<QSplitter>(w, "Splitter_Main")), VCap_Daten(named<TVistaGradPanel>(w, "VCap_Daten")),
          ListView_Daten(named<TTavoDsgListView>(w, "ListView_Daten")),
          VCap_Status_Name(named<TVistaGradPanel>(w, "VCap_Status_Name")),
          VCap_Status_Text(named<TVistaGradPanel>(w, "VCap_Status_Text")), m_window(w)
    {
    }

    TTavoRibbonToolButton *button(const char *name) const { return named<TTavoRibbonToolButton>(m_window, name); }
    QAction *action(const char *name) const { return named<QAction>(m_window, name); }

    TTavoRibbonMenu *TavoRibbonMenu_App;
    QMenu *RibbonPopupMenu_App;
    TVistaGradPanel *VCap_Objekt;
    QWidget *Panel_Back_Zaehler;
    TVistaGradPanel *VCap_Zaehler;
    TTavoDataLinesListBox *ListBox_Zaehler;
    QSplitter *Splitter_Main;
    TVistaGradPanel *VCap_Daten;
    TTavoDsgListView *ListView_Daten;
    TVistaGradPanel *VCap_Status_Name;
    TVistaGradPanel *VCap_Status_Text;

private:
    const QWidget *m_window;
};

inline MainUi ui(const QWidget *w)
{
    return MainUi(w);
}
template <typename T> MainUi ui(const std::unique_ptr<T> &w)
{
    return MainUi(w.get());
}

// The tab whose tool bar holds the button, or -1.
inline int tabOfButton(TTavoRibbonMenu *ribbon, const QString &name)
{
    for (int i = 0; i < ribbon->tabCount(); ++i)
        if (ribbon->tab(i)->toolBar() && ribbon->tab(i)->toolBar()->findButton(name))
            return i;
    return -1;
}

// Presses a ribbon button the way a user does: shows its tab, lets the enabling follow the
// selection (as the window's timer does) and clicks it. A disabled button does nothing.
inline void pressButton(TForm_Verbrauch *w, const char *name)
{
    TTavoRibbonMenu *ribbon = named<TTavoRibbonMenu>(w, "TavoRibbonMenu_App");
    ribbon->setTabIndex(tabOfButton(ribbon, QLatin1String(name)));
    w->Timer1Timer();
    QTest::mouseClick(named<TTavoRibbonToolButton>(w, name), Qt::LeftButton);
}

} // namespace zxtest
