#include "dlg_objekt.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/records.h"
#include "title_pictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("tab_objekte");
constexpr int kNameMax = 50;
constexpr int kPhoneMax = 30;
constexpr int kMemoMax = 255;

// Memos are stored with CR LF line breaks, as the original files hold them.
QString storedLineBreaks(const QString &text)
{
    QString stored = text;
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored;
}

QString shownLineBreaks(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Length as stored: each line break counts as CR LF.
int storedLength(const QString &plain)
{
    return int(plain.size() + plain.count(QLatin1Char('\n')));
}

// Counts back from `end` until `excess` stored characters are covered; returns the start.
int cutStart(QTextDocument *document, int end, int *excess)
{
    int start = end;
    while (*excess > 0 && start > 0) {
        const QChar c = document->characterAt(start - 1);
        *excess -= (c == QChar(QChar::ParagraphSeparator) || c == QLatin1Char('\n')) ? 2 : 1;
        --start;
    }
    return start;
}

// Cuts a memo back to `limit` stored characters. What was just typed or pasted sits before the
// cursor, so that is what goes; only when that is not enough is the end cut.
void cutMemo(QPlainTextEdit *memo, int limit)
{
    int excess = storedLength(memo->toPlainText()) - limit;
    if (excess <= 0)
        return;
    const QSignalBlocker blocker(memo);
    QTextDocument *document = memo->document();
    QTextCursor cursor = memo->textCursor();
    cursor.clearSelection();
    const int end = cursor.position();
    cursor.setPosition(cutStart(document, end, &excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (excess > 0) {
        QTextCursor tail(document);
        tail.movePosition(QTextCursor::End);
        const int tailEnd = tail.position();
        tail.setPosition(cutStart(document, tailEnd, &excess));
        tail.setPosition(tailEnd, QTextCursor::KeepAnchor);
        tail.removeSelectedText();
    }
    memo->setTextCursor(cursor);
}

QFrame *separatorLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A field with its label standing above it.
void addLabeled(QGridLayout *grid, int row, int column, int columnSpan, const QString &caption, const QString &name,
                QWidget *field)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setObjectName(name);
    label->setBuddy(field);
    // A little air between a field and the label of the next one
    if (row > 0)
        label->setContentsMargins(0, 6, 0, 0);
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

// A stored value may be longer than the field's usual limit; it is shown and kept whole.
void setLimitedText(QLineEdit *edit, int limit, const QString &text)
{
    edit->setMaxLength(qMax(limit, int(text.size())));
    edit->setText(text);
}

} // namespace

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

    try {
        LoadObjekt();
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }
}

TDLG_Objekt::~TDLG_Objekt() = default;

void TDLG_Objekt::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Title band
    auto *titlePanel = new QFrame(this);
    titlePanel->setObjectName(QStringLiteral("Panel_Title"));
    titlePanel->setAutoFillBackground(true);
    QPalette titlePalette = titlePanel->palette();
    titlePalette.setColor(QPalette::Window, Qt::white);
    titlePanel->setPalette(titlePalette);
    auto *titleLayout = new QHBoxLayout(titlePanel);
    titleLayout->setContentsMargins(12, 8, 12, 8);
    titleLayout->setSpacing(10);
    Image_Objekt = new QLabel(titlePanel);
    Image_Objekt->setObjectName(QStringLiteral("Image_Objekt"));
    Image_Objekt->setFixedSize(zx::TitlePictureSize, zx::TitlePictureSize);
    Label_Objekt = new QLabel(titlePanel);
    Label_Objekt->setObjectName(QStringLiteral("Label_Objekt"));
    QFont titleFont = Label_Objekt->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    Label_Objekt->setFont(titleFont);
    titleLayout->addWidget(Image_Objekt);
    titleLayout->addWidget(Label_Objekt, 1);
    outer->addWidget(titlePanel);
    outer->addWidget(separatorLine(this));

    auto *fields = new QWidget(this);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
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
    connect(Memo_Objekt_Merkmale, &QPlainTextEdit::textChanged, this,
            [this] { cutMemo(Memo_Objekt_Merkmale, m_merkmaleLimit); });
    connect(Memo_Objekt_Bemerkung, &QPlainTextEdit::textChanged, this,
            [this] { cutMemo(Memo_Objekt_Bemerkung, m_bemerkungLimit); });

    // Label rows and field rows alternate.
    int row = 0;
    auto nextRow = [&row] { row += 2; };
    addLabeled(grid, row, 0, 1, QStringLiteral("Objektbezeichnung:"), QStringLiteral("Label_Objekt_Bezeichnung"),
               Edit_Objekt_Bezeichnung);
    addLabeled(grid, row, 1, 1, QStringLiteral("Art des Objektes:"), QStringLiteral("Label_Objekt_Art"),
               Edit_Objekt_Art);
    nextRow();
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
    outer->addWidget(separatorLine(this));

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 8, 12, 10);
    buttons->setSpacing(6);
    Button_Help = new QPushButton(QStringLiteral("Hilfe"), this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    Button_Save = new QPushButton(QStringLiteral("Speichern"), this);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    // No default button: Enter in a field does not save.
    for (QPushButton *button : {Button_Help, Button_Save, Button_Cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Save);
    buttons->addWidget(Button_Cancel);
    outer->addLayout(buttons);

    connect(Button_Save, &QPushButton::clicked, this, &TDLG_Objekt::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpObjects); });

    // Tab order follows the stored order of the fields.
    QWidget *order[] = {Edit_Objekt_Bezeichnung, Edit_Objekt_Art,       Memo_Objekt_Merkmale, Edit_Objekt_Strasse,
                        Edit_Objekt_Ort,         Edit_Objekt_Verwalter, Edit_Objekt_Telefon,  Edit_Objekt_Mobil,
                        Memo_Objekt_Bemerkung,   Button_Save,           Button_Cancel,        Button_Help};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Edit_Objekt_Bezeichnung->setFocus();
    setMinimumWidth(460);
}

void TDLG_Objekt::LoadObjekt()
{
    zx::QueryResult row;
    if (!FObjektID.isEmpty() && m_db.tableExists(kTable))
        row = m_db.query(QStringLiteral("SELECT * FROM tab_objekte WHERE Objekt_ID = ?"), {FObjektID});

    if (row.rowCount() == 0) {
        // Unknown key: the dialog turns into a new object, the title stays as it was.
        FObjektID.clear();
        for (QLineEdit *edit : {Edit_Objekt_Bezeichnung, Edit_Objekt_Art, Edit_Objekt_Strasse, Edit_Objekt_Ort,
                                Edit_Objekt_Verwalter, Edit_Objekt_Telefon, Edit_Objekt_Mobil})
            edit->clear();
        Memo_Objekt_Merkmale->clear();
        Memo_Objekt_Bemerkung->clear();
        return;
    }

    FObjektID = row.text(QStringLiteral("Objekt_ID"));
    setLimitedText(Edit_Objekt_Bezeichnung, kNameMax, row.text(QStringLiteral("Bezeichnung")));
    setLimitedText(Edit_Objekt_Art, kNameMax, row.text(QStringLiteral("Art")));
    const QString merkmale = shownLineBreaks(row.text(QStringLiteral("Merkmale")));
    m_merkmaleLimit = qMax(kMemoMax, storedLength(merkmale));
    Memo_Objekt_Merkmale->setPlainText(merkmale);
    setLimitedText(Edit_Objekt_Strasse, kNameMax, row.text(QStringLiteral("Strasse")));
    setLimitedText(Edit_Objekt_Ort, kNameMax, row.text(QStringLiteral("Ort")));
    setLimitedText(Edit_Objekt_Verwalter, kNameMax, row.text(QStringLiteral("Verwalter")));
    setLimitedText(Edit_Objekt_Telefon, kPhoneMax, row.text(QStringLiteral("Telefon")));
    setLimitedText(Edit_Objekt_Mobil, kPhoneMax, row.text(QStringLiteral("Mobil")));
    const QString bemerkung = shownLineBreaks(row.text(QStringLiteral("Bemerkung")));
    m_bemerkungLimit = qMax(kMemoMax, storedLength(bemerkung));
    Memo_Objekt_Bemerkung->setPlainText(bemerkung);
}

bool TDLG_Objekt::CheckObjekt()
{
    if (!Edit_Objekt_Bezeichnung->text().trimmed().isEmpty())
        return true;
    zx::showInformation(QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n"
                                       "Geben Sie eine Bezeichnung für das Objekt an!\r\n"));
    return false;
}

void TDLG_Objekt::Button_SaveClick()
{
    if (!CheckObjekt())
        return;
    if (SaveObjekt() == SaveOutcome::Failed)
        return;
    accept();
}

TDLG_Objekt::SaveOutcome TDLG_Objekt::SaveObjekt()
{
    if (!m_db.tableExists(kTable))
        return SaveOutcome::Stored;

    const QVariantList values{Edit_Objekt_Bezeichnung->text(),
                              Edit_Objekt_Art->text(),
                              storedLineBreaks(Memo_Objekt_Merkmale->toPlainText()),
                              Edit_Objekt_Strasse->text(),
                              Edit_Objekt_Ort->text(),
                              Edit_Objekt_Verwalter->text(),
                              Edit_Objekt_Telefon->text(),
                              Edit_Objekt_Mobil->text(),
                              storedLineBreaks(Memo_Objekt_Bemerkung->toPlainText())};

    const QString previousId = FObjektID;
    try {
        zx::TransactionGuard transaction(m_db);
        if (!FObjektID.isEmpty()) {
            m_db.execute(QStringLiteral("UPDATE tab_objekte SET Bezeichnung = ?, Art = ?, Merkmale = ?, Strasse = ?, "
                                        "Ort = ?, Verwalter = ?, Telefon = ?, Mobil = ?, Bemerkung = ? "
                                        "WHERE Objekt_ID = ?"),
                         QVariantList(values) << FObjektID);
        } else {
            FObjektID = zx::newRecordKey(m_db, QStringLiteral("OB"), kTable, QStringLiteral("Objekt_ID"));
            if (FObjektID.isEmpty()) {
                zx::showError(QStringLiteral("Fehler beim Erstellen der \"Objekt_ID\"!"));
                return SaveOutcome::Reported;
            }
            m_db.execute(QStringLiteral("INSERT INTO tab_objekte (Objekt_ID, Bezeichnung, Art, Merkmale, Strasse, "
                                        "Ort, Verwalter, Telefon, Mobil, Bemerkung) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         QVariantList{FObjektID} + values);
        }
        transaction.commit();
    } catch (const zx::DbError &e) {
        // Nothing was stored: a new object stays new, so a second Save inserts again.
        FObjektID = previousId;
        zx::showError(e.message());
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Stored;
}
