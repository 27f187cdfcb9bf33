#pragma once

#include "editors/editor_common.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zx {
class Database;

// Title pictures of the object dialogs (title_pictures_objekt.cpp): the house with a green plus
// (new object), with a pencil (change an object) and with a red cross (delete an object).
QPixmap titlePictureNewObject();
QPixmap titlePictureEditObject();
QPixmap titlePictureDeleteObject();
} // namespace zx

// The object editor: creates a new object (empty ObjektID) or changes the object with that key.
// exec() returns Accepted after Save, Rejected after Abbrechen, Escape or the close box.
// A save the database refuses shows the error and keeps the dialog open, nothing stored.
class TDLG_Objekt : public QDialog
{
    Q_OBJECT

public:
    TDLG_Objekt(zx::Database &db, const QString &ObjektID, QWidget *parent = nullptr);
    ~TDLG_Objekt() override;

    // The key of the loaded object, or the new key after an insert; empty when the key passed in
    // was not found and nothing was saved.
    QString GetObjektID() const { return FObjektID; }

    // Save as from the button: check, store, close.
    void Button_SaveClick();

private:
    void buildForm();
    void LoadObjekt();
    bool CheckObjekt();
    zx::SaveOutcome SaveObjekt();

    zx::Database &m_db;
    QString FObjektID;
    // Values stored longer than the usual limits (by an older version or another tool) are kept whole.
    int m_merkmaleLimit = 255;
    int m_bemerkungLimit = 255;

    QLabel *Image_Objekt = nullptr;
    QLabel *Label_Objekt = nullptr;
    QLineEdit *Edit_Objekt_Bezeichnung = nullptr;
    QLineEdit *Edit_Objekt_Art = nullptr;
    QPlainTextEdit *Memo_Objekt_Merkmale = nullptr;
    QLineEdit *Edit_Objekt_Strasse = nullptr;
    QLineEdit *Edit_Objekt_Ort = nullptr;
    QLineEdit *Edit_Objekt_Verwalter = nullptr;
    QLineEdit *Edit_Objekt_Telefon = nullptr;
    QLineEdit *Edit_Objekt_Mobil = nullptr;
    QPlainTextEdit *Memo_Objekt_Bemerkung = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Help = nullptr;
};
