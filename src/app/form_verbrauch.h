#pragma once

#include "app/meter_list.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QSplitter;
class QTimer;
class TTavoDataLinesListBox;
class TTavoDsgListView;
class TTavoRibbonMenu;
class TTavoRibbonToolButton;
class TVistaGradPanel;

namespace zx {
class CommandRuns;
class Database;
class MainCommandWidgets;
class MainWindowSettings;
enum class MainCommandId;
class ReadingsView;
class StartupPrefetch;
} // namespace zx

// The main window: ribbon with every command, meter list on the left, readings table of the
// selected meter on the right, summary in the status bar.
class TForm_Verbrauch : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm_Verbrauch(zx::Database &db, QWidget *parent = nullptr);
    ~TForm_Verbrauch() override;

    // The start-up steps that need the open database: window place from the settings, columns,
    // colour bars, meter list with the remembered selection, remembered ribbon tab, filter bar.
    void initialize();
    // Meter list and first readings read beforehand in a second thread (see StartupPrefetch);
    // initialize() takes what matches and lets the rest go.
    void setStartupPrefetch(std::unique_ptr<zx::StartupPrefetch> prefetch);
    // Writes the window's values into the program-wide settings and the settings file.
    void saveSettings();

    // ---- meter list and object filter (see MeterList)
    void fillMeterList(bool restoreSelection) { m_meters->fill(restoreSelection); }
    // Selecting a meter: captions, then the readings table.
    void meterSelected() { m_meters->meterSelected(); }
    void applyObjectFilter(const QString &objektId) { m_meters->applyObjectFilter(objektId); }
    // Selects the remembered meter again after a reload (the last one when the key is empty).
    void reselect(const QString &meterId) { m_meters->reselect(meterId); }
    QString objectFilter() const { return m_meters->objectFilter(); }
    QString selectedMeterId() const { return m_meters->selectedId(); }
    int selectedMeterType() const { return m_meters->selectedType(); }

    // ---- readings table of the selected meter
    zx::ReadingsView *readingsView() const { return m_readings.get(); }
    // The program's connection, for the windows of the feature commands (the backup closes it for
    // a restore and opens it again on failure).
    zx::Database &database() const { return m_db; }

    // ---- enabling: every ribbon button and menu entry by the command table's rules
    void Timer1Timer();

    // ---- commands
    // Runs a command of the command table (what its button, menu entry and shortcut do).
    void runCommand(zx::MainCommandId id);
    // The window's own commands, handled below; the others belong to the features.
    void TB_Zaehler_AddClick();
    void TB_Zaehler_EditClick();
    void TB_Zaehler_DeleteClick();
    void TB_Zaehler_MoveUpClick() { m_meters->moveSelected(-1); }
    void TB_Zaehler_MoveDownClick() { m_meters->moveSelected(+1); }
    void TB_Daten_AddClick();
    void TB_Daten_EditClick();
    void TB_Daten_DeleteClick();
    void TB_Objekt_AddClick();
    void TB_Objekt_ChangeClick();
    void TB_Objekte_ListClick();
    void TB_Kontakte_LieferantClick();
    void TB_Kontakte_ServiceClick();
    void TB_Kontakte_OwnerClick();
    void TB_ConfigClick();
    void TB_HilfeClick();
    void TB_InfoClick();
    void TB_OnlineClick();
    void TB_CloseClick() { close(); }

    // What every command runs. The window registers its own commands; the features register the
    // commands that open their windows (installFeatureCommands), tests replace them.
    zx::CommandRuns &commandRuns() { return *m_runs; }

    // The maker's web site.
    static QString webSiteUrl();

    // What the feature commands read: the readings table as shown and the meter list.
    TTavoDsgListView *readingsList() const { return ListView_Daten; }
    TTavoDataLinesListBox *meterList() const { return ListBox_Zaehler; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
    void buildRibbon();
    void placeDateTimePanel();
    void registerOwnCommands();
    void openContact(int kind);

    // Controls, named as the program's other parts know them; tests find them by these names.
    TTavoRibbonMenu *TavoRibbonMenu_App = nullptr;
    QMenu *RibbonPopupMenu_App = nullptr;
    TVistaGradPanel *VCap_DatumZeit = nullptr;
    TVistaGradPanel *VCap_Objekt = nullptr;
    QWidget *Panel_Back_Zaehler = nullptr;
    TVistaGradPanel *VCap_Zaehler = nullptr;
    TTavoDataLinesListBox *ListBox_Zaehler = nullptr;
    QSplitter *Splitter_Main = nullptr;
    TVistaGradPanel *VCap_Daten = nullptr;
    TTavoDsgListView *ListView_Daten = nullptr;
    QWidget *VCap_Status = nullptr;
    TVistaGradPanel *VCap_Status_Name = nullptr;
    TVistaGradPanel *VCap_Status_Text = nullptr;
    QTimer *Timer1 = nullptr;
    std::unique_ptr<zx::CommandRuns> m_runs;
    std::unique_ptr<zx::MainCommandWidgets> m_commands;

    zx::Database &m_db;
    std::unique_ptr<zx::ReadingsView> m_readings;
    std::unique_ptr<zx::MeterList> m_meters;
    std::unique_ptr<zx::MainWindowSettings> m_settings;
    std::unique_ptr<zx::StartupPrefetch> m_prefetch;
};
