#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TTavoDsgListView;

namespace zx {
class Database;
}

// "Nächste Ablesungstermine": the next reading date of every meter that has an interval. A meter
// opens in the meter editor by double click or Enter; after a save the list is read again and
// ZaehlerDatenChange() tells the caller to reload its meter list.
class TDLG_Termine : public QDialog
{
    Q_OBJECT

public:
    explicit TDLG_Termine(zx::Database &db, QWidget *parent = nullptr);
    ~TDLG_Termine() override;

    // True once a meter was saved from the dialog.
    bool ZaehlerDatenChange() const { return FZaehlerDatenChange; }

    // Fills the list anew (only meters with the reminder on while the check box is checked);
    // true when it holds at least one row. Throws DbError.
    bool LoadTermine();

    QLabel *Image_Termine = nullptr;
    QLabel *Label_Termine = nullptr;
    QLabel *Label_PathChange = nullptr;
    TTavoDsgListView *ListView_Termine = nullptr;
    QCheckBox *CheckBox_Erinnerung = nullptr;
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_OK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    // Opens the selected meter in the meter editor; reloads after a save.
    void openSelectedMeter();
    // Enter (both keys) and F1 belong to the dialog whichever control has the focus.
    bool handleDialogKey(QKeyEvent *event);

    zx::Database &m_db;
    bool FZaehlerDatenChange = false;
};
