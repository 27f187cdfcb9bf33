#pragma once

#include "editors/editor_common.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zx {
class Database;
struct ContactRecord;
} // namespace zx

// The kind of a meter's contact, stored in tab_kontakte.Typ as 1, 2, 3 in this order.
enum TKontaktMode { kmLieferant, kmService, kmOwner };

// Typ code of a kind: 1 supplier, 2 service, 3 owner.
int KontaktTyp(TKontaktMode mode);

// The contacts editor: shows and changes the contact of one kind of one meter, and can take over
// the contact of the same kind from another meter. exec() returns Accepted after Save (button or
// Ctrl+S), Rejected after Abbrechen, Escape or the close box. A save the database refuses shows
// the error and keeps the dialog open.
class TDLG_Kontakt : public QDialog
{
    Q_OBJECT

public:
    TDLG_Kontakt(zx::Database &db, TKontaktMode KontaktMode, const QString &ZaehlerID, QWidget *parent = nullptr);
    ~TDLG_Kontakt() override;

    // The loaded contact's key, or the new key after an insert; empty while the meter has none.
    QString GetKontaktID() const { return FKontaktID; }
    TKontaktMode GetKontaktMode() const { return FKontaktMode; }

    // Save as from the button or Ctrl+S: store, close.
    void Button_SaveClick();

private:
    void buildForm();
    void FillKontaktZaehler();
    void LoadKontakt();
    void CopyKontakt(const QString &zaehlerId);
    zx::SaveOutcome SaveKontakt();
    void ComboBox_ZaehlerClick(int index);

    // Fills the eight fields from a row of tab_kontakte, or empties them when row is null.
    void showKontakt(const zx::ContactRecord *contact);
    void setEditText(QLineEdit *edit, int limit, const QString &text);
    void limitBemerkung();
    QString bemerkungStored() const;

    zx::Database &m_db;
    QString FKontaktID;
    QString FZaehlerID;
    bool FLocked = false;
    TKontaktMode FKontaktMode;
    int m_bemerkungLimit = 255;

    QLabel *Image_Kontakt = nullptr;
    QLabel *Label_Kontakt = nullptr;
    QLineEdit *Edit_Kontakt_Firma = nullptr;
    QLineEdit *Edit_Kontakt_Name = nullptr;
    QLineEdit *Edit_Kontakt_Strasse = nullptr;
    QLineEdit *Edit_Kontakt_Ort = nullptr;
    QLineEdit *Edit_Kontakt_Telefon = nullptr;
    QLineEdit *Edit_Kontakt_Mobil = nullptr;
    QLineEdit *Edit_Kontakt_Mail = nullptr;
    QPlainTextEdit *Memo_Kontakt_Bemerkung = nullptr;
    QLabel *Label_Zaehler = nullptr;
    QComboBox *ComboBox_Zaehler = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Help = nullptr;
};
