/*
 * Checks a meter reading before it is saved and asks the user about what looks wrong. checkReading
 * compares the reading with the meter's other readings, its counter exchanges and its start
 * reading, and fills PlausibilityFindings. lines() and findingsText turn those findings into
 * message text. confirmPlausibility asks a yes/no question, and askLowerReading shows its own
 * dialog with exchange and rollover choices. questionLowerReading picks between them, and two
 * function pointers set from outside replace that question and record a counter exchange.
 */
#include "editors/reading_plausibility.h"

#include "app_core/message_box.h"
#include "calc/number_text.h"
#include "platform/clock.h"
#include "platform/date_text.h"
#include "platform/message_seam.h"
#include "platform/sound.h"
#include "store/database.h"
#include "store/exchanges.h"
#include "store/meters.h"
#include "store/readings.h"

#include <QMessageBox>
#include <QPushButton>

#include <optional>

namespace zx {

namespace {

// farAboveAverage needs the recent consumption per day to exceed this many times the average per
// day.
constexpr double kFarAboveFactor = 10.0;

// Both pointers start null; questionLowerReading and exchangeRecorder() read them, and the setters
// replace them, nullptr included.
ExchangeRecorder g_exchangeRecorder = nullptr;
LowerReadingAsker g_lowerReadingAsker = nullptr;

QString findingsText(const PlausibilityFindings &findings)
{
    // Each finding becomes a "- " line, in the order lines() returns them.
    QString text = QStringLiteral("Bitte prüfen Sie die Eingabe:\r\n\r\n");
    for (const QString &line : findings.lines())
        text += QStringLiteral("- ") + line + QStringLiteral("\r\n");
    return text;
}

} // namespace

QStringList PlausibilityFindings::lines() const
{
    QStringList out;
    if (farAhead)
        out << QStringLiteral("Das Datum liegt mehr als ein Jahr in der Zukunft.");
    if (lowerThanPrevious)
        out << QStringLiteral("Der Zählerstand ist niedriger als der vorherige Stand vom ") +
                   dateToDisplay(previousDate) + QStringLiteral(" (") + toDisplayForm(previousStand) +
                   QStringLiteral(").");
    if (sameDateExists)
        out << QStringLiteral("Für dieses Datum ist bereits ein Zählerstand erfasst.");
    if (farAboveAverage)
        out << QStringLiteral("Der Verbrauch seit dem ") + dateToDisplay(previousDate) +
                   QStringLiteral(" ist mehr als zehnmal so hoch wie der bisherige Durchschnitt pro Tag.");
    return out;
}

PlausibilityFindings checkReading(const QString &id, const QDate &date, const QString &stand,
                                  const QList<PlausibilityReading> &others, const QDate &startDate,
                                  const QString &startStand, const QDate &today)
{
    PlausibilityFindings f;
    // An unreadable stand does not stop the date checks; it only skips the comparisons further
    // down.
    const std::optional<double> value = readDecimal(stand);
    // Without a valid date nothing can be ordered, so all findings stay false.
    if (!date.isValid())
        return f;
    // An invalid `today` turns this check off; any date later than the same day one year on is
    // flagged.
    f.farAhead = today.isValid() && date > today.addYears(1);

    // The reading before this one by date; of several on that day, the last one listed.
    const PlausibilityReading *previous = nullptr;
    for (const PlausibilityReading &r : others) {
        // When an existing reading is edited, its stored row is left out, so it is neither
        // compared with itself nor counted as a second reading of its day.
        if (!id.isEmpty() && r.id == id)
            continue;
        // An exchange on the same day is not a second reading of that day.
        if (r.date == date && !r.exchange)
            f.sameDateExists = true;
        // An exchange on the reading's own day already counts: the reading is the new counter's.
        const bool before = r.date.isValid() && (r.date < date || (r.exchange && r.date == date));
        // Only entries whose stand parses can serve as previous. Because of >=, a later-listed
        // entry of the same date replaces an earlier one, which is why the database overload
        // appends exchanges last.
        if (before && readDecimal(r.stand) && (!previous || r.date >= previous->date))
            previous = &r;
    }
    const std::optional<double> start = readDecimal(startStand);
    QDate previousDate;
    std::optional<double> previousValue;
    if (previous) {
        previousDate = previous->date;
        previousValue = readDecimal(previous->stand);
        f.previousStand = previous->stand;
    } else if (startDate.isValid() && startDate < date && start) {
        previousDate = startDate;
        previousValue = start;
        f.previousStand = startStand;
    }
    f.previousDate = previousDate;
    // previousDate and previousStand are already set here, even when a value does not parse.
    if (!value || !previousValue)
        return f;
    f.lowerThanPrevious = *value < *previousValue;

    // The average so far runs from the start reading to the previous reading; across an exchange
    // of the counter the readings do not give it.
    bool exchangeSoFar = false;
    for (const PlausibilityReading &r : others)
        exchangeSoFar = exchangeSoFar || (r.exchange && r.date.isValid() && r.date <= previousDate);
    // Needs a real previous reading: when the start reading stood in as previous, there is no
    // stretch from start to previous to average over.
    if (previous && start && startDate.isValid() && !exchangeSoFar) {
        const qint64 daysSoFar = startDate.daysTo(previousDate);
        const qint64 daysSince = previousDate.daysTo(date);
        // Spans of zero days are skipped, which also avoids a division by zero.
        if (daysSoFar > 0 && daysSince > 0) {
            const double average = (*previousValue - *start) / double(daysSoFar);
            const double recent = (*value - *previousValue) / double(daysSince);
            // Example: start 1000, and the previous reading 1100 a hundred days later, gives 1 per
            // day; a reading of 1300 ten days after that gives 20 per day, above 10, and is
            // flagged. A zero or negative average never flags.
            f.farAboveAverage = average > 0 && recent > kFarAboveFactor * average;
        }
    }
    return f;
}

PlausibilityFindings checkReading(Database &db, const QString &meterId, const QString &id, const QDate &date,
                                  const QString &stand)
{
    MeterRecord meter;
    // A meter that fails to load is replaced by a default-constructed record, not left half
    // filled.
    if (loadMeter(db, meterId, &meter) != LoadResult::Loaded)
        meter = MeterRecord();
    QList<PlausibilityReading> others;
    // Readings are queried only when their table exists, so a file without it still gets the
    // exchange and start checks.
    if (db.tableExists(QStringLiteral("tab_daten"))) {
        for (const ReadingQueryRow &row : queryReadings(db, meterId))
            others.append({row.Daten_ID, parseStoredDate(row.Datum), row.Stand});
    }
    // After the readings, so that of a reading and an exchange of one day the exchange counts.
    for (const ExchangeRecord &e : queryExchanges(db, meterId))
        others.append({e.Wechsel_ID, parseStoredDate(e.Datum), e.NeuAnfangsstand, true});
    return checkReading(id, date, stand, others, parseStoredDate(meter.AnfangsDatum), meter.AnfangsStand, today());
}

bool confirmPlausibility(const PlausibilityFindings &findings)
{
    // With nothing found there is no question, and the save goes on.
    if (!findings.any())
        return true;
    const QString text = findingsText(findings) + QStringLiteral("\r\nSollen die Daten trotzdem gespeichert werden?");
    return messageBox(text, DialogKind::Confirmation, SoundKind::Question, BtnYes | BtnNo, 0, BtnNo) == BtnYes;
}

LowerReadingAnswer askLowerReading(const PlausibilityFindings &findings, bool offerExchange, bool offerRollover,
                                   QWidget *parent)
{
    QString text = findingsText(findings) + QStringLiteral("\r\n");
    if (offerExchange && offerRollover)
        text += QStringLiteral("Wurde der Zähler gewechselt oder ist das Zählwerk übergelaufen?");
    else if (offerExchange)
        text += QStringLiteral("Wurde der Zähler gewechselt?");
    else if (offerRollover)
        text += QStringLiteral("Ist das Zählwerk übergelaufen?");
    else
        text += QStringLiteral("Sollen die Daten trotzdem gespeichert werden?");
    // The shared findings text uses CR LF, while the message box gets plain text with LF breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QMessageBox box(QMessageBox::Question, dialogCaption(DialogKind::Confirmation), text, QMessageBox::NoButton,
                    parent);
    // The object names let the box and its buttons be found by name.
    box.setObjectName(QStringLiteral("DLG_NiedrigerStand"));
    box.setTextFormat(Qt::PlainText);
    // All in one role, so they stand in this order whatever the desktop's button order is.
    const auto add = [&box](const QString &caption, const QString &name) {
        QPushButton *button = box.addButton(caption, QMessageBox::ActionRole);
        button->setObjectName(name);
        return button;
    };
    QPushButton *exchange =
        offerExchange ? add(QStringLiteral("&Zählerwechsel erfassen…"), QStringLiteral("Button_Zaehlerwechsel"))
                      : nullptr;
    QPushButton *rollover =
        offerRollover ? add(QStringLiteral("Über&lauf"), QStringLiteral("Button_Ueberlauf")) : nullptr;
    QPushButton *save = add(QStringLiteral("&Trotzdem speichern"), QStringLiteral("Button_TrotzdemSpeichern"));
    QPushButton *cancel = add(QStringLiteral("Abbrechen"), QStringLiteral("Button_Abbrechen"));
    // Enter must not store a reading that is probably wrong.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    playSound(SoundKind::Question);
    box.exec();

    // clickedButton can be null when no button was pressed. The null checks on the optional
    // buttons keep an absent button from matching that null.
    QAbstractButton *clicked = box.clickedButton();
    if (exchange && clicked == exchange)
        return LowerReadingAnswer::Exchange;
    if (rollover && clicked == rollover)
        return LowerReadingAnswer::Rollover;
    if (clicked == save)
        return LowerReadingAnswer::Save;
    // Abbrechen, Escape and anything else end as Cancel.
    return LowerReadingAnswer::Cancel;
}

LowerReadingAnswer questionLowerReading(const PlausibilityFindings &findings, bool offerExchange, bool offerRollover,
                                        QWidget *parent)
{
    // An installed asker always wins. Next comes the dialog when the presenter is a
    // WidgetMessagePresenter, and otherwise the yes/no question through the current presenter.
    if (g_lowerReadingAsker)
        return g_lowerReadingAsker(findings, offerExchange, offerRollover, parent);
    if (dynamic_cast<WidgetMessagePresenter *>(messagePresenter()))
        return askLowerReading(findings, offerExchange, offerRollover, parent);
    return confirmPlausibility(findings) ? LowerReadingAnswer::Save : LowerReadingAnswer::Cancel;
}

void setLowerReadingAsker(LowerReadingAsker asker)
{
    g_lowerReadingAsker = asker;
}

void setExchangeRecorder(ExchangeRecorder recorder)
{
    g_exchangeRecorder = recorder;
}

ExchangeRecorder exchangeRecorder()
{
    return g_exchangeRecorder;
}

} // namespace zx
