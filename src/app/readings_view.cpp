#include "app/readings_view.h"

#include "app/first_down_key.h"
#include "app/startup_prefetch.h"
#include "app_core/settings.h"
#include "controls/tavo_dsg_list_view.h"
#include "controls/vista_grad_panel.h"
#include "platform/message_seam.h"

#include <QHeaderView>

namespace zx {

namespace {
constexpr int kMinColumnWidth = 30;
} // namespace

QList<int> readingColumnWidths(bool withCosts)
{
    // Nr, Datum, Zählerstand, Verbrauch, Ø Monat, [Kosten, Ø Kosten,] Bemerkung
    QList<int> widths{40, 80, 90, 90, 90};
    if (withCosts)
        widths << 70 << 70;
    widths << -1;
    return widths;
}

int remarkColumnWidth(int listWidth, bool withCosts)
{
    int others = 0;
    for (const int w : readingColumnWidths(withCosts))
        if (w > 0)
            others += w;
    return listWidth - others - 2;
}

void showStartDateError()
{
    showError(kStartDateErrorText);
}

namespace {

// The report of no meter: the columns for the cost setting, no rows, "Keine Daten vorhanden".
ReadingReportPtr emptyReport(bool withCosts)
{
    auto report = std::make_shared<ReadingReport>();
    report->withCosts = withCosts;
    report->columns = readingColumns(withCosts);
    return report;
}

} // namespace

ReadingsView::ReadingsView(Database &db, TTavoDsgListView *view)
    : m_db(db), m_view(view), m_report(emptyReport(m_withCosts))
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
    const QList<int> widths = readingColumnWidths(withCosts);
    for (qsizetype i = 0; i < cols.size(); ++i)
        m_view->addColumn(cols.at(i).caption, widths.at(i) >= 0 ? widths.at(i) : kMinColumnWidth, cols.at(i).alignment);
    m_view->header()->setStretchLastSection(true);
}

void ReadingsView::clear()
{
    m_view->clearRows();
    m_report = emptyReport(m_withCosts);
    m_compact.reset();
}

namespace {

// The rows of a compact table, made as the list view draws or asks for them.
class CompactRows : public TListRowSource
{
public:
    explicit CompactRows(std::shared_ptr<const CompactReadingTable> table) : m_table(std::move(table)) {}
    int rowCount() const override { return int(m_table->size()); }
    QStringList rowCells(int row) const override
    {
        // The first column holds the row number, which the list view draws itself.
        const ReadingRow r = m_table->row(row);
        QStringList cells;
        cells.reserve(r.cells.size() + 1);
        cells << QString();
        cells << r.cells;
        return cells;
    }
    QString rowKey(int row) const override { return m_table->readings().id(row).toString(); }
    int rowOfKey(const QString &key) const override { return int(m_table->readings().indexOf(key)); }

private:
    std::shared_ptr<const CompactReadingTable> m_table;
};

} // namespace

bool ReadingsView::fill(const QString &meterId, const QString &currency,
                        std::optional<QList<ReadingQueryRow>> alreadyRead)
{
    if (!alreadyRead)
        return fill(meterId, currency, std::optional<CompactReadings>());
    std::optional<CompactReadings> compact = CompactReadings::fromRows(*alreadyRead);
    if (compact)
        return fill(meterId, currency, std::move(compact));
    clear();
    LazyReadingReport whole;
    whole.head = buildReadingReport(m_db, meterId, m_withCosts, currency, std::move(alreadyRead));
    return show(std::move(whole));
}

bool ReadingsView::fill(const QString &meterId, const QString &currency, std::optional<CompactReadings> alreadyRead)
{
    clear();
    return show(buildLazyReadingReport(m_db, meterId, m_withCosts, currency, std::move(alreadyRead)));
}

bool ReadingsView::show(LazyReadingReport lazy)
{
    if (!lazy.head.read)
        return false;
    m_report = std::make_shared<const ReadingReport>(std::move(lazy.head));
    m_compact = std::move(lazy.compact);

    m_view->setUpdatesEnabled(false);
    if (m_compact) {
        m_view->setRowSource(std::make_shared<const CompactRows>(m_compact));
    } else {
        QList<QStringList> cells;
        QStringList keys;
        cells.reserve(m_report->rows.size());
        keys.reserve(m_report->rows.size());
        for (const ReadingRow &row : std::as_const(m_report->rows)) {
            // The first column holds the row number, which the list view draws itself.
            QStringList c;
            c.reserve(row.cells.size() + 1);
            c << QString();
            c << row.cells;
            cells << std::move(c);
            keys << row.Daten_ID;
        }
        m_view->setRows(cells, keys);
    }
    m_view->setUpdatesEnabled(true);
    // The next reading goes after the newest one: show the end of the table.
    if (m_view->rowCount() > 0)
        m_view->scrollTo(m_view->model()->index(m_view->rowCount() - 1, 0), QAbstractItemView::PositionAtBottom);

    if (m_report->summary.outcome == ReadingSummary::StartDateError)
        showStartDateError();
    return true;
}

ReadingReportPtr ReadingsView::report() const
{
    if (m_compact) {
        auto whole = std::make_shared<ReadingReport>(*m_report);
        whole->rows = m_compact->rows();
        m_report = std::move(whole);
        m_compact.reset();
    }
    return m_report;
}

QList<int> ReadingsView::shownColumnWidths() const
{
    return m_view->columnWidths();
}

QString ReadingsView::selectedReadingKey() const
{
    return m_view->selectedKey();
}

bool ReadingsView::selectedIsExchange() const
{
    const QString key = selectedReadingKey();
    // A compact table has no exchanges.
    if (key.isEmpty() || m_compact)
        return false;
    for (const ReadingRow &row : std::as_const(m_report->rows))
        if (row.Daten_ID == key)
            return row.kind == ReadingRow::Exchange;
    return false;
}

int ReadingsView::rowOfReading(const QString &key) const
{
    return key.isEmpty() ? -1 : m_view->rowOfKey(key);
}

void ReadingsView::setPanels(TVistaGradPanel *caption, TVistaGradPanel *statusName, TVistaGradPanel *statusText)
{
    m_caption = caption;
    m_statusName = statusName;
    m_statusText = statusText;
    selectFirstOnDown(m_view, [this] {
        if (m_view->selectedRow() >= 0 || m_view->rowCount() <= 0)
            return false;
        m_view->selectRow(0);
        return true;
    });
}

void ReadingsView::clearTable()
{
    clear();
    m_statusText->setCaption(statusText());
}

bool ReadingsView::fillTable(const QString &meterId)
{
    m_statusText->setCaption(kNoReadingDataText);
    const QString &currency = settings().waehrung;
    std::optional<LazyReadingReport> made;
    std::optional<CompactReadings> prefetched;
    if (m_prefetch) {
        made = m_prefetch->takeReport(meterId, m_withCosts, currency);
        if (!made)
            prefetched = m_prefetch->takeCompactReadings(meterId);
    }
    bool ok = false;
    if (made) {
        clear();
        ok = show(std::move(*made));
    } else {
        ok = fill(meterId, currency, std::move(prefetched));
    }
    m_statusText->setCaption(statusText());
    return ok;
}

void ReadingsView::updateCaptions(const QString &meterId, const QString &title)
{
    if (meterId.isEmpty()) {
        m_caption->setCaption(QStringLiteral("Ablesedaten"));
        m_statusName->setCaption(QStringLiteral("Kein Zähler gewählt"));
    } else {
        m_caption->setCaption(QStringLiteral("Ablesedaten: ") + title);
        m_statusName->setCaption(title);
    }
}

void ReadingsView::focusRow(int row)
{
    if (row >= 0)
        m_view->selectRow(row);
    // Keys go on to the readings: Delete right after a reading was saved must not ask to
    // delete the whole meter.
    m_view->setFocus(Qt::OtherFocusReason);
}

} // namespace zx
