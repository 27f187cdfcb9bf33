#pragma once

#include "output/report_layout.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QToolBar;
namespace zx {
class WaitCursor;
}
class QToolButton;
class QSplitter;
class TPrintPreview;
class TThumbnailPreview;
class TVistaGradPanel;

// The readings report of one meter: the table as the main window shows it (columns, widths,
// alignment, rows; a column too narrow for its caption or values is widened, the remark reaches
// the margin), laid out in pages under a title block with the meter's info lines, shown with zoom
// and thumbnails, printed on a chosen printer or saved as PDF.
class TDLG_Preview : public QDialog
{
    Q_OBJECT
public:
    // `table` is the report as the main window showed it when the command started (no report:
    // an empty window). The whole document is laid out before the window is shown.
    TDLG_Preview(QWidget *AOwner, const zx::ReportTable &table);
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

    // Lays the document out on the paper of the printer (or A4 portrait without a printer). For
    // the window only the page breaks are found; a page is drawn when it is first shown.
    void BuildReport();
    // Draws one page of a document going to the printer or a file; true when rows remain for
    // further pages.
    bool DrawReportPage();

    QString title() const { return FTitle; }
    int lastIndex() const { return m_lastLayout->lastIndex(); }
    // Characters measured while laying out the last document: the work long texts cost.
    qint64 measuredCharacters() const { return m_lastLayout->measuredCharacters(); }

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
    zx::ReportLayout m_layout;       // the pages in the window, drawn as they are shown
    zx::ReportLayout m_directLayout; // a document printed or saved, drawn straight through
    const zx::ReportLayout *m_lastLayout = &m_layout;
    bool m_printerInstalled = false;
    std::unique_ptr<zx::WaitCursor> m_printCursor;
};
