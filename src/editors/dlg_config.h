#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace zx {
class Settings;
}

// The settings dialog: currency unit, three display options and the reminder's calibration list. It works on the
// program-wide values in memory (zx::settings() unless another Settings object is given); "Übernehmen" writes them and
// closes with Accepted, Abbrechen/Escape/close box change nothing. After Accepted the caller rebuilds the readings
// table's columns, refills the table and switches the colour display of the meter list to Settings::farben.
class TDLG_Config : public QDialog
{
    Q_OBJECT

public:
    explicit TDLG_Config(QWidget *parent = nullptr);
    explicit TDLG_Config(zx::Settings &settings, QWidget *parent = nullptr);

    // The currency units offered, in list order.
    static QStringList currencyUnits();

private:
    void buildForm();
    void FormCreate();
    void Button_OKClick();

    zx::Settings &m_settings;

    QLabel *Image_Config = nullptr;
    QLabel *Label_Title = nullptr;
    QComboBox *ComboBox_Waehrung = nullptr;
    QCheckBox *CheckBox_ShowKosten = nullptr;
    QLabel *Label_KostenHinweis = nullptr;
    QCheckBox *CheckBox_ShowFarben = nullptr;
    QCheckBox *CheckBox_ChartFarbe = nullptr;
    QCheckBox *CheckBox_Eichung = nullptr;
    QPushButton *Button_OK = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Help = nullptr;
};
