#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace zx {

class Database;

// One reading of the meter as the check sees it.
struct PlausibilityReading
{
    QString id;
    QDate date;
    QString stand; // stored or shown form
    // A counter exchange on that day, with the new counter's start reading as its stand: what comes
    // after it is compared with the new counter. No other reading of its day.
    bool exchange = false;
};

// What the check found about a reading about to be saved, in the order the question lists them.
struct PlausibilityFindings
{
    bool farAhead = false; // more than a year after today: most likely a mistyped year
    bool lowerThanPrevious = false;
    bool sameDateExists = false;
    bool farAboveAverage = false;
    QDate previousDate; // the reading before it (or the meter's start) when one exists
    QString previousStand;

    bool any() const { return farAhead || lowerThanPrevious || sameDateExists || farAboveAverage; }
    // One line per finding, as the question shows them.
    QStringList lines() const;
};

// Compares a reading (key `id`, empty for a new one) with the meter's other readings and its start
// reading. "Before it" means by date. The consumption per day since the previous reading counts as far
// above average when it is more than ten times the average per day from the start to that reading.
// A date after the same day a year from `today` is questioned too.
PlausibilityFindings checkReading(const QString &id, const QDate &date, const QString &stand,
                                  const QList<PlausibilityReading> &others, const QDate &startDate,
                                  const QString &startStand, const QDate &today);

// The same for a meter in the database: its readings and start reading are read from there, today
// from the program's clock. Throws DbError.
PlausibilityFindings checkReading(Database &db, const QString &meterId, const QString &id, const QDate &date,
                                  const QString &stand);

// The question before saving: true when there is nothing to ask or the user answers Ja.
bool confirmPlausibility(const PlausibilityFindings &findings);

// What the user made of a lower reading.
enum class LowerReadingAnswer {
    Cancel,   // back to the reading
    Save,     // store it as entered
    Exchange, // the counter was replaced: record the exchange first
    Rollover, // the counter wrapped around: store it and note the rollover
};

// The question about findings that include a lower reading, a dialog of its own with the findings
// and the buttons "Zählerwechsel erfassen…" (when `offerExchange`), "Überlauf" (when
// `offerRollover`, a counter of known digits), "Trotzdem speichern" and "Abbrechen", which Enter
// and Escape press.
LowerReadingAnswer askLowerReading(const PlausibilityFindings &findings, bool offerExchange, bool offerRollover,
                                   QWidget *parent);

// Asks the question about a lower reading. Where messages are shown as windows this is
// askLowerReading; where another message presenter answers them (a test, a helper program) it is the
// yes/no question of confirmPlausibility through that presenter (Ja: Save, Nein: Cancel), so that
// presenter's answers still hold. setLowerReadingAsker replaces that choice (nullptr: back to it).
using LowerReadingAsker = LowerReadingAnswer (*)(const PlausibilityFindings &findings, bool offerExchange,
                                                 bool offerRollover, QWidget *parent);
LowerReadingAnswer questionLowerReading(const PlausibilityFindings &findings, bool offerExchange, bool offerRollover,
                                        QWidget *parent);
void setLowerReadingAsker(LowerReadingAsker asker);

// Records a new exchange of a meter's counter with proposed values (a dialog); true when the user
// saved it. The exchange dialog lies above the editors and installs itself; without it the
// question does not offer the exchange.
using ExchangeRecorder = bool (*)(Database &db, const QString &meterId, const QDate &date, const QString &oldFinal,
                                  const QString &newStart, QWidget *parent);
void setExchangeRecorder(ExchangeRecorder recorder);
ExchangeRecorder exchangeRecorder();

} // namespace zx
