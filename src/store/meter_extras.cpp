/*
 * Loads and stores the optional row per meter in tab_zaehler_zusatz. Reading goes through readInt,
 * which checks each integer column against its range and counts present but unusable values, so
 * damaged data falls back to defaults and the load still succeeds. Saving writes every column with
 * one INSERT OR REPLACE, with orNull turning absent values into NULL.
 */
#include "store/meter_extras.h"

#include "store/database.h"

#include <QDate>

namespace zx {

namespace {

const QString kTable = QStringLiteral("tab_zaehler_zusatz");

// An integer column within [low, high]; absent for NULL, text that is no integer, or out of range.
// `damaged` counts values that are present but unusable.
std::optional<int> readInt(const QueryResult &row, const char *column, int low, int high, int *damaged)
{
    // A negative index means the table lacks the column; that reads as absent and is not counted
    // as damaged.
    const int index = row.fieldIndex(QString::fromUtf8(column));
    if (index < 0 || row.isNull(index))
        return std::nullopt;
    // Trimmed, so " 5 " reads as 5, and blank text is absent rather than damaged.
    const QString text = row.fieldAsText(index).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    // For example, Stellen "13" (range 1 to 12) or "abc" is absent and adds one to *damaged.
    if (!ok || value < low || value > high) {
        if (damaged)
            ++*damaged;
        return std::nullopt;
    }
    return value;
}

QVariant orNull(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

LoadResult loadMeterExtras(Database &db, const QString &meterId, MeterExtrasRecord *extras, int *damaged)
{
    MeterExtrasRecord r;
    r.Zaehler_ID = meterId;
    if (!db.tableExists(kTable)) {
        *extras = r;
        return LoadResult::NoTable;
    }
    QueryResult row = db.query(QStringLiteral("SELECT * FROM tab_zaehler_zusatz WHERE Zaehler_ID = ?"), {meterId});
    if (row.rowCount() == 0) {
        *extras = r;
        return LoadResult::NotFound;
    }
    r.Stellen = readInt(row, "Stellen", kMinCounterDigits, kMaxCounterDigits, damaged);
    r.GeeichtBis = readInt(row, "GeeichtBis", 1900, 2200, damaged);
    r.Einbaujahr = readInt(row, "Einbaujahr", 1900, 2200, damaged);
    const auto day = readInt(row, "AbrechnungTag", 1, 31, damaged);
    const auto month = readInt(row, "AbrechnungMonat", 1, 12, damaged);
    // Day and month are one date: taken only together, and only as a date of a leap year.
    if (day && month && QDate(2000, *month, *day).isValid()) {
        r.AbrechnungTag = *day;
        r.AbrechnungMonat = *month;
    } else if (day || month) {
        if (damaged && day && month)
            ++*damaged;
    }
    r.AbschlagTag = readInt(row, "AbschlagTag", 1, 31, damaged);
    *extras = r;
    return LoadResult::Loaded;
}

SaveResult saveMeterExtras(Database &db, const MeterExtrasRecord &extras)
{
    if (extras.Zaehler_ID.isEmpty())
        return SaveResult::NoKey;
    if (!db.tableExists(kTable))
        return SaveResult::NoTable;
    TransactionGuard transaction(db);
    db.execute(QStringLiteral("INSERT OR REPLACE INTO tab_zaehler_zusatz (Zaehler_ID, Stellen, GeeichtBis, Einbaujahr, "
                              "AbrechnungTag, AbrechnungMonat, AbschlagTag) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {extras.Zaehler_ID, orNull(extras.Stellen), orNull(extras.GeeichtBis), orNull(extras.Einbaujahr),
                extras.AbrechnungTag, extras.AbrechnungMonat, orNull(extras.AbschlagTag)});
    transaction.commit();
    return SaveResult::Saved;
}

} // namespace zx
