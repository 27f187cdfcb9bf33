/*
 * Turns a sheet read from a file into an import plan. guessLayout looks for a caption row in the
 * first 30 rows by matching normalised captions; failing that, it picks columns by what their
 * first 20 rows mostly hold, and it names every column. planImport reads each row after the
 * caption row through that mapping and gives it a status. Then, for each meter, it merges the
 * file's valid rows with the stored readings in date order to mark same-day duplicates and
 * readings lower than the one before. countPlan tallies the statuses, and acceptedReadings and
 * acceptedRecords turn the imported rows into records in the stored forms for dates, numbers and
 * memos.
 */
#include "import/import_plan.h"

#include "platform/codepage.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <memory>

namespace zx::import {

namespace {

// Spreadsheet-style letters in bijective base 26: column 0 gives "A" and 25 gives "Z". For 26, n
// is 27, so r is 0 ("A") and n becomes 1, then r is 0 again, giving "AA". 27 gives "AB".
QString columnLetters(int col)
{
    QString s;
    int n = col + 1;
    while (n > 0) {
        const int r = (n - 1) % 26;
        s.prepend(QChar(u'A' + r));
        n = (n - 1) / 26;
    }
    return s;
}

// A negative index, such as an unmapped column of -1, or an index past the row's last cell gives
// empty text.
QString cellText(const ImportRow &row, int col)
{
    return col >= 0 && col < row.cells.size() ? row.cells.at(col).text : QString();
}

// A caption reduced to lower-case letters and digits, umlauts spelt out.
QString captionKey(const QString &caption)
{
    // Lower-casing comes first, so "Ä" is also spelt out. Spaces and punctuation are dropped:
    // "Zählerstand (kWh)" becomes "zaehlerstandkwh".
    QString out;
    for (QChar c : caption.toLower()) {
        switch (c.unicode()) {
        case u'ä':
            out += QLatin1String("ae");
            break;
        case u'ö':
            out += QLatin1String("oe");
            break;
        case u'ü':
            out += QLatin1String("ue");
            break;
        case u'ß':
            out += QLatin1String("ss");
            break;
        default:
            if (c.isLetterOrNumber())
                out += c;
        }
    }
    return out;
}

enum class Caption { None, Datum, Stand, Bemerkung, Zaehler };

Caption captionOf(const QString &text)
{
    // The sets hold keys in captionKey form, so a caption such as "Ablese-Datum" matches
    // "ablesedatum".
    static const QSet<QString> datum = {QStringLiteral("datum"),       QStringLiteral("date"),
                                        QStringLiteral("ablesedatum"), QStringLiteral("ablesetag"),
                                        QStringLiteral("tag"),         QStringLiteral("zeitpunkt")};
    static const QSet<QString> stand = {
        QStringLiteral("zaehlerstand"), QStringLiteral("zahlerstand"), QStringLiteral("stand"),
        QStringLiteral("wert"),         QStringLiteral("messwert"),    QStringLiteral("ablesung"),
        QStringLiteral("reading"),      QStringLiteral("value"),       QStringLiteral("meterreading")};
    static const QSet<QString> bemerkung = {
        QStringLiteral("bemerkung"), QStringLiteral("bemerkungen"), QStringLiteral("notiz"),
        QStringLiteral("kommentar"), QStringLiteral("anmerkung"),   QStringLiteral("hinweis"),
        QStringLiteral("comment"),   QStringLiteral("note"),        QStringLiteral("notes")};
    static const QSet<QString> zaehler = {QStringLiteral("zaehler"),     QStringLiteral("zaehlernummer"),
                                          QStringLiteral("zaehlernr"),   QStringLiteral("zaehlername"),
                                          QStringLiteral("meter"),       QStringLiteral("meternumber"),
                                          QStringLiteral("bezeichnung"), QStringLiteral("nummer")};
    const QString key = captionKey(text);
    // Date is tested first, so a key found in two sets counts as a date.
    if (datum.contains(key))
        return Caption::Datum;
    // The prefix test catches captions with a unit appended, such as "zaehlerstandkwh".
    if (stand.contains(key) || key.startsWith(QLatin1String("zaehlerstand")))
        return Caption::Stand;
    if (bemerkung.contains(key))
        return Caption::Bemerkung;
    if (zaehler.contains(key))
        return Caption::Zaehler;
    return Caption::None;
}

// Matches only these exact captions in this order, with or without the cost columns. Unlike
// captionOf, case, spacing and extra columns are not forgiven.
bool isOwnExportHeader(const ImportRow &row)
{
    QStringList texts;
    for (const ImportCell &c : row.cells)
        texts << c.text;
    const QStringList withCosts = {
        QStringLiteral("Datum"),  QStringLiteral("Zählerstand"), QStringLiteral("Verbrauch"), QStringLiteral("Ø Monat"),
        QStringLiteral("Kosten"), QStringLiteral("Ø Kosten"),    QStringLiteral("Bemerkung")};
    const QStringList withoutCosts = {QStringLiteral("Datum"), QStringLiteral("Zählerstand"),
                                      QStringLiteral("Verbrauch"), QStringLiteral("Ø Monat"),
                                      QStringLiteral("Bemerkung")};
    return texts == withCosts || texts == withoutCosts;
}

QDate dateOfCell(const ImportCell &cell, DateSystem system)
{
    // Number cells are read as spreadsheet serial numbers in the sheet's date system, and a number
    // that Decimal cannot read gives an invalid date. Date and text cells both go through
    // parseDateText.
    switch (cell.kind) {
    case ImportCell::Number: {
        const std::optional<Decimal> d = Decimal::fromText(cell.text);
        return d ? dateFromSerial(*d, system) : QDate();
    }
    case ImportCell::Date:
    case ImportCell::Text:
        break;
    }
    return parseDateText(cell.text);
}

// A date cell that is no spreadsheet number (a number alone in a text column is no date).
bool looksLikeDate(const ImportCell &cell)
{
    return cell.kind == ImportCell::Date || (cell.kind == ImportCell::Text && parseDateText(cell.text).isValid());
}

bool looksLikeNumber(const ImportCell &cell)
{
    return cell.kind == ImportCell::Number || (cell.kind == ImportCell::Text && parseNumberText(cell.text).has_value());
}

// CR LF for every line break, as the program stores memos.
QString storedBreaks(const QString &text)
{
    // Text without any line break is returned as it is.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // The LF of a CR LF pair is skipped, so the pair becomes one break and is not doubled.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\r\n");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

// "yyyy-mm-dd" without the format parser, which costs more than the whole rest of a row.
QString storedDate(const QDate &date)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // Only years 0 to 9999 fit the four digits below; any other year uses Qt's ISO form. The
    // digits are zero-padded, so year 987 gives "0987".
    if (y < 0 || y > 9999)
        return date.toString(Qt::ISODate);
    const char16_t text[10] = {char16_t(u'0' + y / 1000),
                               char16_t(u'0' + y / 100 % 10),
                               char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),
                               u'-',
                               char16_t(u'0' + m / 10),
                               char16_t(u'0' + m % 10),
                               u'-',
                               char16_t(u'0' + d / 10),
                               char16_t(u'0' + d % 10)};
    // Builds the string directly from the ten UTF-16 units.
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

} // namespace

// True only when every character exists in Windows-1252: ASCII, Latin-1 from 0xA0 to 0xFF, or one
// of the characters that fromAnsi gives for bytes 0x80 to 0x9F.
bool storable(const QString &text)
{
    // Windows-1252 is Latin-1 but for 0x80-0x9F, where it holds 27 other characters and keeps
    // five control characters as they are.
    static const std::array<char16_t, 32> block = [] {
        // Built once, on the first call, by decoding each byte from 0x80 to 0x9F through fromAnsi.
        std::array<char16_t, 32> a{};
        for (int b = 0x80; b < 0xA0; ++b)
            a[b - 0x80] = fromAnsi(QByteArray(1, char(b))).at(0).unicode();
        return a;
    }();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // ASCII and upper Latin-1 are the same in Windows-1252, so they need no table lookup.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        if (std::find(block.begin(), block.end(), u) == block.end())
            return false;
    }
    return true;
}

// German text for each status as shown in the preview; a value outside the enum gives empty text.
QString statusText(RowStatus status)
{
    switch (status) {
    case RowStatus::Ok:
        return QStringLiteral("ok");
    case RowStatus::Duplicate:
        return QStringLiteral("bereits gespeichert");
    case RowStatus::NoDate:
        return QStringLiteral("kein Datum");
    case RowStatus::InvalidDate:
        return QStringLiteral("ungültiges Datum");
    case RowStatus::InvalidNumber:
        return QStringLiteral("ungültige Zahl");
    case RowStatus::UnknownMeter:
        return QStringLiteral("Zähler unbekannt");
    case RowStatus::Lower:
        return QStringLiteral("niedriger als der Stand davor");
    case RowStatus::Unstorable:
        return QStringLiteral("nicht speicherbare Zeichen");
    }
    return QString();
}

SheetLayout guessLayout(const ImportSheet &sheet)
{
    SheetLayout layout;
    // Only the first 30 rows are searched, and the loop stops at the first caption row found.
    const int scan = int(qMin<qsizetype>(sheet.rows.size(), 30));
    for (int r = 0; r < scan && layout.headerRow < 0; ++r) {
        const ImportRow &row = sheet.rows.at(r);
        ColumnMapping m;
        int found = 0;
        for (int c = 0; c < row.cells.size(); ++c) {
            // Only text cells can be captions.
            if (row.cells.at(c).kind != ImportCell::Text)
                continue;
            int *slot = nullptr;
            switch (captionOf(row.cells.at(c).text)) {
            case Caption::Datum:
                slot = &m.datum;
                break;
            case Caption::Stand:
                slot = &m.stand;
                break;
            case Caption::Bemerkung:
                slot = &m.bemerkung;
                break;
            case Caption::Zaehler:
                slot = &m.zaehler;
                break;
            case Caption::None:
                break;
            }
            // The first column with a given caption keeps it; a repeated caption is neither taken
            // nor counted.
            if (slot && *slot < 0) {
                *slot = c;
                ++found;
            }
        }
        // A caption row needs at least two different captions, one of them date or reading;
        // "Bemerkung" and "Zähler" alone are not enough.
        if (found >= 2 && (m.datum >= 0 || m.stand >= 0)) {
            layout.headerRow = r;
            layout.mapping = m;
            layout.ownExport = isOwnExportHeader(row);
        }
    }
    if (layout.headerRow < 0) {
        // No captions: the column that mostly holds dates, then the one that mostly holds numbers,
        // then the first other one with text.
        const int sample = int(qMin<qsizetype>(sheet.rows.size(), 20));
        QList<int> dates(sheet.columnCount, 0);
        QList<int> numbers(sheet.columnCount, 0);
        QList<int> texts(sheet.columnCount, 0);
        for (int r = 0; r < sample; ++r) {
            const ImportRow &row = sheet.rows.at(r);
            // Each non-blank cell counts once: as a date if it looks like one, else as a number,
            // else as text.
            for (int c = 0; c < row.cells.size(); ++c) {
                const ImportCell &cell = row.cells.at(c);
                if (cell.text.trimmed().isEmpty())
                    continue;
                if (looksLikeDate(cell))
                    ++dates[c];
                else if (looksLikeNumber(cell))
                    ++numbers[c];
                else
                    ++texts[c];
            }
        }
        // Gives the column with the most hits that is not in skip; on a tie the leftmost wins, and
        // with no hits at all it gives -1. A -1 in skip matches no column.
        const auto best = [&](const QList<int> &hits, std::initializer_list<int> skip) {
            int col = -1;
            for (int c = 0; c < hits.size(); ++c) {
                if (std::find(skip.begin(), skip.end(), c) != skip.end())
                    continue;
                if (hits.at(c) > 0 && (col < 0 || hits.at(c) > hits.at(col)))
                    col = c;
            }
            return col;
        };
        // Order matters: the date column is chosen first, so the reading and remark cannot take
        // it, and the remark cannot take the reading's column. The meter column keeps its
        // constructed value.
        layout.mapping.datum = best(dates, {});
        layout.mapping.stand = best(numbers, {layout.mapping.datum});
        layout.mapping.bemerkung = best(texts, {layout.mapping.datum, layout.mapping.stand});
    }
    for (int c = 0; c < sheet.columnCount; ++c) {
        // Names are the letters plus up to 40 characters of the caption, such as "B: Zählerstand".
        QString name = columnLetters(c);
        if (layout.headerRow >= 0) {
            const QString caption = cellText(sheet.rows.at(layout.headerRow), c).simplified();
            if (!caption.isEmpty())
                name += QStringLiteral(": ") + caption.left(40);
        }
        layout.columnNames << name;
    }
    return layout;
}

PlanCounts countPlan(const ImportPlan &plan)
{
    PlanCounts n;
    n.rows = plan.rows.size();
    for (const PlannedRow &r : plan.rows) {
        // Imported rows are counted apart from their status, so one row can add to toImport and to
        // a status counter. Ok rows add to no status counter.
        if (r.imported())
            ++n.toImport;
        switch (r.status) {
        case RowStatus::Ok:
            break;
        case RowStatus::Duplicate:
            ++n.duplicate;
            break;
        case RowStatus::NoDate:
            ++n.noDate;
            break;
        case RowStatus::InvalidDate:
            ++n.invalidDate;
            break;
        case RowStatus::InvalidNumber:
            ++n.invalidNumber;
            break;
        case RowStatus::UnknownMeter:
            ++n.unknownMeter;
            break;
        case RowStatus::Lower:
            ++n.lower;
            break;
        case RowStatus::Unstorable:
            ++n.unstorable;
            break;
        }
    }
    return n;
}

ImportPlan planImport(const ImportSheet &sheet, const SheetLayout &layout, const QString &targetMeterId,
                      const QList<ImportMeter> &meters,
                      const std::function<QList<ReadingQueryRow>(const QString &meterId)> &readingsOf)
{
    const ColumnMapping &m = layout.mapping;
    ImportPlan plan;

    // The column's decimal separator, from the values that show it beyond doubt.
    DecimalHint hint = DecimalHint::Unknown;
    // Only text cells in the reading column vote, since number cells need no separator. A tie,
    // including zero against zero, leaves the hint Unknown; 5 comma votes against 2 point votes
    // give Comma.
    if (m.stand >= 0) {
        qsizetype comma = 0, point = 0;
        for (qsizetype r = layout.headerRow + 1; r < sheet.rows.size(); ++r) {
            const ImportCell *cell =
                m.stand < sheet.rows.at(r).cells.size() ? &sheet.rows.at(r).cells.at(m.stand) : nullptr;
            if (!cell || cell->kind != ImportCell::Text)
                continue;
            const DecimalHint h = decimalHintOf(cell->text);
            comma += h == DecimalHint::Comma;
            point += h == DecimalHint::Point;
        }
        if (comma != point)
            hint = comma > point ? DecimalHint::Comma : DecimalHint::Point;
    }

    QHash<QString, QString> byNumber;
    QHash<QString, QString> byName;
    QHash<QString, const ImportMeter *> meterOf;
    for (const ImportMeter &meter : meters) {
        meterOf.insert(meter.id, &meter);
        const QString number = meter.nummer.trimmed().toLower();
        const QString name = meter.bezeichnung.trimmed().toLower();
        // Keys are trimmed and lower-cased. When two meters share a number or name, the first in
        // the list keeps it. meterOf points into meters, which outlives this call.
        if (!number.isEmpty() && !byNumber.contains(number))
            byNumber.insert(number, meter.id);
        if (!name.isEmpty() && !byName.contains(name))
            byName.insert(name, meter.id);
    }

    plan.rows.reserve(sheet.rows.size());
    // Rows start after the caption row; with no caption row (-1) they start at row 0.
    for (qsizetype r = layout.headerRow + 1; r < sheet.rows.size(); ++r) {
        const ImportRow &row = sheet.rows.at(r);
        PlannedRow p;
        p.line = row.line;
        // An unmapped column, or a cell past the row's end, reads as a cell with no text.
        const ImportCell empty;
        const ImportCell &dateCell = m.datum >= 0 && m.datum < row.cells.size() ? row.cells.at(m.datum) : empty;
        const ImportCell &standCell = m.stand >= 0 && m.stand < row.cells.size() ? row.cells.at(m.stand) : empty;
        p.dateText = dateCell.text.trimmed();
        p.standText = standCell.text.trimmed();
        p.bemerkung = storedBreaks(cellText(row, m.bemerkung));
        const QString meterText = cellText(row, m.zaehler).trimmed();
        // A row with nothing in the taken columns is no reading (a sum line, a caption repeated).
        if (p.dateText.isEmpty() && p.standText.isEmpty() && p.bemerkung.trimmed().isEmpty())
            continue;
        if (m.zaehler >= 0) {
            const QString key = meterText.toLower();
            // A number match wins over a name match. Unmatched non-empty text leaves the id empty,
            // which later gives UnknownMeter, while an empty meter cell falls back to the target
            // meter.
            p.meterId = byNumber.value(key, byName.value(key));
            if (meterText.isEmpty())
                p.meterId = targetMeterId;
        } else {
            p.meterId = targetMeterId;
        }
        if (!p.dateText.isEmpty())
            p.date = dateOfCell(dateCell, sheet.dates);
        // Number cells are read exactly as Decimal text, and text cells through the column's
        // separator hint. An empty reading leaves stand unset, which gives InvalidNumber below.
        if (!p.standText.isEmpty())
            p.stand = standCell.kind == ImportCell::Number ? Decimal::fromText(p.standText)
                                                           : parseNumberText(p.standText, hint);
        // Checks run in this order, and the first failing check sets the status. A row that passes
        // all of them keeps its constructed status, which must be Ok for the checks below to see
        // it.
        if (p.dateText.isEmpty())
            p.status = RowStatus::NoDate;
        else if (!p.date.isValid())
            p.status = RowStatus::InvalidDate;
        else if (!p.stand)
            p.status = RowStatus::InvalidNumber;
        else if (p.meterId.isEmpty() || !meterOf.contains(p.meterId))
            p.status = RowStatus::UnknownMeter;
        plan.rows.append(std::move(p));
    }

    // Per meter: the stored readings and the file's valid rows in date order, each compared with
    // the one before it (the meter's start reading for the first).
    QHash<QString, QList<qsizetype>> rowsOfMeter;
    // Only rows still Ok take part in the duplicate and order checks.
    for (qsizetype i = 0; i < plan.rows.size(); ++i) {
        if (plan.rows.at(i).status == RowStatus::Ok)
            rowsOfMeter[plan.rows.at(i).meterId].append(i);
    }
    for (auto it = rowsOfMeter.cbegin(); it != rowsOfMeter.cend(); ++it) {
        const ImportMeter *meter = meterOf.value(it.key());
        struct Entry
        {
            QDate date;
            Decimal stand;
            qsizetype row; // -1 for a stored reading
        };
        QList<Entry> entries;
        // readingsOf is called once for each meter that has Ok rows. Stored readings whose date or
        // reading cannot be parsed are left out of the comparison.
        const QList<ReadingQueryRow> storedRows = readingsOf(it.key());
        entries.reserve(storedRows.size() + it.value().size());
        for (const ReadingQueryRow &q : storedRows) {
            const QDate d = parseDateText(q.Datum);
            const std::optional<Decimal> s = Decimal::fromText(q.Stand);
            if (d.isValid() && s)
                entries.append({d, *s, -1});
        }
        // Every Ok row has a reading, because of the status checks above.
        for (qsizetype i : it.value())
            entries.append({plan.rows.at(i).date, *plan.rows.at(i).stand, i});
        // The order in which the readings follow each other: by date, on the same day stored first
        // and the file's rows in their order. Files are mostly in date order already.
        const auto byDate = [](const Entry &a, const Entry &b) {
            if (a.date != b.date)
                return a.date < b.date;
            return a.row < b.row;
        };
        // Sorting happens only when the entries are out of order; stored entries have row -1, so
        // on a tie they come before the file's rows.
        if (!std::is_sorted(entries.begin(), entries.end(), byDate))
            std::sort(entries.begin(), entries.end(), byDate);
        // Within one day, a row whose reading is already stored, or came earlier in the file, is a
        // duplicate. Days are short; a long one (a hostile file) is sorted by reading instead.
        for (qsizetype k = 0; k < entries.size();) {
            qsizetype end = k + 1;
            while (end < entries.size() && entries.at(end).date == entries.at(k).date)
                ++end;
            // Beyond 32 entries, the pairwise comparison gives way to a sort by reading. Equal
            // readings become neighbours, with stored ones and earlier rows first, and each file
            // row that equals its predecessor is marked.
            if (end - k > 32) {
                QList<Entry> day(entries.begin() + k, entries.begin() + end);
                std::sort(day.begin(), day.end(), [](const Entry &a, const Entry &b) {
                    return a.stand != b.stand ? a.stand < b.stand : a.row < b.row;
                });
                for (qsizetype x = 1; x < day.size(); ++x) {
                    if (day.at(x).row >= 0 && day.at(x).stand == day.at(x - 1).stand)
                        plan.rows[day.at(x).row].status = RowStatus::Duplicate;
                }
            } else {
                for (qsizetype x = k + 1; x < end; ++x) {
                    if (entries.at(x).row < 0)
                        continue;
                    for (qsizetype y = k; y < x; ++y) {
                        if (entries.at(y).stand == entries.at(x).stand) {
                            plan.rows[entries.at(x).row].status = RowStatus::Duplicate;
                            break;
                        }
                    }
                }
            }
            k = end;
        }
        // The meter's start reading, when it parses, is the first base for comparison; otherwise
        // the first entry sets it. Stored readings always become the base, even when lower. For
        // example, start 100, stored 150 and file rows 140 and 160 give 140 Lower, while 160
        // passes against 150.
        std::optional<Decimal> previous = meter ? Decimal::fromText(meter->anfangsStand) : std::nullopt;
        for (const Entry &e : entries) {
            if (e.row >= 0 && plan.rows.at(e.row).status == RowStatus::Duplicate)
                continue;
            if (e.row >= 0 && previous && e.stand < *previous) {
                plan.rows[e.row].status = RowStatus::Lower;
                continue; // a reading not taken is no measure for the next
            }
            previous = e.stand;
        }
    }
    // Checked last and only on rows still Ok, so a duplicate or lower row keeps that status.
    for (PlannedRow &p : plan.rows) {
        if (p.status == RowStatus::Ok && !storable(p.bemerkung))
            p.status = RowStatus::Unstorable;
    }
    return plan;
}

ReadingSource acceptedReadings(const ImportPlan &plan)
{
    // The index list sits behind a shared pointer, so every copy of the returned source uses the
    // same list.
    auto rows = std::make_shared<QList<qsizetype>>();
    for (qsizetype i = 0; i < plan.rows.size(); ++i) {
        if (plan.rows.at(i).imported())
            rows->append(i);
    }
    ReadingSource source;
    source.count = rows->size();
    // The function reads plan by reference, so plan must stay alive and unchanged for as long as
    // the source is used.
    source.rowAt = [&plan, rows](qsizetype i, ReadingRecord &r) {
        const PlannedRow &p = plan.rows.at(rows->at(i));
        // The record may be reused from row to row, so every field is set here; the id stays
        // empty.
        r.Daten_ID.clear();
        r.Zaehler_ID = p.meterId;
        r.Datum = storedDate(p.date);
        r.Stand = storedNumber(*p.stand);
        r.Bemerkung = p.bemerkung;
    };
    return source;
}

QList<ReadingRecord> acceptedRecords(const ImportPlan &plan)
{
    // Builds every accepted record at once, through the same row function the source uses.
    const ReadingSource source = acceptedReadings(plan);
    QList<ReadingRecord> out(source.count);
    for (qsizetype i = 0; i < source.count; ++i)
        source.rowAt(i, out[i]);
    return out;
}

} // namespace zx::import
