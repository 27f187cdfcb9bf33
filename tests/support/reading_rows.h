#pragma once

#include "store/readings.h"

#include <QStringList>

namespace zxtest {

// Each row of a readings query as one line of its columns, "|" between them, for comparing queries.
inline QStringList readingQueryTexts(const QList<zx::ReadingQueryRow> &rows)
{
    QStringList out;
    for (const zx::ReadingQueryRow &r : rows)
        out << QStringList{r.Daten_ID, r.ZaehlerTyp,   r.Zusatzzahl,   r.Brennwert, r.Datum,
                           r.Stand,    r.Anfangsstand, r.AnfangsDatum, r.Kosten,    r.Bemerkung}
                   .join(QLatin1Char('|'));
    return out;
}

} // namespace zxtest
