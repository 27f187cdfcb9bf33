/*
 * Builds and runs the dialog that records the exchange of a meter's counter. The constructor lays
 * out the form, then loads either a new exchange, prefilled with the meter's current number and
 * today's date, or the stored exchange with the given key. propose() can overwrite the date and
 * both readings after construction and before exec(). Saving first checks the required and numeric
 * fields and the storability of the texts, then writes a copy of m_record carrying the field
 * values, and the Wechsel_ID left in that copy becomes FWechselID. recordExchange() wraps the
 * dialog for a new exchange and is registered with setExchangeRecorder during static
 * initialisation.
 */
#include "exchange/dlg_zaehlerwechsel.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "calc/number_text.h"
#include "controls/tavo_date_picker_edit.h"
#include "dialogs/dialog_kit.h"
#include "editors/decimal_key_filter.h"
#include "editors/reading_plausibility.h"
#include "editors/title_pictures.h"
#include "platform/clock.h"
#include "platform/date_text.h"
#include "platform/error_cause.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/meters.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Longest text a reading field accepts; loading passes the same limit to setLimitedText so a
// stored value never exceeds what the user could type.
constexpr int kStandMax = 20;
constexpr int kNummerMax = 50;
constexpr int kBemerkungMax = 255;

// Reading field: right-aligned like numbers, limited to kStandMax characters, with the decimal key
// filter installed on it.
QLineEdit *standEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(kStandMax);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    zx::installDecimalKeyFilter(edit);
    return edit;
}

QLineEdit *textEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

// buildForm() must run first, because the title, the picture and LoadWechsel() all fill widgets it
// creates. A database error while loading is shown as a message instead of leaving the
// constructor, so the dialog still opens with whatever was filled before the error.
TDLG_Zaehlerwechsel::TDLG_Zaehlerwechsel(zx::Database &db, const QString &ZaehlerID, const QString &WechselID,
                                         QWidget *parent)
    : QDialog(parent), m_db(db), FZaehlerID(ZaehlerID), FWechselID(WechselID)
{
    setObjectName(QStringLiteral("DLG_Zaehlerwechsel"));
    setWindowTitle(QStringLiteral("Zählerwechsel"));
    buildForm();
    Label_Wechsel->setText(FWechselID.isEmpty() ? QStringLiteral("Zählerwechsel erfassen")
                                                : QStringLiteral("Zählerwechsel bearbeiten"));
    Image_Wechsel->setPixmap(FWechselID.isEmpty() ? zx::titlePictureNewReading() : zx::titlePictureEditReading());
    try {
        LoadWechsel();
    } catch (const zx::DbError &e) {
        zx::showError(zx::explainFailure(e.message()));
    }
}

TDLG_Zaehlerwechsel::~TDLG_Zaehlerwechsel() = default;

void TDLG_Zaehlerwechsel::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Wechsel"), QStringLiteral("Label_Wechsel"));
    Image_Wechsel = head.image;
    Label_Wechsel = head.title;

    const zx::FormGrid form = zx::formGrid(this);
    QWidget *fields = form.fields;
    QGridLayout *grid = form.grid;
    // Only the field column stretches, so the labels keep their width and the edits take the extra
    // space.
    grid->setColumnStretch(1, 1);

    Edit_Datum = new TTavoDatePickerEdit(fields);
    Edit_Datum->setObjectName(QStringLiteral("Edit_Datum"));
    Edit_Datum->setCalenderAlign(caRIGHT);
    // The date picker stays at a fixed width of 110 pixels, or its own minimum size hint when that
    // is wider.
    Edit_Datum->setFixedWidth(qMax(Edit_Datum->minimumSizeHint().width(), 110));
    Edit_AltEndstand = standEdit(QStringLiteral("Edit_AltEndstand"), fields);
    Edit_NeuAnfangsstand = standEdit(QStringLiteral("Edit_NeuAnfangsstand"), fields);
    Edit_AltNummer = textEdit(QStringLiteral("Edit_AltNummer"), kNummerMax, fields);
    Edit_NeuNummer = textEdit(QStringLiteral("Edit_NeuNummer"), kNummerMax, fields);
    Edit_Bemerkung = textEdit(QStringLiteral("Edit_Bemerkung"), kBemerkungMax, fields);

    // One entry per form row; the loop below puts the label in column 0 and the field in column 1,
    // in this order, and the '&' in each label marks its shortcut letter.
    const struct
    {
        const char *label;
        const char *name;
        QWidget *field;
    } lines[] = {
        {"&Datum des Wechsels:", "Label_Datum", Edit_Datum},
        {"&Endstand alter Zähler:", "Label_AltEndstand", Edit_AltEndstand},
        {"&Anfangsstand neuer Zähler:", "Label_NeuAnfangsstand", Edit_NeuAnfangsstand},
        {"Alte Zähler&nummer:", "Label_AltNummer", Edit_AltNummer},
        {"Ne&ue Zählernummer:", "Label_NeuNummer", Edit_NeuNummer},
        {"Be&merkung:", "Label_Bemerkung", Edit_Bemerkung},
    };
    int row = 0;
    for (const auto &line : lines) {
        grid->addWidget(zx::fieldLabel(QString::fromUtf8(line.label), QString::fromUtf8(line.name), line.field, fields),
                        row, 0);
        // Only the fixed-width date picker is left-aligned; the other fields fill the whole
        // column.
        grid->addWidget(line.field, row, 1, line.field == Edit_Datum ? Qt::AlignLeft : Qt::Alignment());
        ++row;
    }
    auto *hint = new QLabel(QStringLiteral("Der Verbrauch bis zum Wechsel zählt bis zum Endstand des alten Zählers,\n"
                                           "danach ab dem Anfangsstand des neuen."),
                            fields);
    hint->setObjectName(QStringLiteral("Label_Hinweis"));
    // With six field rows, row is 6 here, so the hint spans both columns below the last field.
    grid->addWidget(hint, row, 0, 1, 2);
    outer->addWidget(fields);

    const zx::SaveButtons buttons = zx::addSaveButtonRow(this, outer, 8);
    Button_Help = buttons.help;
    Button_Save = buttons.save;
    Button_Cancel = buttons.cancel;
    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Zaehlerwechsel::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpExchange); });
    // Ctrl+S anywhere in the window runs the same path as the save button, checks included.
    auto *saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    saveShortcut->setContext(Qt::WindowShortcut);
    connect(saveShortcut, &QShortcut::activated, this, &TDLG_Zaehlerwechsel::Button_SaveClick);

    // The tab order follows the rows top to bottom, then save, cancel and help.
    setTabOrder(Edit_Datum, Edit_AltEndstand);
    setTabOrder(Edit_AltEndstand, Edit_NeuAnfangsstand);
    setTabOrder(Edit_NeuAnfangsstand, Edit_AltNummer);
    setTabOrder(Edit_AltNummer, Edit_NeuNummer);
    setTabOrder(Edit_NeuNummer, Edit_Bemerkung);
    setTabOrder(Edit_Bemerkung, Button_Save);
    setTabOrder(Button_Save, Button_Cancel);
    setTabOrder(Button_Cancel, Button_Help);
    Edit_Datum->setFocus();
    setMinimumWidth(440);
}

void TDLG_Zaehlerwechsel::LoadWechsel()
{
    // Starting from an empty record means nothing left from an earlier load can reach a save.
    m_record = zx::ExchangeRecord();
    m_record.Zaehler_ID = FZaehlerID;
    if (FWechselID.isEmpty()) {
        // A new exchange replaces the counter the meter carries now: its number is the old one.
        zx::MeterRecord meter;
        // If the meter cannot be loaded, the old number simply stays empty; both readings stay
        // empty for the user or propose() to fill.
        if (zx::loadMeter(m_db, FZaehlerID, &meter) == zx::LoadResult::Loaded)
            zx::setLimitedText(Edit_AltNummer, kNummerMax, meter.Nummer);
        Edit_Datum->setDate(zx::today());
        return;
    }
    // A key that is not found leaves the fields empty but keeps the key in m_record, so a later
    // save writes under that key.
    if (zx::loadExchange(m_db, FWechselID, &m_record) != zx::LoadResult::Loaded) {
        m_record.Wechsel_ID = FWechselID;
        return;
    }
    Edit_Datum->setDate(zx::readDate(m_record.Datum));
    // Readings are stored in a stored form and turned into the form shown to the user before they
    // go into the edits.
    zx::setLimitedText(Edit_AltEndstand, kStandMax, zx::toDisplayForm(m_record.AltEndstand));
    zx::setLimitedText(Edit_NeuAnfangsstand, kStandMax, zx::toDisplayForm(m_record.NeuAnfangsstand));
    zx::setLimitedText(Edit_AltNummer, kNummerMax, m_record.AltNummer);
    zx::setLimitedText(Edit_NeuNummer, kNummerMax, m_record.NeuNummer);
    zx::setLimitedText(Edit_Bemerkung, kBemerkungMax, m_record.Bemerkung);
}

void TDLG_Zaehlerwechsel::propose(const QDate &date, const QString &oldFinal, const QString &newStart)
{
    // An invalid date or a blank text keeps what LoadWechsel() put there, so only known values
    // override the defaults.
    if (date.isValid())
        Edit_Datum->setDate(date);
    if (!oldFinal.trimmed().isEmpty())
        Edit_AltEndstand->setText(zx::toDisplayForm(oldFinal));
    if (!newStart.trimmed().isEmpty())
        Edit_NeuAnfangsstand->setText(zx::toDisplayForm(newStart));
}

bool TDLG_Zaehlerwechsel::CheckWechsel()
{
    // All problems are collected first and shown together by reportMissingInput(), whose answer
    // decides whether the save goes on.
    QStringList missing;
    if (!Edit_Datum->date().isValid())
        missing << QStringLiteral("Das Datum des Wechsels muss angegeben werden!");
    if (Edit_AltEndstand->text().trimmed().isEmpty())
        missing << QStringLiteral("Der Endstand des alten Zählers muss angegeben werden!");
    const QString oldInvalid = zx::invalidNumberLine(Edit_AltEndstand, QStringLiteral("Endstand alter Zähler"));
    if (!oldInvalid.isEmpty())
        missing << oldInvalid;
    if (Edit_NeuAnfangsstand->text().trimmed().isEmpty())
        missing << QStringLiteral("Der Anfangsstand des neuen Zählers muss angegeben werden!");
    const QString newInvalid = zx::invalidNumberLine(Edit_NeuAnfangsstand, QStringLiteral("Anfangsstand neuer Zähler"));
    if (!newInvalid.isEmpty())
        missing << newInvalid;
    return zx::reportMissingInput(missing);
}

void TDLG_Zaehlerwechsel::Button_SaveClick()
{
    // The storable-text confirmation runs only once the required fields have passed, so the user
    // never confirms text for an input that is rejected anyway.
    const auto check = [this] {
        if (!CheckWechsel())
            return false;
        return zx::confirmStorableText({{Edit_AltNummer, Edit_AltNummer->text()},
                                        {Edit_NeuNummer, Edit_NeuNummer->text()},
                                        {Edit_Bemerkung, Edit_Bemerkung->text()}});
    };
    zx::checkSaveAccept(this, check, [this] { return SaveWechsel(); });
}

zx::SaveOutcome TDLG_Zaehlerwechsel::SaveWechsel()
{
    // The copy starts from the loaded record, so any of its fields the form does not show keep
    // their loaded values.
    zx::ExchangeRecord record = m_record;
    record.Wechsel_ID = FWechselID;
    record.Zaehler_ID = FZaehlerID;
    record.Datum = zx::dateToStored(Edit_Datum->date());
    record.AltEndstand = zx::toStoredForm(Edit_AltEndstand->text());
    record.NeuAnfangsstand = zx::toStoredForm(Edit_NeuAnfangsstand->text());
    // Both numbers are saved trimmed, while the remark is saved exactly as typed.
    record.AltNummer = Edit_AltNummer->text().trimmed();
    record.NeuNummer = Edit_NeuNummer->text().trimmed();
    record.Bemerkung = Edit_Bemerkung->text();
    const zx::SaveOutcome outcome =
        zx::saveRecord([&] { return zx::saveExchange(m_db, record); }, QStringLiteral("Wechsel_ID"));
    // Taken over whatever the outcome, so after saving a new exchange GetWechselID() returns the
    // key left in the record.
    FWechselID = record.Wechsel_ID;
    return outcome;
}

namespace zx {

// An empty WechselID makes the dialog a new exchange; propose() runs after the constructor, so its
// date replaces today's date.
bool recordExchange(Database &db, const QString &meterId, const QDate &date, const QString &oldFinal,
                    const QString &newStart, QWidget *parent)
{
    TDLG_Zaehlerwechsel dlg(db, meterId, QString(), parent);
    dlg.propose(date, oldFinal, newStart);
    return dlg.exec() == QDialog::Accepted;
}

namespace {
// The reading editor offers the exchange when a lower reading is entered; it sits below this
// dialog, so the dialog makes itself known to it.
[[maybe_unused]] const bool kRecorderInstalled = (setExchangeRecorder(&recordExchange), true);
} // namespace

} // namespace zx
