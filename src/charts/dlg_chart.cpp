/*
 * The chart window: a toolbar with the kind menu, print, copy, help and close, the chart view, and
 * a status line with the printer and the first title line. CreateChart or CreateYearChart store
 * the content, and Redraw hands it to the readings chart or, once a year chart has been created,
 * to that one; the kind menu only changes the kind of the chart shown. Place, size and kind are
 * read from the settings on construction and written back in the destructor, while resize, move
 * and state changes keep m_normalGeometry up to date. Printing lays out a fresh copy of the chart
 * in a scene and renders it into the middle of a landscape page.
 */
#include "charts/dlg_chart.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/printers.h"
#include "app_core/screen_fit.h"
#include "app_core/settings.h"
#include "charts/auswertung_chart.h"
#include "charts/jahresvergleich_chart.h"
#include "controls/vista_grad_panel.h"
#include "output/dlg_printer.h"
#include "output/print_printer.h"
#include "platform/message_seam.h"

#include <QActionGroup>
#include <QChartView>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

constexpr int kMinWidth = 600;
constexpr int kMinHeight = 500;

// One provider for every chart window; while it is empty, toolIcon asks the icon theme.
std::function<QIcon(const QString &)> &iconProvider()
{
    static std::function<QIcon(const QString &)> provider;
    return provider;
}

// When set, the copy button hands its picture here instead of to the system clipboard.
std::function<void(const QImage &)> &clipboardOverride()
{
    static std::function<void(const QImage &)> sink;
    return sink;
}

// Two overlapping sheets, for when neither the theme nor the program carries a copy picture.
QIcon drawnCopyIcon()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 80, 100), 1.5));
    p.setBrush(QColor(235, 240, 245));
    p.drawRoundedRect(QRectF(5.5, 4.5, 15, 19), 2, 2);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(11.5, 9.5, 15, 19), 2, 2);
    p.setPen(QPen(QColor(120, 140, 160), 1));
    // Four lines at y 14, 17, 20 and 23 stand for text on the front sheet.
    for (int y = 14; y <= 24; y += 3)
        p.drawLine(QPointF(14, y + 0.5), QPointF(24, y + 0.5));
    return QIcon(pm);
}

// Pictures looked up once per run: asking the icon theme means file look-ups.
QHash<QString, QIcon> &iconCache()
{
    // Keyed by icon name and shared by every window; setIconProvider empties it so pictures from
    // an earlier provider are not kept.
    static QHash<QString, QIcon> cache;
    return cache;
}

} // namespace

TDLG_Chart::TDLG_Chart(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DLG_Chart"));
    setWindowTitle(QStringLiteral("Grafische Auswertung"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(kMinWidth, kMinHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The form is built first: placeFromSettings checks the kind actions and setPrinterText writes
    // into the status panel.
    buildForm();
    placeFromSettings();
    setPrinterText();
}

TDLG_Chart::~TDLG_Chart()
{
    // Place, size and kind are saved whenever the window is destroyed, however it was closed.
    writeSettings();
    // The view let the readings chart go when it took the year chart.
    if (m_yearChart)
        delete m_chart;
}

void TDLG_Chart::setIconProvider(std::function<QIcon(const QString &)> provider)
{
    iconProvider() = std::move(provider);
    iconCache().clear();
}

QIcon TDLG_Chart::toolIcon(const QString &name)
{
    QHash<QString, QIcon> &cache = iconCache();
    // Null icons are cached as well, so a name without a picture is looked up only once.
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return *it;
    QIcon icon = iconProvider() ? iconProvider()(name) : QIcon::fromTheme(name);
    if (icon.isNull() && name == QLatin1String("edit-copy"))
        icon = drawnCopyIcon();
    cache.insert(name, icon);
    return icon;
}

void TDLG_Chart::setClipboardOverride(std::function<void(const QImage &)> sink)
{
    clipboardOverride() = std::move(sink);
}

void TDLG_Chart::buildForm()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(24, 24));
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Every button is 31 by 32 pixels, auto-raised, with its hint doubling as accessible name.
    auto button = [this](const char *name, const QString &icon, const QString &hint) {
        auto *b = new QToolButton(ToolBar);
        b->setObjectName(QLatin1String(name));
        b->setIcon(TDLG_Chart::toolIcon(icon));
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setAutoRaise(true);
        b->setFixedSize(31, 32);
        ToolBar->addWidget(b);
        return b;
    };

    PopupMenu_Type = new QMenu(this);
    PopupMenu_Type->setObjectName(QStringLiteral("PopupMenu_Type"));
    m_typeGroup = new QActionGroup(this);
    m_typeGroup->setExclusive(true);
    // The action's data holds the chart kind; typeChosen and placeFromSettings compare against it.
    auto item = [this](const char *name, const QString &caption, int tag) {
        QAction *a = PopupMenu_Type->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        a->setData(tag);
        m_typeGroup->addAction(a);
        return a;
    };
    PM_Type_Line = item("PM_Type_Line", QStringLiteral("&Linie"), zx::ChartTypLine);
    PM_Type_Area = item("PM_Type_Area", QStringLiteral("&Ausgefüllt"), zx::ChartTypArea);
    PM_Type_Bar = item("PM_Type_Bar", QStringLiteral("&Balken"), zx::ChartTypBar);
    connect(m_typeGroup, &QActionGroup::triggered, this, &TDLG_Chart::typeChosen);

    TB_Type = button("TB_Type", QStringLiteral("office-chart-bar"), QStringLiteral("Darstellung wählen"));
    // The menu drops down below the button; as the button's own menu it would get an arrow that
    // does not fit the 31-pixel button.
    connect(TB_Type, &QToolButton::clicked, this,
            [this] { PopupMenu_Type->popup(TB_Type->mapToGlobal(QPoint(0, TB_Type->height()))); });
    ToolBar->addSeparator();
    tb_Print = button("tb_Print", QStringLiteral("document-print"), QStringLiteral("Drucken"));
    connect(tb_Print, &QToolButton::clicked, this, &TDLG_Chart::tb_PrintClick);
    tb_Copy =
        button("tb_Copy", QStringLiteral("edit-copy"), QStringLiteral("Auswertung in die Zwischenablage kopieren"));
    connect(tb_Copy, &QToolButton::clicked, this, &TDLG_Chart::tb_CopyClick);
    ToolBar->addSeparator();
    tb_Help = button("tb_Help", QStringLiteral("help-contents"), QStringLiteral("Hilfe"));
    connect(tb_Help, &QToolButton::clicked, this, [] { zx::showHelpTopic(zx::HelpCharts); });
    ToolBar->addSeparator();
    // The close button has no tooltip, so its accessible name is set separately below.
    tb_Close = button("tb_Close", QStringLiteral("application-exit"), QString());
    tb_Close->setAccessibleName(QStringLiteral("Schließen"));
    connect(tb_Close, &QToolButton::clicked, this, &QDialog::close);
    layout->addWidget(ToolBar);

    m_chart = new TAuswertungChart;
    Chart1 = new QChartView(m_chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setFrameShape(QFrame::NoFrame);
    Chart1->setBackgroundBrush(Qt::white);
    Chart1->setRubberBand(QChartView::NoRubberBand);
    // A line series tells the view a bounding box without its dots: repainting only that box when
    // the kind changes would leave halves of the first and last dots standing. The chart is drawn
    // seldom; drawn whole, nothing of a previous kind stays.
    Chart1->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Stretch 1 gives the chart view all the height the toolbar and status line leave.
    layout->addWidget(Chart1, 1);

    auto *status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setFixedHeight(20);
    auto *sh = new QHBoxLayout(status);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(0);
    VGradPanel_Status_Printer = new TVistaGradPanel(status);
    VGradPanel_Status_Printer->setObjectName(QStringLiteral("VGradPanel_Status_Printer"));
    VGradPanel_Status_Printer->setGradStyle(gsSILVER);
    VGradPanel_Status_Printer->setRightLine(true);
    VGradPanel_Status_Printer->setAlign(TVistaGradPanel::Align::Left);
    VGradPanel_Status_Printer->setAutoSize(true);
    VGradPanel_Status_Info = new TVistaGradPanel(status);
    VGradPanel_Status_Info->setObjectName(QStringLiteral("VGradPanel_Status_Info"));
    VGradPanel_Status_Info->setGradStyle(gsSILVER);
    sh->addWidget(VGradPanel_Status_Printer);
    sh->addWidget(VGradPanel_Status_Info, 1);
    layout->addWidget(status);
}

void TDLG_Chart::placeFromSettings()
{
    zx::Settings &s = zx::settings();
    // The chart section is read from the settings file each time a window is built.
    s.readChart(zx::settingsFilePath());
    zx::applyWindowPlace(*this, s.chart);
    // Seeds the normal place so a window closed while minimised without any move still saves one.
    m_normalGeometry = QRect(pos(), size());
    // An unknown stored kind becomes bars, the same rule setKind applies.
    FChartTyp = s.chartTyp >= zx::ChartTypLine && s.chartTyp <= zx::ChartTypBar ? s.chartTyp : int(zx::ChartTypBar);
    // The exclusive group leaves exactly the stored kind checked.
    for (QAction *a : m_typeGroup->actions())
        a->setChecked(a->data().toInt() == FChartTyp);
}

void TDLG_Chart::setPrinterText()
{
    VGradPanel_Status_Printer->setCaption(QStringLiteral("Drucker: ") +
                                          zx::printerNameForIndex(zx::settings().printerIndex));
}

void TDLG_Chart::CreateChart(bool aKosten, const QStringList &aTitleText, const QColor &aFarbe,
                             const TChartDataList &aDataStrings)
{
    FKosten = aKosten;
    FTitleText = aTitleText;
    FFarbe = aFarbe;
    FDataStrings = aDataStrings;
    // The status line shows the first title line, shortened like the chart's title; with no lines
    // it stays empty.
    VGradPanel_Status_Info->setCaption(zx::chartShownText(FTitleText.value(0), zx::kChartTitleChars));
    Redraw();
}

void TDLG_Chart::CreateYearChart(const QStringList &aTitleText, const QColor &aFarbe, const zx::YearComparison &aYears)
{
    FTitleText = aTitleText;
    FFarbe = aFarbe;
    m_years = aYears;
    // The year chart is made once and reused; from then on Redraw and typeChosen serve only it.
    if (!m_yearChart) {
        m_yearChart = new TJahresvergleichChart;
        Chart1->setChart(m_yearChart);
    }
    VGradPanel_Status_Info->setCaption(zx::chartShownText(FTitleText.value(0), zx::kChartTitleChars));
    Redraw();
}

void TDLG_Chart::setPeriod(const QDate &start, const QDate &end)
{
    // Only the readings chart uses the period, and only from the next Redraw on.
    FStart = start;
    FEnd = end;
}

QColor TDLG_Chart::shownColor() const
{
    // The meter's colour is used only with the colour setting on and a valid colour; otherwise the
    // fixed light blue.
    return zx::settings().chartFarbe && FFarbe.isValid() ? FFarbe : TAuswertungChart::fixedPointColor();
}

void TDLG_Chart::Redraw()
{
    if (m_yearChart) {
        m_yearChart->setContent(FTitleText, shownColor(), m_years, FChartTyp);
        return;
    }
    m_chart->setPeriod(FStart, FEnd);
    m_chart->setContent(FKosten, FTitleText, shownColor(), FDataStrings, FChartTyp);
}

void TDLG_Chart::typeChosen(QAction *item)
{
    // Checked explicitly so the menu shows the chosen kind even when the group already had it.
    item->setChecked(true);
    FChartTyp = item->data().toInt();
    if (m_yearChart)
        m_yearChart->setKind(FChartTyp);
    else
        m_chart->setKind(FChartTyp);
}

void TDLG_Chart::tb_PrintClick()
{
    TDLG_Printer dialog(this, QStringLiteral("Grafische Auswertung drucken"));
    // Cancelling the printer dialog prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer comes from the settings' printer index, not from the dialog object itself.
    zx::selectProgramPrinter(zx::settings().printerIndex);
    QPrinter &printer = zx::programPrinter();
    printer.setDocName(windowTitle());
    if (!printOn(printer))
        zx::showError(QStringLiteral("Die Auswertung konnte nicht gedruckt werden."));
}

bool TDLG_Chart::printOn(QPrinter &printer)
{
    const QPageLayout::Orientation previous = printer.pageLayout().orientation();
    // The guard puts the printer's orientation back on every return, including a failed begin.
    const auto restore = qScopeGuard([&] { printer.setPageOrientation(previous); });
    printer.setPageOrientation(QPageLayout::Landscape);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the corner of the printable area; the margins count from the paper's.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    // The chart takes 70 % of the paper's width and 60 % of its height, 15 % from the left and 20
    // % from the top: on a 3508 by 2480 pixel sheet that is 2455.6 by 1488 pixels at 526.2, 496.
    QRectF target(paper.left() + paper.width() * 0.15, paper.top() + paper.height() * 0.20, paper.width() * 0.70,
                  paper.height() * 0.60);
    // Shifted by the printable area's corner, because the painter counts from there while the
    // margins count from the paper.
    target.translate(-printable.topLeft());

    // A copy of the chart laid out at a screen-like size in the page's proportions, so that the
    // printout fills the area and keeps its fonts and lines as on screen.
    QGraphicsScene scene;
    // With the target above, the logical size is 1000 by about 606.
    const QSizeF logical(1000.0, 1000.0 * target.height() / target.width());
    if (m_yearChart) {
        auto *copy = new TJahresvergleichChart;
        // The scene owns the copy and deletes it when it goes out of scope at the end of this
        // function.
        scene.addItem(copy);
        copy->resize(logical);
        copy->setContent(FTitleText, shownColor(), m_years, FChartTyp);
        // The year chart only needs its layout run; the readings chart's layoutNow also fits the
        // value axis and places the marks.
        if (QGraphicsLayout *layout = copy->layout())
            layout->activate();
    } else {
        auto *copy = new TAuswertungChart;
        scene.addItem(copy);
        copy->resize(logical);
        copy->setPeriod(FStart, FEnd);
        copy->setContent(FKosten, FTitleText, shownColor(), FDataStrings, FChartTyp);
        copy->layoutNow();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // Ignoring the aspect ratio distorts nothing, since the logical size already has the target's
    // proportions.
    scene.render(&painter, target, QRectF(QPointF(0, 0), logical), Qt::IgnoreAspectRatio);
    return painter.end();
}

void TDLG_Chart::tb_CopyClick()
{
    // The copy is the view as it stands on screen, at the window's current size.
    const QImage picture = Chart1->grab().toImage();
    if (clipboardOverride())
        clipboardOverride()(picture);
    else
        QGuiApplication::clipboard()->setImage(picture);
    // The confirmation is shown whether the picture went to the clipboard or to the override.
    zx::showInformation(QStringLiteral("Die Auswertung wurde in die Zwischenablage kopiert."));
}

void TDLG_Chart::keyPressEvent(QKeyEvent *event)
{
    // F1 with Shift still opens help; with Ctrl or Alt the key goes on to the dialog.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        zx::showHelpTopic(zx::HelpCharts);
        return;
    }
    // Esc closes through QDialog.
    QDialog::keyPressEvent(event);
}

void TDLG_Chart::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only a normal window's size counts as its normal place, so maximising does not overwrite it.
    if (!isMaximized() && !isMinimized() && !isFullScreen())
        m_normalGeometry = QRect(pos(), size());
}

void TDLG_Chart::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (!isMaximized() && !isMinimized() && !isFullScreen())
        m_normalGeometry = QRect(pos(), size());
}

void TDLG_Chart::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        auto *e = static_cast<QWindowStateChangeEvent *>(event);
        // The current place is taken as the normal one only when the window was in the normal
        // state before the change.
        if (!(e->oldState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            m_normalGeometry = QRect(pos(), size());
    }
    QDialog::changeEvent(event);
}

void TDLG_Chart::writeSettings()
{
    zx::Settings &s = zx::settings();
    // A maximised window saves only the flag; the stored normal place from before stays as it was.
    s.chart.maximized = isMaximized();
    if (!s.chart.maximized) {
        // Minimised counts as its last normal place.
        const QRect normal = isMinimized() ? m_normalGeometry : QRect(pos(), size());
        s.chart.left = normal.left();
        s.chart.top = normal.top();
        s.chart.width = normal.width();
        s.chart.height = normal.height();
    }
    // The chosen kind is saved with the place and becomes the next window's starting kind.
    s.chartTyp = FChartTyp;
    s.writeChart(zx::settingsFilePath());
}
