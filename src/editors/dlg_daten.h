#pragma once

#include "editors/editor_common.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTavoDatePickerEdit;

namespace zx {
class Database;
} // namespace zx

// The reading editor: enters a new reading of a meter (empty DatenID) or changes the reading with
// that key. exec() returns Accepted after Save, Rejected after Abbrechen, Escape or the close box.
// A save the database refuses shows the error and keeps the dialog open.
class TDLG_Daten : public QDialog
{
    Q_OBJECT

public:
    TDLG_Daten(zx::Database &db, const QString &ZaehlerID, int ZaehlerTyp, const QString &DatenID,
               QWidget *parent = nullptr);
    ~TDLG_Daten() override;

    // The key passed in, or the new key after a reading was inserted; the caller selects that row.
    QString GetDatenID() const { return FDatenID; }
    QString GetZaehlerID() const { return FZaehlerID; }
    int GetZaehlerTyp() const { return FZaehlerTyp; }

    // Save as from the button or Ctrl+S: check, ask about characters the file cannot hold and about
    // an implausible reading, store, close.
    void Button_SaveClick();

private:
    void buildForm();
    void LoadDaten();
    void LoadEinheit();
    bool CheckDaten();
    bool CheckPlausibility();
    zx::SaveOutcome SaveDaten();
    void limitBemerkung();
    QString bemerkungStored() const;

    zx::Database &m_db;
    QString FZaehlerID;
    QString FDatenID;
    int FZaehlerTyp = 0;
    // The user took a lower reading for a rollover of the counter: noted with the reading.
    bool m_declareRollover = false;
    // A remark stored longer than the usual limit (by an older version or another tool) is kept whole.
    int m_bemerkungLimit = 255;

    QLabel *Image_Daten = nullptr;
    QLabel *Label_Daten = nullptr;
    TTavoDatePickerEdit *Edit_Datum = nullptr;
    QLineEdit *Edit_Stand = nullptr;
    QLabel *Label_Einheit = nullptr;
    QPlainTextEdit *Memo_Bemerkung = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Help = nullptr;
};
