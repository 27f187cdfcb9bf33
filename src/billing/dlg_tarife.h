#pragma once

#include "store/tariffs.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zx {
class Database;
}

// The price periods, advance payments and billing start of one meter. Rows read from the file
// that cannot be used are not shown and stay in the file as they are; the user is told which
// meter has them. Nothing is written until every field is valid.
class TDLG_Tarife : public QDialog
{
    Q_OBJECT
public:
    TDLG_Tarife(zx::Database &db, const QString &meterId, QWidget *parent = nullptr);

    // Columns of Grid_Tarife and Grid_Abschlaege.
    enum TariffColumn { ColGueltigAb, ColArbeitspreis, ColGrundpreis, ColGrundpreisJe, ColLieferant };
    enum AdvanceColumn { ColAbschlagAb, ColBetrag };

    QLabel *Image_Tarife = nullptr;
    QLabel *Label_Tarife = nullptr;
    QLineEdit *Edit_Abrechnungsbeginn = nullptr; // "TT.MM."
    QLineEdit *Edit_AbschlagTag = nullptr;       // day of the month, empty: the 1st
    QTableWidget *Grid_Tarife = nullptr;
    QPushButton *Button_TarifAdd = nullptr;
    QPushButton *Button_TarifDelete = nullptr;
    QTableWidget *Grid_Abschlaege = nullptr;
    QPushButton *Button_AbschlagAdd = nullptr;
    QPushButton *Button_AbschlagDelete = nullptr;
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;

    // False when the meter could not be read (the user was told).
    bool isLoaded() const { return m_loaded; }

private:
    void buildForm();
    void load();
    void addTariffRow(const zx::TariffRow &row);
    void addAdvanceRow(const zx::AdvanceRow &row);
    void deleteCurrentRow(QTableWidget *grid, QStringList *deletedIds);
    // Checks every field; fills *save on success, else tells the user and focuses the first fault.
    bool check(zx::TariffSave *save);
    void Button_SaveClick();

    zx::Database &m_db;
    QString m_meterId;
    QString m_meterName;
    QString m_unit;
    QStringList m_deletedTariffIds;
    QStringList m_deletedAdvanceIds;
    bool m_loaded = false;
};

namespace zx {

// The tariff dialog of a stored meter, modal; true when saved. Installed as the meter editor's
// tariff opener.
bool runTariffEditor(Database &db, const QString &meterId, QWidget *parent);

} // namespace zx
