#pragma once

#include "app/meter_entries.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class TTavoDataLinesListBox;
class TVistaGradPanel;

namespace zx {

class Database;
class ReadingsView;
class StartupPrefetch;

// The main window's meter list: its cards, the object it is filtered by (with the bar naming
// it), the selection kept over reloads, and the order of the meters. A changed selection shows
// that meter in the readings table.
class MeterList
{
public:
    MeterList(Database &db, TTavoDataLinesListBox *list, TVistaGradPanel *caption, TVistaGradPanel *filterBar,
              ReadingsView &readings);

    // The meter list read beforehand; fill() takes it when it was made for the current filter.
    void setPrefetch(StartupPrefetch *prefetch) { m_prefetch = prefetch; }

    QString objectFilter() const { return m_objectFilter; }
    // Only sets the filter; fill() lists its meters.
    void setObjectFilter(const QString &objektId) { m_objectFilter = objektId; }
    QString selectedId() const;
    int selectedType() const;

    // Lists the meters of the object filter; with `restoreSelection` the remembered entry is
    // selected and shown.
    void fill(bool restoreSelection);
    // Shows the selected meter: captions, then its readings.
    void meterSelected();
    // The captions of the readings table and the status bar for the selected meter.
    void updateCaptions();
    // The filter bar shows the filter's object name, and hides when there is none.
    void updateFilterBar();
    // Selects the remembered meter again after a reload (the last one when the key is empty).
    void reselect(const QString &meterId);
    // Lists the meters of another object, keeping the selected meter when it is among them.
    void applyObjectFilter(const QString &objektId);
    void reloadAfterObjectDeletion();
    void reloadAfterMeterSaved(bool wasNew, const QString &meterId);
    // Takes the selected meter off the list once it was deleted; nothing is selected then.
    void removeSelected();
    // Swaps the selected meter with its neighbour (-1 above, +1 below) in the stored order.
    void moveSelected(int offset);

private:
    void updateCount();

    Database &m_db;
    TTavoDataLinesListBox *m_list;
    TVistaGradPanel *m_caption;
    TVistaGradPanel *m_filterBar;
    ReadingsView &m_readings;
    StartupPrefetch *m_prefetch = nullptr;
    QString m_objectFilter;
};

} // namespace zx
