#pragma once

#include "controls/tavo_dsg_list_view.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

class QToolBar;
class TBusyCursor;
class QToolButton;
class QSplitter;
class TPrintPreview;
class TThumbnailPreview;
class TVistaGradPanel;

namespace zx {
class Database;
}

// The readings report of one meter: the table as the main window shows it (columns, widths,
// alignment, rows; a column too narrow for its caption or values is widened, the remark reaches
// the margin), laid out in pages under a title block with the meter's info lines, shown with zoom
// and thumbnails, printed on a chosen printer or saved as PDF.
class TDLG_Preview : public QDialog
{
    Q_OBJECT
public:
    // db may be null (no title block lines); aListView is the table as shown when the command
    // started. The whole document is laid out before the window is shown.
    TDLG_Preview(QWidget *AOwner, zx::Database *db, const QString &aZaehlerID,
                 const std::optional<TListSnapshot> &aListView);
    ~TDLG_Preview() override;

    // ---- controls
    QToolBar *ToolBar_Seite = nullptr;
    QToolButton *tb_PageWidth = nullptr;
    QToolButton *tb_PageHeight = nullptr;
    QToolButton *tb_PageWhole = nullptr;
    QToolButton *tb_ZoomOrg = nullptr;
    QToolButton *tb_ZoomIn = nullptr;  // "Verkleinern"
    QToolButton *tb_ZoomOut = nullptr; // "Vergrößern"
    QToolButton *tb_Print = nullptr;
    QToolButton *tb_Save = nullptr;
    QToolButton *tb_Help = nullptr;
    QToolButton *tb_Close = nullptr;
    QWidget *Panel_Thumbs = nullptr;
    TThumbnailPreview *ThumbnailPreview = nullptr;
    QToolButton *SnapLine_Themen = nullptr;
    TPrintPreview *PrintPreview = nullptr;
    QWidget *Panel_Status = nullptr;
    TVistaGradPanel *VGradPanel_Status_Printer = nullptr;
    TVistaGradPanel *VGradPanel_Status_Info = nullptr;

    // 1 width, 2 height, 3 whole page, 4 100 %, 5 zoom out a step, 6 zoom in a step; any other
    // number is the whole page.
    void SetZoomMode(int mode);

    // Lays the document out on the paper of the printer (or A4 portrait without a printer).
    void BuildReport();
    // Draws one page; true when rows remain for further pages.
    bool DrawReportPage();

    QString title() const { return FTitle; }
    int lastIndex() const { return FLastIndex; }
    // Characters measured while laying out the last document: the work long texts cost.
    qint64 measuredCharacters() const { return m_measuredChars; }

private:
    void buildForm();
    void LoadWindowSettings();
    void SaveWindowSettings();
    void ShowPrinterStatus();
    void updatePrintEnabled();
    void toggleThumbs();

    void PrintPreviewBeginDoc();
    void PrintPreviewEndDoc();
    void PrintPreviewNewPage();
    void PrintPreviewChange();
    void PrintPreviewBeforePrint();
    void PrintPreviewAfterPrint();

    void tb_PrintClick();
    void tb_SaveClick();

    QString FTitle;
    bool FDrawPagesCount = false;
    std::optional<TListSnapshot> FListView;
    int FLastIndex = 0;
    QString FZaehlerID;
    std::optional<QStringList> m_infoLines;
    bool m_printerInstalled = false;
    QHash<QString, int> m_widths; // text widths in the table's regular font, per document
    QList<int> m_paperWidths;     // column widths on paper, per document
    qint64 m_measuredChars = 0;
    std::unique_ptr<TBusyCursor> m_printCursor;
};
