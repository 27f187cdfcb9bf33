#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zx {
class Database;
} // namespace zx

// Confirms the deletion of one object and decides what becomes of its meters: deleted together
// with their readings and contacts (check box on), or kept without object (empty Objekt_ID).
// exec() returns Accepted ("Yes") after a successful deletion, Rejected ("No") from
// "Nein, abbrechen", Escape or the close box. The deletion is one transaction.
class TDLG_Objekt_Delete : public QDialog
{
    Q_OBJECT

public:
    TDLG_Objekt_Delete(zx::Database &db, const QString &ObjektID, const QString &Bezeichnung,
                       QWidget *parent = nullptr);
    ~TDLG_Objekt_Delete() override;

    // True after a successful deletion.
    bool HasDeleteObjekt = false;

    // "Ja, Objekt entfernen": asks about the meters when the box is off, deletes, closes.
    void Button_DeleteClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    bool DeleteObjekt();

    zx::Database &m_db;
    QString FObjektID;
    QString FBezeichnung;

    QLabel *Image_Objekt = nullptr;
    QLabel *Label_Objekt = nullptr;
    QLabel *Label_Bezeichnung = nullptr;
    QCheckBox *CheckBox_WithZaehler = nullptr;
    QLabel *Label_WithZaehler = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Button_Delete = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Help = nullptr;
};
