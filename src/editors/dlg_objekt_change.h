#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace zx {
class Database;
} // namespace zx

// The object chooser: picks the object whose meters the main window lists, or entry 0 for all
// meters. ObjektID is the current filter, preselected when it is listed. exec() returns Accepted
// from OK, Enter or a double click on an entry; Rejected from Abbrechen, Escape or the close box.
// Reads only.
class TDLG_Objekt_Change : public QDialog
{
    Q_OBJECT

public:
    TDLG_Objekt_Change(zx::Database &db, const QString &ObjektID, QWidget *parent = nullptr);
    ~TDLG_Objekt_Change() override;

    // The Objekt_ID of the chosen entry; empty for entry 0 (no object) or when nothing is chosen.
    QString GetObjektID() const;

    // True when tab_objekte held at least one row when the list was filled.
    bool objekteVorhanden() const { return FObjekteVorhanden; }

    // The 300 ms enabling step: OK only while there are objects and an entry is selected.
    void Timer1Timer();

private:
    void buildForm();
    void FillObjekte();
    void SelectObjekt(const QString &ObjektID);

    zx::Database &m_db;
    QString FObjektID;
    bool FObjekteVorhanden = false;

    QLabel *Image_Objekt = nullptr;
    QLabel *Label_Objekt = nullptr;
    QListWidget *ListBox_Objekte = nullptr;
    QPushButton *Button_OK = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Help = nullptr;
    QTimer *Timer1 = nullptr;
};
