#pragma once

#include "store/database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace zxtest {

// Column values of a new object. QVariant() stores NULL; keys are made with zx::newRecordKey
// unless id is set.
struct ObjectValues
{
    QString id;
    QVariant bezeichnung = QStringLiteral("Haus");
    QVariant art = QString();
    QVariant merkmale = QString();
    QVariant strasse = QString();
    QVariant ort = QString();
    QVariant verwalter = QString();
    QVariant telefon = QString();
    QVariant mobil = QString();
    QVariant bemerkung = QString();
};

// Column values of a new meter (stored forms: decimal point, dates "yyyy-mm-dd").
// positionNr QVariant() means "next position" (zx::nextMeterPosition).
struct MeterValues
{
    QString id;
    QVariant objektId = QString(); // empty text: no object
    QVariant positionNr;
    QVariant bezeichnung = QStringLiteral("Strom");
    QVariant nummer = QStringLiteral("4711");
    QVariant zaehlerTyp = 0;
    QVariant farbe = 0;
    QVariant einheit = QStringLiteral("kWh");
    QVariant kosten = QString();
    QVariant anfangsStand = QStringLiteral("0");
    QVariant anfangsDatum; // NULL
    QVariant zusatzzahl = QString();
    QVariant brennwert = QString();
    QVariant status = 0;
    QVariant intervall = 0;
    QVariant erinnerung = 0;
    QVariant standort = QString();
    QVariant beschreibung = QString();
};

// Column values of a new contact; typ 1 supplier, 2 service, 3 owner.
struct ContactValues
{
    QString id;
    QVariant typ = 1;
    QVariant firma = QString();
    QVariant name = QString();
    QVariant strasse = QString();
    QVariant ort = QString();
    QVariant telefon = QString();
    QVariant mobil = QString();
    QVariant mail = QString();
    QVariant bemerkung = QString();
};

// A program database with all four tables in a fresh temporary folder (or at a given path, e.g.
// zxtest::TempHome::databasePath()), made by the program's own table creation and upgrade. The helpers
// store rows through the store's records and return their keys; values a record would never write
// (NULL, codes out of range, chosen keys and positions, Status) are then written as given
// (store/raw_rows.h). Each row is saved in a transaction of its own, as the program saves it, so the
// helpers cannot be called inside an open transaction. They throw zx::DbError when a row cannot be
// stored.
class DbFixture
{
public:
    DbFixture();
    explicit DbFixture(const QString &path); // the folder must exist
    DbFixture(const DbFixture &) = delete;
    DbFixture &operator=(const DbFixture &) = delete;

    // False when the file could not be set up (the reason went to the log).
    bool isValid() const { return m_db.isOpen(); }
    // The open connection; db().close() lets code under test open the file itself.
    zx::Database &db() { return m_db; }
    QString path() const { return m_path; }

    QString addObject(const ObjectValues &values = {});
    QString addMeter(const MeterValues &values = {});
    // date in stored form ("2024-03-05") or QVariant() for NULL; stand in stored form ("123.4").
    QString addReading(const QString &meterId, const QVariant &date, const QVariant &stand,
                       const QVariant &bemerkung = QString());
    QString addContact(const QString &meterId, const ContactValues &values = {});

    // Number of rows of a table.
    int rowCount(const QString &table);

private:
    QTemporaryDir m_dir;
    QString m_path;
    zx::Database m_db;
};

} // namespace zxtest
