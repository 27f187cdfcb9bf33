/*
 * Asks whether to delete one object and whether its meters go with it, then carries out the
 * deletion. The constructor stores the key and the name and shows the name in quotes. On "Ja,
 * Objekt entfernen", Button_DeleteClick asks a follow-up question when the check box is off, after
 * which DeleteObjekt calls zx::deleteObject with the mode taken from the box. Only a deletion that
 * succeeds sets HasDeleteObjekt and accepts. On failure the dialog stays open.
 */
#include "editors/dlg_objekt_delete.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "dialogs/dialog_kit.h"
#include "editors/dlg_objekt.h"
#include "editors/title_pictures.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/objects.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TDLG_Objekt_Delete::TDLG_Objekt_Delete(zx::Database &db, const QString &ObjektID, const QString &Bezeichnung,
                                       QWidget *parent)
    : QDialog(parent), m_db(db), FObjektID(ObjektID), FBezeichnung(Bezeichnung)
{
    setObjectName(QStringLiteral("DLG_Objekt_Delete"));
    setWindowTitle(QStringLiteral("Bestätigen"));
    buildForm();
    // The label is set to plain text in buildForm, so characters in the name are shown as typed
    // and never read as markup.
    Label_Bezeichnung->setText(QLatin1Char('"') + FBezeichnung + QLatin1Char('"'));
    HasDeleteObjekt = false;
}

TDLG_Objekt_Delete::~TDLG_Objekt_Delete() = default;

void TDLG_Objekt_Delete::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Objekt"), QStringLiteral("Label_Objekt"));
    Image_Objekt = head.image;
    Label_Objekt = head.title;
    Image_Objekt->setPixmap(zx::titlePictureDeleteObject());
    Label_Objekt->setText(QStringLiteral("Objekt löschen"));

    auto *body = new QGridLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setHorizontalSpacing(6);
    body->setVerticalSpacing(12);
    body->setColumnStretch(1, 1);

    Label_Bezeichnung = new QLabel(this);
    Label_Bezeichnung->setObjectName(QStringLiteral("Label_Bezeichnung"));
    Label_Bezeichnung->setWordWrap(true);
    // Plain text keeps a name that looks like markup from being rendered.
    Label_Bezeichnung->setTextFormat(Qt::PlainText);
    QFont nameFont = Label_Bezeichnung->font();
    nameFont.setBold(true);
    Label_Bezeichnung->setFont(nameFont);

    CheckBox_WithZaehler = new QCheckBox(this);
    CheckBox_WithZaehler->setObjectName(QStringLiteral("CheckBox_WithZaehler"));
    // Off by default, so meters are kept unless the user asks for more.
    CheckBox_WithZaehler->setChecked(false);
    Label_WithZaehler = new QLabel(
        QStringLiteral("Alle objektbezogenen Zähler, Ablesedaten und Kontakte ebenfalls aus der Datenbank entfernen"),
        this);
    Label_WithZaehler->setObjectName(QStringLiteral("Label_WithZaehler"));
    Label_WithZaehler->setWordWrap(true);
    // Routes the caption's mouse events to eventFilter, which toggles the box.
    Label_WithZaehler->installEventFilter(this);

    Label1 = new QLabel(QStringLiteral("Sind Sie sicher, dass das Objekt gelöscht werden soll?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    body->addWidget(Label_Bezeichnung, 0, 0, 1, 2);
    body->addWidget(CheckBox_WithZaehler, 1, 0, Qt::AlignTop);
    body->addWidget(Label_WithZaehler, 1, 1);
    body->addWidget(Label1, 2, 0, 1, 2);
    outer->addLayout(body);

    auto *buttons = zx::addButtonRow(this, outer, 6);
    Button_Help = zx::dialogButton(QStringLiteral("Hilfe"), QStringLiteral("Button_Help"), this);
    Button_Delete = zx::dialogButton(QStringLiteral("Ja, Objekt entfernen"), QStringLiteral("Button_Delete"), this);
    Button_Cancel = zx::dialogButton(QStringLiteral("Nein, abbrechen"), QStringLiteral("Button_Cancel"), this);
    // Enter must not delete by accident.
    zx::clearDefaultButtons({Button_Help, Button_Delete, Button_Cancel});
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Delete);
    buttons->addWidget(Button_Cancel);

    connect(Button_Delete, &QPushButton::clicked, this, &TDLG_Objekt_Delete::Button_DeleteClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpObjects); });

    setTabOrder(CheckBox_WithZaehler, Button_Delete);
    setTabOrder(Button_Delete, Button_Cancel);
    setTabOrder(Button_Cancel, Button_Help);
    // The first focus goes to the button that deletes nothing.
    Button_Cancel->setFocus();
    // A fixed width makes the word-wrapping labels grow in height instead of widening the dialog.
    setFixedWidth(440);
}

bool TDLG_Objekt_Delete::eventFilter(QObject *watched, QEvent *event)
{
    // The long text is the check box's caption: a click on it toggles the box.
    if (watched == Label_WithZaehler && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Returning true consumes the release, so the label does not handle it any further.
        CheckBox_WithZaehler->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDLG_Objekt_Delete::Button_DeleteClick()
{
    // With the box off, the user confirms keeping the meters before anything is deleted.
    if (!CheckBox_WithZaehler->isChecked()) {
        const zx::MsgButton answer = zx::messageBox(
            QStringLiteral("Sollen die objektbezogenen Daten wirklich in der Datenbank verbleiben?"),
            zx::DialogKind::Confirmation, zx::SoundKind::Question, zx::BtnYes | zx::BtnNo | zx::BtnCancel, 0,
            // Here Nein deletes the meters too: Enter must answer with the choice that deletes nothing.
            zx::BtnCancel);
        // Yes keeps the meters and leaves the box off. No ticks the box, so the deletion below
        // also removes meters, readings and contacts. Cancel, Escape or any other answer returns
        // with nothing deleted.
        if (answer == zx::BtnNo)
            CheckBox_WithZaehler->setChecked(true);
        else if (answer != zx::BtnYes)
            return;
    }

    // A refusal may already have been shown by DeleteObjekt, so the user can see two messages;
    // either way the dialog stays open for another try.
    if (!DeleteObjekt()) {
        zx::showError(QStringLiteral("Beim Löschen des Objektes sind Fehler aufgetreten!"));
        return;
    }
    // The flag is set only here, just before accept, so Accepted always comes with HasDeleteObjekt
    // true.
    HasDeleteObjekt = true;
    accept();
}

bool TDLG_Objekt_Delete::DeleteObjekt()
{
    // The mode is read at this moment, so a box just ticked by the No answer takes effect.
    const zx::DeleteOutcome deleted = zx::deleteObject(
        m_db, FObjektID,
        CheckBox_WithZaehler->isChecked() ? zx::ObjectDeletion::WithMeters : zx::ObjectDeletion::KeepMeters);
    // The refusal text and the result are checked separately; the return value depends only on
    // deleted.
    if (!deleted.refusal.isEmpty())
        zx::showError(deleted.refusal);
    return deleted.deleted;
}
