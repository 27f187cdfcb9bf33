#pragma once

#include "dialogs/wait_cursor.h"

#include <QList>
#include <QListWidget>
#include <QPainter>
#include <QPicture>
#include <QScrollArea>
#include <QSizeF>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

// Fit modes of the page view; zsZoomOther keeps the zoom in percent.
enum TZoomState { zsZoomOther, zsZoomToWidth, zsZoomToHeight, zsZoomToFit };
enum TPreviewState { psReady, psCreating, psPrinting, psSavingPDF };

// Print preview: a document is recorded page by page as pictures whose unit is a hundredth of a
// millimetre (origin at the paper's top left corner), shown one page at a time with zoom, printed
// or written as PDF with the same paper size.
//
// BeginDoc starts a document and its first page, NewPage further pages, EndDoc finishes it.
// Canvas() draws on the current page. With DirectPrint on, a document goes to the printer as one
// job and the pages shown stay as they were.
class TPrintPreview : public QScrollArea
{
    Q_OBJECT
public:
    explicit TPrintPreview(QWidget *parent = nullptr);
    ~TPrintPreview() override;

    // ---- document
    void BeginDoc();
    void NewPage();
    void EndDoc();
    // The painter of the current page; nullptr outside a document.
    QPainter *Canvas() { return m_canvas.get(); }
    // Paper of the current document in hundredths of a millimetre.
    int PaperWidth() const { return m_paper.width(); }
    int PaperHeight() const { return m_paper.height(); }
    // Pages finished in the current document (0 while its first page is drawn); after EndDoc the
    // number of pages it has.
    int TotalPages() const { return m_docPages; }
    TPreviewState State() const { return m_state; }
    bool isBusy() const { return m_state != psReady; }

    // The window's document with its pages drawn only when first needed (shown, as a thumbnail,
    // printed or replayed), so a long document opens at once: `layout(paper)` breaks it into pages
    // on the paper BeginDoc would take and gives their number; `draw(painter, paper, index)` draws
    // one page in hundredths of a millimetre. Replaces the shown pages as BeginDoc ... EndDoc does,
    // with the same signals apart from OnNewPage.
    using PageDrawer = std::function<void(QPainter &, const QSize &, int)>;
    void setPagedDocument(const std::function<int(const QSize &)> &layout, PageDrawer draw);

    // The recorded pages shown in the window.
    int pageCount() const { return int(m_pages.size()); }
    const QPicture &page(int index) const;
    // Pages drawn so far: of a paged document those shown until now.
    int drawnPageCount() const { return int(m_drawn.count(true)); }
    QSizeF pagePaper() const { return m_shownPaper; }

    // ---- printer
    // Paper and orientation taken from the printer when a document begins; off, or with no printer,
    // the paper is A4 portrait.
    bool UsePrinterOptions = true;
    QString PrintJobTitle;
    bool DirectPrint = false;
    // Whether the system lists any printer (asked through the printer list seam).
    static bool PrinterInstalled();
    // The printer the component prints through; the program printer unless set.
    QPrinter *Printer() const;
    void setPrinter(QPrinter *printer) { m_printer = printer; }
    // Prints the recorded pages as one job on Printer(). False when the job could not start.
    bool Print();
    // After a failed print or save: why, in the words of the system.
    QString lastError() const { return m_lastError; }

    // Writes the document as PDF with the paper of the shown pages: laid out again through the
    // document source when there is one, else the recorded pages. False when the file could not
    // be written (an existing file is then left as it was); lastError() says why.
    bool SaveAsPDF(const QString &fileName);
    // Draws the whole document (BeginDoc ... EndDoc) again; SaveAsPDF uses it to draw straight into
    // the file instead of replaying the recorded pages.
    void setDocumentSource(std::function<void()> source) { m_source = std::move(source); }
    // True while a document goes straight to a printer or file rather than into the shown pages.
    bool isDirectDocument() const { return DirectPrint || m_pdfTarget; }

    // ---- view
    TZoomState ZoomState() const { return m_zoomState; }
    void setZoomState(TZoomState state);
    int Zoom() const { return m_zoom; }
    void setZoom(int percent); // 10 to 1000; leaves the fit modes
    int ZoomStep() const { return 10; }
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 1000;
    int CurrentPage() const { return m_current; } // from 0; -1 without pages
    void setCurrentPage(int index);

    // Replays a recorded page on any painter whose unit is set up by the caller.
    static void drawPage(QPainter &painter, const QPicture &page);

signals:
    void OnBeginDoc();
    void OnEndDoc();
    void OnNewPage();
    void OnChange();
    void OnBeforePrint();
    void OnAfterPrint();
    void currentPageChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class PageView;
    void startPage();
    void finishPage();
    QSizeF paperFromPrinter() const;
    bool replay(QPaintDevice &device, const QSizeF &paper, QPrinter *printer);
    void updateView();
    int fitZoom(TZoomState state) const;
    double screenScale() const; // screen pixels per hundredth of a millimetre at 100 %

    // Shown pages; of a paged document only those drawn so far hold their picture.
    mutable QList<QPicture> m_pages;
    mutable QList<bool> m_drawn;
    PageDrawer m_drawer;
    // The printer or PDF a document is drawn straight onto, its scale from hundredths of a
    // millimetre to device pixels, and whether a page or the end of it failed.
    QPagedPaintDevice *m_direct = nullptr;
    double m_directScale = 1.0;
    bool m_directFailed = false;
    QPdfWriter *m_pdfTarget = nullptr; // set while SaveAsPDF lays the document out again
    std::unique_ptr<zx::WaitCursor> m_directBusy;
    std::function<void()> m_source;
    QSizeF m_shownPaper;
    QSize m_paper;
    std::unique_ptr<QPicture> m_picture;
    std::unique_ptr<QPainter> m_canvas;
    int m_docPages = 0;
    TPreviewState m_state = psReady;
    QPrinter *m_printer = nullptr;
    QString m_lastError;
    TZoomState m_zoomState = zsZoomToFit;
    int m_zoom = 100;
    int m_current = -1;
    PageView *m_view = nullptr;
};

// The pane of page thumbnails bound to a preview: one small picture per page with the hint
// "Seite n"; a click shows that page in the preview.
class TThumbnailPreview : public QListWidget
{
    Q_OBJECT
public:
    explicit TThumbnailPreview(QWidget *parent = nullptr);
    void setPrintPreview(TPrintPreview *preview);
    TPrintPreview *PrintPreview() const { return m_preview; }
    // Builds the entries again from the preview's pages.
    void refresh();

private:
    TPrintPreview *m_preview = nullptr;
};
