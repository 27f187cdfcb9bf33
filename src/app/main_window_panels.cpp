#include "app/main_window_panels.h"

#include "controls/vista_grad_panel.h"

namespace zx {

namespace {

// The window's own panel colours: light blue caption and status bars, a dark blue filter bar.
const QColor kCaptionStart(231, 238, 248);
const QColor kCaptionEnd(207, 222, 241);
const QColor kCaptionFont(30, 57, 91);
const QColor kFilterStart(59, 115, 183);
const QColor kFilterEnd(42, 106, 168);
const QColor kFilterFont(239, 240, 241);
const QColor kPanelLine(123, 139, 145);

void setPanelColors(TVistaGradPanel *p, const QColor &start, const QColor &end, const QColor &font)
{
    p->setGradStyle(gsDEFAULT);
    p->setOrientation(Qt::AlignLeft);
    p->setStartColor(start);
    p->setEndColor(end);
    p->setLineColor(kPanelLine);
    p->setTopLine(false);
    p->setFontColor(font);
}

} // namespace

TVistaGradPanel *makeCaptionPanel(QWidget *parent, const QString &name, const QString &text)
{
    auto *p = new TVistaGradPanel(parent);
    p->setObjectName(name);
    p->setCaption(text);
    setPanelColors(p, kCaptionStart, kCaptionEnd, kCaptionFont);
    // Long meter and object names, and a summary longer than the status bar, end in "…" and
    // show whole as the panel's hint.
    p->setElideMode(Qt::ElideRight);
    return p;
}

void setFilterBarColors(TVistaGradPanel *panel)
{
    setPanelColors(panel, kFilterStart, kFilterEnd, kFilterFont);
}

} // namespace zx
