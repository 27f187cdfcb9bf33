/*
 * Shows every object in a table and runs the add, change and delete commands on it. LoadObjekte
 * fills the view from zx::listObjectAddresses in one batch, giving each row its Objekt_ID as key.
 * A 300 ms timer enables Bearbeiten and Entfernen while a row is selected. Adding and changing
 * open TDLG_Objekt modally, and after Accepted the table is reloaded and the object's row selected
 * again. Deleting opens TDLG_Objekt_Delete with the name from the selected row, reloads the table
 * and records the deletion in HasObjektDeleted.
 */
#include "editors/dlg_objekte_list.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "controls/tavo_dsg_list_view.h"
#include "dialogs/dialog_kit.h"
#include "editors/dlg_objekt.h"
#include "editors/dlg_objekt_delete.h"
#include "editors/title_pictures.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/objects.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Column 0 holds the row number, so the object's name is in column 1.
constexpr int kNameColumn = 1;

} // namespace

TDLG_Objekte_List::TDLG_Objekte_List(zx::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("DLG_Objekte_List"));
    setWindowTitle(QStringLiteral("Objekte"));
    buildForm();

    // On a database error the table stays empty and the dialog still opens, so the user can at
    // least add an object.
    try {
        LoadObjekte();
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }
    // Starts false for every opening; only Button_DeleteClick sets it.
    HasObjektDeleted = false;
    // Run once before the timer starts, so the buttons are right from the first paint.
    Timer1Timer();
    Timer1->start();
}

TDLG_Objekte_List::~TDLG_Objekte_List() = default;

void TDLG_Objekte_List::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Objekte"), QStringLiteral("Label_Objekte"));
    Image_Objekte = head.image;
    Label_Objekte = head.title;
    Image_Objekte->setPixmap(zx::titlePictureObject());
    Label_Objekte->setText(QStringLiteral("Übersicht aller Objekte"));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    ListView_Objekte = new TTavoDsgListView(this);
    ListView_Objekte->setObjectName(QStringLiteral("ListView_Objekte"));
    ListView_Objekte->setListViewStyle(dsWindows7);
    ListView_Objekte->setGridLines(true);
    ListView_Objekte->setHeaderFrame(true);
    ListView_Objekte->setSortStyle(sAlphaNum);
    ListView_Objekte->setColumnSort(-1);
    ListView_Objekte->setIndexDraw(true);
    ListView_Objekte->addColumn(QStringLiteral("Nr"), 40);
    ListView_Objekte->addColumn(QStringLiteral("Bezeichnung"), 200);
    ListView_Objekte->addColumn(QStringLiteral("Straße"), 200);
    ListView_Objekte->addColumn(QStringLiteral("Plz/Ort"), 150);
    // "Plz/Ort" takes the rest of the width.
    ListView_Objekte->header()->setStretchLastSection(true);
    ListView_Objekte->setMinimumSize(620, 260);
    body->addWidget(ListView_Objekte);
    outer->addLayout(body, 1);

    auto *buttons = zx::addButtonRow(this, outer, 6);
    Button_Help = zx::dialogButton(QStringLiteral("Hilfe"), QStringLiteral("Button_Help"), this);
    Button_Add = zx::dialogButton(QStringLiteral("Hinzufügen "), QStringLiteral("Button_Add"), this);
    Button_Add->setToolTip(QStringLiteral("Neues Objekt anlegen"));
    Button_Edit = zx::dialogButton(QStringLiteral("Bearbeiten"), QStringLiteral("Button_Edit"), this);
    Button_Edit->setToolTip(QStringLiteral("Gewähltes Objekt ändern"));
    Button_Delete = zx::dialogButton(QStringLiteral("Entfernen "), QStringLiteral("Button_Delete"), this);
    Button_Delete->setToolTip(QStringLiteral("Gewähltes Objekt löschen"));
    Button_Close = zx::dialogButton(QStringLiteral("Schließen"), QStringLiteral("Button_Close"), this);
    // Enter in the table edits the row; no button may take it as well.
    zx::clearDefaultButtons({Button_Help, Button_Add, Button_Edit, Button_Delete, Button_Close});
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Add);
    buttons->addWidget(Button_Edit);
    buttons->addWidget(Button_Delete);
    buttons->addSpacing(12);
    buttons->addWidget(Button_Close);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);

    connect(Button_Add, &QPushButton::clicked, this, &TDLG_Objekte_List::Button_AddClick);
    connect(Button_Edit, &QPushButton::clicked, this, &TDLG_Objekte_List::Button_EditClick);
    connect(Button_Delete, &QPushButton::clicked, this, &TDLG_Objekte_List::Button_DeleteClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpObjects); });
    // Double click and Enter go to the same handler as Bearbeiten, including its check for an
    // empty key.
    connect(ListView_Objekte, &TTavoDsgListView::rowDoubleClicked, this, &TDLG_Objekte_List::Button_EditClick);
    connect(ListView_Objekte, &TTavoDsgListView::enterPressed, this, &TDLG_Objekte_List::Button_EditClick);
    // The Delete key takes the same path as Entfernen, with the same checks for a selected row.
    connect(ListView_Objekte, &TTavoDsgListView::deletePressed, this, &TDLG_Objekte_List::Button_DeleteClick);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Objekte_List::Timer1Timer);

    setTabOrder(ListView_Objekte, Button_Add);
    setTabOrder(Button_Add, Button_Edit);
    setTabOrder(Button_Edit, Button_Delete);
    setTabOrder(Button_Delete, Button_Close);
    setTabOrder(Button_Close, Button_Help);
    ListView_Objekte->setFocus();
}

void TDLG_Objekte_List::LoadObjekte()
{
    // rows and keys are parallel lists: keys[i] is the Objekt_ID of rows[i].
    QList<QStringList> rows;
    QStringList keys;
    for (const zx::ObjectRecord &o : zx::listObjectAddresses(m_db)) {
        // The number column stays empty: the list view draws the row number.
        rows.append({QString(), o.Bezeichnung, o.Strasse, o.Ort});
        keys.append(o.Objekt_ID);
    }
    // One batch: the view repaints once.
    ListView_Objekte->setRows(rows, keys);
    // After each load the view is told row -1, the same value EditObjekt passes when it has no key
    // to select.
    ListView_Objekte->selectRow(-1);
}

QString TDLG_Objekte_List::SelectedObjektID() const
{
    return ListView_Objekte->selectedKey();
}

void TDLG_Objekte_List::Timer1Timer()
{
    const bool selected = ListView_Objekte->selectedRow() >= 0;
    Button_Edit->setEnabled(selected);
    Button_Delete->setEnabled(selected);
    // Adding needs no selection, so Hinzufügen is enabled on every tick.
    Button_Add->setEnabled(true);
}

void TDLG_Objekte_List::Button_AddClick()
{
    // An empty key makes the editor create a new object.
    EditObjekt(QString());
}

void TDLG_Objekte_List::Button_EditClick()
{
    const QString id = SelectedObjektID();
    // Double click or Enter with no row selected does nothing.
    if (!id.isEmpty())
        EditObjekt(id);
}

void TDLG_Objekte_List::EditObjekt(const QString &ObjektID)
{
    // Runs modally on the stack and is destroyed when this method returns.
    TDLG_Objekt editor(m_db, ObjektID, this);
    // After Abbrechen nothing changed, so the table is not reloaded.
    if (editor.exec() != QDialog::Accepted)
        return;
    try {
        // If the reload fails, the method stops here and selects nothing.
        LoadObjekte();
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
        return;
    }
    // After an insert this is the new key, so the new object's row ends up selected.
    const QString id = editor.GetObjektID();
    ListView_Objekte->selectRow(id.isEmpty() ? -1 : ListView_Objekte->rowOfKey(id));
}

void TDLG_Objekte_List::Button_DeleteClick()
{
    const int row = ListView_Objekte->selectedRow();
    const QString id = SelectedObjektID();
    // Both a selected row and a key are needed: the row for the name, the key for the deletion.
    if (row < 0 || id.isEmpty())
        return;

    // The name shown in the confirmation is taken from the table, not from the database.
    TDLG_Objekt_Delete confirm(m_db, id, ListView_Objekte->cellText(row, kNameColumn), this);
    if (confirm.exec() != QDialog::Accepted)
        return;
    // The confirmation accepts only after a successful deletion, so this sets the flag whenever
    // the dialog was accepted.
    if (confirm.HasDeleteObjekt)
        HasObjektDeleted = true;
    try {
        // Reloads only after a deletion; a refused or cancelled confirmation leaves the table as
        // it was.
        LoadObjekte();
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }
}
