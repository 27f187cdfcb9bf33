/*
 * Collects cell values and styles in memory and writes them as an xlsx file through the
 * dynamically loaded libxlsxwriter. Each chained XlsxCell setter goes through XlsxSheet::touch,
 * which grows the sheet's 1-based row vectors and marks the cell used. The sheet also keeps column
 * widths and the page orientation. saveAs gets the library table, writes into a temporary file
 * from SafeFile, and gives each distinct style one lxw_format. It writes the used cells row by
 * row, closes the workbook, and commits the target only through SafeFile.
 */
#include "output/office_xlsx.h"

#include "output/office_libs.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QHash>

#include <cerrno>

namespace zx::office {

XlsxCellData &XlsxCell::data()
{
    // Every style or value setter comes through here, so touching any property makes the cell part
    // of the file. setColumnWidth alone does not.
    return m_sheet.touch(m_row, m_column);
}

XlsxCell &XlsxCell::setFontName(const QString &name)
{
    data().fontName = name;
    return *this;
}

XlsxCell &XlsxCell::setFontBold(bool bold)
{
    data().bold = bold;
    return *this;
}

XlsxCell &XlsxCell::setFontSize(double size)
{
    data().fontSize = size;
    return *this;
}

XlsxCell &XlsxCell::setNumberFormat(const QString &format)
{
    data().numberFormat = format;
    return *this;
}

XlsxCell &XlsxCell::setValue(const QString &value)
{
    data().value = value;
    return *this;
}

XlsxCell &XlsxCell::setHorizontalAlignment(int alignment)
{
    data().alignment = alignment;
    return *this;
}

XlsxCell &XlsxCell::setColumnWidth(double width)
{
    m_sheet.setColumnWidth(m_column, width);
    return *this;
}

XlsxCell &XlsxCell::setInteriorColor(int bgr)
{
    data().interiorColor = bgr;
    return *this;
}

XlsxCell &XlsxCell::setBordersWeight(int weight)
{
    data().borderWeight = weight;
    return *this;
}

void XlsxSheet::setColumnWidth(int column, double width)
{
    // Columns are 1-based; anything below 1 is ignored.
    if (column < 1)
        return;
    // The gaps are filled with -1, meaning no width, and saveAs skips negative widths.
    if (int(m_widths.size()) < column)
        m_widths.resize(column, -1);
    m_widths[column - 1] = width;
}

const XlsxCellData *XlsxSheet::cellData(int row, int column) const
{
    // Rows outside the sheet and cells never touched give null, and saveAs skips those.
    if (row < 1 || row > int(m_rows.size()))
        return nullptr;
    const auto &r = m_rows[row - 1];
    if (column < 1 || column > int(r.size()) || !r[column - 1].used)
        return nullptr;
    return &r[column - 1];
}

XlsxCellData &XlsxSheet::touch(int row, int column)
{
    Q_ASSERT(row >= 1 && column >= 1);
    // Rows grow on demand and can differ in length. columnCount(r) is read per row.
    if (int(m_rows.size()) < row)
        m_rows.resize(row);
    auto &r = m_rows[row - 1];
    if (int(r.size()) < column)
        r.resize(column);
    r[column - 1].used = true;
    return r[column - 1];
}

XlsxWorkbook::XlsxWorkbook() : m_sheet(std::make_unique<XlsxSheet>()) {}
XlsxWorkbook::~XlsxWorkbook() = default;

namespace {

// Every property that goes into an lxw_format. Cells with equal keys share a single format in the
// workbook.
struct StyleKey
{
    QString numberFormat;
    QString fontName;
    double fontSize;
    bool bold;
    int alignment;
    int interiorColor;
    int borderWeight;
    bool operator==(const StyleKey &o) const
    {
        return numberFormat == o.numberFormat && fontName == o.fontName && fontSize == o.fontSize && bold == o.bold &&
               alignment == o.alignment && interiorColor == o.interiorColor && borderWeight == o.borderWeight;
    }
};

// Hashes the same fields that operator== compares, as QHash requires.
size_t qHash(const StyleKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.numberFormat, k.fontName, k.fontSize, k.bold, k.alignment, k.interiorColor,
                      k.borderWeight);
}

lxw_format *makeFormat(const XlsxLibrary &x, lxw_workbook *wb, const StyleKey &k)
{
    lxw_format *f = x.workbook_add_format(wb);
    // An empty or non-positive value leaves the library's default for that property.
    if (!k.numberFormat.isEmpty())
        x.format_set_num_format(f, k.numberFormat.toUtf8().constData());
    if (!k.fontName.isEmpty())
        x.format_set_font_name(f, k.fontName.toUtf8().constData());
    if (k.fontSize > 0)
        x.format_set_font_size(f, k.fontSize);
    if (k.bold)
        x.format_set_bold(f);
    // An alignment other than left, right or centre sets no alignment.
    if (k.alignment == xlLeft)
        x.format_set_align(f, LXW_ALIGN_LEFT);
    else if (k.alignment == xlRight)
        x.format_set_align(f, LXW_ALIGN_RIGHT);
    else if (k.alignment == xlCenter)
        x.format_set_align(f, LXW_ALIGN_CENTER);
    if (k.interiorColor >= 0) {
        // The colour value is blue-green-red; the file wants red-green-blue.
        const int c = k.interiorColor;
        // Example: 0x123456 becomes 0x563412, because the low and high bytes swap and the middle
        // byte stays.
        const lxw_color_t rgb = lxw_color_t(((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff));
        x.format_set_pattern(f, LXW_PATTERN_SOLID);
        x.format_set_bg_color(f, rgb);
    }
    // Weights 1 and 2 map to thin, 3 to medium, and 4 or more to thick. A weight of 0 or less
    // gives no border.
    if (k.borderWeight > 0)
        x.format_set_border(f, k.borderWeight >= 4   ? LXW_BORDER_THICK
                               : k.borderWeight == 3 ? LXW_BORDER_MEDIUM
                                                     : LXW_BORDER_THIN);
    return f;
}

} // namespace

bool XlsxWorkbook::saveAs(const QString &path, QString *error) const
{
    const XlsxLibrary *library = XlsxLibrary::get(error);
    if (!library)
        return false;
    const XlsxLibrary &x = *library;
    // The library writes a file of its own name: a temporary one beside the target, which takes
    // the target's place only once the library has closed it without an error.
    SafeFile target(path);
    if (!target.create()) {
        if (error)
            *error = target.errorText();
        return false;
    }
    const QByteArray file = QFile::encodeName(target.temporaryPath());
    // Null means the library could not start the file, and errno is passed on as the reason.
    lxw_workbook *wb = x.workbook_new(file.constData());
    if (!wb) {
        target.fail(QStringLiteral("workbook_new"), errno);
        if (error)
            *error = target.errorText();
        return false;
    }
    const XlsxSheet &sheet = *m_sheet;
    lxw_worksheet *ws = x.workbook_add_worksheet(wb, sheet.name().toUtf8().constData());
    bool ok = ws != nullptr;
    QString failure;
    if (ok) {
        const auto &widths = sheet.columnWidths();
        // Index c is the 0-based column that the library expects.
        for (size_t c = 0; c < widths.size(); ++c)
            if (widths[c] >= 0)
                x.worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
        if (sheet.orientation() == xlLandscape)
            x.worksheet_set_landscape(ws);
        else
            x.worksheet_set_portrait(ws);

        QHash<StyleKey, lxw_format *> formats;
        // lastFormat caches the previous cell's format, so a run of equally styled cells skips the
        // hash lookup.
        lxw_format *lastFormat = nullptr;
        StyleKey last{QString(), QString(), -1, false, 0, -1, 0};
        // The outer loop stops after a failed write; the inner loop breaks at it.
        for (int r = 1; r <= sheet.rowCount() && ok; ++r) {
            for (int c = 1; c <= sheet.columnCount(r); ++c) {
                const XlsxCellData *d = sheet.cellData(r, c);
                if (!d)
                    continue;
                const StyleKey key{d->numberFormat, d->fontName,      d->fontSize,    d->bold,
                                   d->alignment,    d->interiorColor, d->borderWeight};
                lxw_format *fmt = lastFormat;
                if (!(key == last)) {
                    auto it = formats.constFind(key);
                    fmt = it != formats.constEnd() ? it.value() : formats.insert(key, makeFormat(x, wb, key)).value();
                    last = key;
                    lastFormat = fmt;
                }
                lxw_error e;
                // Empty values are written as blanks with their format, so borders and shading
                // still appear.
                if (d->value.isEmpty())
                    e = x.worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), fmt);
                else
                    e = x.worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), d->value.toUtf8().constData(),
                                                 fmt);
                if (e != LXW_NO_ERROR) {
                    ok = false;
                    failure = QString::fromUtf8(x.lxw_strerror(e));
                    break;
                }
            }
        }
    }
    // The system's reason for a failed close (a full disk, say) is what the user can act on.
    errno = 0;
    // The workbook is closed even after a failed write. A write failure is recorded in preference
    // to a close failure.
    const lxw_error closed = x.workbook_close(wb);
    const int closeErrno = errno;
    if (!ok)
        target.fail(failure);
    else if (closed != LXW_NO_ERROR)
        target.fail(QString::fromUtf8(x.lxw_strerror(closed)), closeErrno);
    if (!target.commit()) {
        if (error)
            *error = target.errorText();
        return false;
    }
    return true;
}

} // namespace zx::office
