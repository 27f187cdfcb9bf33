/*
 * Shows a report table in a print preview window with a tool bar, a thumbnail strip that can be
 * hidden and a status bar, and restores and saves its window place through the shared settings.
 * BuildReport fills the preview in one of two ways. When the preview is not in direct mode, it
 * hands pagination and page-drawing callbacks to it. Otherwise it draws page after page into the
 * preview's canvas between BeginDoc and EndDoc, with the NewPage signal adding each page foot. The
 * preview's signals switch Print and Close off while a document is made or printed, and printing
 * and PDF saving both go through BuildReport again.
 */
#include "output/dlg_preview.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/screen_fit.h"
#include "app_core/settings.h"
#include "controls/vista_grad_panel.h"
#include "dialogs/wait_cursor.h"
#include "output/dlg_printer.h"
#include "output/print_preview.h"
#include "output/print_printer.h"
#include "output/print_save_dialog.h"
#include "platform/message_seam.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tool bar's pictures: the desktop theme's where it has them, else simple drawn ones.
QIcon toolIcon(const char *themeName, const QString &kind)
{
    // The theme icon wins; the drawn fallback is only made when the theme has none.
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (!themed.isNull())
        return themed;
    // Fallbacks are drawn at 48 x 48 on a transparent pixmap, and QIcon scales them down to the
    // tool bar's 24 x 24.
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 64, 72);
    const QColor accent(38, 110, 190);
    p.setPen(QPen(ink, 3));
    // Fills a white page and clears the brush again, so later shapes are drawn as outlines.
    const auto page = [&p](const QRectF &r) {
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
    };
    // Draws a line with a head at both ends. For the line and for its reverse, an 8 px piece
    // running from the end back along the line is turned 35 degrees either way to give the two
    // barbs.
    const auto arrow = [&p, &accent](QPointF a, QPointF b) {
        p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(a, b);
        const QLineF l(a, b);
        for (const QLineF &end : {l, QLineF(b, a)}) {
            QLineF head = QLineF(end.p2(), end.p1());
            head.setLength(8);
            QLineF h1 = head, h2 = head;
            h1.setAngle(head.angle() + 35);
            h2.setAngle(head.angle() - 35);
            p.drawLine(h1);
            p.drawLine(h2);
        }
    };
    // An unknown kind leaves the pixmap transparent, giving a blank icon.
    if (kind == QLatin1String("width")) {
        page(QRectF(10, 6, 28, 36));
        arrow(QPointF(4, 24), QPointF(44, 24));
    } else if (kind == QLatin1String("height")) {
        page(QRectF(10, 6, 28, 36));
        arrow(QPointF(24, 2), QPointF(24, 46));
    } else if (kind == QLatin1String("whole")) {
        page(QRectF(12, 4, 24, 40));
        p.setPen(QPen(accent, 3));
        p.drawRect(QRectF(6, 2, 36, 44).adjusted(0, 0, 0, 0));
    } else if (kind == QLatin1String("original")) {
        QFont f = p.font();
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, QStringLiteral("1:1"));
    } else if (kind == QLatin1String("out") || kind == QLatin1String("in")) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6, 6, 26, 26));
        p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(29, 29), QPointF(42, 42));
        p.setPen(QPen(accent, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 19), QPointF(26, 19));
        // Both magnifiers share the minus stroke; only "in" adds the upright stroke that makes a
        // plus.
        if (kind == QLatin1String("in"))
            p.drawLine(QPointF(19, 12), QPointF(19, 26));
    } else if (kind == QLatin1String("print")) {
        page(QRectF(14, 4, 20, 14));
        p.setBrush(QColor(200, 204, 210));
        p.drawRoundedRect(QRectF(4, 16, 40, 18), 4, 4);
        page(QRectF(14, 28, 20, 16));
    } else if (kind == QLatin1String("save")) {
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(6, 6, 36, 36), 4, 4);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(13, 6, 22, 13));
        p.drawRect(QRectF(12, 27, 24, 15));
    } else if (kind == QLatin1String("help")) {
        p.setPen(QPen(accent, 3));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(5, 5, 38, 38));
        QFont f = p.font();
        f.setPixelSize(28);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, QStringLiteral("?"));
    } else if (kind == QLatin1String("close")) {
        p.setPen(QPen(QColor(190, 50, 50), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(36, 36));
        p.drawLine(QPointF(36, 12), QPointF(12, 36));
    }
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

} // namespace

// Both layouts start from the same table: m_layout serves the paged path and m_directLayout the
// direct one.
TDLG_Preview::TDLG_Preview(QWidget *AOwner, const zx::ReportTable &table)
    : QDialog(AOwner), m_layout(table), m_directLayout(table)
{
    setObjectName(QStringLiteral("DLG_Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setMinimumSize(500, 500);
    // The form comes first; its default size is what the saved place then overrides.
    buildForm();

    LoadWindowSettings();
    // Read once here; ShowPrinterStatus and updatePrintEnabled rely on this flag.
    m_printerInstalled = TPrintPreview::PrinterInstalled();
    ShowPrinterStatus();
    SetZoomMode(3);

    FDrawPagesCount = true;
    FTitle = QStringLiteral("Ablesedaten");
    // Without a table the window opens empty, with no title in the status bar and no document
    // source.
    if (m_layout.hasTable()) {
        VGradPanel_Status_Info->setCaption(FTitle);
        PrintPreview->PrintJobTitle = FTitle;
        // Saving as PDF lays the report out again straight into the file.
        PrintPreview->setDocumentSource([this] { BuildReport(); });
        BuildReport();
        // The fit is requested again once the report is in the preview.
        SetZoomMode(3);
    }
}

TDLG_Preview::~TDLG_Preview()
{
    // The window place is written each time the dialog is destroyed.
    SaveWindowSettings();
}

void TDLG_Preview::buildForm()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar_Seite = new QToolBar(this);
    ToolBar_Seite->setObjectName(QStringLiteral("ToolBar_Seite"));
    ToolBar_Seite->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar_Seite->setIconSize(QSize(24, 24));
    // Tool buttons take no focus, so keys stay with the preview. Only the four fit modes are
    // checkable, and SetZoomMode keeps them exclusive.
    const auto button = [this](const char *name, const QString &caption, const QString &hint, const char *icon,
                               const char *drawn, bool checkable = false) {
        auto *b = new QToolButton(ToolBar_Seite);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(toolIcon(icon, QString::fromLatin1(drawn)));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(checkable);
        b->setAutoRaise(true);
        b->setMinimumWidth(64);
        b->setFocusPolicy(Qt::NoFocus);
        ToolBar_Seite->addWidget(b);
        return b;
    };
    tb_PageWidth = button("tb_PageWidth", QStringLiteral("Breite"), QStringLiteral("An Fensterbreite anpassen"),
                          "zoom-fit-width", "width", true);
    tb_PageHeight = button("tb_PageHeight", QStringLiteral("Höhe"), QStringLiteral("An Fensterhöhe anpassen"),
                           "zoom-fit-height", "height", true);
    tb_PageWhole = button("tb_PageWhole", QStringLiteral("Fenstergröße"), QStringLiteral("An Fenstergröße anpassen"),
                          "zoom-fit-best", "whole", true);
    tb_ZoomOrg = button("tb_ZoomOrg", QStringLiteral("Keine Anpassung"), QStringLiteral("Keine Anpassung"),
                        "zoom-original", "original", true);
    ToolBar_Seite->addSeparator();
    tb_ZoomIn = button("tb_ZoomIn", QStringLiteral("Verkleinern"), QStringLiteral("Verkleinern"), "zoom-out", "out");
    tb_ZoomOut = button("tb_ZoomOut", QStringLiteral("Vergrößern"), QStringLiteral("Vergrößern"), "zoom-in", "in");
    ToolBar_Seite->addSeparator();
    tb_Print = button("tb_Print", QStringLiteral("Drucken"), QStringLiteral("Drucken"), "document-print", "print");
    ToolBar_Seite->addSeparator();
    tb_Save = button("tb_Save", QStringLiteral("Speichern"), QStringLiteral("Als PDF-Datei speichern"), "document-save",
                     "save");
    ToolBar_Seite->addSeparator();
    tb_Help = button("tb_Help", QStringLiteral("Hilfe"), QStringLiteral("Hilfe"), "help-contents", "help");
    ToolBar_Seite->addSeparator();
    tb_Close = button("tb_Close", QStringLiteral("Schließen"), QStringLiteral("Druckvorschau schließen"),
                      "window-close", "close");
    root->addWidget(ToolBar_Seite);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    Panel_Thumbs = new QWidget(this);
    Panel_Thumbs->setObjectName(QStringLiteral("Panel_Thumbs"));
    // Hiding this panel through SnapLine_Themen gives its 150 px to the preview.
    Panel_Thumbs->setFixedWidth(150);
    auto *thumbs = new QVBoxLayout(Panel_Thumbs);
    thumbs->setContentsMargins(0, 0, 0, 0);
    ThumbnailPreview = new TThumbnailPreview(Panel_Thumbs);
    thumbs->addWidget(ThumbnailPreview);
    middle->addWidget(Panel_Thumbs);

    // An 8 px button between the thumbnails and the preview that hides and shows the thumbnail
    // strip.
    SnapLine_Themen = new QToolButton(this);
    SnapLine_Themen->setObjectName(QStringLiteral("SnapLine_Themen"));
    SnapLine_Themen->setFixedWidth(8);
    SnapLine_Themen->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    SnapLine_Themen->setArrowType(Qt::LeftArrow);
    SnapLine_Themen->setAutoRaise(true);
    SnapLine_Themen->setFocusPolicy(Qt::NoFocus);
    SnapLine_Themen->setToolTip(QStringLiteral("Thumbnails ausblenden"));
    middle->addWidget(SnapLine_Themen);

    PrintPreview = new TPrintPreview(this);
    PrintPreview->UsePrinterOptions = true;
    // Stretch factor 1 gives the preview all the width not taken by the thumbnails and the 8 px
    // button.
    middle->addWidget(PrintPreview, 1);
    // The thumbnail strip shows the pages of this preview.
    ThumbnailPreview->setPrintPreview(PrintPreview);
    root->addLayout(middle, 1);

    Panel_Status = new QWidget(this);
    Panel_Status->setObjectName(QStringLiteral("Panel_Status"));
    Panel_Status->setFixedHeight(24);
    auto *status = new QHBoxLayout(Panel_Status);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(0);
    VGradPanel_Status_Printer = new TVistaGradPanel(Panel_Status);
    VGradPanel_Status_Printer->setObjectName(QStringLiteral("VGradPanel_Status_Printer"));
    VGradPanel_Status_Printer->setGradStyle(gsSILVER);
    VGradPanel_Status_Printer->setAlign(TVistaGradPanel::Align::Left);
    // The printer panel sizes itself to its caption, with a line on its right; the info panel
    // takes the rest of the width.
    VGradPanel_Status_Printer->setAutoSize(true);
    VGradPanel_Status_Printer->setRightLine(true);
    VGradPanel_Status_Printer->setCaption(QStringLiteral("Drucker: [Unbekannt]"));
    VGradPanel_Status_Info = new TVistaGradPanel(Panel_Status);
    VGradPanel_Status_Info->setObjectName(QStringLiteral("VGradPanel_Status_Info"));
    VGradPanel_Status_Info->setGradStyle(gsSILVER);
    status->addWidget(VGradPanel_Status_Printer);
    status->addWidget(VGradPanel_Status_Info, 1);
    root->addWidget(Panel_Status);

    connect(tb_PageWidth, &QToolButton::clicked, this, [this] { SetZoomMode(1); });
    connect(tb_PageHeight, &QToolButton::clicked, this, [this] { SetZoomMode(2); });
    connect(tb_PageWhole, &QToolButton::clicked, this, [this] { SetZoomMode(3); });
    connect(tb_ZoomOrg, &QToolButton::clicked, this, [this] { SetZoomMode(4); });
    // Wired by their captions: "Verkleinern" zooms out, "Vergrößern" zooms in.
    connect(tb_ZoomIn, &QToolButton::clicked, this, [this] { SetZoomMode(5); });
    connect(tb_ZoomOut, &QToolButton::clicked, this, [this] { SetZoomMode(6); });
    connect(tb_Print, &QToolButton::clicked, this, &TDLG_Preview::tb_PrintClick);
    connect(tb_Save, &QToolButton::clicked, this, &TDLG_Preview::tb_SaveClick);
    connect(tb_Help, &QToolButton::clicked, this, [] { zx::showHelpTopic(zx::HelpPrintPreview); });
    connect(tb_Close, &QToolButton::clicked, this, &QDialog::close);
    connect(SnapLine_Themen, &QToolButton::clicked, this, &TDLG_Preview::toggleThumbs);

    connect(PrintPreview, &TPrintPreview::OnBeginDoc, this, &TDLG_Preview::PrintPreviewBeginDoc);
    connect(PrintPreview, &TPrintPreview::OnEndDoc, this, &TDLG_Preview::PrintPreviewEndDoc);
    connect(PrintPreview, &TPrintPreview::OnNewPage, this, &TDLG_Preview::PrintPreviewNewPage);
    connect(PrintPreview, &TPrintPreview::OnChange, this, &TDLG_Preview::PrintPreviewChange);
    connect(PrintPreview, &TPrintPreview::OnBeforePrint, this, &TDLG_Preview::PrintPreviewBeforePrint);
    connect(PrintPreview, &TPrintPreview::OnAfterPrint, this, &TDLG_Preview::PrintPreviewAfterPrint);

    // The window takes these keys before any of its controls.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [] { zx::showHelpTopic(zx::HelpPrintPreview); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QDialog::close);

    // The page area starts 566 px high, whatever height the tool bar reports; a saved place then
    // replaces this size.
    resize(792, 566 + ToolBar_Seite->sizeHint().height());
}

void TDLG_Preview::toggleThumbs()
{
    // isVisibleTo(this) gives the panel's own state even while the dialog itself is hidden.
    const bool show = !Panel_Thumbs->isVisibleTo(this);
    Panel_Thumbs->setVisible(show);
    SnapLine_Themen->setArrowType(show ? Qt::LeftArrow : Qt::RightArrow);
    SnapLine_Themen->setToolTip(show ? QStringLiteral("Thumbnails ausblenden")
                                     : QStringLiteral("Thumbnails einblenden"));
}

void TDLG_Preview::LoadWindowSettings()
{
    zx::Settings &s = zx::settings();
    // Reads the preview section of the settings file into the shared settings object.
    s.readPreview(zx::settingsFilePath());
    // A place from the file is fitted to the screens there are now.
    zx::applyWindowPlace(*this, s.preview);
}

void TDLG_Preview::SaveWindowSettings()
{
    zx::Settings &s = zx::settings();
    s.preview.maximized = isMaximized();
    // When maximized, only the flag is stored; the place and size keep their earlier values.
    if (!s.preview.maximized) {
        s.preview.left = pos().x();
        s.preview.top = pos().y();
        s.preview.width = width();
        s.preview.height = height();
    }
    s.writePreview(zx::settingsFilePath());
}

void TDLG_Preview::ShowPrinterStatus()
{
    const QString name =
        m_printerInstalled ? zx::printerNameForIndex(zx::settings().printerIndex) : QStringLiteral("[Unbekannt]");
    // The warning appears each time the status is shown with no printer.
    if (!m_printerInstalled)
        zx::showPrinterWarning();
    VGradPanel_Status_Printer->setCaption(QStringLiteral("Drucker: ") + name);
}

void TDLG_Preview::SetZoomMode(int mode)
{
    // The modes are: 1 page width, 2 page height, 4 100 %, 5 Zoom minus ZoomStep, 6 Zoom plus
    // ZoomStep; any other value becomes 3, fit. With Zoom 100 and ZoomStep 10, mode 5 sets 90.
    switch (mode) {
    case 1:
        PrintPreview->setZoomState(zsZoomToWidth);
        break;
    case 2:
        PrintPreview->setZoomState(zsZoomToHeight);
        break;
    case 4:
        PrintPreview->setZoom(100);
        break;
    case 5:
        PrintPreview->setZoom(PrintPreview->Zoom() - PrintPreview->ZoomStep());
        break;
    case 6:
        PrintPreview->setZoom(PrintPreview->Zoom() + PrintPreview->ZoomStep());
        break;
    default:
        mode = 3;
        PrintPreview->setZoomState(zsZoomToFit);
        break;
    }
    // Only modes 1 to 4 check a button; after 5 or 6 all four are unchecked.
    tb_PageWidth->setChecked(mode == 1);
    tb_PageHeight->setChecked(mode == 2);
    tb_PageWhole->setChecked(mode == 3);
    tb_ZoomOrg->setChecked(mode == 4);
}

void TDLG_Preview::BuildReport()
{
    QPrinter &printer = *PrintPreview->Printer();
    // The printer's orientation is saved and portrait is forced for the report; the saved
    // orientation is put back when either branch returns.
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Portrait);
    if (!PrintPreview->isDirectDocument()) {
        const auto restore = qScopeGuard([&] { printer.setPageOrientation(orientation); });
        // Records which layout made the pages now in the preview.
        m_lastLayout = &m_layout;
        // begin() restarts the layout before the preview asks for pages.
        m_layout.begin();
        PrintPreview->setPagedDocument(
            [this](const QSize &paper) {
                const QPicture page; // pages are recorded as pictures: their metrics decide
                return m_layout.paginate(&page, paper.height());
            },
            [this](QPainter &c, const QSize &paper, int index) {
                // The foot first, as a page drawn in sequence gets it when it begins.
                if (FDrawPagesCount)
                    zx::ReportLayout::drawPageFoot(c, paper.width(), paper.height(), index + 1);
                // The preview's index is 0-based, so the foot above gets index + 1, matching the
                // numbering of the direct path.
                m_layout.drawPageAt(c, paper.width(), paper.height(), index);
            });
        return;
    }
    // Whatever happens while drawing, the document is closed and the printer gets its
    // orientation back.
    const auto finish = qScopeGuard([&] {
        PrintPreview->EndDoc();
        printer.setPageOrientation(orientation);
    });
    m_lastLayout = &m_directLayout;
    m_directLayout.begin();
    PrintPreview->BeginDoc();
    // Each DrawReportPage that returns true asks for another page. NewPage is therefore called
    // only between pages, and no empty page follows the last one.
    while (DrawReportPage())
        PrintPreview->NewPage();
}

bool TDLG_Preview::DrawReportPage()
{
    QPainter *canvas = PrintPreview->Canvas();
    // A missing canvas ends the page loop at once.
    if (!canvas)
        return false;
    // The last argument is true only while TotalPages() is 0, that is, on the first page.
    return m_directLayout.drawPage(*canvas, PrintPreview->PaperWidth(), PrintPreview->PaperHeight(),
                                   PrintPreview->TotalPages() == 0);
}

// ------------------------------------------------------------------------------------ events

void TDLG_Preview::PrintPreviewBeginDoc()
{
    // While pages are being made, neither printing nor closing can start on a half-built document.
    tb_Print->setEnabled(false);
    tb_Close->setEnabled(false);
}

void TDLG_Preview::updatePrintEnabled()
{
    // Printing needs both an installed printer and at least one page.
    tb_Print->setEnabled(m_printerInstalled && PrintPreview->TotalPages() > 0);
}

void TDLG_Preview::PrintPreviewEndDoc()
{
    updatePrintEnabled();
    tb_Close->setEnabled(true);
    // The status bar shows the report title again once the document is complete.
    VGradPanel_Status_Info->setCaption(FTitle);
}

void TDLG_Preview::PrintPreviewNewPage()
{
    if (!FDrawPagesCount)
        return;
    QPainter *canvas = PrintPreview->Canvas();
    if (!canvas)
        return;
    // TotalPages() + 1 numbers the page just begun: after one finished page, the new page's foot
    // reads 2.
    zx::ReportLayout::drawPageFoot(*canvas, PrintPreview->PaperWidth(), PrintPreview->PaperHeight(),
                                   PrintPreview->TotalPages() + 1);
}

void TDLG_Preview::PrintPreviewChange()
{
    if (PrintPreview->isBusy()) {
        // Repaint while pages are made, but take no input: the table must not change meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // Once the preview is idle, the Print button follows the page count again.
    updatePrintEnabled();
}

void TDLG_Preview::PrintPreviewBeforePrint()
{
    // The wait cursor lives in this member from BeforePrint until AfterPrint resets it.
    m_printCursor = std::make_unique<zx::WaitCursor>();
    tb_Print->setEnabled(false);
    tb_Close->setEnabled(false);
}

void TDLG_Preview::PrintPreviewAfterPrint()
{
    m_printCursor.reset();
    updatePrintEnabled();
    tb_Close->setEnabled(true);
}

// ------------------------------------------------------------------------------------ commands

void TDLG_Preview::tb_PrintClick()
{
    // A print started while pages are still being made is ignored.
    if (PrintPreview->isBusy())
        return;
    TDLG_Printer dialog(this, QStringLiteral("Ablesedaten drucken"));
    // Cancelling the printer dialog leaves everything as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer index held in the settings becomes the program's printer before the report is
    // built.
    zx::selectProgramPrinter(zx::settings().printerIndex);
    PrintPreview->DirectPrint = true;
    {
        // DirectPrint is on only for this one BuildReport; the guard clears it even if building
        // throws.
        const auto off = qScopeGuard([this] { PrintPreview->DirectPrint = false; });
        BuildReport();
    }
    // The preview's last error, if any, is shown with its reason.
    if (!PrintPreview->lastError().isEmpty())
        zx::showError(QStringLiteral("Der Bericht konnte nicht gedruckt werden.\r\n\r\n") + PrintPreview->lastError());
}

void TDLG_Preview::tb_SaveClick()
{
    // A save started while pages are still being made is ignored.
    if (PrintPreview->isBusy())
        return;
    zx::SaveFileRequest request;
    request.parent = this;
    request.title = QStringLiteral("Speichern unter...");
    // The dialog opens in the documents folder with the report title as the suggested name.
    request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.fileName = FTitle;
    request.filter = QStringLiteral("PDF - Portable Document Format (*.pdf)");
    QString name = zx::getSaveFileName(request);
    if (name.isEmpty())
        return;
    // The suffix check ignores case: "Ablesedaten.PDF" stays as it is, and "Ablesedaten" becomes
    // "Ablesedaten.pdf".
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    // The existence check runs on the name with its suffix, which is the file actually written;
    // any answer but Yes cancels.
    if (QFileInfo::exists(name) &&
        zx::messageBox(QStringLiteral("Die Datei \"") + name + QStringLiteral("\" existiert bereits! Überschreiben?"),
                       zx::DialogKind::Confirmation, zx::SoundKind::Question, zx::BtnYes | zx::BtnNo) != zx::BtnYes)
        return;
    // On failure, the file name and the preview's reason are shown.
    if (!PrintPreview->SaveAsPDF(name))
        zx::showError(QStringLiteral("Die Datei \"") + name +
                      QStringLiteral("\" konnte nicht gespeichert werden.\r\n\r\n") + PrintPreview->lastError());
}
