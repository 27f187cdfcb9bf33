#include "app/meter_entries.h"

#include "editors/meter_palette.h"
#include "store/meters.h"

namespace zx {

QList<MeterListEntry> queryMeterEntries(Database &db, const QString &objectFilter)
{
    QList<MeterCard> cards = listMeterCards(db, objectFilter);
    QList<MeterListEntry> out;
    out.reserve(cards.size());
    for (MeterCard &card : cards) {
        MeterListEntry e;
        e.id = std::move(card.id);
        e.position = card.position;
        e.title = std::move(card.title);
        e.header = std::move(card.header);
        e.lines = std::move(card.lines);
        e.color = meterColour(card.colourCode);
        e.typ = card.typ;
        out.append(std::move(e));
    }
    return out;
}

} // namespace zx
