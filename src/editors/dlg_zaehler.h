#pragma once

#include "editors/editor_common.h"
#include "editors/meter_palette.h"
#include "store/meters.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TTavoDatePickerEdit;

namespace zx {
class Database;
} // namespace zx

// The meter editor: creates a meter (empty ZaehlerID) or changes the meter with that key.
// exec() returns Accepted after Save, Rejected after Abbrechen, Escape or the close box.
class TDLG_Zaehler : public QDialog
{
    Q_OBJECT

public:
    TDLG_Zaehler(zx::Database &db, const QString &ZaehlerID, QWidget *parent = nullptr);
    ~TDLG_Zaehler() override;

    // The key passed in, or the new key after a meter was inserted.
    QString GetZaehlerID() const { return FZaehlerID; }

    // One tick of the enabling timer; runs every 300 ms while the dialog exists.
    void Timer1Timer();
    // Save as from the button or Ctrl+S: check, ask about a missing price, store, close.
    void Button_SaveClick();

private:
    void buildForm();
    void placeTabOrder();

    void FillObjekte();
    void SelectObjekt(const QString &objektId);
    QString SelectedObjektID() const;
    void ClearZaehler();
    void LoadZaehler();
    bool CheckZaehler();
    zx::SaveOutcome SaveZaehler();

    void ComboBox_ZaehlerTypChange(int index);
    void setKostenLabel(bool gas);
    bool isGasMeter() const;
    QString beschreibungStored() const;
    void limitBeschreibung();

    zx::Database &m_db;
    QString FZaehlerID;
    // Interval code read from the row when it lies outside the list; written back unchanged
    // while the user leaves the choice empty.
    int m_unlistedIntervall = 0;

    QLabel *Image_Zaehler = nullptr;
    QLabel *Label_Zaehler = nullptr;
    QComboBox *ComboBox_Objekt = nullptr;
    QComboBox *ComboBox_Bezeichnung = nullptr;
    QLineEdit *Edit_Nummer = nullptr;
    QComboBox *ComboBox_ZaehlerTyp = nullptr;
    QComboBox *ComboBox_Farbe = nullptr;
    QComboBox *ComboBox_Einheit = nullptr;
    QLabel *Label_Kosten = nullptr;
    QLineEdit *Edit_Kosten = nullptr;
    QLabel *Label_Waehrung = nullptr;
    QLineEdit *Edit_AnfangsStand = nullptr;
    TTavoDatePickerEdit *Edit_AnfangsDatum = nullptr;
    QLabel *Label_Umrechnung = nullptr;
    QLabel *Label_Zusatzzahl = nullptr;
    QLineEdit *Edit_Zusatzzahl = nullptr;
    QLabel *Label_Brennwert = nullptr;
    QLineEdit *Edit_Brennwert = nullptr;
    QComboBox *ComboBox_Intervall = nullptr;
    QCheckBox *CheckBox_Erinnerung = nullptr;
    QLineEdit *Edit_Standort = nullptr;
    QPlainTextEdit *Memo_Beschreibung = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Help = nullptr;
    QTimer *Timer1 = nullptr;
    int m_beschreibungMax = 255; // the description's limit as stored
};
