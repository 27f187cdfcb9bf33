#include "output/dlg_preview.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/screen_fit.h"
#include "app_core/settings.h"
#include "calc/number_text.h"
#include "controls/vista_grad_panel.h"
#include "output/dlg_printer.h"
#include "output/print_preview.h"
#include "output/print_printer.h"
#include "output/print_save_dialog.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/records.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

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

// The meter's info lines for the title block; nothing when they cannot be read.
std::optional<QStringList> fetchInfoLines(zx::Database *db, const QString &meterId)
{
    if (!db)
        return std::nullopt;
    QStringList lines;
    try {
        const auto formatCost = [](const QString &stored) { return zx::formatDecimal(stored, 0, 2); };
        if (zx::meterInfoLines(*db, meterId, &lines, zx::settings().waehrung, formatCost))
            return lines;
    } catch (const zx::DbError &) {
    }
    return std::nullopt;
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

// The tool bar's pictures: the desktop theme's where it has them, else simple drawn ones.
QIcon toolIcon(const char *themeName, const QString &kind)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (!themed.isNull())
        return themed;
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 64, 72);
    const QColor accent(38, 110, 190);
    p.setPen(QPen(ink, 3));
    const auto page = [&p](const QRectF &r) {
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
    };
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
    p.end();
    return QIcon(pm);
}

} // namespace

TDLG_Preview::TDLG_Preview(QWidget *AOwner, zx::Database *db, const QString &aZaehlerID,
                           const std::optional<TListSnapshot> &aListView)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DLG_Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Druckvorschau"));
    setMinimumSize(500, 500);
    buildForm();

    LoadWindowSettings();
    m_printerInstalled = TPrintPreview::PrinterInstalled();
    ShowPrinterStatus();
    SetZoomMode(3);

    FDrawPagesCount = true;
    FTitle = QStringLiteral("Ablesedaten");
    FZaehlerID = aZaehlerID;
    if (aListView) {
        FListView = aListView;
        VGradPanel_Status_Info->setCaption(FTitle);
        PrintPreview->PrintJobTitle = FTitle;
        m_infoLines = fetchInfoLines(db, FZaehlerID);
        // Saving as PDF lays the report out again straight into the file.
        PrintPreview->setDocumentSource([this] { BuildReport(); });
        BuildReport();
        SetZoomMode(3);
    }
}

TDLG_Preview::~TDLG_Preview()
{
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
    Panel_Thumbs->setFixedWidth(150);
    auto *thumbs = new QVBoxLayout(Panel_Thumbs);
    thumbs->setContentsMargins(0, 0, 0, 0);
    ThumbnailPreview = new TThumbnailPreview(Panel_Thumbs);
    thumbs->addWidget(ThumbnailPreview);
    middle->addWidget(Panel_Thumbs);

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
    middle->addWidget(PrintPreview, 1);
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

    resize(792, 566 + ToolBar_Seite->sizeHint().height());
}

void TDLG_Preview::toggleThumbs()
{
    const bool show = !Panel_Thumbs->isVisibleTo(this);
    Panel_Thumbs->setVisible(show);
    SnapLine_Themen->setArrowType(show ? Qt::LeftArrow : Qt::RightArrow);
    SnapLine_Themen->setToolTip(show ? QStringLiteral("Thumbnails ausblenden")
                                     : QStringLiteral("Thumbnails einblenden"));
}

void TDLG_Preview::LoadWindowSettings()
{
    zx::Settings &s = zx::settings();
    s.readPreview(zx::settingsFilePath());
    // A place from the file is fitted to the screens there are now.
    zx::applyWindowPlace(*this, s.preview);
}

void TDLG_Preview::SaveWindowSettings()
{
    zx::Settings &s = zx::settings();
    s.preview.maximized = isMaximized();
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
    if (!m_printerInstalled)
        zx::showPrinterWarning();
    VGradPanel_Status_Printer->setCaption(QStringLiteral("Drucker: ") + name);
}

void TDLG_Preview::SetZoomMode(int mode)
{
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
    tb_PageWidth->setChecked(mode == 1);
    tb_PageHeight->setChecked(mode == 2);
    tb_PageWhole->setChecked(mode == 3);
    tb_ZoomOrg->setChecked(mode == 4);
}

void TDLG_Preview::BuildReport()
{
    QPrinter &printer = *PrintPreview->Printer();
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Portrait);
    // Whatever happens while drawing, the document is closed and the printer gets its
    // orientation back.
    const auto finish = qScopeGuard([&] {
        PrintPreview->EndDoc();
        printer.setPageOrientation(orientation);
    });
    FLastIndex = 0;
    m_widths.clear();
    m_paperWidths.clear();
    m_measuredChars = 0;
    PrintPreview->BeginDoc();
    while (DrawReportPage())
        PrintPreview->NewPage();
}

bool TDLG_Preview::DrawReportPage()
{
    QPainter *canvas = PrintPreview->Canvas();
    if (!canvas)
        return false;
    QPainter &c = *canvas;
    const int W = PrintPreview->PaperWidth();
    const int H = PrintPreview->PaperHeight();
    const int L = 1000;
    const int R = W - 1000;
    int T = PrintPreview->TotalPages() == 0 ? 5000 : 1000;

    const QFont regular = reportFont(10);
    const QFont bold = reportFont(10, true);
    c.setFont(regular);
    c.setBrush(Qt::NoBrush);
    const QPen textPen(Qt::black);
    const QPen lines = linePen();

    if (PrintPreview->TotalPages() == 0) {
        c.setPen(textPen);
        const QFontMetrics fm(regular, c.device());
        const QString heading = QStringLiteral("Verbrauchsdaten");
        c.drawText(QPoint(W / 2 - fm.horizontalAdvance(heading) / 2, 500 + fm.ascent()), heading);
        int y = 1500;
        if (m_infoLines) {
            for (qsizetype i = 0; i < m_infoLines->size(); ++i) {
                const QString &line = m_infoLines->at(i);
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
    const QList<TListSnapshot::Column> columns = FListView ? FListView->columns : QList<TListSnapshot::Column>();
    const qsizetype rowCount = FListView ? FListView->rows.size() : 0;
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
            int w = kUnitsPerPixel * columns.at(j).width;
            if (j + 1 < columns.size()) {
                int needed = measure(fmBold, columns.at(j).caption);
                for (qsizetype k = 0; k < rowCount; ++k)
                    needed =
                        std::max(needed, textWidth(j == 0 ? QString::number(k + 1) : FListView->rows.at(k).value(j)));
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
    qsizetype k = FLastIndex;
    while (k < rowCount) {
        c.fillRect(QRect(L, y, R - L, h), k % 2 == 0 ? QColor(Qt::white) : kShadeColor);
        const QStringList &cells = FListView->rows.at(k);
        x = L;
        for (qsizetype j = 0; j < columns.size(); ++j) {
            const int w = m_paperWidths.at(j);
            const int left = x + kCellPadding;
            QString text = j == 0 ? QString::number(k + 1) : cells.value(j);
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
    FLastIndex = int(k);
    return FLastIndex < rowCount;
}

// ------------------------------------------------------------------------------------ events

void TDLG_Preview::PrintPreviewBeginDoc()
{
    tb_Print->setEnabled(false);
    tb_Close->setEnabled(false);
}

void TDLG_Preview::updatePrintEnabled()
{
    tb_Print->setEnabled(m_printerInstalled && PrintPreview->TotalPages() > 0);
}

void TDLG_Preview::PrintPreviewEndDoc()
{
    updatePrintEnabled();
    tb_Close->setEnabled(true);
    VGradPanel_Status_Info->setCaption(FTitle);
}

void TDLG_Preview::PrintPreviewNewPage()
{
    if (!FDrawPagesCount)
        return;
    QPainter *canvas = PrintPreview->Canvas();
    if (!canvas)
        return;
    QPainter &c = *canvas;
    const int W = PrintPreview->PaperWidth();
    const int H = PrintPreview->PaperHeight();
    c.setBrush(Qt::NoBrush);
    c.setPen(linePen());
    c.drawLine(1000, H - 1000, W - 1000, H - 1000);
    const QFont font = reportFont(8);
    const QFontMetrics fm(font, c.device());
    c.setFont(font);
    c.setPen(QPen(Qt::black));
    const QString text = QStringLiteral("Seite %1").arg(PrintPreview->TotalPages() + 1);
    c.drawText(QPoint(W / 2 - fm.horizontalAdvance(text) / 2, H - 1000 + fm.ascent()), text);
}

void TDLG_Preview::PrintPreviewChange()
{
    if (PrintPreview->isBusy()) {
        // Repaint while pages are made, but take no input: the table must not change meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    updatePrintEnabled();
}

void TDLG_Preview::PrintPreviewBeforePrint()
{
    m_printCursor = std::make_unique<TBusyCursor>();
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
    if (PrintPreview->isBusy())
        return;
    TDLG_Printer dialog(this, QStringLiteral("Ablesedaten drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    zx::selectProgramPrinter(zx::settings().printerIndex);
    PrintPreview->DirectPrint = true;
    {
        const auto off = qScopeGuard([this] { PrintPreview->DirectPrint = false; });
        BuildReport();
    }
    if (!PrintPreview->lastError().isEmpty())
        zx::showError(QStringLiteral("Der Bericht konnte nicht gedruckt werden.\r\n\r\n") + PrintPreview->lastError());
}

void TDLG_Preview::tb_SaveClick()
{
    if (PrintPreview->isBusy())
        return;
    zx::SaveFileRequest request;
    request.parent = this;
    request.title = QStringLiteral("Speichern unter...");
    request.directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.fileName = FTitle;
    request.filter = QStringLiteral("PDF - Portable Document Format (*.pdf)");
    QString name = zx::getSaveFileName(request);
    if (name.isEmpty())
        return;
    if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    if (QFileInfo::exists(name) &&
        zx::messageBox(QStringLiteral("Die Datei \"") + name + QStringLiteral("\" existiert bereits! Überschreiben?"),
                       zx::DialogKind::Confirmation, zx::SoundKind::Question, zx::BtnYes | zx::BtnNo) != zx::BtnYes)
        return;
    if (!PrintPreview->SaveAsPDF(name))
        zx::showError(QStringLiteral("Die Datei \"") + name +
                      QStringLiteral("\" konnte nicht gespeichert werden.\r\n\r\n") + PrintPreview->lastError());
}
