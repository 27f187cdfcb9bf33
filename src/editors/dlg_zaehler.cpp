/*
 * Edits one meter: creates it when ZaehlerID is empty, otherwise loads and changes the stored one,
 * along with its digit count and calibration years. The constructor builds the form, fills the
 * object box, then loads the meter, so the stored object can be preselected. A 300 ms timer
 * enables the gas conversion fields, the unit box and the reminder box to match the current
 * choices. Save and Ctrl+S run the input checks and then SaveZaehler, which stores the meter
 * record and afterwards SaveZusatz, which writes the extras only when they changed. Once the meter
 * itself is stored, reject reports Accepted. At static initialisation the file also registers
 * editMeter as the meter-editor opener hook.
 */
#include "editors/dlg_zaehler.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/settings.h"
#include "calc/calibration.h"
#include "calc/number_text.h"
#include "controls/tavo_date_picker_edit.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/meter_editor_hook.h"
#include "dialogs/tariff_editor_hook.h"
#include "editors/decimal_key_filter.h"
#include "editors/editor_common.h"
#include "editors/meter_palette.h"
#include "editors/title_pictures.h"
#include "platform/date_text.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/db_error_text.h"
#include "store/objects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Maximum text lengths for the stored columns; the description limit can grow for an overlong
// stored value (see m_beschreibungMax).
constexpr int kBeschreibungMax = 255;
constexpr int kBezeichnungMax = 50;
constexpr int kNummerMax = 50;
constexpr int kEinheitMax = 10;
constexpr int kKostenMax = 10;
constexpr int kAnfangsStandMax = 20;
constexpr int kFaktorMax = 10;
constexpr int kStandortMax = 50;
// Typing limits only: two digits for the digit count, four for a year; the allowed ranges are
// checked at save.
constexpr int kStellenMax = 2;
constexpr int kJahrMax = 4;

// A whole-number field of the extras: empty is allowed (unknown), digits only otherwise.
struct WholeNumber
{
    // Valid by default, so an empty field counts as valid with no value, meaning unknown.
    bool valid = true;
    std::optional<int> value;
};

WholeNumber wholeNumber(const QLineEdit *edit, int low, int high)
{
    // Trims first, so surrounding spaces are allowed: " 2031 " in the range 1900 to 2200 gives
    // valid 2031.
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return {};
    // At most four digits also keeps toInt far away from int overflow. "12a" fails the digit test,
    // and "13" fails the range 1 to 12.
    bool ok = text.size() <= 4;
    for (const QChar c : text)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int value = ok ? text.toInt() : 0;
    if (!ok || value < low || value > high)
        return {false, std::nullopt};
    return {true, value};
}

// Unlike numberEdit, installs no decimal key filter; wrong characters are only caught by the check
// at save.
QLineEdit *wholeNumberEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

QString shownNumber(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

// Colour entries show their palette colour only: white rectangle, colour one pixel inside.
void paintColourEntry(QPainter *painter, const QRect &rect, int code)
{
    // The colour code doubles as the item index: the delegate passes its row and the closed box
    // passes currentIndex.
    painter->fillRect(rect, Qt::white);
    painter->fillRect(rect.adjusted(1, 1, -1, -1), zx::meterColour(code));
}

class ColourItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Draws no text and no selection highlight, so each popup entry is only its colour.
        paintColourEntry(painter, option.rect, index.row());
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // 18 pixels, the same cap the closed box uses for its colour bar.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 18);
    }
};

// The colour choice: the closed box draws the chosen colour instead of the item text.
class ColourComboBox : public QComboBox
{
public:
    explicit ColourComboBox(QWidget *parent) : QComboBox(parent) { setItemDelegate(new ColourItemDelegate(this)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // currentText is cleared, so the style draws the frame and arrow with no text, and the
        // colour goes in its place.
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        // With no current index only the empty frame is drawn.
        if (currentIndex() < 0)
            return;
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // The colour bar is at most 18 pixels high and centred vertically: in a 22-pixel field it
        // is 18 high, starting 2 pixels down.
        const int height = qMin(18, field.height());
        QRect entry(field.left(), field.top() + (field.height() - height) / 2, field.width(), height);
        paintColourEntry(&painter, entry, currentIndex());
    }
};

QLineEdit *numberEdit(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Decimal input goes through zx::installDecimalKeyFilter; the values are checked again at
    // save.
    zx::installDecimalKeyFilter(edit);
    return edit;
}

// The price with four decimals, unless that would drop decimals it has: then it is shown as stored,
// so that saving it unchanged stores the same value.
QString shownPrice(const QString &stored)
{
    // A stored value that cannot be read as a number shows an empty field.
    const std::optional<double> value = zx::readDecimal(stored);
    if (!value)
        return QString();
    const QString four = zx::formatDecimal(stored, 0, 4);
    // Four decimals are used only when they read back as the same number; a price with five
    // decimals fails this and is shown in its display form.
    if (zx::readDecimal(four) == value)
        return four;
    return zx::toDisplayForm(stored);
}

QComboBox *editableCombo(const QString &name, const QStringList &items, int maxLength, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->addItems(items);
    // NoInsert keeps typed text out of the item list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Names are stored as typed: no inline completion that would swap a prefix for an item.
    combo->setCompleter(nullptr);
    combo->lineEdit()->setMaxLength(maxLength);
    // Starts blank rather than on the first item, so a new meter gets no preset name or unit.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

// The hook's body: opens the editor modally and reports true only on Accepted.
bool editMeter(zx::Database &db, const QString &meterId, QWidget *parent)
{
    TDLG_Zaehler editor(db, meterId, parent);
    return editor.exec() == QDialog::Accepted;
}

// Windows beside the editors (the schedule) open this editor through the hook. Every program that can
// show a meter editor links this file, as the main window opens the editor itself.
[[maybe_unused]] const bool kEditorInstalled = (zx::setMeterEditorOpener(&editMeter), true);

} // namespace

// The title, picture and currency are set here rather than in buildForm because they depend on the
// key and the settings.
TDLG_Zaehler::TDLG_Zaehler(zx::Database &db, const QString &ZaehlerID, QWidget *parent)
    : QDialog(parent), m_db(db), FZaehlerID(ZaehlerID)
{
    setObjectName(QStringLiteral("DLG_Zaehler"));
    setWindowTitle(QStringLiteral("Verbrauchszähler"));
    buildForm();

    const bool editing = !FZaehlerID.isEmpty();
    Label_Zaehler->setText(editing ? QStringLiteral("Zählerdaten bearbeiten")
                                   : QStringLiteral("Neuen Zähler hinzufügen"));
    Image_Zaehler->setPixmap(editing ? zx::titlePictureEditMeter() : zx::titlePictureNewMeter());

    // A blank currency setting falls back to Settings::defaultWaehrung.
    QString currency = zx::settings().waehrung;
    if (currency.trimmed().isEmpty())
        currency = zx::Settings::defaultWaehrung();
    Label_Waehrung->setText(currency);

    // FillObjekte must come first: LoadZaehler ends with SelectObjekt, which searches the object
    // box's items. A database error is shown, and the dialog opens with whatever was loaded.
    try {
        FillObjekte();
        LoadZaehler();
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }

    // The timer is started before the first direct Timer1Timer call, so the fields are right from
    // the first paint.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Zaehler::Timer1Timer);
    Timer1->start();
    Timer1Timer();
}

TDLG_Zaehler::~TDLG_Zaehler() = default;

void TDLG_Zaehler::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Zaehler"), QStringLiteral("Label_Zaehler"));
    Image_Zaehler = head.image;
    Label_Zaehler = head.title;

    // Fields: two label/field pairs per line, the long fields across the whole width.
    auto *fields = new QWidget(this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(12, 12, 12, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // Columns 1 and 3 hold the fields and share the extra width equally; columns 0 and 2 hold the
    // labels.
    grid->setColumnMinimumWidth(1, 170);
    grid->setColumnMinimumWidth(3, 170);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    ComboBox_Objekt = new QComboBox(fields);
    ComboBox_Objekt->setObjectName(QStringLiteral("ComboBox_Objekt"));

    ComboBox_Bezeichnung = editableCombo(QStringLiteral("ComboBox_Bezeichnung"),
                                         {QStringLiteral("Gas"), QStringLiteral("Strom"), QStringLiteral("Wasser")},
                                         kBezeichnungMax, fields);

    Edit_Nummer = new QLineEdit(fields);
    Edit_Nummer->setObjectName(QStringLiteral("Edit_Nummer"));
    Edit_Nummer->setMaxLength(kNummerMax);

    ComboBox_ZaehlerTyp = new QComboBox(fields);
    ComboBox_ZaehlerTyp->setObjectName(QStringLiteral("ComboBox_ZaehlerTyp"));
    ComboBox_ZaehlerTyp->addItems({QStringLiteral("Allgemein"), QStringLiteral("Gaszähler")});

    ComboBox_Farbe = new ColourComboBox(fields);
    ComboBox_Farbe->setObjectName(QStringLiteral("ComboBox_Farbe"));
    // Items are added in code order, so item index equals colour code for both loading and saving.
    for (int code = 0; code < zx::kMeterColourCount; ++code)
        ComboBox_Farbe->addItem(zx::meterColourNotation(code));
    ComboBox_Farbe->setCurrentIndex(0);

    ComboBox_Einheit = editableCombo(QStringLiteral("ComboBox_Einheit"), {QStringLiteral("kWh"), QStringLiteral("cbm")},
                                     kEinheitMax, fields);

    Edit_Kosten = numberEdit(QStringLiteral("Edit_Kosten"), kKostenMax, fields);
    Label_Waehrung = new QLabel(fields);
    Label_Waehrung->setObjectName(QStringLiteral("Label_Waehrung"));
    // The currency follows the price on the same line; together they are as wide as the unit box.
    auto *kostenBox = new QHBoxLayout;
    kostenBox->setContentsMargins(0, 0, 0, 0);
    kostenBox->setSpacing(4);
    kostenBox->addWidget(Edit_Kosten, 1);
    kostenBox->addWidget(Label_Waehrung);

    Edit_AnfangsStand = numberEdit(QStringLiteral("Edit_AnfangsStand"), kAnfangsStandMax, fields);

    Edit_AnfangsDatum = new TTavoDatePickerEdit(fields);
    Edit_AnfangsDatum->setObjectName(QStringLiteral("Edit_AnfangsDatum"));
    Edit_AnfangsDatum->setCalenderAlign(caRIGHT);

    Label_Umrechnung = new QLabel(QStringLiteral("Angaben für die Umrechnung in kWh"), fields);
    Label_Umrechnung->setObjectName(QStringLiteral("Label_Umrechnung"));
    QFont bold = Label_Umrechnung->font();
    bold.setBold(true);
    Label_Umrechnung->setFont(bold);

    Edit_Zusatzzahl = numberEdit(QStringLiteral("Edit_Zusatzzahl"), kFaktorMax, fields);
    Edit_Brennwert = numberEdit(QStringLiteral("Edit_Brennwert"), kFaktorMax, fields);

    Label_Eichung = new QLabel(QStringLiteral("Zählwerk und Eichung"), fields);
    Label_Eichung->setObjectName(QStringLiteral("Label_Eichung"));
    Label_Eichung->setFont(bold);
    Edit_Stellen = wholeNumberEdit(QStringLiteral("Edit_Stellen"), kStellenMax, fields);
    Edit_Stellen->setToolTip(QStringLiteral("Anzahl der Ziffern vor dem Komma (1 bis 12); leer: unbekannt"));
    Edit_Einbaujahr = wholeNumberEdit(QStringLiteral("Edit_Einbaujahr"), kJahrMax, fields);
    Edit_GeeichtBis = wholeNumberEdit(QStringLiteral("Edit_GeeichtBis"), kJahrMax, fields);
    Edit_GeeichtBis->setToolTip(QStringLiteral("Die Eichung gilt bis zum 31.12. dieses Jahres."));
    Button_Eichvorschlag = new QPushButton(QStringLiteral("Vorschlag..."), fields);
    Button_Eichvorschlag->setObjectName(QStringLiteral("Button_Eichvorschlag"));
    Button_Eichvorschlag->setAutoDefault(false);
    Button_Eichvorschlag->setToolTip(QStringLiteral("Schlägt das Jahr aus Einbaujahr und Zählerart vor"));
    auto *geeichtBox = new QHBoxLayout;
    geeichtBox->setContentsMargins(0, 0, 0, 0);
    geeichtBox->setSpacing(4);
    geeichtBox->addWidget(Edit_GeeichtBis, 1);
    geeichtBox->addWidget(Button_Eichvorschlag);
    auto *stellenHinweis = new QLabel(QStringLiteral("Ziffern vor dem Komma; leer: unbekannt"), fields);
    stellenHinweis->setObjectName(QStringLiteral("Label_StellenHinweis"));
    QFont hintFont = stellenHinweis->font();
    hintFont.setItalic(true);
    stellenHinweis->setFont(hintFont);
    QPalette hintPalette = stellenHinweis->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    stellenHinweis->setPalette(hintPalette);

    ComboBox_Intervall = new QComboBox(fields);
    ComboBox_Intervall->setObjectName(QStringLiteral("ComboBox_Intervall"));
    ComboBox_Intervall->addItems({QStringLiteral("Intervall wählen..."), QStringLiteral("täglich"),
                                  QStringLiteral("wöchentlich"), QStringLiteral("monatlich"),
                                  QStringLiteral("vierteljährlich"), QStringLiteral("halbjährlich"),
                                  QStringLiteral("jährlich")});

    CheckBox_Erinnerung = new QCheckBox(QStringLiteral("Erinnerung"), fields);
    CheckBox_Erinnerung->setObjectName(QStringLiteral("CheckBox_Erinnerung"));

    Edit_Standort = new QLineEdit(fields);
    Edit_Standort->setObjectName(QStringLiteral("Edit_Standort"));
    Edit_Standort->setMaxLength(kStandortMax);

    Memo_Beschreibung = new QPlainTextEdit(fields);
    Memo_Beschreibung->setObjectName(QStringLiteral("Memo_Beschreibung"));
    Memo_Beschreibung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Beschreibung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the description instead of inserting a tab character.
    Memo_Beschreibung->setTabChangesFocus(true);
    Memo_Beschreibung->setFixedHeight(72);
    // Every change, whether typed or pasted, is checked against the stored-length limit.
    connect(Memo_Beschreibung, &QPlainTextEdit::textChanged, this, &TDLG_Zaehler::limitBeschreibung);

    Label_Kosten =
        zx::fieldLabel(QStringLiteral("Kosten pro Einheit:"), QStringLiteral("Label_Kosten"), Edit_Kosten, fields);
    // The price label changes with the meter type; the fields must not move when it does.
    grid->setColumnMinimumWidth(2, Label_Kosten->sizeHint().width());
    Label_Zusatzzahl =
        zx::fieldLabel(QStringLiteral("Zusatzzahl:"), QStringLiteral("Label_Zusatzzahl"), Edit_Zusatzzahl, fields);
    Label_Brennwert =
        zx::fieldLabel(QStringLiteral("Brennwert:"), QStringLiteral("Label_Brennwert"), Edit_Brennwert, fields);

    int row = 0;
    grid->addWidget(zx::fieldLabel(QStringLiteral("Objekt:"), QStringLiteral("Label_Objekt"), ComboBox_Objekt, fields),
                    row, 0);
    grid->addWidget(ComboBox_Objekt, row, 1, 1, 3);
    ++row;
    grid->addWidget(zx::fieldLabel(QStringLiteral("Bezeichnung:"), QStringLiteral("Label_Bezeichnung"),
                                   ComboBox_Bezeichnung, fields),
                    row, 0);
    grid->addWidget(ComboBox_Bezeichnung, row, 1);
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Zählernummer:"), QStringLiteral("Label_Nummer"), Edit_Nummer, fields), row, 2);
    grid->addWidget(Edit_Nummer, row, 3);
    ++row;
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Zählertyp:"), QStringLiteral("Label_ZaehlerTyp"), ComboBox_ZaehlerTyp, fields),
        row, 0);
    grid->addWidget(ComboBox_ZaehlerTyp, row, 1);
    grid->addWidget(zx::fieldLabel(QStringLiteral("Farbe:"), QStringLiteral("Label_Farbe"), ComboBox_Farbe, fields),
                    row, 2);
    grid->addWidget(ComboBox_Farbe, row, 3);
    ++row;
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Einheit:"), QStringLiteral("Label_Einheit"), ComboBox_Einheit, fields), row, 0);
    grid->addWidget(ComboBox_Einheit, row, 1);
    grid->addWidget(Label_Kosten, row, 2);
    grid->addLayout(kostenBox, row, 3);
    ++row;
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Zählerstand:"), QStringLiteral("Label_AnfangsStand"), Edit_AnfangsStand, fields),
        row, 0);
    grid->addWidget(Edit_AnfangsStand, row, 1);
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Datum:"), QStringLiteral("Label_AnfangsDatum"), Edit_AnfangsDatum, fields), row,
        2);
    grid->addWidget(Edit_AnfangsDatum, row, 3);
    ++row;
    grid->setRowMinimumHeight(row, 4);
    ++row;
    grid->addWidget(Label_Umrechnung, row, 0, 1, 4);
    ++row;
    grid->addWidget(Label_Zusatzzahl, row, 0);
    grid->addWidget(Edit_Zusatzzahl, row, 1);
    grid->addWidget(Label_Brennwert, row, 2);
    grid->addWidget(Edit_Brennwert, row, 3);
    ++row;
    grid->setRowMinimumHeight(row, 4);
    ++row;
    grid->addWidget(Label_Eichung, row, 0, 1, 4);
    ++row;
    grid->addWidget(zx::fieldLabel(QStringLiteral("Stellen:"), QStringLiteral("Label_Stellen"), Edit_Stellen, fields),
                    row, 0);
    grid->addWidget(Edit_Stellen, row, 1);
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Einbaujahr:"), QStringLiteral("Label_Einbaujahr"), Edit_Einbaujahr, fields), row,
        2);
    grid->addWidget(Edit_Einbaujahr, row, 3);
    ++row;
    grid->addWidget(stellenHinweis, row, 1, Qt::AlignTop);
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Geeicht bis:"), QStringLiteral("Label_GeeichtBis"), Edit_GeeichtBis, fields),
        row, 2);
    grid->addLayout(geeichtBox, row, 3);
    ++row;
    grid->setRowMinimumHeight(row, 4);
    ++row;
    grid->addWidget(
        zx::fieldLabel(QStringLiteral("Ablesung:"), QStringLiteral("Label_Intervall"), ComboBox_Intervall, fields), row,
        0);
    grid->addWidget(ComboBox_Intervall, row, 1);
    grid->addWidget(CheckBox_Erinnerung, row, 2, 1, 2);
    ++row;
    grid->addWidget(zx::fieldLabel(QStringLiteral("Standort des Zählers:"), QStringLiteral("Label_Standort"),
                                   Edit_Standort, fields),
                    row, 0);
    grid->addWidget(Edit_Standort, row, 1, 1, 3);
    ++row;
    auto *beschreibungLabel = zx::fieldLabel(QStringLiteral("Beschreibung:"), QStringLiteral("Label_Beschreibung"),
                                             Memo_Beschreibung, fields);
    grid->addWidget(beschreibungLabel, row, 0, Qt::AlignTop);
    grid->addWidget(Memo_Beschreibung, row, 1, 1, 3);
    beschreibungLabel->setContentsMargins(0, 3, 0, 0);
    outer->addWidget(fields);

    // Enter does nothing in this dialog: no button is pressed by it.
    const zx::SaveButtons buttons = zx::addSaveButtonRow(this, outer, 8);
    Button_Help = buttons.help;
    Button_Save = buttons.save;
    Button_Cancel = buttons.cancel;

    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Zaehler::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpMeterEditor); });
    connect(ComboBox_ZaehlerTyp, &QComboBox::activated, this, &TDLG_Zaehler::ComboBox_ZaehlerTypChange);
    connect(Button_Eichvorschlag, &QPushButton::clicked, this, &TDLG_Zaehler::Button_EichvorschlagClick);

    // The meter's price periods, beside Hilfe; only where the billing feature is part of the program.
    Button_Tarife = zx::dialogButton(QStringLiteral("Tarife..."), QStringLiteral("Button_Tarife"), this);
    zx::clearDefaultButtons({Button_Tarife});
    // The last item of outer is the button row from addSaveButtonRow. If it is not a QHBoxLayout,
    // Tarife stays out of any layout.
    if (auto *row = qobject_cast<QHBoxLayout *>(outer->itemAt(outer->count() - 1)->layout()))
        row->insertWidget(1, Button_Tarife);
    // Shown only when a tariff editor opener has been registered.
    Button_Tarife->setVisible(zx::tariffEditorOpener() != nullptr);
    connect(Button_Tarife, &QPushButton::clicked, this, [this] {
        // Prices belong to a stored meter: a new one is saved first.
        if (FZaehlerID.isEmpty()) {
            zx::showInformation(QStringLiteral("Bitte speichern Sie den neuen Zähler zuerst. Danach erreichen Sie "
                                               "seine Tarife über \"Tarife...\"."));
            return;
        }
        const zx::TariffEditorOpener open = zx::tariffEditorOpener();
        // A cancelled or failed tariff editor leaves the form unchanged.
        if (!open || !open(m_db, FZaehlerID, this))
            return;
        // Saving the prices wrote today's price as Kosten: the field shows it, so a save here keeps it.
        zx::MeterRecord stored;
        // Only the price field is refreshed; the user's other unsaved edits stay.
        if (zx::loadMeter(m_db, FZaehlerID, &stored) == zx::LoadResult::Loaded)
            zx::setLimitedText(Edit_Kosten, kKostenMax, shownPrice(stored.Kosten));
    });

    // Ctrl+S takes the same path as Save, including every check and question.
    auto *saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    saveShortcut->setContext(Qt::WindowShortcut);
    connect(saveShortcut, &QShortcut::activated, this, &TDLG_Zaehler::Button_SaveClick);

    placeTabOrder();
    ComboBox_Objekt->setFocus();
    setMinimumWidth(600);
}

void TDLG_Zaehler::placeTabOrder()
{
    const QList<QWidget *> order = {
        ComboBox_Objekt,    ComboBox_Bezeichnung, Edit_Nummer,       ComboBox_ZaehlerTyp, ComboBox_Farbe,
        ComboBox_Einheit,   Edit_Kosten,          Edit_AnfangsStand, Edit_AnfangsDatum,   Edit_Zusatzzahl,
        Edit_Brennwert,     Edit_Stellen,         Edit_Einbaujahr,   Edit_GeeichtBis,     Button_Eichvorschlag,
        ComboBox_Intervall, CheckBox_Erinnerung,  Edit_Standort,     Memo_Beschreibung,   Button_Save,
        Button_Cancel,      Button_Help};
    // Chains consecutive pairs, so Tab follows the list from top to bottom.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void TDLG_Zaehler::FillObjekte()
{
    ComboBox_Objekt->clear();
    // Entry 0 carries an empty Objekt_ID, meaning no object.
    ComboBox_Objekt->addItem(QStringLiteral("Kein Objekt zugewiesen"), QString());

    // If the list returns no value, only entry 0 remains, with its first text.
    if (const std::optional<QList<zx::ObjectName>> objects = zx::listObjectNames(m_db)) {
        if (objects->isEmpty())
            ComboBox_Objekt->setItemText(0, QStringLiteral("Kein Objekt vorhanden"));
        for (const zx::ObjectName &o : *objects)
            ComboBox_Objekt->addItem(o.Bezeichnung, o.Objekt_ID);
    }
    ComboBox_Objekt->setCurrentIndex(0);
}

void TDLG_Zaehler::SelectObjekt(const QString &objektId)
{
    // Starts at 1 so an empty key selects entry 0 through the fallback below. A meter whose object
    // is no longer listed shows "Kein Objekt zugewiesen", and a save then stores an empty
    // Objekt_ID.
    for (int i = 1; i < ComboBox_Objekt->count(); ++i) {
        if (ComboBox_Objekt->itemData(i).toString() == objektId) {
            ComboBox_Objekt->setCurrentIndex(i);
            return;
        }
    }
    ComboBox_Objekt->setCurrentIndex(0);
}

QString TDLG_Zaehler::SelectedObjektID() const
{
    const int index = ComboBox_Objekt->currentIndex();
    // Both entry 0 and no selection (-1) give an empty key.
    if (index <= 0)
        return QString();
    return ComboBox_Objekt->itemData(index).toString();
}

// Resets the fields for a new meter. The colour, start date, object choice and the Zählwerk fields
// keep whatever they held.
void TDLG_Zaehler::ClearZaehler()
{
    ComboBox_Bezeichnung->setCurrentIndex(-1);
    ComboBox_Bezeichnung->setEditText(QString());
    Edit_Nummer->clear();
    Edit_AnfangsStand->clear();
    ComboBox_Einheit->setCurrentIndex(-1);
    ComboBox_Einheit->setEditText(QString());
    Edit_Kosten->clear();
    Edit_Brennwert->clear();
    Edit_Zusatzzahl->clear();
    Edit_Standort->clear();
    Memo_Beschreibung->clear();
    ComboBox_ZaehlerTyp->setCurrentIndex(zx::MeterTypeGeneral);
    ComboBox_Intervall->setCurrentIndex(0);
    CheckBox_Erinnerung->setChecked(false);
    setKostenLabel(false);
}

void TDLG_Zaehler::LoadZaehler()
{
    // A key made only of spaces also counts as a new meter.
    if (FZaehlerID.trimmed().isEmpty()) {
        ClearZaehler();
        return;
    }
    zx::MeterRecord meter;
    const zx::LoadResult loaded = zx::loadMeter(m_db, FZaehlerID, &meter);
    // Without the table the form stays as built: nothing is cleared and the extras are not loaded.
    if (loaded == zx::LoadResult::NoTable)
        return;
    // An unknown key clears the form like a new meter, while FZaehlerID keeps the key that was
    // passed in.
    if (loaded == zx::LoadResult::NotFound) {
        ClearZaehler();
        return;
    }

    // Every stored text is shown whole, even beyond the field's usual limit: a cut on opening would
    // be stored by the next save.
    zx::setLimitedText(ComboBox_Bezeichnung->lineEdit(), kBezeichnungMax, meter.Bezeichnung);
    zx::setLimitedText(Edit_Nummer, kNummerMax, meter.Nummer);
    // Any stored type other than gas is shown as general.
    ComboBox_ZaehlerTyp->setCurrentIndex(meter.ZaehlerTyp == zx::MeterTypeGas ? zx::MeterTypeGas
                                                                              : zx::MeterTypeGeneral);
    // A colour code out of range shows colour 0, and a save then stores 0.
    ComboBox_Farbe->setCurrentIndex(meter.Farbe >= 0 && meter.Farbe < zx::kMeterColourCount ? meter.Farbe : 0);

    zx::setLimitedText(Edit_AnfangsStand, kAnfangsStandMax, meter.AnfangsStand);

    const bool gas = isGasMeter();
    // A gas meter always shows m³ whatever unit is stored, so a save stores m³.
    zx::setLimitedText(ComboBox_Einheit->lineEdit(), kEinheitMax, gas ? QStringLiteral("m³") : meter.Einheit);
    setKostenLabel(gas);

    zx::setLimitedText(Edit_Kosten, kKostenMax, shownPrice(meter.Kosten));

    QString shownDate;
    // A stored date that cannot be converted leaves the date empty, and the check at save then
    // asks for one.
    if (zx::storedDateToDisplay(meter.AnfangsDatum, &shownDate))
        Edit_AnfangsDatum->setDate(zx::parseDisplayDate(shownDate));
    else
        Edit_AnfangsDatum->setDate(QDate());

    zx::setLimitedText(Edit_Zusatzzahl, kFaktorMax, meter.Zusatzzahl);
    zx::setLimitedText(Edit_Brennwert, kFaktorMax, meter.Brennwert);

    // Valid codes are used as item indexes directly, so the item order has to match the stored
    // codes.
    if (meter.Intervall >= 0 && meter.Intervall < ComboBox_Intervall->count()) {
        ComboBox_Intervall->setCurrentIndex(meter.Intervall);
    } else {
        // A code this program never writes: show no entry, keep the code unless the user picks one.
        ComboBox_Intervall->setCurrentIndex(-1);
        m_unlistedIntervall = meter.Intervall;
    }

    CheckBox_Erinnerung->setChecked(meter.Erinnerung);

    zx::setLimitedText(Edit_Standort, kStandortMax, meter.Standort);
    SelectObjekt(meter.Objekt_ID);
    // A description stored longer than the field allows (written by another program) is kept
    // whole: cutting it on opening would lose text on the next save.
    m_beschreibungMax = qMax(kBeschreibungMax, int(meter.Beschreibung.size()));
    // The stored line breaks are converted for the editor, and beschreibungStored converts them
    // back for saving and counting.
    Memo_Beschreibung->setPlainText(zx::shownLineBreaks(meter.Beschreibung));
    LoadZusatz();
}

void TDLG_Zaehler::LoadZusatz()
{
    // Values out of range are read as unknown by the store; unchanged, they are not written back.
    zx::loadMeterExtras(m_db, FZaehlerID, &m_loadedZusatz);
    Edit_Stellen->setText(shownNumber(m_loadedZusatz.Stellen));
    Edit_Einbaujahr->setText(shownNumber(m_loadedZusatz.Einbaujahr));
    Edit_GeeichtBis->setText(shownNumber(m_loadedZusatz.GeeichtBis));
}

bool TDLG_Zaehler::CheckZaehler()
{
    // Every problem is collected first and reported together, so the user sees all the wrong
    // fields at once.
    QStringList missing;
    const auto addIfInvalid = [&missing](const QLineEdit *edit, const QString &name) {
        const QString line = zx::invalidNumberLine(edit, name);
        if (!line.isEmpty())
            missing << line;
    };
    if (ComboBox_Bezeichnung->currentText().trimmed().isEmpty())
        missing << QStringLiteral("Es wurde keine Bezeichnung angegeben!");
    if (Edit_AnfangsStand->text().trimmed().isEmpty())
        missing << QStringLiteral("Der Zählerstand muss angegeben werden!");
    addIfInvalid(Edit_AnfangsStand, QStringLiteral("Zählerstand"));
    if (!Edit_AnfangsDatum->date().isValid())
        missing << QStringLiteral("Ein Datum muss angegeben werden!");
    // An empty price is asked about on its own; one that is not a number is wrong input.
    addIfInvalid(Edit_Kosten, Label_Kosten->text().chopped(1));
    // The conversion factors count only for a gas meter: only there can they be edited and are they used.
    if (isGasMeter()) {
        if (Edit_Brennwert->text().trimmed().isEmpty())
            missing << QStringLiteral("Der Brennwert muss angegeben werden!");
        addIfInvalid(Edit_Brennwert, QStringLiteral("Brennwert"));
        if (Edit_Zusatzzahl->text().trimmed().isEmpty())
            missing << QStringLiteral("Die Zusatzzahl muss angegeben werden!");
        addIfInvalid(Edit_Zusatzzahl, QStringLiteral("Zusatzzahl"));
    }
    if (!wholeNumber(Edit_Stellen, zx::kMinCounterDigits, zx::kMaxCounterDigits).valid)
        missing << QStringLiteral("Im Feld \"Stellen\" muss eine ganze Zahl von 1 bis 12 stehen!");
    const auto yearLine = [](const QString &name) -> QString {
        return QStringLiteral("Im Feld \"") + name +
               QStringLiteral("\" muss eine Jahreszahl von 1900 bis 2200 stehen!");
    };
    const WholeNumber einbaujahr = wholeNumber(Edit_Einbaujahr, zx::kMinCalibrationYear, zx::kMaxCalibrationYear);
    const WholeNumber geeichtBis = wholeNumber(Edit_GeeichtBis, zx::kMinCalibrationYear, zx::kMaxCalibrationYear);
    if (!einbaujahr.valid)
        missing << yearLine(QStringLiteral("Einbaujahr"));
    if (!geeichtBis.valid)
        missing << yearLine(QStringLiteral("Geeicht bis"));
    // Compared only when both years are known: Einbaujahr 2020 with geeicht bis 2019 fails; with
    // either one empty, no comparison is made.
    if (einbaujahr.value && geeichtBis.value && *geeichtBis.value < *einbaujahr.value)
        missing << QStringLiteral("Das Jahr \"Geeicht bis\" liegt vor dem Einbaujahr!");
    return zx::reportMissingInput(missing);
}

void TDLG_Zaehler::Button_SaveClick()
{
    // The order matters: input checks, then the storable-text check, and only then the question
    // about an empty price.
    const auto check = [this] {
        if (!CheckZaehler())
            return false;
        if (!zx::confirmStorableText({{ComboBox_Bezeichnung, ComboBox_Bezeichnung->currentText()},
                                      {Edit_Nummer, Edit_Nummer->text()},
                                      {ComboBox_Einheit, ComboBox_Einheit->currentText()},
                                      {Edit_Standort, Edit_Standort->text()},
                                      {Memo_Beschreibung, beschreibungStored()}}))
            return false;
        // Only meters that are not gas meters are asked about an empty price.
        if (!isGasMeter() && Edit_Kosten->text().trimmed().isEmpty())
            return zx::askYesNo(QStringLiteral("Da die Kosten pro Einheit nicht angegeben wurden, ist keine Berechnung "
                                               "möglich!\r\n\r\nSollen die Daten trotzdem gespeichert werden?"));
        return true;
    };
    zx::checkSaveAccept(this, check, [this] { return SaveZaehler(); });
}

zx::SaveOutcome TDLG_Zaehler::SaveZaehler()
{
    const QDate date = Edit_AnfangsDatum->date();
    zx::MeterRecord meter;
    meter.Zaehler_ID = FZaehlerID;
    meter.Objekt_ID = SelectedObjektID();
    meter.Bezeichnung = ComboBox_Bezeichnung->currentText();
    meter.Nummer = Edit_Nummer->text();
    meter.ZaehlerTyp = ComboBox_ZaehlerTyp->currentIndex();
    meter.Farbe = ComboBox_Farbe->currentIndex();
    meter.Einheit = ComboBox_Einheit->currentText();
    // Numbers are converted from the form's display format into the stored format before saving.
    meter.Kosten = zx::toStoredForm(Edit_Kosten->text());
    meter.AnfangsStand = zx::toStoredForm(Edit_AnfangsStand->text());
    // The check already requires a valid date; an invalid one would be stored as empty.
    meter.AnfangsDatum = date.isValid() ? zx::dateToStored(date) : QString();
    meter.Zusatzzahl = zx::toStoredForm(Edit_Zusatzzahl->text());
    meter.Brennwert = zx::toStoredForm(Edit_Brennwert->text());
    // With no entry shown (-1), the unlisted code read on loading is written back unchanged.
    meter.Intervall =
        ComboBox_Intervall->currentIndex() >= 0 ? ComboBox_Intervall->currentIndex() : m_unlistedIntervall;
    meter.Erinnerung = CheckBox_Erinnerung->isChecked();
    meter.Standort = Edit_Standort->text();
    meter.Beschreibung = beschreibungStored();
    const zx::SaveOutcome outcome =
        zx::saveRecord([&] { return zx::saveMeter(m_db, meter); }, QStringLiteral("Zaehler_ID"));
    FZaehlerID = meter.Zaehler_ID;
    if (outcome != zx::SaveOutcome::Stored)
        return outcome;
    // Set before the extras are saved, so a failure there still lets the dialog close as Accepted.
    m_meterStored = true;
    return SaveZusatz();
}

zx::SaveOutcome TDLG_Zaehler::SaveZusatz()
{
    // The input check passed, so every field is empty or in range.
    const std::optional<int> stellen = wholeNumber(Edit_Stellen, zx::kMinCounterDigits, zx::kMaxCounterDigits).value;
    const std::optional<int> einbaujahr =
        wholeNumber(Edit_Einbaujahr, zx::kMinCalibrationYear, zx::kMaxCalibrationYear).value;
    const std::optional<int> geeichtBis =
        wholeNumber(Edit_GeeichtBis, zx::kMinCalibrationYear, zx::kMaxCalibrationYear).value;
    // Unchanged extras are not written: with Stellen loaded as 6 and the field still showing "6",
    // nothing happens for that value.
    if (stellen == m_loadedZusatz.Stellen && einbaujahr == m_loadedZusatz.Einbaujahr &&
        geeichtBis == m_loadedZusatz.GeeichtBis)
        return zx::SaveOutcome::Stored;

    // The meter and its extras are two saves: the extras follow once the meter is stored, and a
    // failure here says that the meter itself was stored.
    QString cause;
    try {
        // The other extras (billing year, due day) as stored now, so they are written back unchanged.
        zx::MeterExtrasRecord extras;
        // The other extras are read fresh, so this save writes them back unchanged.
        zx::loadMeterExtras(m_db, FZaehlerID, &extras);
        extras.Stellen = stellen;
        extras.Einbaujahr = einbaujahr;
        extras.GeeichtBis = geeichtBis;
        switch (zx::saveMeterExtras(m_db, extras)) {
        case zx::SaveResult::Saved:
            // The new values become the basis, so saving again with no change skips the write.
            m_loadedZusatz = extras;
            return zx::SaveOutcome::Stored;
        case zx::SaveResult::NoTable:
            cause = QStringLiteral("Die Tabelle dafür fehlt in der Datenbank.");
            break;
        // Any result other than Saved or NoTable is reported as a missing key.
        default:
            cause = QStringLiteral("Der Zähler hat keinen Schlüssel.");
            break;
        }
    } catch (const zx::DbError &e) {
        cause = zx::dbErrorText(e);
    }
    // The message states that the meter itself was stored, because SaveZaehler already wrote it.
    zx::showError(QStringLiteral("Die Zählerdaten wurden gespeichert, die Angaben zu Zählwerk und Eichung (Stellen, "
                                 "Einbaujahr, geeicht bis) aber nicht.\n") +
                  cause);
    return zx::SaveOutcome::Failed;
}

void TDLG_Zaehler::reject()
{
    // Once the meter is stored, Abbrechen, Escape and the close box all return Accepted, so the
    // caller reloads what changed.
    if (m_meterStored) {
        done(QDialog::Accepted);
        return;
    }
    QDialog::reject();
}

void TDLG_Zaehler::Button_EichvorschlagClick()
{
    const WholeNumber einbaujahr = wholeNumber(Edit_Einbaujahr, zx::kMinCalibrationYear, zx::kMaxCalibrationYear);
    // A proposal needs a valid year that was actually entered; an empty field counts as valid in
    // wholeNumber but has no value.
    if (!einbaujahr.valid || !einbaujahr.value) {
        zx::showInformation(
            QStringLiteral("Für einen Vorschlag wird das Einbaujahr gebraucht (eine Jahreszahl von 1900 "
                           "bis 2200)."));
        Edit_Einbaujahr->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The kind is guessed from type, unit and name and may be empty, in which case no entry is
    // preselected.
    const std::optional<zx::MeterKind> likely = zx::likelyMeterKind(
        ComboBox_ZaehlerTyp->currentIndex(), ComboBox_Einheit->currentText(), ComboBox_Bezeichnung->currentText());

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Menu_Eichvorschlag"));
    // The menu deletes itself when it closes; each click builds a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *preselected = nullptr;
    std::optional<zx::MeterKind> previous;
    for (const zx::CalibrationProposal &p : zx::calibrationProposals(*einbaujahr.value)) {
        // A separator goes in wherever the kind differs from the previous entry.
        if (previous && *previous != p.kind)
            menu->addSeparator();
        previous = p.kind;
        const QString text = zx::meterKindName(p.kind) + QStringLiteral(", ") + QString::number(p.years) +
                             QStringLiteral(" Jahre: geeicht bis ") + QString::number(p.geeichtBis);
        QAction *action = menu->addAction(text);
        // The year is copied into the lambda, so each action sets its own proposal.
        const int year = p.geeichtBis;
        connect(action, &QAction::triggered, this, [this, year] {
            Edit_GeeichtBis->setText(QString::number(year));
            Edit_GeeichtBis->setFocus(Qt::OtherFocusReason);
        });
        // Only the first entry of the likely kind is preselected.
        if (!preselected && likely && p.kind == *likely)
            preselected = action;
    }
    // popup does not block: the chosen entry is applied later through its triggered signal.
    menu->popup(Button_Eichvorschlag->mapToGlobal(QPoint(0, Button_Eichvorschlag->height())));
    if (preselected)
        menu->setActiveAction(preselected);
}

void TDLG_Zaehler::ComboBox_ZaehlerTypChange(int index)
{
    // Connected to activated, so this runs only on the user's choice; LoadZaehler sets the unit
    // and label itself. Choosing gas overwrites the unit with m³.
    if (index == zx::MeterTypeGas) {
        ComboBox_Einheit->setEditText(QStringLiteral("m³"));
        setKostenLabel(true);
    } else if (index == zx::MeterTypeGeneral) {
        // Switching back to general keeps the unit as it is (m³ after gas) until the user changes
        // it.
        setKostenLabel(false);
    }
}

void TDLG_Zaehler::setKostenLabel(bool gas)
{
    Label_Kosten->setText(gas ? QStringLiteral("Kosten pro kWh:") : QStringLiteral("Kosten pro Einheit:"));
}

bool TDLG_Zaehler::isGasMeter() const
{
    return ComboBox_ZaehlerTyp->currentIndex() == zx::MeterTypeGas;
}

QString TDLG_Zaehler::beschreibungStored() const
{
    return zx::storedLineBreaks(Memo_Beschreibung->toPlainText());
}

void TDLG_Zaehler::limitBeschreibung()
{
    // The description holds at most 255 characters as stored (a line break counts as CR LF).
    // What was just typed or pasted sits before the cursor, so that is what gets cut.
    int excess = beschreibungStored().size() - m_beschreibungMax;
    if (excess <= 0)
        return;
    QTextCursor cursor = Memo_Beschreibung->textCursor();
    // Cuts backwards from the cursor. A paragraph separator counts 2 because it is stored as CR
    // LF, so the excess can end at -1 when the last cut was a line break.
    while (excess > 0 && cursor.position() > 0) {
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        const QString removed = cursor.selectedText();
        excess -= (removed == QChar(QChar::ParagraphSeparator)) ? 2 : 1;
        cursor.removeSelectedText();
    }
    // Only when the cursor reached the start with excess left over: characters are then cut from
    // the end of the text.
    while (excess > 0 && !Memo_Beschreibung->document()->isEmpty()) {
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        const QString removed = cursor.selectedText();
        excess -= (removed == QChar(QChar::ParagraphSeparator)) ? 2 : 1;
        cursor.removeSelectedText();
    }
    // Puts the cursor at the place where the cut ended.
    Memo_Beschreibung->setTextCursor(cursor);
}

void TDLG_Zaehler::Timer1Timer()
{
    // Only real changes call setEnabled, so the 300 ms tick does no work while nothing changes.
    const auto setEnabled = [](QWidget *widget, bool enabled) {
        if (widget->isEnabled() != enabled)
            widget->setEnabled(enabled);
    };
    const bool gas = isGasMeter();
    // Entry 0 ("Intervall wählen...") and no entry (-1) both disable the reminder box.
    setEnabled(CheckBox_Erinnerung, ComboBox_Intervall->currentIndex() > 0);
    // The unit is editable only for a general meter; a gas meter keeps m³.
    setEnabled(ComboBox_Einheit, ComboBox_ZaehlerTyp->currentIndex() == zx::MeterTypeGeneral);
    setEnabled(Label_Umrechnung, gas);
    setEnabled(Label_Zusatzzahl, gas);
    setEnabled(Edit_Zusatzzahl, gas);
    setEnabled(Label_Brennwert, gas);
    setEnabled(Edit_Brennwert, gas);
}
