#include "readings_view.h"

#include "database.h"
#include "records.h"
#include "tavo_dsg_list_view.h"

#include <QHeaderView>

namespace zx {

namespace {
constexpr int kMinColumnWidth = 30;
} // namespace

QList<ReadingQueryRow> queryReadings(Database &db, const QString &meterId)
{
    QueryResult r = db.query(
        QStringLiteral("SELECT d.Daten_ID, z.ZaehlerTyp, z.Zusatzzahl, z.Brennwert, d.Datum, d.Stand, "
                       "z.Anfangsstand, z.AnfangsDatum, z.Kosten, d.Bemerkung "
                       "FROM tab_daten d LEFT JOIN tab_zaehler z ON d.Zaehler_ID = z.Zaehler_ID "
                       "WHERE d.Zaehler_ID = ? ORDER BY d.Datum"),
        {meterId});
    QList<ReadingQueryRow> rows;
    rows.reserve(r.rowCount());
    if (r.rowCount() == 0)
        return rows;
    // Column order as selected above.
    for (; !r.atEnd(); r.next()) {
        ReadingQueryRow q;
        q.Daten_ID = r.fieldAsText(0);
        q.ZaehlerTyp = r.fieldAsText(1);
        q.Zusatzzahl = r.fieldAsText(2);
        q.Brennwert = r.fieldAsText(3);
        q.Datum = r.fieldAsText(4);
        q.Stand = r.fieldAsText(5);
        q.Anfangsstand = r.fieldAsText(6);
        q.AnfangsDatum = r.fieldAsText(7);
        q.Kosten = r.fieldAsText(8);
        q.Bemerkung = r.fieldAsText(9);
        rows.append(std::move(q));
    }
    return rows;
}

ReadingsView::ReadingsView(Database &db, TTavoDsgListView *view) : m_db(db), m_view(view)
{
    // The list view draws the running row number into the first column.
    m_view->setIndexDraw(true);
}

void ReadingsView::buildColumns(bool withCosts)
{
    m_withCosts = withCosts;
    clear();
    m_view->clearColumns();
    // The remark takes what is left of the list's width. Stretching never shrinks the last column
    // below the width it had when stretching began, so it begins at the smallest width: a wider
    // start would put the remark behind a scroll bar in a small window.
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setMinimumSectionSize(kMinColumnWidth);
    const QList<ReadingColumn> cols = readingColumns(withCosts);
    for (const ReadingColumn &c : cols)
        m_view->addColumn(c.caption, c.width >= 0 ? c.width : kMinColumnWidth, c.alignment);
    m_view->header()->setStretchLastSection(true);
}

void ReadingsView::clear()
{
    m_view->clearRows();
    m_rows.clear();
    m_status = kNoReadingDataText;
}

bool ReadingsView::fill(const QString &meterId, const QString &currency,
                        std::optional<QList<ReadingQueryRow>> alreadyRead)
{
    clear();
    if (meterId.isEmpty() || !m_db.tableExists(QStringLiteral("tab_daten")))
        return false;

    // The query rows are let go as soon as the table rows exist: with many readings they are large.
    if (alreadyRead) {
        const QList<ReadingQueryRow> queried = std::move(*alreadyRead);
        alreadyRead.reset();
        m_rows = computeReadingRows(queried, m_withCosts);
    } else {
        m_rows = computeReadingRows(queryReadings(m_db, meterId), m_withCosts);
    }

    QList<QStringList> cells;
    QStringList keys;
    cells.reserve(m_rows.size());
    keys.reserve(m_rows.size());
    for (const ReadingRow &row : std::as_const(m_rows)) {
        // The first column holds the row number, which the list view draws itself.
        QStringList c;
        c.reserve(row.cells.size() + 1);
        c << QString();
        c << row.cells;
        cells << std::move(c);
        keys << row.Daten_ID;
    }
    m_view->setUpdatesEnabled(false);
    m_view->setRows(cells, keys);
    m_view->setUpdatesEnabled(true);

    MeterCalcFields stored;
    if (m_rows.isEmpty() || !readMeterCalcFields(m_db, meterId, &stored))
        return true;
    ReadingMeterFields meter;
    meter.ZaehlerTyp = stored.zaehlerTyp;
    meter.Zusatzzahl = stored.zusatzzahl;
    meter.Brennwert = stored.brennwert;
    meter.AnfangsStand = stored.anfangsStand;
    meter.Einheit = stored.einheit;
    meter.Kosten = stored.kosten;
    meter.AnfangsDatum = stored.anfangsDatum;
    const ReadingSummary summary = computeReadingSummary(meter, m_rows, currency);
    m_status = summary.text;
    if (summary.outcome == ReadingSummary::StartDateError)
        showStartDateError();
    return true;
}

QString ReadingsView::selectedReadingKey() const { return m_view->selectedKey(); }

int ReadingsView::rowOfReading(const QString &key) const { return key.isEmpty() ? -1 : m_view->rowOfKey(key); }

}  // namespace zx
