#pragma once

#include "store/record_outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The meters (tab_zaehler): the codes stored with them, the editor's record, the record reports
// describe, the list cards, the fields the consumption needs, the order of the list and deletion.
namespace zx {

class Database;

// Meter type codes of tab_zaehler.ZaehlerTyp.
enum MeterType : int { MeterTypeGeneral = 0, MeterTypeGas = 1 };

// The list colour of a meter is a code 0 to 4 into a fixed palette (painted by the windows).
inline constexpr int kMeterColourCount = 5;
// The palette code of a stored Farbe text: anything but an integer 0 to 4 is code 0 (grey).
int meterColourCode(const QString &storedCode);

// One row of tab_zaehler as the meter editor loads and saves it. Texts are the stored forms
// (decimal point, "yyyy-mm-dd" dates).
struct MeterRecord
{
    QString Zaehler_ID; // empty for a meter not stored yet
    QString Objekt_ID;  // empty text: no object
    QString Bezeichnung;
    QString Nummer;
    int ZaehlerTyp = MeterTypeGeneral; // loaded: 0 when the stored text is no integer
    int Farbe = 0;                     // loaded: 0 when the stored text is no integer
    QString Einheit;
    QString Kosten;
    QString AnfangsStand;
    QString AnfangsDatum; // empty: stored as NULL
    QString Zusatzzahl;
    QString Brennwert;
    int Intervall = 0;       // loaded: 0 when the stored text is no integer; other codes are kept as read
    bool Erinnerung = false; // stored as 1 and 0; loaded true only for the text "1"
    QString Standort;
    QString Beschreibung;
};

// A meter with the name of its object, as reports and exports describe it at their head.
struct MeterInfoRecord
{
    MeterRecord meter;
    QString Objekt; // the object's Bezeichnung; empty without object or tab_objekte
};

// Reads the meter with that key and its object's name into *info; a key another program stored
// as a BLOB is found as well. Throws DbError.
LoadResult loadMeterInfo(Database &db, const QString &meterId, MeterInfoRecord *info);

// Reads the meter with that key into *meter. Throws DbError.
LoadResult loadMeter(Database &db, const QString &meterId, MeterRecord *meter);
// Updates the meter with meter.Zaehler_ID, or inserts it with a new key and the next position,
// in one transaction. The new key is put into meter.Zaehler_ID only once it is committed, so a
// failed save leaves a new meter new. Throws DbError (nothing written).
SaveResult saveMeter(Database &db, MeterRecord &meter);

// The Einheit of a meter; empty when tab_zaehler or the meter is missing. Throws DbError.
QString meterUnit(Database &db, const QString &meterId);

// The fields the consumption calculation needs of one meter.
struct MeterCalcFields
{
    int ZaehlerTyp = MeterTypeGeneral; // 0 when the stored text is not an integer
    QString Zusatzzahl;                // stored texts (decimal point)
    QString Brennwert;
    QString AnfangsStand;
    QString Einheit;
    QString Kosten;
    QString AnfangsDatum; // display form; left empty when the stored date does not convert
};

// Reads one meter's calculation fields into *fields. False when tab_zaehler or the meter is
// missing. Throws DbError.
bool readMeterCalcFields(Database &db, const QString &meterId, MeterCalcFields *fields);

// One card of the meter list.
struct MeterCard
{
    QString id;
    int position = 0;
    QString title;
    QString header;    // "Nummer: ..."
    QStringList lines; // Datum, Stand, Objekt, Standort
    int colourCode = 0;
    int typ = 0;
    // The meter's last calibrated year (tab_zaehler_zusatz), 1900 to 2200; absent when not set.
    std::optional<int> geeichtBis;
};

// The meters to list, ordered by position; only those of `objectFilter` when it is not blank.
// Empty when tab_zaehler does not exist. Throws DbError when the query fails.
QList<MeterCard> listMeterCards(Database &db, const QString &objectFilter);

// Swaps the stored positions of two meters in one transaction. When the two positions are equal,
// every meter is first numbered 1 to n in list order (same transaction), so the swap moves them.
// False (and nothing changed) when the table is missing or an update fails. Never throws.
bool swapMeterPositions(Database &db, const QString &idA, int posA, const QString &idB, int posB);

// Deletes the meter with its readings and contacts in one transaction. An empty key is refused
// with "Keine \"Zaehler_ID\" zum Löschen vorhanden!"; a failing statement rolls everything back.
// Never throws.
DeleteOutcome deleteMeter(Database &db, const QString &meterId);

} // namespace zx
