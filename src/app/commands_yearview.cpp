#include "app/commands_yearview.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "app/readings_view.h"
#include "controls/tavo_data_lines_list_box.h"
#include "controls/tavo_dsg_list_view.h"
#include "store/database.h"
#include "yearview/dlg_jahresuebersicht.h"
#include "yearview/dlg_stichtag.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QTimer>

namespace zx {

namespace {

// Opens the overview, or brings the open one to the front. The main window refills its readings
// table when another meter is chosen and after every save of a reading or meter; the overview
// reads anew then, once for a burst of changes.
void openYearOverview(TForm_Verbrauch *w)
{
    static QPointer<TDLG_Jahresuebersicht> open;
    if (open && open->parent() == w) {
        open->showMeter(w->selectedMeterId());
        open->raise();
        open->activateWindow();
        return;
    }
    auto *dlg = new TDLG_Jahresuebersicht(w->database(), w->selectedMeterId(), w);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setModal(false);
    open = dlg;

    auto *pending = new QTimer(dlg);
    pending->setSingleShot(true);
    pending->setInterval(0);
    QObject::connect(pending, &QTimer::timeout, dlg, [dlg, w] {
        if (dlg->meterId() != w->selectedMeterId())
            dlg->showMeter(w->selectedMeterId());
        else
            dlg->refresh();
    });
    const auto later = [pending] { pending->start(); };
    if (QAbstractItemModel *model = w->readingsList()->model()) {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, pending, later);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, pending, later);
        QObject::connect(model, &QAbstractItemModel::modelReset, pending, later);
    }
    QObject::connect(w->meterList(), &TTavoDataLinesListBox::itemClicked, pending, later);
    dlg->show();
}

} // namespace

void installYearViewCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    CommandRuns &runs = window.commandRuns();
    runs.set(MainCommandId::Jahresuebersicht, [w] { openYearOverview(w); });
    runs.set(MainCommandId::Stichtag, [w] {
        const QString meterId = w->selectedMeterId();
        if (meterId.trimmed().isEmpty())
            return;
        TDLG_Stichtag dlg(w->database(), meterId, w);
        if (dlg.exec() != QDialog::Accepted)
            return;
        w->readingsView()->fillTable(w->selectedMeterId());
        w->readingsView()->focusRow(w->readingsView()->rowOfReading(dlg.GetDatenID()));
    });
}

} // namespace zx
