#pragma once

#include "charts/chart_data.h"
#include "charts/year_comparison.h"

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QIcon>
#include <QRect>
#include <QStringList>

#include <functional>

class QAction;
class QActionGroup;
class QChartView;
class QImage;
class QMenu;
class QPrinter;
class QToolBar;
class QToolButton;
class TAuswertungChart;
class TJahresvergleichChart;
class TVistaGradPanel;

// The chart window: the chart of one evaluation with a tool bar (chart kind, print, copy, help,
// close) and a status bar (printer, meter). It opens at the place and in the kind remembered in the
// settings file's CHART section and writes that section back when it goes away.
class TDLG_Chart : public QDialog
{
    Q_OBJECT

public:
    explicit TDLG_Chart(QWidget *owner = nullptr);
    ~TDLG_Chart() override;

    // Takes the chart's data (the caller keeps the lists) and draws it; called once, before exec().
    void CreateChart(bool aKosten, const QStringList &aTitleText, const QColor &aFarbe,
                     const TChartDataList &aDataStrings);

    // The year-on-year chart instead of the readings chart: one series per year; called once,
    // before exec(), instead of CreateChart.
    void CreateYearChart(const QStringList &aTitleText, const QColor &aFarbe, const zx::YearComparison &aYears);
    // The period the points were chosen from, shown on the date axis when no point falls in it;
    // called before CreateChart.
    void setPeriod(const QDate &start, const QDate &end);

    int chartTyp() const { return FChartTyp; }
    TAuswertungChart *chart() const { return m_chart; }
    // The year-on-year chart, or nullptr while the window shows the readings chart.
    TJahresvergleichChart *yearChart() const { return m_yearChart; }

    // Prints the chart on the printer: landscape, filling the page within 15 % of its width at
    // the sides and 20 % of its height at top and bottom. The printer's orientation is restored,
    // also when printing fails. False when the printer could not be started.
    bool printOn(QPrinter &printer);

    // Pictures of the tool bar by their icon-theme name (the program's bundled pictures).
    static void setIconProvider(std::function<QIcon(const QString &)> provider);
    // The picture of that name, as the provider gives it.
    static QIcon toolIcon(const QString &name);
    // For tests: receives the copied picture instead of the system clipboard; empty to restore.
    static void setClipboardOverride(std::function<void(const QImage &)> sink);

    // The tool bar's actions, as the buttons run them.
    void tb_PrintClick();
    void tb_CopyClick();

    QToolBar *ToolBar = nullptr;
    QToolButton *TB_Type = nullptr;
    QToolButton *tb_Print = nullptr;
    QToolButton *tb_Copy = nullptr;
    QToolButton *tb_Help = nullptr;
    QToolButton *tb_Close = nullptr;
    QMenu *PopupMenu_Type = nullptr;
    QAction *PM_Type_Line = nullptr;
    QAction *PM_Type_Area = nullptr;
    QAction *PM_Type_Bar = nullptr;
    QChartView *Chart1 = nullptr;
    TVistaGradPanel *VGradPanel_Status_Printer = nullptr;
    TVistaGradPanel *VGradPanel_Status_Info = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void placeFromSettings();
    void setPrinterText();
    void typeChosen(QAction *item);
    void Redraw();
    void writeSettings();
    QColor shownColor() const;

    bool FKosten = false;
    QStringList FTitleText;
    QColor FFarbe;
    int FChartTyp = zx::ChartTypBar;
    TChartDataList FDataStrings;
    QDate FStart;
    QDate FEnd;

    TAuswertungChart *m_chart = nullptr;
    TJahresvergleichChart *m_yearChart = nullptr;
    zx::YearComparison m_years;
    QActionGroup *m_typeGroup = nullptr;
    QRect m_normalGeometry; // last place while neither maximised nor minimised
};
