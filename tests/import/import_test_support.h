#pragma once

// What the import tests share: a file imported the way the dialog does it, rows and statuses as text.
#include "import/import_plan.h"
#include "import/import_source.h"
#include "store/database.h"
#include "store/reading_import.h"
#include "store/readings.h"

#include <QFile>
#include <QStringList>

namespace zxtest {

inline QString statusCode(zx::import::RowStatus s)
{
    using zx::import::RowStatus;
    switch (s) {
    case RowStatus::Ok:
        return QStringLiteral("ok");
    case RowStatus::Duplicate:
        return QStringLiteral("dup");
    case RowStatus::NoDate:
        return QStringLiteral("nodate");
    case RowStatus::InvalidDate:
        return QStringLiteral("baddate");
    case RowStatus::InvalidNumber:
        return QStringLiteral("badnum");
    case RowStatus::UnknownMeter:
        return QStringLiteral("nometer");
    case RowStatus::Lower:
        return QStringLiteral("lower");
    case RowStatus::Unstorable:
        return QStringLiteral("chars");
    }
    return QString();
}

inline QString statusCodes(const zx::import::ImportPlan &plan)
{
    QStringList out;
    for (const zx::import::PlannedRow &r : plan.rows)
        out << statusCode(r.status);
    return out.join(QLatin1Char(','));
}

// "date|stand|remark" of every stored reading of the meter, by date; line breaks shown as "\n".
inline QStringList storedRows(zx::Database &db, const QString &meterId)
{
    QStringList out;
    for (const zx::ReadingQueryRow &r : zx::queryReadings(db, meterId)) {
        QString remark = r.Bemerkung;
        remark.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
        out << r.Datum + QLatin1Char('|') + r.Stand + QLatin1Char('|') + remark;
    }
    return out;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Opens the file and plans it into `meterId` as the dialog first shows it.
inline bool planFile(zx::Database &db, const QString &path, const QString &meterId, zx::import::ImportPlan *plan,
                     QString *error, zx::import::SheetLayout *layout = nullptr)
{
    zx::import::ImportFile file;
    if (!zx::import::openImportFile(path, &file, error))
        return false;
    const zx::import::SheetLayout l = zx::import::guessLayout(file.sheet);
    if (layout)
        *layout = l;
    *plan = zx::import::planImport(file.sheet, l, meterId, zx::listImportMeters(db),
                                   [&db](const QString &id) { return zx::queryReadings(db, id); });
    return true;
}

} // namespace zxtest
