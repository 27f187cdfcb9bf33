#include "app/commands_export.h"

#include "app/app_icons.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "app/readings_view.h"
#include "app_core/settings.h"
#include "calc/number_text.h"
#include "controls/tavo_command_link.h"
#include "controls/tavo_dsg_list_view.h"
#include "output/csv_export.h"
#include "output/dlg_export_change.h"
#include "output/office_export.h"
#include "store/database.h"
#include "store/records.h"

#include <QPushButton>

#include <optional>

namespace zx {

namespace {

struct ExportInput
{
    QStringList infoLines;
    TListSnapshot table;
    QString summary;
};

// The meter's info lines; empty when the meter cannot be read.
QStringList readInfoLines(Database &db, const QString &meterId)
{
    QStringList lines;
    try {
        meterInfoLines(db, meterId, &lines, settings().waehrung,
                       [](const QString &stored) { return formatDecimal(stored, 0, 2); });
    } catch (const DbError &) {
        lines.clear();
    }
    return lines;
}

// What every export takes when it starts: the table exactly as shown, the info lines and the
// summary. Nothing without a selected meter.
std::optional<ExportInput> takeInput(TForm_Verbrauch *w)
{
    const QString meterId = w->selectedMeterId().trimmed();
    if (meterId.isEmpty())
        return std::nullopt;
    ExportInput in;
    in.table = w->readingsList()->snapshot();
    in.summary = w->readingsView()->statusText();
    in.infoLines = readInfoLines(w->database(), meterId);
    return in;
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
    const auto excel = [w] {
        if (auto in = takeInput(w))
            ExportExcel(&in->infoLines, &in->table, in->summary);
    };
    const auto word = [w] {
        if (auto in = takeInput(w))
            ExportWord(&in->infoLines, &in->table, in->summary);
    };
    const auto csv = [w] {
        if (auto in = takeInput(w))
            runCsvExport(in->infoLines, in->table);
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
        default:
            break;
        }
    });
    runs.set(MainCommandId::ExportExcel, excel);
    runs.set(MainCommandId::ExportWord, word);
    runs.set(MainCommandId::ExportCsv, csv);
}

} // namespace zx
