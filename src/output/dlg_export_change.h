#pragma once

#include <QDialog>

class QPushButton;
class TTavoCommandLink;

// The export choice: three command links (spreadsheet, text document, CSV file). Clicking one, or
// pressing X, W or C, closes the dialog with OK and the choice in GetExportMode().
class TDLG_Export_Change : public QDialog
{
    Q_OBJECT
public:
    enum Mode { ModeNone = 0, ModeExcel = 1, ModeWord = 2, ModeCsv = 3 };

    explicit TDLG_Export_Change(QWidget *parent = nullptr);

    int GetExportMode() const { return FExportMode; }

    TTavoCommandLink *VCommLink_Export1 = nullptr;
    TTavoCommandLink *VCommLink_Export2 = nullptr;
    TTavoCommandLink *VCommLink_Export3 = nullptr;
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Cancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose(int mode);

    int FExportMode = ModeNone;
};
