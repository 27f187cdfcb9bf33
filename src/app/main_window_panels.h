#pragma once

#include <QString>

class QWidget;
class TVistaGradPanel;

namespace zx {

// Neither pane of the main window gets narrower than this.
constexpr int kMinPaneWidth = 200;

// A caption or status panel in the window's light blue; long texts end in "…" and show whole as
// the panel's hint.
TVistaGradPanel *makeCaptionPanel(QWidget *parent, const QString &name, const QString &text);
// Turns a caption panel into the dark blue bar that names the object the meter list is filtered by.
void setFilterBarColors(TVistaGradPanel *panel);

} // namespace zx
