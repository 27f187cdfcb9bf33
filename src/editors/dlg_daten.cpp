/*
 * Edits one reading of a meter: an empty DatenID records a new reading dated today, any other
 * loads the stored row. Button_SaveClick and Ctrl+S hand zx::checkSaveAccept a check step and a
 * save step. The check runs CheckDaten for the required fields, confirmStorableText for the memo
 * and CheckPlausibility against the meter's other readings. SaveDaten then writes the row and,
 * when the user called the lower reading a rollover, also records that. m_declareRollover carries
 * this answer from the check to the save. FDatenID changes from empty to the stored ID after
 * saving a new reading.
 */
#include "editors/dlg_daten.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "calc/number_text.h"
#include "controls/tavo_date_picker_edit.h"
#include "dialogs/dialog_kit.h"
#include "editors/decimal_key_filter.h"
#include "editors/editor_common.h"
#include "editors/reading_plausibility.h"
#include "editors/title_pictures.h"
#include "platform/clock.h"
#include "platform/date_text.h"
#include "platform/error_cause.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/exchanges.h"
#include "store/meter_extras.h"
#include "store/meters.h"
#include "store/readings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Typed length limit of the reading; LoadDaten raises it for a longer stored value.
constexpr int kStandMax = 20;
// Memo limit in stored characters; LoadDaten raises it for a longer stored memo.
constexpr int kBemerkungMax = 255;

} // namespace

TDLG_Daten::TDLG_Daten(zx::Database &db, const QString &ZaehlerID, int ZaehlerTyp, const QString &DatenID,
                       QWidget *parent)
    : QDialog(parent), m_db(db), FZaehlerID(ZaehlerID), FDatenID(DatenID), FZaehlerTyp(ZaehlerTyp)
{
    setObjectName(QStringLiteral("DLG_Daten"));
    setWindowTitle(QStringLiteral("Ablesung"));
    buildForm();

    // The empty ID is what marks a new reading here and in LoadDaten and CheckPlausibility.
    if (!FDatenID.isEmpty()) {
        Label_Daten->setText(QStringLiteral("Ablesedaten bearbeiten"));
        Image_Daten->setPixmap(zx::titlePictureEditReading());
    } else {
        Label_Daten->setText(QStringLiteral("Neue Ablesedaten aufnehmen"));
        Image_Daten->setPixmap(zx::titlePictureNewReading());
        // Only a new reading gets today's date; an edited one takes its date from the row in
        // LoadDaten.
        Edit_Datum->setDate(zx::today());
    }

    // A database error is shown, and the dialog still opens with the fields as far as they were
    // filled.
    try {
        LoadDaten();
        LoadEinheit();
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }
}

TDLG_Daten::~TDLG_Daten() = default;

void TDLG_Daten::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Daten"), QStringLiteral("Label_Daten"));
    Image_Daten = head.image;
    Label_Daten = head.title;

    const zx::FormGrid form = zx::formGrid(this);
    QWidget *fields = form.fields;
    QGridLayout *grid = form.grid;
    // Column 1 takes all spare width, so the reading line and the memo grow with the dialog.
    grid->setColumnStretch(1, 1);

    Edit_Datum = new TTavoDatePickerEdit(fields);
    Edit_Datum->setObjectName(QStringLiteral("Edit_Datum"));
    Edit_Datum->setCalenderAlign(caRIGHT);
    // At least 110 pixels, or wider if the picker's own minimum needs it.
    Edit_Datum->setFixedWidth(qMax(Edit_Datum->minimumSizeHint().width(), 110));

    Edit_Stand = new QLineEdit(fields);
    Edit_Stand->setObjectName(QStringLiteral("Edit_Stand"));
    Edit_Stand->setMaxLength(kStandMax);
    Edit_Stand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typed, pasted and dropped text in the reading field is reduced to digits and commas.
    zx::installDecimalKeyFilter(Edit_Stand);

    Label_Einheit = new QLabel(fields);
    Label_Einheit->setObjectName(QStringLiteral("Label_Einheit"));
    Label_Einheit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Memo_Bemerkung = new QPlainTextEdit(fields);
    Memo_Bemerkung->setObjectName(QStringLiteral("Memo_Bemerkung"));
    Memo_Bemerkung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the memo instead of inserting a tab character.
    Memo_Bemerkung->setTabChangesFocus(true);
    Memo_Bemerkung->setFixedHeight(80);
    // Each change is checked against the limit, including text set by LoadDaten.
    connect(Memo_Bemerkung, &QPlainTextEdit::textChanged, this, &TDLG_Daten::limitBemerkung);

    // The unit closes the line at the memo's right edge; the reading fills the rest but 4 pixels.
    auto *standLine = new QHBoxLayout;
    standLine->setContentsMargins(0, 0, 0, 0);
    standLine->setSpacing(4);
    standLine->addWidget(Edit_Stand, 1);
    standLine->addWidget(Label_Einheit);

    int row = 0;
    grid->addWidget(zx::fieldLabel(QStringLiteral("Datum:"), QStringLiteral("Label_Datum"), Edit_Datum, fields), row,
                    0);
    // Left-aligned, so the date field keeps its fixed width instead of stretching across the
    // column.
    grid->addWidget(Edit_Datum, row, 1, Qt::AlignLeft);
    ++row;
    grid->addWidget(zx::fieldLabel(QStringLiteral("Zählerstand:"), QStringLiteral("Label_Stand"), Edit_Stand, fields),
                    row, 0);
    grid->addLayout(standLine, row, 1);
    ++row;
    auto *bemerkungLabel =
        zx::fieldLabel(QStringLiteral("Bemerkung:"), QStringLiteral("Label_Bemerkung"), Memo_Bemerkung, fields);
    // The 3-pixel top margin lines the label up with the memo's first text line.
    bemerkungLabel->setContentsMargins(0, 3, 0, 0);
    grid->addWidget(bemerkungLabel, row, 0, Qt::AlignTop);
    grid->addWidget(Memo_Bemerkung, row, 1);
    outer->addWidget(fields);

    // No default button: Enter in a field does not save.
    const zx::SaveButtons buttons = zx::addSaveButtonRow(this, outer, 8);
    Button_Help = buttons.help;
    Button_Save = buttons.save;
    Button_Cancel = buttons.cancel;

    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Daten::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpReadingEditor); });

    // The dialog used most saves from the keyboard like the meter and contact editors.
    auto *saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // Works from any widget in this dialog's window, not only from the focused one.
    saveShortcut->setContext(Qt::WindowShortcut);
    connect(saveShortcut, &QShortcut::activated, this, &TDLG_Daten::Button_SaveClick);

    setTabOrder(Edit_Datum, Edit_Stand);
    setTabOrder(Edit_Stand, Memo_Bemerkung);
    setTabOrder(Memo_Bemerkung, Button_Save);
    setTabOrder(Button_Save, Button_Cancel);
    setTabOrder(Button_Cancel, Button_Help);
    Edit_Datum->setFocus();
    setMinimumWidth(400);
}

void TDLG_Daten::LoadDaten()
{
    // A new reading has no row yet; the date field keeps today's date.
    if (FDatenID.isEmpty()) {
        Edit_Stand->clear();
        Memo_Bemerkung->clear();
        return;
    }
    zx::ReadingRecord reading;
    const zx::LoadResult loaded = zx::loadReading(m_db, FDatenID, &reading);
    // Without the table the fields stay as built.
    if (loaded == zx::LoadResult::NoTable)
        return;
    if (loaded == zx::LoadResult::NotFound) {
        Edit_Stand->clear();
        Memo_Bemerkung->clear();
        return;
    }

    QString shownDate;
    // The stored date is turned into display text and parsed; one that cannot be converted leaves
    // the date empty, which CheckDaten then reports.
    if (zx::storedDateToDisplay(reading.Datum, &shownDate))
        Edit_Datum->setDate(zx::parseDisplayDate(shownDate));
    else
        Edit_Datum->setDate(QDate());

    // QLineEdit cuts setText to maxLength, so the limit is raised first, e.g. to 25 for a
    // 25-character stored value.
    Edit_Stand->setMaxLength(qMax(kStandMax, int(reading.Stand.size())));
    Edit_Stand->setText(reading.Stand);

    const QString bemerkung = zx::shownLineBreaks(reading.Bemerkung);
    // Raised to the stored memo's length so that limitBemerkung does not cut an existing longer
    // note on load.
    m_bemerkungLimit = qMax(kBemerkungMax, zx::storedLength(bemerkung));
    Memo_Bemerkung->setPlainText(bemerkung);
}

void TDLG_Daten::LoadEinheit()
{
    Label_Einheit->setText(zx::meterUnit(m_db, FZaehlerID));
}

bool TDLG_Daten::CheckDaten()
{
    QStringList missing;
    if (!Edit_Datum->date().isValid())
        missing << QStringLiteral("Ein Datum muss angegeben werden!");
    if (Edit_Stand->text().trimmed().isEmpty())
        missing << QStringLiteral("Der Zählerstand muss angegeben werden!");
    // An empty result means the reading parses as a number.
    const QString invalid = zx::invalidNumberLine(Edit_Stand, QStringLiteral("Zählerstand"));
    if (!invalid.isEmpty())
        missing << invalid;
    // All messages are gathered first, so the user sees every missing field at once.
    return zx::reportMissingInput(missing);
}

void TDLG_Daten::Button_SaveClick()
{
    // Field checks come before the plausibility questions, so the user is only asked about a
    // reading that could be saved.
    const auto check = [this] {
        if (!CheckDaten())
            return false;
        if (!zx::confirmStorableText({{Memo_Bemerkung, bemerkungStored()}}))
            return false;
        return CheckPlausibility();
    };
    zx::checkSaveAccept(this, check, [this] { return SaveDaten(); });
}

bool TDLG_Daten::CheckPlausibility()
{
    // Reset on every attempt, so a rollover answer from an earlier, abandoned save never reaches
    // SaveDaten.
    m_declareRollover = false;
    zx::PlausibilityFindings findings;
    bool digitsKnown = false;
    try {
        findings = zx::checkReading(m_db, FZaehlerID, FDatenID, Edit_Datum->date(), Edit_Stand->text());
        if (findings.lowerThanPrevious) {
            zx::MeterExtrasRecord extras;
            zx::loadMeterExtras(m_db, FZaehlerID, &extras);
            // Whether the meter's digit count is stored is passed to the lower-reading question.
            digitsKnown = extras.Stellen.has_value();
        }
    } catch (const zx::DbError &) {
        // The check only warns; the save itself reports a database that does not answer.
        return true;
    }
    // Always returns false, so each caller can write `confirm || backToFields()` and fail the
    // check after moving the focus.
    const auto backToFields = [this, &findings] {
        // Back to the field the first finding is about.
        if (findings.farAhead)
            Edit_Datum->setFocus(Qt::OtherFocusReason);
        else if (findings.lowerThanPrevious || !findings.sameDateExists)
            Edit_Stand->setFocus(Qt::OtherFocusReason);
        else
            Edit_Datum->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (!findings.lowerThanPrevious)
        return zx::confirmPlausibility(findings) || backToFields();

    // A lower reading is most often a new counter or one that wrapped around.
    const zx::ExchangeRecorder recordExchange = zx::exchangeRecorder();
    switch (zx::questionLowerReading(findings, recordExchange != nullptr, digitsKnown, this)) {
    case zx::LowerReadingAnswer::Save:
        return true;
    case zx::LowerReadingAnswer::Rollover:
        m_declareRollover = true;
        return true;
    case zx::LowerReadingAnswer::Exchange:
        // The old counter was last read as the reading before; the new one starts at 0 unless
        // the exchange dialog is told otherwise.
        if (recordExchange(m_db, FZaehlerID, Edit_Datum->date(), findings.previousStand, QStringLiteral("0"), this))
            return true;
        return backToFields();
    case zx::LowerReadingAnswer::Cancel:
        break;
    }
    return backToFields();
}

zx::SaveOutcome TDLG_Daten::SaveDaten()
{
    const QDate date = Edit_Datum->date();
    zx::ReadingRecord reading;
    reading.Daten_ID = FDatenID;
    reading.Zaehler_ID = FZaehlerID;
    // An invalid date is stored as an empty string, though CheckDaten has already refused it.
    reading.Datum = date.isValid() ? zx::dateToStored(date) : QString();
    reading.Stand = zx::toStoredForm(Edit_Stand->text());
    reading.Bemerkung = bemerkungStored();
    const zx::SaveOutcome outcome =
        zx::saveRecord([&] { return zx::saveReading(m_db, reading); }, QStringLiteral("Daten_ID"));
    // Takes the ID back from the record after saving, so the rollover note below refers to the
    // stored row.
    FDatenID = reading.Daten_ID;
    // The rollover note is written only when the reading itself was stored.
    if (outcome == zx::SaveOutcome::Stored && m_declareRollover) {
        try {
            zx::saveRollover(m_db, {FDatenID, FZaehlerID, reading.Datum, reading.Stand});
        } catch (const zx::DbError &e) {
            // The reading itself is stored; only the note that it wrapped around is missing.
            zx::showError(QStringLiteral("Der Überlauf des Zählers konnte nicht vermerkt werden!\n") +
                          zx::explainFailure(e.message()));
        }
    }
    return outcome;
}

QString TDLG_Daten::bemerkungStored() const
{
    // The same conversion feeds confirmStorableText and SaveDaten, so the check and the save see
    // the same text.
    return zx::storedLineBreaks(Memo_Bemerkung->toPlainText());
}

void TDLG_Daten::limitBemerkung()
{
    zx::cutMemo(Memo_Bemerkung, m_bemerkungLimit);
}
