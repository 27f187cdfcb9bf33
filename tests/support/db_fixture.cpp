#include "db_fixture.h"

#include "store/records.h"
#include "store/schema.h"

namespace zxtest {

DbFixture::DbFixture() : DbFixture(QString()) {}

DbFixture::DbFixture(const QString &path)
    : m_path(path.isEmpty() ? m_dir.filePath(QStringLiteral("Rivadivir.dbs")) : path)
{
    // The program's own sequence, on a connection that skips fsync: tests create many files and
    // never need them to survive a power cut.
    try {
        m_db.open(m_path);
        m_db.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        if (!zx::createMissingTables(m_db))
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
    const QString id = v.id.isEmpty() ? zx::newRecordKey(m_db, QStringLiteral("OB"), QStringLiteral("tab_objekte"),
                                                         QStringLiteral("Objekt_ID"))
                                      : v.id;
    m_db.execute(
        QStringLiteral("INSERT INTO tab_objekte (Objekt_ID, Bezeichnung, Art, Merkmale, Strasse, Ort, "
                       "Verwalter, Telefon, Mobil, Bemerkung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, v.bezeichnung, v.art, v.merkmale, v.strasse, v.ort, v.verwalter, v.telefon, v.mobil, v.bemerkung});
    return id;
}

QString DbFixture::addMeter(const MeterValues &v)
{
    const QString id = v.id.isEmpty() ? zx::newRecordKey(m_db, QStringLiteral("ZH"), QStringLiteral("tab_zaehler"),
                                                         QStringLiteral("Zaehler_ID"))
                                      : v.id;
    const QVariant position = v.positionNr.isValid() ? v.positionNr : QVariant(zx::nextMeterPosition(m_db));
    m_db.execute(
        QStringLiteral("INSERT INTO tab_zaehler (Zaehler_ID, Objekt_ID, PositionNr, Bezeichnung, Nummer, "
                       "ZaehlerTyp, Farbe, Einheit, Kosten, AnfangsStand, AnfangsDatum, Zusatzzahl, Brennwert, "
                       "Status, Intervall, Erinnerung, Standort, Beschreibung) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, v.objektId, position, v.bezeichnung, v.nummer, v.zaehlerTyp, v.farbe, v.einheit, v.kosten, v.anfangsStand,
         v.anfangsDatum, v.zusatzzahl, v.brennwert, v.status, v.intervall, v.erinnerung, v.standort, v.beschreibung});
    return id;
}

QString DbFixture::addReading(const QString &meterId, const QVariant &date, const QVariant &stand,
                              const QVariant &bemerkung)
{
    const QString id =
        zx::newRecordKey(m_db, QStringLiteral("DT"), QStringLiteral("tab_daten"), QStringLiteral("Daten_ID"));
    m_db.execute(QStringLiteral("INSERT INTO tab_daten (Daten_ID, Zaehler_ID, Datum, Stand, Bemerkung) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {id, meterId, date, stand, bemerkung});
    return id;
}

QString DbFixture::addContact(const QString &meterId, const ContactValues &v)
{
    const QString id = v.id.isEmpty() ? zx::newRecordKey(m_db, QStringLiteral("KT"), QStringLiteral("tab_kontakte"),
                                                         QStringLiteral("Kontakt_ID"))
                                      : v.id;
    m_db.execute(QStringLiteral("INSERT INTO tab_kontakte (Kontakt_ID, Zaehler_ID, Typ, Firma, Name, Strasse, Ort, "
                                "Telefon, Mobil, Mail, Bemerkung) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id, meterId, v.typ, v.firma, v.name, v.strasse, v.ort, v.telefon, v.mobil, v.mail, v.bemerkung});
    return id;
}

int DbFixture::rowCount(const QString &table)
{
    zx::QueryResult r = m_db.query(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    return r.text(QStringLiteral("N")).toInt();
}

} // namespace zxtest
