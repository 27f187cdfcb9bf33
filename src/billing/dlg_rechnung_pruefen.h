#pragma once

#include "calc/bill_check.h"
#include "calc/reading_report.h"
#include "store/bills.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zx {
class Database;
}

// The supplier's bills of a meter and, for the chosen one, the comparison with the own readings:
// each figure side by side with its difference and mark, the findings in sentences; printed as
// PDF through the preview, and a prepared objection letter to copy or save.
class TDLG_RechnungPruefen : public QDialog
{
    Q_OBJECT
public:
    TDLG_RechnungPruefen(zx::Database &db, const QString &meterId, const QString &currency, QWidget *parent = nullptr);

    QTableWidget *Table_Rechnungen = nullptr;
    QPushButton *Button_Neu = nullptr;
    QPushButton *Button_Bearbeiten = nullptr;
    QPushButton *Button_Loeschen = nullptr;
    QLabel *Label_Befunde = nullptr;
    QTableWidget *Table_Vergleich = nullptr;
    QPushButton *Button_Drucken = nullptr;
    QPushButton *Button_Brief = nullptr;
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Close = nullptr;

    zx::ReadingReportPtr report() const { return m_report; }
    // The letter for the chosen bill; empty without one.
    QString letterText() const { return m_letter; }

private:
    void buildForm();
    void reload(const QString &selectId);
    void compare();
    void editBill(bool isNew);
    void deleteBill();
    void printPreview();
    void showLetter();

    zx::Database &m_db;
    QString m_meterId;
    QString m_meterNumber;
    QString m_currency;
    zx::BillMeter m_meter;
    QHash<QString, QString> m_remarks;
    QList<zx::BillRow> m_bills;
    zx::ReadingReportPtr m_report;
    QString m_letter;
};
