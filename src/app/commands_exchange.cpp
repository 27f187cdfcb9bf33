#include "app/commands_exchange.h"

#include "app/form_verbrauch.h"
#include "app/main_commands.h"
#include "app/readings_view.h"
#include "controls/tavo_dsg_list_view.h"
#include "exchange/dlg_zaehlerwechsel.h"
#include "platform/error_cause.h"
#include "platform/message_seam.h"
#include "store/exchanges.h"

namespace zx {

namespace {

// An exchange may give the meter a new number, which its card in the list shows: the list is
// filled again, which shows the readings again, and the exchange's row is selected.
void showAfterExchange(TForm_Verbrauch &window, const QString &meterId, const QString &exchangeId)
{
    window.fillMeterList(false);
    window.reselect(meterId);
    ReadingsView *readings = window.readingsView();
    readings->focusRow(readings->rowOfReading(exchangeId));
}

} // namespace

void installExchangeCommands(TForm_Verbrauch &window)
{
    TForm_Verbrauch *w = &window;
    window.commandRuns().set(MainCommandId::Zaehlerwechsel, [w] {
        const QString meter = w->selectedMeterId();
        if (meter.trimmed().isEmpty())
            return;
        TDLG_Zaehlerwechsel dlg(w->database(), meter, QString(), w);
        if (dlg.exec() == QDialog::Accepted)
            showAfterExchange(*w, meter, dlg.GetWechselID());
    });
}

bool editSelectedExchange(TForm_Verbrauch &window)
{
    ReadingsView *readings = window.readingsView();
    if (!readings->selectedIsExchange())
        return false;
    const QString meter = window.selectedMeterId();
    const QString key = readings->selectedReadingKey();
    TDLG_Zaehlerwechsel dlg(window.database(), meter, key, &window);
    if (dlg.exec() == QDialog::Accepted)
        showAfterExchange(window, meter, key);
    return true;
}

bool deleteSelectedExchange(TForm_Verbrauch &window)
{
    ReadingsView *readings = window.readingsView();
    if (!readings->selectedIsExchange())
        return false;
    const QString key = readings->selectedReadingKey();
    // Enter must not delete: "Nein" is the default, as for a reading.
    if (messageBox(QStringLiteral("Sind Sie sicher, dass der gewählte Zählerwechsel gelöscht werden soll?\n"
                                  "Die Ablesedaten werden danach wieder ohne den Wechsel berechnet."),
                   DialogKind::Confirmation, SoundKind::Question, BtnYes | BtnNo, 0, BtnNo) != BtnYes)
        return true;
    const int row = window.readingsList()->selectedRow();
    const QString meter = window.selectedMeterId();
    const DeleteOutcome deleted = deleteExchange(window.database(), key);
    if (!deleted.deleted) {
        showError(QStringLiteral("Der Zählerwechsel konnte nicht gelöscht werden!") +
                  (deleted.failure.isEmpty() ? QString() : QLatin1Char('\n') + explainFailure(deleted.failure)));
        return true;
    }
    // The meter may have its old number again.
    window.fillMeterList(false);
    window.reselect(meter);
    readings->focusRow(qMin(row, window.readingsList()->rowCount() - 1));
    return true;
}

} // namespace zx
