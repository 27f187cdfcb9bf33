#pragma once

#include "calc/key_date.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class TTavoDatePickerEdit;

namespace zx {
class Database;
} // namespace zx

// "Stand zum Stichtag": the counter's stand of the selected meter at a chosen day, abgelesen,
// interpoliert or hochgerechnet, with the readings it came from. "Als Ablesung übernehmen" stores
// it as a reading with the remark "geschätzt zum Stichtag", after the reading editor's questions.
// exec() gives Accepted when a reading was stored.
class TDLG_Stichtag : public QDialog
{
    Q_OBJECT
public:
    TDLG_Stichtag(zx::Database &db, const QString &meterId, QWidget *parent = nullptr);
    ~TDLG_Stichtag() override;

    // The key of the reading stored, empty before.
    QString GetDatenID() const { return m_storedId; }
    const zx::KeyDateValue &value() const { return m_value; }
    // The shown value as the field and the stored reading have it ("1234,5").
    QString standText() const;

    void Button_UebernehmenClick();

    TTavoDatePickerEdit *Edit_Datum = nullptr;
    QLabel *Label_Stand = nullptr;
    QLabel *Label_Herkunft = nullptr;
    QPushButton *Button_Uebernehmen = nullptr;
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Close = nullptr;

    // The remark of a stored estimate.
    static QString remark() { return QStringLiteral("geschätzt zum Stichtag"); }

private:
    void buildForm();
    void load();
    void compute();
    bool beforeFirst(const QDate &date) const;

    zx::Database &m_db;
    QString m_meterId;
    QString m_unit;
    int m_decimals = 1;
    zx::MeterSeries m_series;
    zx::KeyDateValue m_value;
    QString m_storedId;
};
