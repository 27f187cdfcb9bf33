#include "output/report_layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace zx {

namespace {

const QColor kLineColor(74, 75, 77);
const QColor kShadeColor(218, 218, 219);
const QString kFontFamily = QStringLiteral("Arial");
constexpr int kUnitsPerPixel = 25; // a list-view pixel is 0.25 mm on paper
constexpr int kCellPadding = 125;
constexpr qsizetype kFirstPiece = 64; // characters of a cell measured at first; longer texts in doubling pieces

// Fonts under a painter whose unit is a hundredth of a millimetre take their size in those units.
QFont reportFont(double points, bool bold = false)
{
    QFont font(kFontFamily);
    font.setPixelSize(qRound(points * 2540.0 / 72.0));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPen linePen()
{
    QPen pen(kLineColor, 1, Qt::SolidLine);
    pen.setCosmetic(true); // one device pixel wide on screen, printer and PDF alike
    return pen;
}

// A place to cut the text that does not split a surrogate pair (moved back by one if it would).
qsizetype cutPlace(const QString &text, qsizetype n)
{
    if (n > 0 && n < text.size() && text.at(n - 1).isHighSurrogate())
        return n - 1;
    return n;
}

// The longest start of `text`, followed by `mark`, whose width is at most `room`; just the mark
// when not even the first character fits. `tooWide` is a length known not to fit (prefix alone
// wider than the room). Halving between the longest start known to fit and the shortest known
// not to keeps the work to a few measurements of what can show, however long the text.
template <typename Measure>
QString elideWithin(const QString &text, const QString &mark, int room, qsizetype tooWide, Measure measure)
{
    qsizetype fits = 0;
    qsizetype fails = tooWide;
    while (fails - fits > 1) {
        const qsizetype mid = cutPlace(text, fits + (fails - fits) / 2);
        if (mid <= fits)
            break; // only a surrogate pair lies between them
        if (measure(text.left(mid) + mark) <= room)
            fits = mid;
        else
            fails = mid;
    }
    return text.left(fits) + mark;
}

// Draws a cell's text top-aligned into its rectangle, clipped to it, without mnemonic
// processing and with line breaks only where the text has them. Text that fits goes out as a
// plain text run, which is what the clipped form would draw.
void drawCell(QPainter &c, const QFontMetrics &fm, const QRect &cell, const QString &text, int width,
              Qt::Alignment align)
{
    if (text.isEmpty())
        return;
    if (width <= cell.width() && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        int x = cell.left();
        if (align & Qt::AlignRight)
            x = cell.left() + cell.width() - width;
        else if (align & Qt::AlignHCenter)
            x = cell.left() + (cell.width() - width) / 2;
        c.drawText(QPoint(x, cell.top() + fm.ascent()), text);
        return;
    }
    if (cell.width() <= 0 || cell.height() <= 0)
        return; // nothing of it would show
    c.drawText(cell, int(align | Qt::AlignTop), text);
}

Qt::Alignment horizontal(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return Qt::AlignRight;
    if (a & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

} // namespace

ReportLayout::ReportLayout(ReportTable table) : m_table(std::move(table)) {}

void ReportLayout::begin()
{
    m_lastIndex = 0;
    m_widths.clear();
    m_paperWidths.clear();
    m_pageStarts.clear();
    m_measuredChars = 0;
}

int ReportLayout::paginate(const QPaintDevice *device, int height)
{
    m_pageStarts.clear();
    if (!m_table.report)
        return 0;
    const ReadingReport &report = *m_table.report;
    // The same steps as drawPage takes: a table top below the title block on the first page,
    // the header band, then rows until one ends below the limit.
    const int h = QFontMetrics(reportFont(10), device).height();
    int firstTop = 5000;
    if (!report.infoLines.isEmpty()) {
        int y = 1500;
        for (qsizetype i = 0; i < report.infoLines.size(); ++i)
            y += i == 0 ? 1300 : h;
        firstTop = y + 300;
    }
    const qsizetype rowCount = report.rows.size();
    qsizetype k = 0;
    do {
        m_pageStarts << int(k);
        int y = (m_pageStarts.size() == 1 ? firstTop : 1000) + h + 10 + 25;
        while (k < rowCount) {
            y += h;
            ++k;
            if (y > height - 2000)
                break;
        }
    } while (k < rowCount);
    m_lastIndex = int(rowCount);
    return int(m_pageStarts.size());
}

void ReportLayout::drawPageAt(QPainter &c, int width, int height, int index)
{
    if (index < 0 || index >= m_pageStarts.size())
        return;
    const int laidOut = m_lastIndex;
    m_lastIndex = m_pageStarts.at(index);
    drawPage(c, width, height, index == 0);
    m_lastIndex = laidOut;
}

bool ReportLayout::drawPage(QPainter &c, int width, int height, bool firstPage)
{
    if (!m_table.report)
        return false;
    const ReadingReport &report = *m_table.report;
    const QStringList &infoLines = report.infoLines;
    const int W = width;
    const int H = height;
    const int L = 1000;
    const int R = W - 1000;
    int T = firstPage ? 5000 : 1000;

    const QFont regular = reportFont(10);
    const QFont bold = reportFont(10, true);
    c.setFont(regular);
    c.setBrush(Qt::NoBrush);
    const QPen textPen(Qt::black);
    const QPen lines = linePen();

    if (firstPage) {
        c.setPen(textPen);
        const QFontMetrics fm(regular, c.device());
        const QString &heading = m_table.heading;
        c.drawText(QPoint(W / 2 - fm.horizontalAdvance(heading) / 2, 500 + fm.ascent()), heading);
        int y = 1500;
        if (!infoLines.isEmpty()) {
            for (qsizetype i = 0; i < infoLines.size(); ++i) {
                const QString &line = infoLines.at(i);
                if (i == 0) {
                    const QFont big = reportFont(18, true);
                    const QFontMetrics bm(big, c.device());
                    c.setFont(big);
                    c.drawText(QPoint(W / 2 - bm.horizontalAdvance(line) / 2, y + bm.ascent()), line);
                    y += 1300;
                } else {
                    c.setFont(regular);
                    c.drawText(QPoint(1000, y + fm.ascent()), line);
                    y += fm.height();
                }
            }
            T = y + 300;
        }
    }

    const QFontMetrics fm(regular, c.device());
    const QFontMetrics fmBold(bold, c.device());
    const int h = fm.height();
    const QList<ReadingColumn> &columns = report.columns;
    const qsizetype rowCount = report.rows.size();
    // A column the list does not report a width for keeps the smallest one.
    const auto shownWidth = [this](qsizetype j) { return m_table.columnWidths.value(j, 0); };
    const auto measure = [this](const QFontMetrics &metrics, const QString &text) {
        m_measuredChars += text.size();
        return metrics.horizontalAdvance(text);
    };
    // Tables repeat many texts (units, dates, equal values): each is measured once per document.
    const auto textWidth = [&](const QString &text) {
        auto it = m_widths.constFind(text);
        if (it == m_widths.constEnd())
            it = m_widths.insert(text, measure(fm, text));
        return it.value();
    };
    const auto alignmentOf = [&](qsizetype j) { return j == 0 ? Qt::AlignRight : horizontal(columns.at(j).alignment); };

    // Column widths on paper, the same on every page: the list's widths, widened where a caption
    // or a value would not fit, since a number cut at its cell's edge reads as another number. The
    // last column (the remark) reaches to the right margin.
    if (m_paperWidths.size() != columns.size()) {
        m_paperWidths.clear();
        int left = L;
        for (qsizetype j = 0; j < columns.size(); ++j) {
            int w = kUnitsPerPixel * shownWidth(j);
            if (j + 1 < columns.size()) {
                int needed = measure(fmBold, columns.at(j).caption);
                for (qsizetype k = 0; k < rowCount; ++k)
                    needed = std::max(
                        needed, textWidth(j == 0 ? QString::number(k + 1) : report.rows.at(k).cells.value(j - 1)));
                w = std::max(w, std::min(needed, R - L) + 2 * kCellPadding);
            } else {
                w = std::max(w, R + kCellPadding - left);
            }
            m_paperWidths << w;
            left += w;
        }
    }

    // Header band.
    c.fillRect(QRect(L, T - 10, R - L, h + 20), kShadeColor);
    c.setPen(lines);
    c.drawLine(L, T - 10, R, T - 10);
    c.setFont(bold);
    c.setPen(textPen);
    int x = L;
    for (qsizetype j = 0; j < columns.size(); ++j) {
        const int w = m_paperWidths.at(j);
        const QString &caption = columns.at(j).caption;
        drawCell(c, fmBold, QRect(QPoint(x + kCellPadding, T), QPoint(x + w - kCellPadding - 1, T + h - 1)), caption,
                 fmBold.horizontalAdvance(caption), alignmentOf(j));
        x += w;
    }
    int y = T + h + 10;
    c.setPen(lines);
    c.drawLine(L, y, R, y);
    y += 25;
    c.setFont(regular);
    c.setPen(textPen);

    const QString ellipsis = QStringLiteral("...");
    qsizetype k = m_lastIndex;
    while (k < rowCount) {
        c.fillRect(QRect(L, y, R - L, h), k % 2 == 0 ? QColor(Qt::white) : kShadeColor);
        const QStringList &cells = report.rows.at(k).cells;
        x = L;
        for (qsizetype j = 0; j < columns.size(); ++j) {
            const int w = m_paperWidths.at(j);
            const int left = x + kCellPadding;
            QString text = j == 0 ? QString::number(k + 1) : cells.value(j - 1);
            // Text that would run past the page's right edge is shortened with a mark. A long
            // text is measured in growing pieces, never whole: the work follows what can show,
            // not the text's length.
            const int room = R - left;
            qsizetype tried = std::min<qsizetype>(text.size(), kFirstPiece);
            int width = tried == text.size() ? textWidth(text) : measure(fm, text.left(cutPlace(text, tried)));
            while (width <= room && tried < text.size()) {
                tried = std::min<qsizetype>(text.size(), 2 * tried);
                width = tried == text.size() ? textWidth(text) : measure(fm, text.left(cutPlace(text, tried)));
            }
            if (width > room) {
                text = elideWithin(text, ellipsis, room, cutPlace(text, tried),
                                   [&](const QString &piece) { return measure(fm, piece); });
                width = measure(fm, text);
            }
            drawCell(c, fm, QRect(QPoint(left, y), QPoint(x + w - kCellPadding - 1, y + h - 1)), text, width,
                     alignmentOf(j));
            x += w;
        }
        y += h;
        ++k;
        if (y > H - 2000)
            break;
    }
    m_lastIndex = int(k);
    return m_lastIndex < rowCount;
}

void ReportLayout::drawPageFoot(QPainter &c, int width, int height, int pageNumber)
{
    const int W = width;
    const int H = height;
    c.setBrush(Qt::NoBrush);
    c.setPen(linePen());
    c.drawLine(1000, H - 1000, W - 1000, H - 1000);
    const QFont font = reportFont(8);
    const QFontMetrics fm(font, c.device());
    c.setFont(font);
    c.setPen(QPen(Qt::black));
    const QString text = QStringLiteral("Seite %1").arg(pageNumber);
    c.drawText(QPoint(W / 2 - fm.horizontalAdvance(text) / 2, H - 1000 + fm.ascent()), text);
}

} // namespace zx
