#pragma once

#include "editors/editor_common.h"
#include "editors/meter_palette.h"
#include "store/meter_extras.h"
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
    // Offers "geeicht bis" years for the installation year, one per kind and period, in a menu
    // under the button; the meter's likely kind is preselected.
    void Button_EichvorschlagClick();

public slots:
    // Abbrechen after a save that stored the meter but not its extras still reports the meter as
    // saved, so the caller lists it.
    void reject() override;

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
    zx::SaveOutcome SaveZusatz();
    void LoadZusatz();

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
    QLabel *Label_Eichung = nullptr;
    QLineEdit *Edit_Stellen = nullptr;
    QLineEdit *Edit_Einbaujahr = nullptr;
    QLineEdit *Edit_GeeichtBis = nullptr;
    QPushButton *Button_Eichvorschlag = nullptr;
    QPushButton *Button_Tarife = nullptr; // opens the tariff dialog of the stored meter
    QComboBox *ComboBox_Intervall = nullptr;
    QCheckBox *CheckBox_Erinnerung = nullptr;
    QLineEdit *Edit_Standort = nullptr;
    QPlainTextEdit *Memo_Beschreibung = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Help = nullptr;
    QTimer *Timer1 = nullptr;
    int m_beschreibungMax = 255; // the description's limit as stored
    // The digits, installation and calibration years as the editor opened them: a save that leaves
    // them so does not write the extras (nor create a row for a meter that has none).
    zx::MeterExtrasRecord m_loadedZusatz;
    // The meter row was stored by this editor (its extras may have failed after it).
    bool m_meterStored = false;
};
