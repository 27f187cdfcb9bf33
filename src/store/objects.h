#pragma once

#include "store/record_outcome.h"

#include <QList>
#include <QString>

#include <optional>

// The objects (tab_objekte): the editor's record, the lists the choosers show, the name for the
// filter bar, and deletion with or without the object's meters.
namespace zx {

class Database;

// One row of tab_objekte as the object editor loads and saves it.
struct ObjectRecord
{
    QString Objekt_ID; // empty for an object not stored yet
    QString Bezeichnung;
    QString Art;
    QString Merkmale;
    QString Strasse;
    QString Ort;
    QString Verwalter;
    QString Telefon;
    QString Mobil;
    QString Bemerkung;
};

// Reads the object with that key into *object. Throws DbError.
LoadResult loadObject(Database &db, const QString &objectId, ObjectRecord *object);
// Updates the object with object.Objekt_ID, or inserts it with a new key, in one transaction. The
// new key is put into object.Objekt_ID only once it is committed. Throws DbError (nothing written).
SaveResult saveObject(Database &db, ObjectRecord &object);

// Every object with key and name, in the table's order; nothing when tab_objekte is missing (an
// empty list: the table exists without rows). Throws DbError.
struct ObjectName
{
    QString Objekt_ID;
    QString Bezeichnung;
};
std::optional<QList<ObjectName>> listObjectNames(Database &db);

// Every object with name and address, in the table's order (only these four columns are read);
// empty when tab_objekte is missing. Throws DbError.
QList<ObjectRecord> listObjectAddresses(Database &db);

// Bezeichnung of the object, or the empty text when the key is blank, tab_objekte is missing or
// there is no such object. Throws DbError.
QString objectName(Database &db, const QString &objectId);

enum class ObjectDeletion {
    KeepMeters, // the object's meters stay, without an object
    WithMeters, // the object's meters go too, with their readings and contacts
};

// Deletes the object in one transaction, so a failing statement leaves the file as it was. A blank
// key is refused with "Keine \"Objekt_ID\" zum Löschen vorhanden!". Never throws.
DeleteOutcome deleteObject(Database &db, const QString &objectId, ObjectDeletion mode);

} // namespace zx
