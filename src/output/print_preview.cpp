/*
 * Records, shows, prints and exports report pages measured in hundredths of a millimetre.
 * BeginDoc, NewPage and EndDoc either record each page into a QPicture for the window, or draw
 * straight onto the printer (DirectPrint) or onto the PDF writer that SaveAsPDF sets in
 * m_pdfTarget. setPagedDocument instead sizes the page list from a layout callback, and page()
 * draws each entry on first use. PageView, Print, replay and the thumbnail delegate all read pages
 * through page() and drawPage, scaled from m_shownPaper. m_state, m_lastError and m_docPages are
 * shared by all these paths, and every path except an early refusal ends in psReady.
 */
#include "output/print_preview.h"

#include "app_core/printers.h"
#include "output/print_printer.h"
#include "platform/safe_file.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintEvent>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Hundredths of a millimetre, so an inch (25.4 mm) is 2540 units; a 300 dpi device gives a scale
// of 300 / 2540 ≈ 0.118 pixels per unit.
constexpr double kUnitsPerMm = 100.0;
constexpr double kUnitsPerInch = 2540.0;
constexpr int kViewMargin = 12; // grey border around the page in the view, in pixels
constexpr int kThumbWidth = 96; // thumbnail page width in pixels

QSizeF a4Portrait()
{
    // A4 is 210 × 297 mm, so this gives 21000 × 29700 units.
    return QPageSize(QPageSize::A4).size(QPageSize::Millimeter) * kUnitsPerMm;
}

} // namespace

// ------------------------------------------------------------------------------------ page view

// The page shown at the current zoom on a grey desk with a shadow.
class TPrintPreview::PageView : public QWidget
{
public:
    explicit PageView(TPrintPreview *owner) : QWidget(owner), m_owner(owner) {}

    // updateView sizes the view as the scaled page plus kViewMargin on each side, so this
    // rectangle is exactly the page at the current zoom.
    QRect pageRect() const
    {
        return QRect(kViewMargin, kViewMargin, width() - 2 * kViewMargin, height() - 2 * kViewMargin);
    }

protected:
    // With no current page (m_current < 0) only the desk is painted; otherwise the painter is
    // scaled from units to pixels, e.g. 21000 units onto a 794 px wide page gives about 0.038.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (m_owner->m_current < 0)
            return;
        const QRect page = pageRect();
        p.fillRect(page.translated(3, 3), QColor(0, 0, 0, 90));
        p.fillRect(page, Qt::white);
        // Drawing that runs past the paper is cut off at the page edge instead of spilling onto
        // the desk.
        p.setClipRect(page & event->rect());
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(page.topLeft());
        const QSizeF paper = m_owner->m_shownPaper;
        p.scale(page.width() / paper.width(), page.height() / paper.height());
        TPrintPreview::drawPage(p, m_owner->page(m_owner->m_current));
    }

private:
    TPrintPreview *m_owner;
};

// ------------------------------------------------------------------------------------ component

TPrintPreview::TPrintPreview(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("PrintPreview"));
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    m_view = new PageView(this);
    setWidget(m_view);
    m_shownPaper = a4Portrait();
    updateView();
}

TPrintPreview::~TPrintPreview() = default;

bool TPrintPreview::PrinterInstalled()
{
    return !zx::systemPrinters().names.isEmpty();
}

QPrinter *TPrintPreview::Printer() const
{
    return m_printer ? m_printer : &zx::programPrinter();
}

QSizeF TPrintPreview::paperFromPrinter() const
{
    // Without a printer there is nothing to take paper from; the report still needs pages.
    if (!UsePrinterOptions || (!m_printer && !PrinterInstalled()))
        return a4Portrait();
    // The full paper rectangle in millimetres, margins included, matching setFullPage(true) used
    // when printing.
    const QRectF full = Printer()->pageLayout().fullRect(QPageLayout::Millimeter);
    // An empty or degenerate layout falls back to A4 rather than giving zero-sized pages.
    if (full.width() <= 0 || full.height() <= 0)
        return a4Portrait();
    return full.size() * kUnitsPerMm;
}

void TPrintPreview::BeginDoc()
{
    // A second BeginDoc while a document is open is ignored, so the open document continues.
    if (m_canvas)
        return; // a document is already open
    // A document goes straight onto the PDF being saved, onto the printer (DirectPrint), or into
    // recorded pages for the window.
    QPagedPaintDevice *target = m_pdfTarget   ? static_cast<QPagedPaintDevice *>(m_pdfTarget)
                                : DirectPrint ? static_cast<QPagedPaintDevice *>(Printer())
                                              : nullptr;
    m_state = m_pdfTarget ? psSavingPDF : DirectPrint ? psPrinting : psCreating;
    // A re-laid-out PDF keeps the paper of the shown pages, so the file matches what the window
    // shows.
    const QSizeF paper = m_pdfTarget ? m_shownPaper : paperFromPrinter();
    m_paper = QSize(qRound(paper.width()), qRound(paper.height()));
    m_docPages = 0;
    // During SaveAsPDF the error was already cleared by the caller and stays as this document
    // leaves it, so SaveAsPDF can read the outcome afterwards.
    if (!m_pdfTarget)
        m_lastError.clear();
    if (target) {
        if (!m_pdfTarget) {
            QPrinter *printer = Printer();
            printer->setDocName(PrintJobTitle);
            printer->setFullPage(true);
            // The wait cursor lasts until EndDoc or a failed begin releases it.
            m_directBusy = std::make_unique<zx::WaitCursor>();
        }
        m_directFailed = false;
        m_canvas = std::make_unique<QPainter>();
        // On a failed begin no OnBeginDoc is emitted and Canvas() stays null, so the caller's
        // NewPage and EndDoc then do nothing.
        if (!m_canvas->begin(target)) {
            if (m_lastError.isEmpty())
                m_lastError = m_pdfTarget ? QStringLiteral("Die Datei konnte nicht beschrieben werden.")
                                          : QStringLiteral("Der Drucker konnte nicht geöffnet werden.");
            m_canvas.reset();
            m_directBusy.reset();
            m_state = psReady;
            return;
        }
        m_direct = target;
        const double dpi = m_pdfTarget ? target->logicalDpiX() : Printer()->resolution();
        // Units to device pixels: the PDF writer's logical dpi, or the printer's resolution,
        // divided by 2540.
        m_directScale = dpi / kUnitsPerInch;
    } else {
        // A recorded document discards the previous pages and any lazy page drawer; its paper
        // becomes the shown paper.
        m_pages.clear();
        m_drawn.clear();
        m_drawer = nullptr;
        m_shownPaper = paper;
        m_current = -1;
    }
    emit OnBeginDoc();
    // m_docPages is 0 here, so startPage does not ask the device for a new page: it already stands
    // on its first one.
    startPage();
}

void TPrintPreview::setPagedDocument(const std::function<int(const QSize &)> &layout, PageDrawer draw)
{
    if (m_canvas)
        return; // a document is open
    m_state = psCreating;
    m_lastError.clear();
    m_shownPaper = paperFromPrinter();
    m_paper = QSize(qRound(m_shownPaper.width()), qRound(m_shownPaper.height()));
    m_pages.clear();
    m_drawn.clear();
    m_current = -1;
    m_docPages = 0;
    m_drawer = std::move(draw);
    emit OnBeginDoc();
    // A negative count from the layout is taken as no pages; entries start as empty pictures
    // marked undrawn until page() draws them.
    const int count = std::max(0, layout(m_paper));
    m_pages.resize(count);
    m_drawn.fill(false, count);
    m_docPages = count;
    // Signals come in the same order as a recorded document: OnBeginDoc, currentPageChanged,
    // OnChange, OnEndDoc.
    m_current = count > 0 ? 0 : -1;
    updateView();
    emit currentPageChanged(m_current);
    m_state = psReady;
    emit OnChange();
    emit OnEndDoc();
}

const QPicture &TPrintPreview::page(int index) const
{
    // index must lie in 0 to pageCount() - 1. Each page is drawn at most once; later calls return
    // the cached picture, which is why m_pages and m_drawn are mutable.
    if (m_drawer && !m_drawn.at(index)) {
        // The paper of the shown document: a document printed since may have had another.
        const QSize paper(qRound(m_shownPaper.width()), qRound(m_shownPaper.height()));
        QPicture picture;
        {
            QPainter painter(&picture);
            picture.setBoundingRect(QRect(QPoint(0, 0), paper));
            m_drawer(painter, paper, index);
        }
        // Pages are clipped to their paper when they are replayed.
        picture.setBoundingRect(QRect(QPoint(0, 0), paper));
        m_pages[index] = picture;
        m_drawn[index] = true;
    }
    return m_pages.at(index);
}

void TPrintPreview::startPage()
{
    if (m_direct) {
        // Only pages after the first need newPage; the first failure is recorded once and later
        // page failures keep that message.
        if (m_docPages > 0 && !m_direct->newPage() && !m_directFailed) {
            m_directFailed = true;
            m_lastError = QStringLiteral("Eine neue Seite konnte nicht begonnen werden.");
        }
        // Every page starts from the painter's first state, as a recorded page does. No clip to
        // the paper: the page itself ends there, and a clip would go into every item drawn.
        m_canvas->save();
        // Paired with the restore in finishPage, so each page starts unscaled before its own scale
        // is applied.
        m_canvas->scale(m_directScale, m_directScale);
    } else {
        m_picture = std::make_unique<QPicture>();
        // Each recorded page gets a new painter, so a caller must fetch Canvas() again after
        // NewPage.
        m_canvas = std::make_unique<QPainter>(m_picture.get());
        // Pages are clipped to their paper when they are replayed.
        m_picture->setBoundingRect(QRect(QPoint(0, 0), m_paper));
    }
    emit OnNewPage();
    emit OnChange();
}

void TPrintPreview::finishPage()
{
    if (!m_canvas)
        return;
    if (m_direct) {
        m_canvas->restore();
    } else {
        // Ending the painter completes the picture before it is copied into the page list.
        m_canvas->end();
        m_canvas.reset();
        m_picture->setBoundingRect(QRect(QPoint(0, 0), m_paper));
        m_pages.append(*m_picture);
        m_drawn.append(true);
        m_picture.reset();
    }
    // Counts finished pages in either mode; TotalPages reads this.
    ++m_docPages;
}

void TPrintPreview::NewPage()
{
    if (!m_canvas)
        return;
    finishPage();
    startPage();
}

void TPrintPreview::EndDoc()
{
    if (!m_canvas)
        return;
    // The last page is completed before the document is closed.
    finishPage();
    if (m_direct) {
        const bool printer = !m_pdfTarget;
        // Ending the painter on a printer or PDF finishes the job or file; its failure is reported
        // only if nothing failed before.
        if (!m_canvas->end() && !m_directFailed) {
            m_directFailed = true;
            m_lastError = printer ? QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden.")
                                  : QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden.");
        }
        m_canvas.reset();
        m_direct = nullptr;
        m_directBusy.reset();
    } else {
        // Recorded pages are shown from the first; the painter was already released by finishPage.
        m_current = m_pages.isEmpty() ? -1 : 0;
        updateView();
        emit currentPageChanged(m_current);
    }
    m_state = psReady;
    emit OnChange();
    emit OnEndDoc();
}

void TPrintPreview::drawPage(QPainter &painter, const QPicture &page)
{
    // Replaying a picture scales it from the resolution it was recorded at to the target device's;
    // the caller has already set up hundredths of a millimetre, so that scaling is undone here.
    const QPaintDevice *device = painter.device();
    painter.save();
    // A device reporting no dpi is left unscaled rather than divided by zero.
    if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
        painter.scale(double(page.logicalDpiX()) / device->logicalDpiX(),
                      double(page.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(QPointF(0, 0), page);
    painter.restore();
}

bool TPrintPreview::replay(QPaintDevice &device, const QSizeF &paper, QPrinter *printer)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (m_lastError.isEmpty())
            m_lastError = printer ? QStringLiteral("Der Drucker konnte nicht geöffnet werden.")
                                  : QStringLiteral("Die Datei konnte nicht beschrieben werden.");
        return false;
    }
    const double dpi = printer ? printer->resolution() : device.logicalDpiX();
    const double scale = dpi / kUnitsPerInch;
    // Callers pass a QPrinter or a QPdfWriter, both paged devices.
    auto &paged = static_cast<QPagedPaintDevice &>(device);
    // Pages of a paged document that were never shown are drawn here through page() as they are
    // replayed.
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0 && !paged.newPage()) {
            m_lastError = QStringLiteral("Eine neue Seite konnte nicht begonnen werden.");
            painter.end();
            return false;
        }
        painter.save();
        painter.scale(scale, scale);
        // Unlike the direct path, replayed pages are clipped to the paper in units.
        painter.setClipRect(QRectF(QPointF(0, 0), paper));
        drawPage(painter, page(i));
        painter.restore();
    }
    if (!painter.end()) {
        m_lastError = printer ? QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden.")
                              : QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden.");
        return false;
    }
    return true;
}

bool TPrintPreview::Print()
{
    // Refuses while another document or job runs, and when there are no recorded pages to print.
    if (isBusy() || m_pages.isEmpty())
        return false;
    m_state = psPrinting;
    m_lastError.clear();
    emit OnBeforePrint();
    QPrinter *printer = Printer();
    printer->setDocName(PrintJobTitle);
    printer->setFullPage(true);
    const bool ok = replay(*printer, m_shownPaper, printer);
    m_state = psReady;
    // OnAfterPrint follows OnBeforePrint whether or not the job succeeded.
    emit OnAfterPrint();
    return ok;
}

bool TPrintPreview::SaveAsPDF(const QString &fileName)
{
    if (isBusy())
        return false;
    m_lastError.clear();
    m_state = psSavingPDF;
    zx::WaitCursor busy;
    // Written beside the target and moved over it at the end, so a failure leaves an existing
    // file as it was.
    zx::SafeFile file(fileName);
    bool ok = file.create();
    if (!ok) {
        m_lastError = file.errorText();
    } else {
        {
            // The writer lives only inside this block, so it is destroyed before the file is
            // committed or discarded.
            QPdfWriter pdf(&file);
            pdf.setCreator(QString());
            // Page size comes from the shown paper converted back to millimetres, with no margins;
            // the width and height already carry the orientation.
            pdf.setPageLayout(QPageLayout(QPageSize(m_shownPaper / kUnitsPerMm, QPageSize::Millimeter),
                                          QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            if (m_source) {
                // Laid out again straight into the file: the same drawing as the recorded pages,
                // without storing and replaying every page.
                m_pdfTarget = &pdf;
                // The target is cleared however the source returns, so later documents go back to
                // the window.
                const auto done = qScopeGuard([this] { m_pdfTarget = nullptr; });
                // The source runs BeginDoc … EndDoc, which see m_pdfTarget and draw into the PDF.
                m_source();
                ok = m_lastError.isEmpty() && !m_directFailed;
                // A finished-page count of zero counts as a failed file.
                if (ok && m_docPages == 0) {
                    ok = false;
                    m_lastError = QStringLiteral("Die Datei konnte nicht beschrieben werden.");
                }
            } else {
                ok = replay(pdf, m_shownPaper, nullptr);
            }
        }
        // The writer ignores what the device answers: the file's own record of a failed write
        // decides, before and after the rest reaches the disk.
        if (ok && !file.commit()) {
            ok = false;
            m_lastError = file.errorText();
        } else if (!ok) {
            // When the file recorded a write error, its text replaces the painter's more general
            // message.
            if (file.errorCode() != 0)
                m_lastError = file.errorText();
            file.discard();
        }
    }
    m_state = psReady;
    return ok;
}

// ------------------------------------------------------------------------------------ zoom

double TPrintPreview::screenScale() const
{
    return logicalDpiX() / kUnitsPerInch;
}

int TPrintPreview::fitZoom(TZoomState state) const
{
    // Viewport minus the grey margins and two pixels more.
    const QSize area = maximumViewportSize() - QSize(2 * kViewMargin + 2, 2 * kViewMargin + 2);
    const double pw = m_shownPaper.width() * screenScale();
    const double ph = m_shownPaper.height() * screenScale();
    if (pw <= 0 || ph <= 0)
        return 100;
    double zoom = 100;
    switch (state) {
    // Example: a 600 px wide area and an A4 page of about 794 px at 100 % give about 75 %; if the
    // page at that zoom is taller than the area, the scroll bar's width is taken off first.
    case zsZoomToWidth:
        // The vertical scroll bar takes room once the page is taller than the window.
        zoom = 100.0 * area.width() / pw;
        if (ph * zoom / 100 > area.height())
            zoom = 100.0 * (area.width() - verticalScrollBar()->sizeHint().width()) / pw;
        break;
    case zsZoomToHeight:
        zoom = 100.0 * area.height() / ph;
        if (pw * zoom / 100 > area.width())
            zoom = 100.0 * (area.height() - horizontalScrollBar()->sizeHint().height()) / ph;
        break;
    default:
        // Whole-page fit takes the smaller of the width and height ratios.
        zoom = qMin(100.0 * area.width() / pw, 100.0 * area.height() / ph);
        break;
    }
    // Rounded down so the page never overflows, then kept within 10 to 1000.
    return qBound(kMinZoom, int(std::floor(zoom)), kMaxZoom);
}

void TPrintPreview::setZoomState(TZoomState state)
{
    m_zoomState = state;
    if (state != zsZoomOther)
        m_zoom = fitZoom(state);
    updateView();
}

void TPrintPreview::setZoom(int percent)
{
    m_zoomState = zsZoomOther;
    m_zoom = qBound(kMinZoom, percent, kMaxZoom);
    updateView();
}

void TPrintPreview::setCurrentPage(int index)
{
    // Out-of-range and unchanged indexes are ignored, so PageDown on the last page does nothing.
    if (index < 0 || index >= m_pages.size() || index == m_current)
        return;
    m_current = index;
    m_view->update();
    // A new page is shown from its top.
    verticalScrollBar()->setValue(0);
    emit currentPageChanged(index);
}

void TPrintPreview::updateView()
{
    const double s = screenScale() * m_zoom / 100.0;
    // At least one pixel each way, so a tiny zoom or empty paper still gives a valid widget size.
    const QSize page(qMax(1, qRound(m_shownPaper.width() * s)), qMax(1, qRound(m_shownPaper.height() * s)));
    m_view->resize(page + QSize(2 * kViewMargin, 2 * kViewMargin));
    m_view->update();
}

void TPrintPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Fit modes are recomputed for the new viewport; a fixed percentage is kept.
    if (m_zoomState != zsZoomOther)
        setZoomState(m_zoomState);
}

void TPrintPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        setCurrentPage(m_current + 1);
        return;
    case Qt::Key_PageUp:
        setCurrentPage(m_current - 1);
        return;
    case Qt::Key_Home:
        // Ctrl+Home and Ctrl+End jump to the first and last page; without Ctrl they fall through
        // to scrolling.
        if (event->modifiers() & Qt::ControlModifier) {
            setCurrentPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            setCurrentPage(int(m_pages.size()) - 1);
            return;
        }
        break;
    default:
        break;
    }
    QScrollArea::keyPressEvent(event);
}

// ------------------------------------------------------------------------------------ thumbnails

namespace {

// Paints a page in miniature under its number; pages are drawn only when they come into view.
class ThumbnailDelegate : public QStyledItemDelegate
{
public:
    ThumbnailDelegate(TThumbnailPreview *pane) : QStyledItemDelegate(pane), m_pane(pane) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // 16 px of side padding; 28 px covers the 6 px top offset, the gap and the 18 px page
        // number.
        return QSize(kThumbWidth + 16, thumbHeight() + 28);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        TPrintPreview *preview = m_pane->PrintPreview();
        // The list can briefly hold more rows than the preview has pages, between a new document
        // and refresh.
        if (!preview || index.row() >= preview->pageCount())
            return;
        const bool current = index.row() == preview->CurrentPage();
        const QRect cell = option.rect;
        const QRect page(cell.left() + (cell.width() - kThumbWidth) / 2, cell.top() + 6, kThumbWidth, thumbHeight());
        p->save();
        if (current) {
            QColor mark = option.palette.color(QPalette::Highlight);
            mark.setAlpha(60);
            p->fillRect(cell.adjusted(2, 2, -2, -2), mark);
        }
        p->fillRect(page.translated(2, 2), QColor(0, 0, 0, 70));
        p->fillRect(page, Qt::white);
        p->setPen(current ? option.palette.color(QPalette::Highlight) : QColor(160, 160, 160));
        p->drawRect(page.adjusted(0, 0, -1, -1));
        p->setClipRect(page);
        p->setRenderHint(QPainter::Antialiasing);
        p->translate(page.topLeft());
        const QSizeF paper = preview->pagePaper();
        p->scale(page.width() / paper.width(), page.height() / paper.height());
        // page() draws a lazy page here, so only thumbnails that are painted draw their pages.
        TPrintPreview::drawPage(*p, preview->page(index.row()));
        p->restore();
        p->save();
        p->setPen(option.palette.color(QPalette::Text));
        p->drawText(QRect(cell.left(), page.bottom() + 2, cell.width(), 18), Qt::AlignCenter,
                    QString::number(index.row() + 1));
        p->restore();
    }

private:
    int thumbHeight() const
    {
        TPrintPreview *preview = m_pane->PrintPreview();
        const QSizeF paper = preview ? preview->pagePaper() : QSizeF(21000, 29700);
        // Example: A4 gives 96 × 29700 / 21000 ≈ 135.8, rounded to 136 px.
        return qRound(kThumbWidth * paper.height() / paper.width());
    }
    TThumbnailPreview *m_pane;
};

} // namespace

TThumbnailPreview::TThumbnailPreview(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ThumbnailPreview"));
    setItemDelegate(new ThumbnailDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Window);
}

void TThumbnailPreview::setPrintPreview(TPrintPreview *preview)
{
    m_preview = preview;
    // The list is rebuilt whenever a document ends.
    connect(preview, &TPrintPreview::OnEndDoc, this, &TThumbnailPreview::refresh);
    connect(preview, &TPrintPreview::currentPageChanged, this, [this](int page) {
        // Selecting the row raises currentRowChanged, but setCurrentPage ignores an unchanged
        // index, so the two connections do not loop.
        if (page >= 0 && page < count() && currentRow() != page)
            setCurrentRow(page);
        // Repaints so the highlight follows the current page.
        viewport()->update();
    });
    connect(this, &QListWidget::currentRowChanged, preview, &TPrintPreview::setCurrentPage);
    refresh();
}

void TThumbnailPreview::refresh()
{
    // A document printed or saved straight away leaves the shown pages as they were.
    if (!m_preview || m_preview->isDirectDocument())
        return;
    // Blocks currentRowChanged while rebuilding, so clearing and reselecting do not move the
    // preview's page.
    const QSignalBlocker block(this);
    clear();
    for (int i = 0; i < m_preview->pageCount(); ++i) {
        // Items hold only a tooltip; the delegate paints each one from its row number.
        auto *item = new QListWidgetItem(this);
        item->setToolTip(QStringLiteral("Seite %1").arg(i + 1));
    }
    if (m_preview->CurrentPage() >= 0)
        setCurrentRow(m_preview->CurrentPage());
}
