/*
 * Drives the main window's meter list box and hands each selection on to ReadingsView, which sets
 * the captions and fills the readings table. fill() takes its entries from the prefetch or the
 * database, and can restore the remembered selection. The reload paths keep the selected key
 * before refilling, clear the readings, refill without restoring and then reselect by key.
 * moveSelected swaps two stored positions and refills, so the list always follows the stored
 * order.
 */
#include "app/meter_list.h"

#include "app/first_down_key.h"
#include "app/readings_view.h"
#include "app/startup_prefetch.h"
#include "app_core/settings.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/vista_grad_panel.h"
#include "editors/meter_palette.h"
#include "platform/message_seam.h"
#include "store/meters.h"
#include "store/records.h"

namespace zx {

MeterList::MeterList(Database &db, TTavoDataLinesListBox *list, TVistaGradPanel *caption, TVistaGradPanel *filterBar,
                     ReadingsView &readings)
    : m_db(db), m_list(list), m_caption(caption), m_filterBar(filterBar), m_readings(readings)
{
    // The first Down key in a non-empty list without a selection takes and shows the first card.
    // Returning false leaves the key to the list box.
    selectFirstOnDown(m_list, [this] {
        if (m_list->itemIndex() >= 0 || m_list->count() == 0)
            return false;
        m_list->setItemIndex(0);
        meterSelected();
        return true;
    });
}

QString MeterList::selectedId() const
{
    return m_list->GetItemDataID();
}

int MeterList::selectedType() const
{
    return m_list->GetItemDataTyp();
}

void MeterList::fill(bool restoreSelection)
{
    m_list->ClearItemsData();
    std::optional<QList<MeterListEntry>> prefetched;
    // takeMeters hands its list over only for the current filter and drops it in any case, so
    // every later fill queries the database.
    if (m_prefetch)
        prefetched = m_prefetch->takeMeters(m_objectFilter);
    const QList<MeterListEntry> entries = prefetched ? std::move(*prefetched) : queryMeterEntries(m_db, m_objectFilter);
    QList<TItemData> items;
    items.reserve(entries.size());
    for (const MeterListEntry &e : entries) {
        TItemData d;
        d.ID = e.id;
        d.Position = e.position;
        d.Title = e.title;
        d.Header = e.header;
        d.Lines = e.lines;
        d.Color = e.color;
        d.Typ = e.typ;
        items.append(std::move(d));
    }
    m_list->AddItemsData(items);

    if (restoreSelection && m_list->count() > 0) {
        const int remembered = settings().lastZaehler;
        // A remembered index outside the list falls back to the first card. For example, 5 with
        // three cards, or -1, selects index 0.
        m_list->setItemIndex(remembered >= 0 && remembered < m_list->count() ? remembered : 0);
        meterSelected();
    }
    // The count caption is updated even when no selection is restored.
    updateCount();
}

void MeterList::updateCount()
{
    m_caption->setCaption(QStringLiteral("Zähler (") + QString::number(m_list->count()) + QLatin1Char(')'));
}

void MeterList::meterSelected()
{
    updateCaptions();
    m_readings.fillTable(selectedId());
}

void MeterList::updateCaptions()
{
    const QString id = selectedId();
    m_readings.updateCaptions(id, id.isEmpty() ? QString() : m_list->GetItemDataTitle());
}

void MeterList::updateFilterBar()
{
    // The trimmed name decides whether the bar shows: a blank name gives a height of 0 and a
    // single-space caption.
    const QString name = objectName(m_db, m_objectFilter).trimmed();
    if (!name.isEmpty()) {
        m_filterBar->setCaption(objectName(m_db, m_objectFilter));
        m_filterBar->setFixedHeight(20);
    } else {
        m_filterBar->setCaption(QStringLiteral(" "));
        m_filterBar->setFixedHeight(0);
    }
}

void MeterList::reselect(const QString &meterId)
{
    if (!meterId.isEmpty()) {
        // A meter that is no longer listed leaves no selection; the captions and the status bar
        // must then say so instead of naming it over an empty table.
        if (!m_list->SetItemIndexFromID(meterId))
            meterSelected();
        return;
    }
    if (m_list->count() > 0)
        m_list->setItemIndex(m_list->count() - 1);
    meterSelected();
}

void MeterList::applyObjectFilter(const QString &objektId)
{
    // The same filter again causes no reload and keeps the selection as it is.
    if (objektId == m_objectFilter)
        return;
    m_objectFilter = objektId;
    // The key is read before fill(), which clears the list items.
    const QString remembered = selectedId();
    m_readings.clearTable();
    fill(false);
    reselect(remembered);
    updateFilterBar();
}

void MeterList::reloadAfterObjectDeletion()
{
    const QString remembered = selectedId();
    m_readings.clearTable();
    // This path is the same as a filter change, but the filter and its bar stay as they are.
    fill(false);
    reselect(remembered);
}

void MeterList::reloadAfterMeterSaved(bool wasNew, const QString &meterId)
{
    fill(false);
    if (wasNew) {
        // The new meter normally sorts last, but a stored position that is no number sorts after
        // it: take the new meter by its key when it is listed (an object filter may hide it).
        if (!meterId.isEmpty() && m_list->SetItemIndexFromID(meterId))
            return;
        if (m_list->count() > 0)
            m_list->setItemIndex(m_list->count() - 1);
        // The new meter is selected but not listed, or the list is empty: the last card or none is
        // shown.
        meterSelected();
    } else if (!m_list->SetItemIndexFromID(meterId)) {
        meterSelected();
    }
}

void MeterList::removeSelected()
{
    m_readings.clearTable();
    // The card at the current index is taken out, and the selection is cleared before the captions
    // and the count are updated.
    m_list->DeleteItemData(m_list->itemIndex());
    m_list->setItemIndex(-1);
    updateCaptions();
    updateCount();
}

void MeterList::moveSelected(int offset)
{
    const int a = m_list->itemIndex();
    const int b = a + offset;
    // Nothing moves without a selection or past either end. For example, a = 3 with +1 in a
    // four-card list gives b = 4, which returns.
    if (a < 0 || b < 0 || b >= m_list->count())
        return;
    const QString idA = m_list->GetItemDataIDFromIndex(a);
    const QString idB = m_list->GetItemDataIDFromIndex(b);
    const int posA = m_list->GetItemPositionFromIndex(a);
    const int posB = m_list->GetItemPositionFromIndex(b);
    // Both meters' current positions go to the store. On failure the list and the selection stay
    // unchanged.
    if (!swapMeterPositions(m_db, idA, posA, idB, posB)) {
        showError(QStringLiteral("Der gewählte Zähler konnte nicht verschoben werden!"));
        return;
    }
    fill(false);
    // After the refill, which is ordered by position, the moved meter is at index b.
    m_list->setItemIndex(b);
    meterSelected();
}

} // namespace zx
