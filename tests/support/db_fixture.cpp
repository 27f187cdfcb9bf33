#include "db_fixture.h"

#include "store/additions.h"
#include "store/raw_rows.h"
#include "store/records.h"
#include "store/schema.h"

#include <QList>
#include <QPair>

namespace zxtest {

namespace {

// Sorts the fixture's column values into what the record writes itself and what it never would
// (NULL where it writes a text, a text or a number out of its range where it writes a code, a key
// or position chosen by the test). The latter are written as given once the record is saved, so
// the row ends up exactly as the values describe it.
class RecordValues
{
public:
    // A text column: the record writes any QString as text.
    void text(const QVariant &value, QString *field, const char *column)
    {
        if (value.typeId() == QMetaType::QString)
            *field = value.toString();
        else
            raw(column, value);
    }

    // A column the record writes as NULL when its text is empty (dates).
    void textOrNull(const QVariant &value, QString *field, const char *column)
    {
        if (!value.isValid() || (value.typeId() == QMetaType::QString && !value.toString().isEmpty()))
            *field = value.toString();
        else
            raw(column, value);
    }

    // A code column: the record writes an int as an integer.
    void code(const QVariant &value, int *field, const char *column)
    {
        if (value.typeId() == QMetaType::Int)
            *field = value.toInt();
        else
            raw(column, value);
    }

    void raw(const char *column, const QVariant &value) { m_raw.append({QString::fromLatin1(column), value}); }

    // Writes the values the record left out into the row saved under `key`.
    void writeRest(zx::Database &db, zx::RawTable table, const QString &key) const
    {
        for (const auto &[column, value] : m_raw)
            zx::writeRawValue(db, table, key, column, value);
    }

private:
    QList<QPair<QString, QVariant>> m_raw;
};

void requireSaved(zx::SaveResult result, const char *what)
{
    if (result != zx::SaveResult::Saved)
        throw zx::DbError(QStringLiteral("DbFixture"), QStringLiteral("%1 not saved").arg(QLatin1String(what)));
}

// Gives the row saved under `key` the key the test chose; last, as the other writes go by `key`.
QString rekey(zx::Database &db, zx::RawTable table, const QString &key, const QString &chosen, const char *keyColumn)
{
    if (chosen.isEmpty() || chosen == key)
        return key;
    zx::writeRawValue(db, table, key, QString::fromLatin1(keyColumn), chosen);
    return chosen;
}

} // namespace

DbFixture::DbFixture() : DbFixture(QString()) {}

DbFixture::DbFixture(const QString &path)
    : m_path(path.isEmpty() ? m_dir.filePath(QStringLiteral("Rivadivir.dbs")) : path)
{
    // The program's own sequence, on a connection that skips fsync: tests create many files and
    // never need them to survive a power cut.
    try {
        m_db.open(m_path);
        m_db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        if (!zx::createMissingTables(m_db) || !zx::createMissingAdditionTables(m_db))
            m_db.close();
        else
            zx::upgradeSchema(m_db);
    } catch (const zx::DbError &e) {
        qWarning("DbFixture: %s", e.what());
        m_db.close();
    }
}

QString DbFixture::addObject(const ObjectValues &v)
{
    zx::ObjectRecord record;
    RecordValues values;
    values.text(v.bezeichnung, &record.Bezeichnung, "Bezeichnung");
    values.text(v.art, &record.Art, "Art");
    values.text(v.merkmale, &record.Merkmale, "Merkmale");
    values.text(v.strasse, &record.Strasse, "Strasse");
    values.text(v.ort, &record.Ort, "Ort");
    values.text(v.verwalter, &record.Verwalter, "Verwalter");
    values.text(v.telefon, &record.Telefon, "Telefon");
    values.text(v.mobil, &record.Mobil, "Mobil");
    values.text(v.bemerkung, &record.Bemerkung, "Bemerkung");
    requireSaved(zx::saveObject(m_db, record), "object");
    values.writeRest(m_db, zx::RawTable::Objects, record.Objekt_ID);
    return rekey(m_db, zx::RawTable::Objects, record.Objekt_ID, v.id, "Objekt_ID");
}

QString DbFixture::addMeter(const MeterValues &v)
{
    zx::MeterRecord record;
    RecordValues values;
    values.text(v.objektId, &record.Objekt_ID, "Objekt_ID");
    if (v.positionNr.isValid()) // else the record takes the next position
        values.raw("PositionNr", v.positionNr);
    values.text(v.bezeichnung, &record.Bezeichnung, "Bezeichnung");
    values.text(v.nummer, &record.Nummer, "Nummer");
    values.code(v.zaehlerTyp, &record.ZaehlerTyp, "ZaehlerTyp");
    values.code(v.farbe, &record.Farbe, "Farbe");
    values.text(v.einheit, &record.Einheit, "Einheit");
    values.text(v.kosten, &record.Kosten, "Kosten");
    values.text(v.anfangsStand, &record.AnfangsStand, "AnfangsStand");
    values.textOrNull(v.anfangsDatum, &record.AnfangsDatum, "AnfangsDatum");
    values.text(v.zusatzzahl, &record.Zusatzzahl, "Zusatzzahl");
    values.text(v.brennwert, &record.Brennwert, "Brennwert");
    if (v.status.isValid()) // the program never writes Status; older files hold it
        values.raw("Status", v.status);
    values.code(v.intervall, &record.Intervall, "Intervall");
    // The record writes 1 or 0.
    if (v.erinnerung.typeId() == QMetaType::Int && (v.erinnerung.toInt() == 0 || v.erinnerung.toInt() == 1))
        record.Erinnerung = v.erinnerung.toInt() == 1;
    else
        values.raw("Erinnerung", v.erinnerung);
    values.text(v.standort, &record.Standort, "Standort");
    values.text(v.beschreibung, &record.Beschreibung, "Beschreibung");
    requireSaved(zx::saveMeter(m_db, record), "meter");
    values.writeRest(m_db, zx::RawTable::Meters, record.Zaehler_ID);
    return rekey(m_db, zx::RawTable::Meters, record.Zaehler_ID, v.id, "Zaehler_ID");
}

QString DbFixture::addReading(const QString &meterId, const QVariant &date, const QVariant &stand,
                              const QVariant &bemerkung)
{
    zx::ReadingRecord record;
    record.Zaehler_ID = meterId;
    RecordValues values;
    values.textOrNull(date, &record.Datum, "Datum");
    values.text(stand, &record.Stand, "Stand");
    values.text(bemerkung, &record.Bemerkung, "Bemerkung");
    requireSaved(zx::saveReading(m_db, record), "reading");
    values.writeRest(m_db, zx::RawTable::Readings, record.Daten_ID);
    return record.Daten_ID;
}

QString DbFixture::addContact(const QString &meterId, const ContactValues &v)
{
    zx::ContactRecord record;
    record.Zaehler_ID = meterId;
    RecordValues values;
    values.code(v.typ, &record.Typ, "Typ");
    values.text(v.firma, &record.Firma, "Firma");
    values.text(v.name, &record.Name, "Name");
    values.text(v.strasse, &record.Strasse, "Strasse");
    values.text(v.ort, &record.Ort, "Ort");
    values.text(v.telefon, &record.Telefon, "Telefon");
    values.text(v.mobil, &record.Mobil, "Mobil");
    values.text(v.mail, &record.Mail, "Mail");
    values.text(v.bemerkung, &record.Bemerkung, "Bemerkung");
    requireSaved(zx::saveContact(m_db, record), "contact");
    values.writeRest(m_db, zx::RawTable::Contacts, record.Kontakt_ID);
    return rekey(m_db, zx::RawTable::Contacts, record.Kontakt_ID, v.id, "Kontakt_ID");
}

int DbFixture::rowCount(const QString &table)
{
    return zx::countRows(m_db, table);
}

} // namespace zxtest
