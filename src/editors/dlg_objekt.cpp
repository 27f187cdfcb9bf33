/*
 * Edits one object record, or creates one when the key is empty or not found. The constructor
 * builds the form, picks the heading from whether a key was passed, then loads the record; a
 * database error is shown and the form stays empty. Each label stands above its field in a
 * two-column grid, and the two memos are cut on every change to limits set at load. Save requires
 * a name, asks about characters the file cannot hold, converts memo line breaks to their stored
 * form and passes the record to the shared save path, then reads the key back into FObjektID.
 */
#include "editors/dlg_objekt.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "dialogs/dialog_kit.h"
#include "editors/editor_common.h"
#include "editors/title_pictures.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/objects.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Limit of the name, type, street, place and manager fields; the two phone fields use kPhoneMax.
constexpr int kNameMax = 50;
constexpr int kPhoneMax = 30;
// Usual limit of both memos. LoadObjekt raises a memo's limit to the stored length of a longer
// loaded text.
constexpr int kMemoMax = 255;

// A field with its label standing above it.
void addLabeled(QGridLayout *grid, int row, int column, int columnSpan, const QString &caption, const QString &name,
                QWidget *field)
{
    // The label gets the field's parent, so it sits in the same fields widget and Qt deletes it
    // along with that widget.
    auto *label = new QLabel(caption, field->parentWidget());
    label->setObjectName(name);
    label->setBuddy(field);
    // A little air between a field and the label of the next one
    if (row > 0)
        label->setContentsMargins(0, 6, 0, 0);
    // Takes two grid rows: the label in row and the field in row + 1, both spanning columnSpan
    // columns from column on.
    grid->addWidget(label, row, column, 1, columnSpan);
    grid->addWidget(field, row + 1, column, 1, columnSpan);
}

QLineEdit *lineEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

// Shared setup of both memos: wrapped at the widget's width with no horizontal bar, Tab moving
// focus instead of inserting a tab character, and a fixed height of 64 pixels.
QPlainTextEdit *memo(const QString &name, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(64);
    return memo;
}

} // namespace

// The heading is chosen from the key as passed, before LoadObjekt may clear an unknown key.
TDLG_Objekt::TDLG_Objekt(zx::Database &db, const QString &ObjektID, QWidget *parent)
    : QDialog(parent), m_db(db), FObjektID(ObjektID)
{
    setObjectName(QStringLiteral("DLG_Objekt"));
    setWindowTitle(QStringLiteral("Objekt"));
    buildForm();

    if (!FObjektID.isEmpty()) {
        Label_Objekt->setText(QStringLiteral("Objektdaten bearbeiten"));
        Image_Objekt->setPixmap(zx::titlePictureEditObject());
    } else {
        Label_Objekt->setText(QStringLiteral("Neues Objekt anlegen"));
        Image_Objekt->setPixmap(zx::titlePictureNewObject());
    }

    // A database error while loading is shown, and the fields stay empty as built.
    try {
        LoadObjekt();
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }
}

TDLG_Objekt::~TDLG_Objekt() = default;

void TDLG_Objekt::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Objekt"), QStringLiteral("Label_Objekt"));
    Image_Objekt = head.image;
    Label_Objekt = head.title;

    const zx::FormGrid form = zx::formGrid(this, QMargins(12, 10, 12, 10), 12, 3);
    QWidget *fields = form.fields;
    QGridLayout *grid = form.grid;
    // Both columns stretch equally, so paired fields such as Straße and Plz/Ort share the width
    // evenly.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    Edit_Objekt_Bezeichnung = lineEdit(QStringLiteral("Edit_Objekt_Bezeichnung"), kNameMax, fields);
    Edit_Objekt_Art = lineEdit(QStringLiteral("Edit_Objekt_Art"), kNameMax, fields);
    Memo_Objekt_Merkmale = memo(QStringLiteral("Memo_Objekt_Merkmale"), fields);
    Edit_Objekt_Strasse = lineEdit(QStringLiteral("Edit_Objekt_Strasse"), kNameMax, fields);
    Edit_Objekt_Ort = lineEdit(QStringLiteral("Edit_Objekt_Ort"), kNameMax, fields);
    Edit_Objekt_Verwalter = lineEdit(QStringLiteral("Edit_Objekt_Verwalter"), kNameMax, fields);
    Edit_Objekt_Telefon = lineEdit(QStringLiteral("Edit_Objekt_Telefon"), kPhoneMax, fields);
    Edit_Objekt_Mobil = lineEdit(QStringLiteral("Edit_Objekt_Mobil"), kPhoneMax, fields);
    Memo_Objekt_Bemerkung = memo(QStringLiteral("Memo_Objekt_Bemerkung"), fields);
    // Each memo is cut to its own member limit on every change. LoadObjekt sets both limits before
    // it fills the memos.
    connect(Memo_Objekt_Merkmale, &QPlainTextEdit::textChanged, this,
            [this] { zx::cutMemo(Memo_Objekt_Merkmale, m_merkmaleLimit); });
    connect(Memo_Objekt_Bemerkung, &QPlainTextEdit::textChanged, this,
            [this] { zx::cutMemo(Memo_Objekt_Bemerkung, m_bemerkungLimit); });

    // Label rows and field rows alternate.
    int row = 0;
    // Each addLabeled call fills two rows, so the six rows of label and field pairs take grid rows
    // 0 to 11. Bemerkung's label lands in row 10 and its memo in row 11.
    auto nextRow = [&row] { row += 2; };
    addLabeled(grid, row, 0, 1, QStringLiteral("Objektbezeichnung:"), QStringLiteral("Label_Objekt_Bezeichnung"),
               Edit_Objekt_Bezeichnung);
    addLabeled(grid, row, 1, 1, QStringLiteral("Art des Objektes:"), QStringLiteral("Label_Objekt_Art"),
               Edit_Objekt_Art);
    nextRow();
    // Column 0 with a span of 2 gives the memo the full width.
    addLabeled(grid, row, 0, 2, QStringLiteral("Besonderheiten:"), QStringLiteral("Label_Objekt_Merkmale"),
               Memo_Objekt_Merkmale);
    nextRow();
    addLabeled(grid, row, 0, 1, QStringLiteral("Straße:"), QStringLiteral("Label_Objekt_Strasse"), Edit_Objekt_Strasse);
    addLabeled(grid, row, 1, 1, QStringLiteral("Plz/Ort:"), QStringLiteral("Label_Objekt_Ort"), Edit_Objekt_Ort);
    nextRow();
    addLabeled(grid, row, 0, 2, QStringLiteral("Verwalter/Hausmeister:"), QStringLiteral("Label_Objekt_Verwalter"),
               Edit_Objekt_Verwalter);
    nextRow();
    addLabeled(grid, row, 0, 1, QStringLiteral("Telefon:"), QStringLiteral("Label_Objekt_Telefon"),
               Edit_Objekt_Telefon);
    addLabeled(grid, row, 1, 1, QStringLiteral("Mobil:"), QStringLiteral("Label_Objekt_Mobil"), Edit_Objekt_Mobil);
    nextRow();
    addLabeled(grid, row, 0, 2, QStringLiteral("Bemerkung:"), QStringLiteral("Label_Objekt_Bemerkung"),
               Memo_Objekt_Bemerkung);
    outer->addWidget(fields);

    // No default button: Enter in a field does not save.
    const zx::SaveButtons buttons = zx::addSaveButtonRow(this, outer, 6);
    Button_Help = buttons.help;
    Button_Save = buttons.save;
    Button_Cancel = buttons.cancel;

    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Objekt::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpObjects); });

    // Tab order follows the stored order of the fields.
    QWidget *order[] = {Edit_Objekt_Bezeichnung, Edit_Objekt_Art,       Memo_Objekt_Merkmale, Edit_Objekt_Strasse,
                        Edit_Objekt_Ort,         Edit_Objekt_Verwalter, Edit_Objekt_Telefon,  Edit_Objekt_Mobil,
                        Memo_Objekt_Bemerkung,   Button_Save,           Button_Cancel,        Button_Help};
    // Chains the 12 widgets pairwise with 11 setTabOrder calls.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Edit_Objekt_Bezeichnung->setFocus();
    setMinimumWidth(460);
}

void TDLG_Objekt::LoadObjekt()
{
    zx::ObjectRecord object;
    // An empty key skips the database. Any result other than Loaded, whether the row or the table
    // is missing, counts as not loaded.
    const bool loaded = !FObjektID.isEmpty() && zx::loadObject(m_db, FObjektID, &object) == zx::LoadResult::Loaded;
    if (!loaded) {
        // Unknown key: the dialog turns into a new object, the title stays as it was.
        FObjektID.clear();
        for (QLineEdit *edit : {Edit_Objekt_Bezeichnung, Edit_Objekt_Art, Edit_Objekt_Strasse, Edit_Objekt_Ort,
                                Edit_Objekt_Verwalter, Edit_Objekt_Telefon, Edit_Objekt_Mobil})
            edit->clear();
        Memo_Objekt_Merkmale->clear();
        Memo_Objekt_Bemerkung->clear();
        return;
    }

    FObjektID = object.Objekt_ID;
    zx::setLimitedText(Edit_Objekt_Bezeichnung, kNameMax, object.Bezeichnung);
    zx::setLimitedText(Edit_Objekt_Art, kNameMax, object.Art);
    const QString merkmale = zx::shownLineBreaks(object.Merkmale);
    // The larger of 255 and the stored length, set before setPlainText so that the cut triggered
    // by textChanged already uses it. A 300-long stored text keeps all 300 characters.
    m_merkmaleLimit = qMax(kMemoMax, zx::storedLength(merkmale));
    Memo_Objekt_Merkmale->setPlainText(merkmale);
    zx::setLimitedText(Edit_Objekt_Strasse, kNameMax, object.Strasse);
    zx::setLimitedText(Edit_Objekt_Ort, kNameMax, object.Ort);
    zx::setLimitedText(Edit_Objekt_Verwalter, kNameMax, object.Verwalter);
    zx::setLimitedText(Edit_Objekt_Telefon, kPhoneMax, object.Telefon);
    zx::setLimitedText(Edit_Objekt_Mobil, kPhoneMax, object.Mobil);
    const QString bemerkung = zx::shownLineBreaks(object.Bemerkung);
    // Same rule for the remark: at least 255, and more only for a longer stored text.
    m_bemerkungLimit = qMax(kMemoMax, zx::storedLength(bemerkung));
    Memo_Objekt_Bemerkung->setPlainText(bemerkung);
}

bool TDLG_Objekt::CheckObjekt()
{
    // Only the name is required, and trimmed() makes a name made only of spaces count as missing.
    // Otherwise the result of reportMissingInput is returned.
    if (!Edit_Objekt_Bezeichnung->text().trimmed().isEmpty())
        return true;
    return zx::reportMissingInput({QStringLiteral("Geben Sie eine Bezeichnung für das Objekt an!")});
}

void TDLG_Objekt::Button_SaveClick()
{
    const auto check = [this] {
        // && keeps the storable-text question from appearing while the name is missing. The memos
        // go to the check as shown, with their on-screen line breaks.
        return CheckObjekt() &&
               zx::confirmStorableText({{Edit_Objekt_Bezeichnung, Edit_Objekt_Bezeichnung->text()},
                                        {Edit_Objekt_Art, Edit_Objekt_Art->text()},
                                        {Memo_Objekt_Merkmale, Memo_Objekt_Merkmale->toPlainText()},
                                        {Edit_Objekt_Strasse, Edit_Objekt_Strasse->text()},
                                        {Edit_Objekt_Ort, Edit_Objekt_Ort->text()},
                                        {Edit_Objekt_Verwalter, Edit_Objekt_Verwalter->text()},
                                        {Edit_Objekt_Telefon, Edit_Objekt_Telefon->text()},
                                        {Edit_Objekt_Mobil, Edit_Objekt_Mobil->text()},
                                        {Memo_Objekt_Bemerkung, Memo_Objekt_Bemerkung->toPlainText()}});
    };
    zx::checkSaveAccept(this, check, [this] { return SaveObjekt(); });
}

// Builds the record from the fields, with both memos in their stored line-break form. FObjektID is
// empty for a new object and for one whose key was not found.
zx::SaveOutcome TDLG_Objekt::SaveObjekt()
{
    zx::ObjectRecord object;
    object.Objekt_ID = FObjektID;
    object.Bezeichnung = Edit_Objekt_Bezeichnung->text();
    object.Art = Edit_Objekt_Art->text();
    object.Merkmale = zx::storedLineBreaks(Memo_Objekt_Merkmale->toPlainText());
    object.Strasse = Edit_Objekt_Strasse->text();
    object.Ort = Edit_Objekt_Ort->text();
    object.Verwalter = Edit_Objekt_Verwalter->text();
    object.Telefon = Edit_Objekt_Telefon->text();
    object.Mobil = Edit_Objekt_Mobil->text();
    object.Bemerkung = zx::storedLineBreaks(Memo_Objekt_Bemerkung->toPlainText());
    const zx::SaveOutcome outcome =
        zx::saveRecord([&] { return zx::saveObject(m_db, object); }, QStringLiteral("Objekt_ID"));
    // Read back after the save, whatever the outcome, so FObjektID holds the key that saveObject
    // left in the record.
    FObjektID = object.Objekt_ID;
    return outcome;
}
