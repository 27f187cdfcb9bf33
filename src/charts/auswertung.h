#pragma once

#include "calc/reading_report.h"
#include "charts/chart_data.h"
#include "charts/year_comparison.h"

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

// The main window's chart commands. They work from what the main window shows when the command
// starts: the readings report the table shows (held as it is), and the selected meter's name,
// number line and colour.
namespace zx {

struct ChartSource
{
    ReadingReportPtr report;
    QString title;  // the meter's name
    QString header; // "Nummer: " and the meter's number
    QColor color;   // the meter's colour
};

// "Grafische Auswertung" (Ctrl+G): checks the number of readings, offers the choice dialog with the
// table's period and draws what was chosen.
void chartWithChoice(QWidget *owner, const ChartSource &source);
// "Tatsächlicher Verbrauch" / "Durchschnittlicher Verbrauch": the chart of that mode over every
// reading, in quantities.
void chartDirect(QWidget *owner, const ChartSource &source, int mode);
// The year overview of a meter, for the year-on-year chart; the program installs how it is read.
// Without it the comparison cannot be chosen.
void setYearOverviewProvider(std::function<YearOverview(const QString &meterId)> provider);
// The year-on-year chart of the chosen years (modal).
void ShowJahresvergleich(QWidget *owner, const ChartSource &source, const YearComparison &years);
// Collects the chart points from the table and shows them in the chart window (modal).
void ShowAuswertung(QWidget *owner, const ChartSource &source, const ChartRequest &request);

} // namespace zx
