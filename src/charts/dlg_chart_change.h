#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;
class TTavoCommandLink;
class TTavoDatePickerEdit;

// "Auswertung wählen": the choice of chart (actual or average consumption, or the year-on-year
// comparison of up to five years; keys T, D and J anywhere in the dialog), costs instead of quantities (only while the
// cost columns are shown) and an optional period. exec() gives Accepted once a chart was chosen, Rejected for
// Abbrechen, Esc or the close box.
class TDLG_Chart_Change : public QDialog
{
    Q_OBJECT

public:
    TDLG_Chart_Change(QWidget *AOwner, const QDate &AStartDatum, const QDate &AEndDatum);
    ~TDLG_Chart_Change() override;

    int GetChartMode() const { return m_chartMode; }
    bool GetKostenCheck() const;
    bool GetZeitraumCheck() const;
    QDate GetStartDatum() const;
    QDate GetEndDatum() const;
    // The years the comparison can show (oldest first); the latest five are ticked. Without years
    // the comparison cannot be chosen.
    void setYears(const QList<int> &years, const QStringList &labels);
    // The ticked years, oldest first.
    QList<int> GetYears() const;
    // True when no period is asked for, or when both period fields hold dates and the end lies
    // after the start; otherwise tells the user and gives false.
    bool CheckZeitraum();

    // Enables the period fields after "Zeitraum wählen" (run every 300 ms by Timer1).
    void Timer1Timer();

    TTavoCommandLink *VCommLink_Chart1 = nullptr;
    TTavoCommandLink *VCommLink_Chart2 = nullptr;
    TTavoCommandLink *VCommLink_Chart3 = nullptr; // "Jahresvergleich"
    QLabel *Label_Jahre = nullptr;
    QListWidget *List_Jahre = nullptr;
    QCheckBox *CheckBox_Kosten = nullptr;
    QLabel *Label_KostenHinweis = nullptr;
    QCheckBox *CheckBox_Zeitraum = nullptr;
    QLabel *Label_Vom = nullptr;
    QLabel *Label_Bis = nullptr;
    TTavoDatePickerEdit *Edit_StartDatum = nullptr;
    TTavoDatePickerEdit *Edit_EndDatum = nullptr;
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
    void choose(int mode);
    void yearTicked(QListWidgetItem *item);
    // The chart a key chooses (T actual, D average), or 0.
    static int modeForKey(const QKeyEvent *event);

    int m_chartMode = 0;
};
