/*
 * Turns stored meter cards into the entries the meter list paints, and builds the calibration card
 * line. The line's suffix depends on whether the calibration year has ended, is ending or is still
 * valid. queryMeterEntries reads every card once and moves its strings into an entry. It appends
 * the calibration line only when a year is stored, and maps the card's colour code to a colour.
 */
#include "app/meter_entries.h"

#include "calc/calibration.h"
#include "editors/meter_palette.h"
#include "platform/clock.h"
#include "store/meters.h"

namespace zx {

QString calibrationCardLine(int geeichtBis, const QDate &today)
{
    QString line = QStringLiteral("Geeicht bis: ") + QString::number(geeichtBis);
    // A valid calibration adds no suffix, so the line then reads only "Geeicht bis: " and the
    // year.
    switch (calibrationState(geeichtBis, today)) {
    case CalibrationState::Ended:
        line += QStringLiteral(" (abgelaufen)");
        break;
    case CalibrationState::Ending:
        line += QStringLiteral(" (läuft ab)");
        break;
    case CalibrationState::Valid:
        break;
    }
    return line;
}

QList<MeterListEntry> queryMeterEntries(Database &db, const QString &objectFilter)
{
    QList<MeterCard> cards = listMeterCards(db, objectFilter);
    QList<MeterListEntry> out;
    out.reserve(cards.size());
    // One date is taken for the whole query, so every calibration line in one list is judged
    // against the same day.
    const QDate day = today();
    for (MeterCard &card : cards) {
        MeterListEntry e;
        e.id = std::move(card.id);
        e.position = card.position;
        e.title = std::move(card.title);
        e.header = std::move(card.header);
        e.lines = std::move(card.lines);
        // Cards without a calibration year keep only their own lines.
        if (card.geeichtBis)
            e.lines.append(calibrationCardLine(*card.geeichtBis, day));
        e.color = meterColour(card.colourCode);
        e.typ = card.typ;
        out.append(std::move(e));
    }
    return out;
}

} // namespace zx
