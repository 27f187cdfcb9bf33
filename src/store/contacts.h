#pragma once

#include "store/record_outcome.h"

#include <QList>
#include <QString>

// The contacts (tab_kontakte): one contact of each kind (Typ 1 supplier, 2 service, 3 owner) per
// meter.
namespace zx {

class Database;

// One row of tab_kontakte as the contacts editor loads and saves it.
struct ContactRecord
{
    QString Kontakt_ID; // empty for a contact not stored yet
    QString Zaehler_ID;
    int Typ = 1;
    QString Firma;
    QString Name;
    QString Strasse;
    QString Ort;
    QString Telefon;
    QString Mobil;
    QString Mail;
    QString Bemerkung;
};

// Reads the contact of that kind of a meter into *contact (Typ and Zaehler_ID as asked). Throws
// DbError.
LoadResult loadContact(Database &db, int typ, const QString &meterId, ContactRecord *contact);
// Updates the contact with contact.Kontakt_ID (its texts only), or inserts it with a new key, the
// meter and the kind, in one transaction. The new key is put into contact.Kontakt_ID only once it
// is committed. Throws DbError (nothing written).
SaveResult saveContact(Database &db, ContactRecord &contact);

// The meters other than `exceptMeterId` that have a contact of that kind, in the table's order;
// empty when tab_zaehler or tab_kontakte is missing. Throws DbError.
struct MeterName
{
    QString Zaehler_ID;
    QString Bezeichnung;
};
QList<MeterName> metersWithContact(Database &db, int typ, const QString &exceptMeterId);

} // namespace zx
