#pragma once

#include "calc/billing.h"
#include "calc/reading_report.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zx {
class Database;
}

// The bill of a meter, or of the object it belongs to, for a chosen billing period (the running
// one first, with its forecast; earlier ones below), with print preview and CSV export of exactly
// what the window shows.
class TDLG_Abrechnung : public QDialog
{
    Q_OBJECT
public:
    TDLG_Abrechnung(zx::Database &db, const QString &meterId, const QString &currency, QWidget *parent = nullptr);

    QLabel *Image_Abrechnung = nullptr;
    QLabel *Label_Abrechnung = nullptr;
    QComboBox *ComboBox_Umfang = nullptr;   // the meter, or its object
    QComboBox *ComboBox_Zeitraum = nullptr; // billing periods, the running one first
    QLabel *Label_Kopf = nullptr;           // the head lines of the bill
    QTableWidget *Table_Abrechnung = nullptr;
    QPushButton *Button_Drucken = nullptr;
    QPushButton *Button_Export = nullptr;
    QPushButton *Button_Pruefen = nullptr; // the supplier's bills of the meter, checked
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Close = nullptr;

    // What the window shows now, as printed and exported.
    zx::ReadingReportPtr report() const { return m_report; }
    QList<int> shownColumnWidths() const;

private:
    void buildForm();
    void load(const QString &meterId);
    void fillPeriods();
    void compute();
    void printPreview();
    void exportCsv();

    zx::Database &m_db;
    QString m_currency;
    zx::BillMeter m_meter;               // the meter the view was opened for
    QList<zx::BillMeter> m_objectMeters; // the meters of its object
    QString m_objectName;
    zx::ReadingReportPtr m_report;
};
