#pragma once

#include "store/bills.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zx {
class Database;
}

// A supplier's bill as printed: period, billed readings with their marks, consumption, prices,
// standing charge, total, advances and amount, bill number and date. Every field is checked; a
// period the own readings cannot judge is refused; nothing is stored then.
class TDLG_Rechnung : public QDialog
{
    Q_OBJECT
public:
    // An empty bill key enters a new bill.
    TDLG_Rechnung(zx::Database &db, const QString &meterId, const zx::BillRow &bill, QWidget *parent = nullptr);

    QLineEdit *Edit_Nummer = nullptr;
    QLineEdit *Edit_Datum = nullptr;
    QLineEdit *Edit_Von = nullptr;
    QLineEdit *Edit_Bis = nullptr;
    QLineEdit *Edit_Anfangsstand = nullptr;
    QCheckBox *CheckBox_AnfangGeschaetzt = nullptr;
    QLineEdit *Edit_Endstand = nullptr;
    QCheckBox *CheckBox_EndGeschaetzt = nullptr;
    QLineEdit *Edit_Verbrauch = nullptr;
    QLineEdit *Edit_Arbeitspreis = nullptr;
    QLineEdit *Edit_Arbeitspreis2Ab = nullptr; // a second price from this day (optional)
    QLineEdit *Edit_Arbeitspreis2 = nullptr;
    QLineEdit *Edit_Grundpreis = nullptr;
    QLineEdit *Edit_Gesamt = nullptr;
    QLineEdit *Edit_Abschlaege = nullptr;
    QLineEdit *Edit_Betrag = nullptr; // amount due; a credit with a minus sign
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;

    const zx::BillRow &bill() const { return m_bill; }

private:
    void buildForm();
    void showBill(const zx::BillRow &bill);
    bool check(zx::BillRow *row);
    void Button_SaveClick();

    zx::Database &m_db;
    QString m_meterId;
    zx::BillRow m_bill;
};
