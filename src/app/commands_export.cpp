/*
 * Connects the export commands. Each of the three direct exports takes the table's report at the
 * moment it runs. The choice command shows the dialog, keeps only the mode that was picked, and
 * then runs the same closure as the direct command for that mode.
 */
#include "app/commands_export.h"

#include "app/app_icons.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "app/readings_view.h"
#include "controls/tavo_command_link.h"
#include "output/csv_export.h"
#include "output/dlg_export_change.h"
#include "output/office_export.h"

#include <QPushButton>

namespace zx {

namespace {

// What every export takes when it starts: the report the table shows, held until the export is
// done. Nothing without a selected meter.
ReadingReportPtr takeReport(TForm_Verbrauch *w)
{
    // A blank or whitespace-only meter key counts as no selection, so no export starts.
    if (w->selectedMeterId().trimmed().isEmpty())
        return nullptr;
    return w->readingsView()->report();
}

} // namespace

void setExportChoiceIcons(TDLG_Export_Change &dialog)
{
    dialog.VCommLink_Export1->setIcon(appIcon(QStringLiteral("x-office-spreadsheet")));
    dialog.VCommLink_Export2->setIcon(appIcon(QStringLiteral("x-office-document")));
    dialog.VCommLink_Export3->setIcon(appIcon(QStringLiteral("text-csv")));
    dialog.Button_Help->setIcon(appIcon(QStringLiteral("help-contents")));
}

void installExportCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    // The closures capture only the window pointer. Their copies in the choice command and in the
    // direct commands therefore read the same window state when run.
    const auto excel = [w] {
        if (const ReadingReportPtr r = takeReport(w))
            ExportExcel(&r->infoLines, r.get(), r->summary.text);
    };
    const auto word = [w] {
        if (const ReadingReportPtr r = takeReport(w))
            ExportWord(&r->infoLines, r.get(), r->summary.text);
    };
    const auto csv = [w] {
        if (const ReadingReportPtr r = takeReport(w))
            runCsvExport(r->infoLines, *r);
    };
    CommandRuns &runs = window.commandRuns();
    runs.set(MainCommandId::Export, [w, excel, word, csv] {
        int mode = TDLG_Export_Change::ModeNone;
        {
            TDLG_Export_Change dlg(w);
            setExportChoiceIcons(dlg);
            if (dlg.exec() == QDialog::Accepted)
                mode = dlg.GetExportMode();
        }
        switch (mode) {
        case TDLG_Export_Change::ModeExcel:
            excel();
            break;
        case TDLG_Export_Change::ModeWord:
            word();
            break;
        case TDLG_Export_Change::ModeCsv:
            csv();
            break;
        // A cancelled dialog leaves the mode at ModeNone, which lands here and exports nothing.
        default:
            break;
        }
    });
    runs.set(MainCommandId::ExportExcel, excel);
    runs.set(MainCommandId::ExportWord, word);
    runs.set(MainCommandId::ExportCsv, csv);
}

} // namespace zx
