#pragma once

#include "store/record_outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A meter's price periods (tab_tarife) and advance payments (tab_abschlaege), as stored texts:
// dates "yyyy-mm-dd", amounts with a decimal point. Whether a row is usable is decided where
// the figures are computed (calc/billing.h), so a damaged row is read, reported and kept.
namespace zx {

class Database;

inline const QString kTariffTable = QStringLiteral("tab_tarife");
inline const QString kAdvanceTable = QStringLiteral("tab_abschlaege");

struct TariffRow
{
    QString Tarif_ID; // empty for a row not stored yet
    QString GueltigAb;
    QString Arbeitspreis; // per unit of the meter; per kWh for gas
    QString Grundpreis;   // per year
    QString Lieferant;
};

struct AdvanceRow
{
    QString Abschlag_ID; // empty for a row not stored yet
    QString GueltigAb;
    QString Betrag; // per month
};

// The rows of one meter, in the order of their dates (then keys). NoTable when the table is
// missing (no rows). Throws DbError.
LoadResult loadTariffRows(Database &db, const QString &meterId, QList<TariffRow> *rows);
LoadResult loadAdvanceRows(Database &db, const QString &meterId, QList<AdvanceRow> *rows);

// Whether the meter has any price period: the readings table computes its costs through them then.
// False when the table is missing. Throws DbError.
bool hasTariffRows(Database &db, const QString &meterId);

// One save of the tariff dialog. Rows with a key are updated, rows without one inserted with a
// new key, the listed keys deleted; rows of the meter not mentioned (damaged ones the dialog did
// not show) stay as they are.
struct TariffSave
{
    QString meterId;
    QList<TariffRow> tariffs;
    QList<AdvanceRow> advances;
    QStringList deletedTariffIds;
    QStringList deletedAdvanceIds;
    // The price in force today for tab_zaehler.Kosten, so a program that knows no price periods
    // shows the current price; absent: Kosten is left as it is.
    std::optional<QString> kosten;
    // Billing start and advance due day (tab_zaehler_zusatz); the other extras stay as stored.
    int abrechnungTag = 1;
    int abrechnungMonat = 1;
    std::optional<int> abschlagTag;
};

// Writes everything in one transaction. NoTable when one of the tables is missing, NoKey when a
// key cannot be made, NotFound when the meter is no longer stored: nothing written then. New rows
// get their keys only once committed. Throws DbError (nothing written).
SaveResult saveMeterTariffs(Database &db, TariffSave &save);

} // namespace zx
