#pragma once

#include "calc/reading_report.h"
#include "calc/year_overview.h"
#include "yearview/year_overview_table.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zx {
class Database;
} // namespace zx

// "Jahresübersicht": the consumption of the selected meter, or of an object's meters summed per
// unit, per month and (billing) year with the year's total and its change against the year before.
// A window beside the main window: it follows the meter selection (showMeter) and reads anew after
// every save (refresh). Prints through the print preview and exports like the readings.
class TDLG_Jahresuebersicht : public QDialog
{
    Q_OBJECT
public:
    TDLG_Jahresuebersicht(zx::Database &db, const QString &meterId, QWidget *parent = nullptr);
    ~TDLG_Jahresuebersicht() override;

    // The selected meter changed: its overview (in object mode its object's, when it has one).
    void showMeter(const QString &meterId);
    // Reads the meter's or object's readings again.
    void refresh();

    QString meterId() const { return m_meterId; }
    QString objectId() const;
    const zx::YearTable &table() const { return m_table; }
    // The overview as the exports write it (the preview prints it turned, yearTablePrintReport).
    zx::ReadingReport report() const;

    // The buttons' actions.
    void Button_DruckClick();
    void Button_CsvClick();
    void Button_ExcelClick();

    QLabel *Label_Titel = nullptr;
    QRadioButton *Radio_Zaehler = nullptr;
    QRadioButton *Radio_Objekt = nullptr;
    QComboBox *Combo_Objekt = nullptr;
    QTableWidget *Table_Jahre = nullptr;
    QLabel *Label_Hinweis = nullptr;
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Druck = nullptr;
    QPushButton *Button_Csv = nullptr;
    QPushButton *Button_Excel = nullptr;
    QPushButton *Button_Close = nullptr;

private:
    void buildForm();
    void fillObjects();
    void fillTable();
    QString title() const;
    QStringList infoLines() const;

    zx::Database &m_db;
    QString m_meterId;
    QString m_meterName;
    QString m_meterObject;
    zx::YearTable m_table;
    bool m_filling = false;
};
