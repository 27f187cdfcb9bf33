#pragma once

class QPainter;

// Overlays shared by the title pictures of every record dialog, drawn onto a 32 x 32 picture.
namespace zx {

// Green disc with a white plus, lower right: "new".
void drawNewOverlay(QPainter &p);
// A yellow pencil pointing to the lower left: "edit".
void drawEditOverlay(QPainter &p);

} // namespace zx
