/*
 * Restores and saves the main window's place, the meter pane width, the ribbon tab, the selected
 * meter and the object filter through the program-wide settings. m_normalGeometry holds the last
 * place while the window was neither maximised nor minimised. restorePlace seeds it, and
 * noteResize and noteStateChange keep it current, so save can write a normal place even while the
 * window is maximised.
 */
#include "app/main_window_settings.h"

#include "app/main_window_panels.h"
#include "app_core/screen_fit.h"
#include "app_core/settings.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_ribbon_menu.h"
#include "controls/vista_grad_panel.h"

#include <QMainWindow>
#include <QSplitter>
#include <QWindowStateChangeEvent>

namespace zx {

void MainWindowSettings::restorePlace()
{
    QMainWindow &window = *m_w.window;
    const Settings &s = settings();
    // A negative edge was already moved to 0 when the file was read.
    applyWindowPlace(window, s.window);
    m_normalGeometry = window.geometry();
    // Example: in a 900-wide window a stored 50 becomes 200 and a stored 800 becomes 700. In a
    // 300-wide window the upper bound is max(200, 100) = 200, so the pane gets 200.
    const int pane = qBound(kMinPaneWidth, s.splitterZaehler, qMax(kMinPaneWidth, window.width() - kMinPaneWidth));
    m_w.splitter->setSizes({pane, window.width() - pane});
    m_w.statusName->setFixedWidth(pane + 4);
}

void MainWindowSettings::restoreTab()
{
    const int tab = settings().lastMenu;
    // A stored index outside the ribbon's tabs falls back to the first tab.
    m_w.ribbon->setTabIndex(tab >= 0 && tab < m_w.ribbon->tabCount() ? tab : 0);
}

void MainWindowSettings::save(const QString &objectFilter)
{
    const QMainWindow &window = *m_w.window;
    Settings &s = settings();
    s.window.maximized = window.isMaximized();
    const QRect normal = window.isMaximized() || window.isMinimized() ? m_normalGeometry : window.geometry();
    // An invalid rectangle, with no normal place noted, leaves the stored values unchanged.
    if (normal.isValid()) {
        // The frame's top-left corner, as move() takes it.
        const QPoint framePos = window.isMaximized() || window.isMinimized() ? normal.topLeft() : window.pos();
        s.window.left = framePos.x();
        s.window.top = framePos.y();
        s.window.width = normal.width();
        s.window.height = normal.height();
    }
    s.splitterZaehler = m_w.meterPane->width();
    s.lastMenu = m_w.ribbon->tabIndex();
    s.lastZaehler = m_w.meterList->itemIndex();
    s.lastObjekt = objectFilter;
    s.write(settingsFilePath());
    m_saved = true;
}

void MainWindowSettings::noteResize()
{
    const QMainWindow &window = *m_w.window;
    if (!window.isMaximized() && !window.isMinimized() && !window.isFullScreen())
        m_normalGeometry = QRect(window.pos(), window.size());
}

void MainWindowSettings::noteStateChange(const QWindowStateChangeEvent &event)
{
    // Only a change that leaves the normal state records the current place; leaving maximised
    // keeps the earlier one.
    if (!(event.oldState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        m_normalGeometry = QRect(m_w.window->pos(), m_w.window->size());
}

} // namespace zx
