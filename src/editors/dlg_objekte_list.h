#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;
class TTavoDsgListView;

namespace zx {
class Database;
} // namespace zx

// The object list: all objects in a table, with adding and changing through the object editor and
// deleting through the deletion dialog. "Schließen", Escape and the close box end it (Rejected).
// The list itself writes nothing.
class TDLG_Objekte_List : public QDialog
{
    Q_OBJECT

public:
    explicit TDLG_Objekte_List(zx::Database &db, QWidget *parent = nullptr);
    ~TDLG_Objekte_List() override;

    // Turns true once an object was deleted while the list was open; the caller then reloads its
    // meter list.
    bool HasObjektDeleted = false;

    // Key of the selected row, empty when none.
    QString SelectedObjektID() const;

    // The 300 ms enabling step: Bearbeiten and Entfernen only while a row is selected.
    void Timer1Timer();

    // The commands, as from their buttons.
    void Button_AddClick();
    void Button_EditClick();
    void Button_DeleteClick();

private:
    void buildForm();
    void LoadObjekte();
    void EditObjekt(const QString &ObjektID);

    zx::Database &m_db;

    QLabel *Image_Objekte = nullptr;
    QLabel *Label_Objekte = nullptr;
    TTavoDsgListView *ListView_Objekte = nullptr;
    QPushButton *Button_Add = nullptr;
    QPushButton *Button_Edit = nullptr;
    QPushButton *Button_Delete = nullptr;
    QPushButton *Button_Close = nullptr;
    QPushButton *Button_Help = nullptr;
    QTimer *Timer1 = nullptr;
};
