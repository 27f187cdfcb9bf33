/*
 * Edits one contact of one kind for one meter, and can fill the form from another meter's contact
 * of the same kind. The constructor builds the form, fills the copy list while FLocked is set,
 * then loads this meter's contact; a database error in either step is shown and the dialog stays
 * usable. Choosing a meter in the list reads that meter's contact into the fields without touching
 * FKontaktID, so Save writes it as this meter's own contact. Save runs the storable-text check,
 * builds a record from the fields and hands it to the shared save path, then reads the key back
 * into FKontaktID. The remark is converted between shown and stored line breaks at load and at
 * save, and its length limit is set for each contact shown.
 */
#include "editors/dlg_kontakt.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "dialogs/dialog_kit.h"
#include "editors/editor_common.h"
#include "editors/title_pictures.h"
#include "platform/message_seam.h"
#include "store/contacts.h"
#include "store/database.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Usual length limit of the remark. A longer stored remark raises m_bemerkungLimit to its own
// stored length instead: a 300-long remark keeps 300, a 40-long one gets 255.
constexpr int kBemerkungMax = 255;

// The length limits of the seven one-line fields, in the order they are stored: Firma, Name,
// Strasse, Ort, Telefon, Mobil, Mail.
constexpr int kFieldLimits[] = {50, 50, 50, 50, 30, 30, 50};

} // namespace

// Maps a kind to its Typ code through the switch. A value outside the three enumerators is not
// covered by the switch and falls back to 1. Loading, copying, filling the copy list and saving
// all use this one mapping, so they always agree on which rows belong to a kind.
int KontaktTyp(TKontaktMode mode)
{
    switch (mode) {
    case kmLieferant:
        return 1;
    case kmService:
        return 2;
    case kmOwner:
        return 3;
    }
    return 1;
}

// The widgets are built first because the title, picture, list and fields set below all write into
// them.
TDLG_Kontakt::TDLG_Kontakt(zx::Database &db, TKontaktMode KontaktMode, const QString &ZaehlerID, QWidget *parent)
    : QDialog(parent), m_db(db), FZaehlerID(ZaehlerID), FKontaktMode(KontaktMode)
{
    setObjectName(QStringLiteral("DLG_Kontakt"));
    setWindowTitle(QStringLiteral("Kontakt"));
    buildForm();

    // Only the heading and the picture depend on the kind; the fields are the same for all three.
    switch (FKontaktMode) {
    case kmLieferant:
        Label_Kontakt->setText(QStringLiteral("Anbieter / Lieferant"));
        Image_Kontakt->setPixmap(zx::titlePictureSupplierContact());
        break;
    case kmService:
        Label_Kontakt->setText(QStringLiteral("Wartung / Reparatur"));
        Image_Kontakt->setPixmap(zx::titlePictureServiceContact());
        break;
    case kmOwner:
        Label_Kontakt->setText(QStringLiteral("Eigentümer / Mieter"));
        Image_Kontakt->setPixmap(zx::titlePictureOwnerContact());
        break;
    }

    // Filling the copy list must never copy; the lock is lifted however filling ends.
    FLocked = true;
    // A database error while filling leaves the list with only its placeholder entry, and
    // construction goes on to load the contact.
    try {
        FillKontaktZaehler();
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }
    FLocked = false;

    // Loaded after the list, so a failing list still shows this meter's own contact. An error here
    // leaves the fields empty and FKontaktID empty.
    try {
        LoadKontakt();
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }
}

TDLG_Kontakt::~TDLG_Kontakt() = default;

void TDLG_Kontakt::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Kontakt"), QStringLiteral("Label_Kontakt"));
    Image_Kontakt = head.image;
    Label_Kontakt = head.title;

    const zx::FormGrid form = zx::formGrid(this);
    QWidget *fields = form.fields;
    QGridLayout *grid = form.grid;
    grid->setColumnStretch(1, 1);

    const auto addLine = [&](QLineEdit *&edit, const QString &name, const QString &label, int limit, int row) {
        edit = new QLineEdit(fields);
        edit->setObjectName(name);
        edit->setMaxLength(limit);
        auto *caption = new QLabel(label, fields);
        // Derives the label's name from the edit's name. "Edit_Kontakt_Firma" without its first
        // four characters is "_Kontakt_Firma", so the label becomes "Label_Kontakt_Firma".
        caption->setObjectName(QStringLiteral("Label") + name.mid(int(qstrlen("Edit"))));
        caption->setBuddy(edit);
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addLine(Edit_Kontakt_Firma, QStringLiteral("Edit_Kontakt_Firma"), QStringLiteral("Name/Firma:"), kFieldLimits[0],
            0);
    addLine(Edit_Kontakt_Name, QStringLiteral("Edit_Kontakt_Name"), QStringLiteral("Ansprechpartner:"), kFieldLimits[1],
            1);
    addLine(Edit_Kontakt_Strasse, QStringLiteral("Edit_Kontakt_Strasse"), QStringLiteral("Straße:"), kFieldLimits[2],
            2);
    addLine(Edit_Kontakt_Ort, QStringLiteral("Edit_Kontakt_Ort"), QStringLiteral("Plz/Ort:"), kFieldLimits[3], 3);
    addLine(Edit_Kontakt_Telefon, QStringLiteral("Edit_Kontakt_Telefon"), QStringLiteral("Telefon:"), kFieldLimits[4],
            4);
    addLine(Edit_Kontakt_Mobil, QStringLiteral("Edit_Kontakt_Mobil"), QStringLiteral("Mobil:"), kFieldLimits[5], 5);
    addLine(Edit_Kontakt_Mail, QStringLiteral("Edit_Kontakt_Mail"), QStringLiteral("E-Mail:"), kFieldLimits[6], 6);

    Memo_Kontakt_Bemerkung = new QPlainTextEdit(fields);
    Memo_Kontakt_Bemerkung->setObjectName(QStringLiteral("Memo_Kontakt_Bemerkung"));
    Memo_Kontakt_Bemerkung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Kontakt_Bemerkung->setTabChangesFocus(true);
    Memo_Kontakt_Bemerkung->setFixedHeight(72);
    // Every change runs limitBemerkung, which cuts the remark to m_bemerkungLimit; showKontakt
    // sets that limit for each contact.
    connect(Memo_Kontakt_Bemerkung, &QPlainTextEdit::textChanged, this, &TDLG_Kontakt::limitBemerkung);
    auto *bemerkungLabel = new QLabel(QStringLiteral("Bemerkung:"), fields);
    bemerkungLabel->setObjectName(QStringLiteral("Label_Kontakt_Bemerkung"));
    bemerkungLabel->setBuddy(Memo_Kontakt_Bemerkung);
    bemerkungLabel->setContentsMargins(0, 3, 0, 0);
    // Row 7 follows the seven line fields in rows 0 to 6. The label is top-aligned beside the
    // taller memo.
    grid->addWidget(bemerkungLabel, 7, 0, Qt::AlignTop);
    grid->addWidget(Memo_Kontakt_Bemerkung, 7, 1);

    // Taking over another meter's contact sits apart from the contact's own fields.
    grid->setRowMinimumHeight(8, 4);
    grid->addWidget(zx::separatorLine(fields), 9, 0, 1, 2);
    grid->setRowMinimumHeight(10, 2);
    ComboBox_Zaehler = new QComboBox(fields);
    ComboBox_Zaehler->setObjectName(QStringLiteral("ComboBox_Zaehler"));
    ComboBox_Zaehler->setEditable(false);
    ComboBox_Zaehler->setMaxVisibleItems(12);
    Label_Zaehler = new QLabel(QStringLiteral("Übernahme von:"), fields);
    Label_Zaehler->setObjectName(QStringLiteral("Label_Zaehler"));
    Label_Zaehler->setBuddy(ComboBox_Zaehler);
    grid->addWidget(Label_Zaehler, 11, 0);
    grid->addWidget(ComboBox_Zaehler, 11, 1);
    // QComboBox::activated is emitted for a choice made by the user and not for setCurrentIndex,
    // so the resets in FillKontaktZaehler do not reach ComboBox_ZaehlerClick.
    connect(ComboBox_Zaehler, &QComboBox::activated, this, &TDLG_Kontakt::ComboBox_ZaehlerClick);
    outer->addWidget(fields);

    // Enter in a field does not save; Ctrl+S does.
    const zx::SaveButtons buttons = zx::addSaveButtonRow(this, outer, 8);
    Button_Help = buttons.help;
    Button_Save = buttons.save;
    Button_Cancel = buttons.cancel;

    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Kontakt::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpContacts); });

    // Ctrl+S runs the same handler as the Save button, check included, wherever the focus is in
    // the dialog window.
    auto *saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    saveShortcut->setObjectName(QStringLiteral("Shortcut_Save"));
    saveShortcut->setContext(Qt::WindowShortcut);
    connect(saveShortcut, &QShortcut::activated, this, &TDLG_Kontakt::Button_SaveClick);

    const QList<QWidget *> order = {Edit_Kontakt_Firma, Edit_Kontakt_Name,      Edit_Kontakt_Strasse,
                                    Edit_Kontakt_Ort,   Edit_Kontakt_Telefon,   Edit_Kontakt_Mobil,
                                    Edit_Kontakt_Mail,  Memo_Kontakt_Bemerkung, ComboBox_Zaehler,
                                    Button_Save,        Button_Cancel,          Button_Help};
    // Chains the list pairwise: 12 widgets give 11 setTabOrder calls, from Firma to Name up to
    // Cancel to Help.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    Edit_Kontakt_Firma->setFocus();
    setMinimumWidth(440);
}

void TDLG_Kontakt::FillKontaktZaehler()
{
    // The placeholder at index 0 carries an empty ID. ComboBox_ZaehlerClick ignores index 0, so
    // choosing it copies nothing.
    ComboBox_Zaehler->clear();
    ComboBox_Zaehler->addItem(QStringLiteral("Bitte wählen..."), QString());
    ComboBox_Zaehler->setCurrentIndex(0);

    // Without a contacts table no meter has a contact to offer.
    for (const zx::MeterName &m : zx::metersWithContact(m_db, KontaktTyp(FKontaktMode), FZaehlerID))
        ComboBox_Zaehler->addItem(m.Bezeichnung, m.Zaehler_ID);
    // Leaves the placeholder selected after the meters have been added.
    ComboBox_Zaehler->setCurrentIndex(0);
}

// Reads this meter's contact of the current kind. NoTable returns without touching the fields or
// the key. NotFound clears both, so a later Save goes out with an empty key. Otherwise the row's
// key and fields are taken over.
void TDLG_Kontakt::LoadKontakt()
{
    zx::ContactRecord contact;
    const zx::LoadResult loaded = zx::loadContact(m_db, KontaktTyp(FKontaktMode), FZaehlerID, &contact);
    if (loaded == zx::LoadResult::NoTable)
        return;
    if (loaded == zx::LoadResult::NotFound) {
        FKontaktID.clear();
        showKontakt(nullptr);
        return;
    }
    FKontaktID = contact.Kontakt_ID;
    showKontakt(&contact);
}

// Reads another meter's contact of the same kind into the fields. A meter without such a contact
// gets an information message and the fields keep their text; a missing table returns without a
// message.
void TDLG_Kontakt::CopyKontakt(const QString &zaehlerId)
{
    zx::ContactRecord contact;
    const zx::LoadResult loaded = zx::loadContact(m_db, KontaktTyp(FKontaktMode), zaehlerId, &contact);
    if (loaded == zx::LoadResult::NoTable)
        return;
    if (loaded == zx::LoadResult::NotFound) {
        zx::showInformation(QStringLiteral("Es sind keine entsprechenden Kontaktdaten vorhanden."));
        return;
    }
    // The copy becomes this meter's own contact on Save; FKontaktID stays as it is.
    showKontakt(&contact);
}

// edits, values and kFieldLimits share one index order, so field i gets value i under limit i.
// With a null contact every field is emptied and the remark limit falls back to 255.
void TDLG_Kontakt::showKontakt(const zx::ContactRecord *contact)
{
    QLineEdit *const edits[] = {Edit_Kontakt_Firma,   Edit_Kontakt_Name,  Edit_Kontakt_Strasse, Edit_Kontakt_Ort,
                                Edit_Kontakt_Telefon, Edit_Kontakt_Mobil, Edit_Kontakt_Mail};
    const QString values[] = {contact ? contact->Firma : QString(),   contact ? contact->Name : QString(),
                              contact ? contact->Strasse : QString(), contact ? contact->Ort : QString(),
                              contact ? contact->Telefon : QString(), contact ? contact->Mobil : QString(),
                              contact ? contact->Mail : QString()};
    for (int i = 0; i < 7; ++i)
        setEditText(edits[i], kFieldLimits[i], values[i]);
    const QString bemerkung = contact ? zx::shownLineBreaks(contact->Bemerkung) : QString();
    // Set before setPlainText, whose textChanged runs limitBemerkung; the new limit is then
    // already in place, so a longer loaded remark is not cut.
    m_bemerkungLimit = qMax(kBemerkungMax, zx::storedLength(bemerkung));
    Memo_Kontakt_Bemerkung->setPlainText(bemerkung);
}

void TDLG_Kontakt::setEditText(QLineEdit *edit, int limit, const QString &text)
{
    // A stored text longer than the field's limit is shown and saved whole, not cut.
    zx::setLimitedText(edit, limit, text);
}

// Runs on a user's choice in the list. It does nothing while FLocked is set, for the placeholder
// at index 0, or for an entry without an ID. A database error while copying is shown instead of
// leaving the handler.
void TDLG_Kontakt::ComboBox_ZaehlerClick(int index)
{
    if (FLocked || index <= 0)
        return;
    const QString zaehlerId = ComboBox_Zaehler->itemData(index).toString();
    if (zaehlerId.isEmpty())
        return;
    try {
        CopyKontakt(zaehlerId);
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }
}

// The check gets the remark in its stored form, the same text SaveKontakt writes, so the question
// covers exactly what goes to the file. checkSaveAccept receives the check and SaveKontakt as
// callables.
void TDLG_Kontakt::Button_SaveClick()
{
    // Every field may stay empty; only characters the file cannot hold are asked about.
    const auto check = [this] {
        return zx::confirmStorableText({{Edit_Kontakt_Firma, Edit_Kontakt_Firma->text()},
                                        {Edit_Kontakt_Name, Edit_Kontakt_Name->text()},
                                        {Edit_Kontakt_Strasse, Edit_Kontakt_Strasse->text()},
                                        {Edit_Kontakt_Ort, Edit_Kontakt_Ort->text()},
                                        {Edit_Kontakt_Telefon, Edit_Kontakt_Telefon->text()},
                                        {Edit_Kontakt_Mobil, Edit_Kontakt_Mobil->text()},
                                        {Edit_Kontakt_Mail, Edit_Kontakt_Mail->text()},
                                        {Memo_Kontakt_Bemerkung, bemerkungStored()}});
    };
    zx::checkSaveAccept(this, check, [this] { return SaveKontakt(); });
}

zx::SaveOutcome TDLG_Kontakt::SaveKontakt()
{
    // Starts from the current key. It is empty when the meter had no contact, and also after a
    // copy from another meter, because a copy never takes over that meter's key.
    zx::ContactRecord contact;
    contact.Kontakt_ID = FKontaktID;
    contact.Zaehler_ID = FZaehlerID;
    contact.Typ = KontaktTyp(FKontaktMode);
    contact.Firma = Edit_Kontakt_Firma->text();
    contact.Name = Edit_Kontakt_Name->text();
    contact.Strasse = Edit_Kontakt_Strasse->text();
    contact.Ort = Edit_Kontakt_Ort->text();
    contact.Telefon = Edit_Kontakt_Telefon->text();
    contact.Mobil = Edit_Kontakt_Mobil->text();
    contact.Mail = Edit_Kontakt_Mail->text();
    contact.Bemerkung = bemerkungStored();
    const zx::SaveOutcome outcome =
        zx::saveRecord([&] { return zx::saveContact(m_db, contact); }, QStringLiteral("Kontakt_ID"));
    // Read back after the save, whatever the outcome, so GetKontaktID returns the key the record
    // holds afterwards.
    FKontaktID = contact.Kontakt_ID;
    return outcome;
}

// Converts the memo's line breaks to their stored form. Both the check and the save use it, so
// they see the same text.
QString TDLG_Kontakt::bemerkungStored() const
{
    return zx::storedLineBreaks(Memo_Kontakt_Bemerkung->toPlainText());
}

// Cuts the remark after each edit to m_bemerkungLimit: 255, or the stored length of a longer
// remark that came with the shown contact.
void TDLG_Kontakt::limitBemerkung()
{
    zx::cutMemo(Memo_Kontakt_Bemerkung, m_bemerkungLimit);
}
