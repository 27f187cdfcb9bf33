#pragma once

#include <QRect>
#include <QString>

class QMainWindow;
class QSplitter;
class QWidget;
class QWindowStateChangeEvent;
class TTavoDataLinesListBox;
class TTavoRibbonMenu;
class TVistaGradPanel;

namespace zx {

// What the main window remembers in the settings file: its place, the width of the meter pane,
// the ribbon tab, the selected meter and the object filter.
class MainWindowSettings
{
public:
    struct Widgets
    {
        QMainWindow *window;
        QSplitter *splitter;
        QWidget *meterPane;
        TVistaGradPanel *statusName; // as wide as the meter pane
        TTavoRibbonMenu *ribbon;
        TTavoDataLinesListBox *meterList;
    };
    explicit MainWindowSettings(const Widgets &widgets) : m_w(widgets) {}

    // The window's place and the meter pane, fitted to the screens and the window as the file
    // may hold anything.
    void restorePlace();
    // The remembered ribbon tab, the first one when the file names none of them.
    void restoreTab();
    // Writes the window's values into the program-wide settings and the settings file.
    void save(const QString &objectFilter);
    bool saved() const { return m_saved; }

    // The place to remember is the last one while neither maximised nor minimised.
    void noteResize();
    void noteStateChange(const QWindowStateChangeEvent &event);

private:
    Widgets m_w;
    QRect m_normalGeometry;
    bool m_saved = false;
};

} // namespace zx
