/*
 * Implements the main window's record-editor commands. Each one opens a modal dialog on the
 * window's database and, only when the dialog is accepted, reloads the meter list or the readings
 * table and puts the focus back on the record that changed. Commands that need a meter or a
 * reading return without a word when the selected key is empty or only whitespace.
 */
#include "app/form_verbrauch.h"

#include "app/commands_exchange.h"
#include "app/readings_view.h"
#include "app_core/settings.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "editors/dlg_config.h"
#include "editors/dlg_daten.h"
#include "editors/dlg_kontakt.h"
#include "editors/dlg_objekt.h"
#include "editors/dlg_objekt_change.h"
#include "editors/dlg_objekte_list.h"
#include "editors/dlg_zaehler.h"

// Commands that open the record editors and reload what they changed.

void TForm_Verbrauch::TB_Zaehler_AddClick()
{
    TDLG_Zaehler dlg(m_db, QString(), this);
    // Adding passes true and the key the dialog returns for the new meter. Editing, below, passes
    // false and the key it opened with.
    if (dlg.exec() == QDialog::Accepted)
        m_meters->reloadAfterMeterSaved(true, dlg.GetZaehlerID());
}

void TForm_Verbrauch::TB_Zaehler_EditClick()
{
    const QString id = selectedMeterId();
    if (id.trimmed().isEmpty())
        return;
    TDLG_Zaehler dlg(m_db, id, this);
    if (dlg.exec() == QDialog::Accepted)
        m_meters->reloadAfterMeterSaved(false, id);
}

void TForm_Verbrauch::TB_Daten_AddClick()
{
    const QString meter = selectedMeterId();
    if (meter.trimmed().isEmpty())
        return;
    TDLG_Daten dlg(m_db, meter, selectedMeterType(), QString(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The table is refilled from the database, and the reading's row is then looked up by the key
    // the dialog hands back, so the focus lands on the new entry.
    m_readings->fillTable(selectedMeterId());
    m_readings->focusRow(m_readings->rowOfReading(dlg.GetDatenID()));
}

void TForm_Verbrauch::TB_Daten_EditClick()
{
    const QString meter = selectedMeterId();
    const QString reading = m_readings->selectedReadingKey();
    if (meter.trimmed().isEmpty() || reading.trimmed().isEmpty())
        return;
    // An exchange's row opens the exchange.
    if (zx::editSelectedExchange(*this))
        return;
    TDLG_Daten dlg(m_db, meter, selectedMeterType(), reading, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_readings->fillTable(selectedMeterId());
    // Editing refocuses by the key it started with, because the reading may sort into a different
    // row after the change.
    m_readings->focusRow(m_readings->rowOfReading(reading));
}

void TForm_Verbrauch::TB_Objekt_AddClick()
{
    TDLG_Objekt dlg(m_db, QString(), this);
    // Nothing is reloaded after this dialog, whatever it returns.
    dlg.exec();
}

void TForm_Verbrauch::TB_Objekt_ChangeClick()
{
    TDLG_Objekt_Change dlg(m_db, objectFilter(), this);
    // The dialog starts from the current filter, and only an accepted choice changes it.
    if (dlg.exec() == QDialog::Accepted)
        applyObjectFilter(dlg.GetObjektID());
}

void TForm_Verbrauch::TB_Objekte_ListClick()
{
    TDLG_Objekte_List dlg(m_db, this);
    dlg.exec();
    // The meter list and the filter bar are rebuilt only when the list dialog reports a deleted
    // object. Otherwise closing it leaves both as they are.
    if (dlg.HasObjektDeleted) {
        m_meters->reloadAfterObjectDeletion();
        m_meters->updateFilterBar();
    }
}

void TForm_Verbrauch::openContact(int kind)
{
    const QString meter = selectedMeterId();
    if (meter.trimmed().isEmpty())
        return;
    // The int from the three contact buttons below is cast back to TKontaktMode, so kind must be
    // one of its values.
    TDLG_Kontakt dlg(m_db, static_cast<TKontaktMode>(kind), meter, this);
    dlg.exec();
}

void TForm_Verbrauch::TB_Kontakte_LieferantClick()
{
    openContact(kmLieferant);
}
void TForm_Verbrauch::TB_Kontakte_ServiceClick()
{
    openContact(kmService);
}
void TForm_Verbrauch::TB_Kontakte_OwnerClick()
{
    openContact(kmOwner);
}

void TForm_Verbrauch::TB_ConfigClick()
{
    TDLG_Config dlg(zx::settings(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Columns are rebuilt before the refill because the cost setting decides which columns exist.
    // The colour setting goes straight to the meter list.
    m_readings->buildColumns(zx::settings().kosten);
    m_readings->fillTable(selectedMeterId());
    ListBox_Zaehler->setShowColors(zx::settings().farben);
}
