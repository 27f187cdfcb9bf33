#pragma once

#include "editors/editor_common.h"
#include "store/exchanges.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TTavoDatePickerEdit;

namespace zx {
class Database;
} // namespace zx

// Records the exchange of a meter's counter ("Zählerwechsel"): the day, the old counter's final
// reading, the new counter's start reading and, when it changes, the meter's new number. A new
// exchange (empty WechselID) or the stored one with that key. exec() returns Accepted after a save.
class TDLG_Zaehlerwechsel : public QDialog
{
    Q_OBJECT

public:
    TDLG_Zaehlerwechsel(zx::Database &db, const QString &ZaehlerID, const QString &WechselID,
                        QWidget *parent = nullptr);
    ~TDLG_Zaehlerwechsel() override;

    // Fills a new exchange's fields with what is known already (the reading editor's values);
    // empty texts and an invalid date leave a field as it is.
    void propose(const QDate &date, const QString &oldFinal, const QString &newStart);

    QString GetWechselID() const { return FWechselID; }

    void Button_SaveClick();

private:
    void buildForm();
    void LoadWechsel();
    bool CheckWechsel();
    zx::SaveOutcome SaveWechsel();

    zx::Database &m_db;
    QString FZaehlerID;
    QString FWechselID;
    zx::ExchangeRecord m_record;

    QLabel *Image_Wechsel = nullptr;
    QLabel *Label_Wechsel = nullptr;
    TTavoDatePickerEdit *Edit_Datum = nullptr;
    QLineEdit *Edit_AltEndstand = nullptr;
    QLineEdit *Edit_NeuAnfangsstand = nullptr;
    QLineEdit *Edit_AltNummer = nullptr;
    QLineEdit *Edit_NeuNummer = nullptr;
    QLineEdit *Edit_Bemerkung = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_Help = nullptr;
};

namespace zx {

// Opens the dialog for a new exchange with the proposed values; true when the user saved it.
bool recordExchange(Database &db, const QString &meterId, const QDate &date, const QString &oldFinal,
                    const QString &newStart, QWidget *parent);

} // namespace zx
