/*
 * Fills the two colour sets for a chosen style. Each setStyle records the style and overwrites
 * every colour, so calling it again switches a set completely from one look to the other. For the
 * list view the header and shaded-row colours depend on the style; for the list box the selection,
 * focus and shaded-row colours do.
 */
#include "controls/tavo_dsg_styles.h"

void TListViewColors::setStyle(TDSGStyle style)
{
    Style = style;
    if (style == dsWindows7) {
        HeaderColor1 = QColor(231, 238, 248);
        HeaderColor2 = QColor(207, 222, 241);
        HeaderColor3 = QColor(207, 222, 241);
        HeaderColor4 = QColor(231, 238, 248);
        ModsColor1 = QColor(236, 245, 252);
        ModsColor2 = QColor(236, 245, 252);
    } else {
        HeaderColor1 = QColor(232, 235, 236);
        HeaderColor2 = QColor(218, 223, 226);
        HeaderColor3 = QColor(210, 215, 220);
        HeaderColor4 = QColor(198, 205, 212);
        ModsColor1 = QColor(240, 240, 240);
        ModsColor2 = QColor(240, 240, 240);
    }
    // The row, selection, focus and line colours of the list view are the same for both styles, so
    // they are set after the branch.
    BarColor1 = QColor(255, 255, 255);
    BarColor2 = QColor(255, 255, 255);
    BarSelected1 = QColor(223, 232, 240);
    BarSelected2 = QColor(197, 214, 228);
    BarFocused1 = QColor(207, 227, 244);
    BarFocused2 = QColor(175, 209, 236);
    LineColor = QColor(123, 139, 145);
    LineFocused = QColor(79, 91, 96);
}

void TListColors::setStyle(TDSGStyle style)
{
    Style = style;
    // The plain row and line colours of the list box do not depend on the style; only the
    // selected, focused and shaded rows do.
    BarColor1 = QColor(255, 255, 255);
    BarColor2 = QColor(255, 255, 255);
    LineColor = QColor(123, 139, 145);
    if (style == dsWindows7) {
        BarSelected1 = QColor(235, 235, 235);
        BarSelected2 = QColor(221, 221, 221);
        BarFocused1 = QColor(213, 232, 253);
        BarFocused2 = QColor(186, 216, 252);
        LineFocused = QColor(126, 162, 206);
        ModsColor1 = QColor(236, 245, 252);
        ModsColor2 = QColor(236, 245, 252);
    } else {
        BarSelected1 = QColor(223, 232, 240);
        BarSelected2 = QColor(197, 214, 228);
        BarFocused1 = QColor(207, 227, 244);
        BarFocused2 = QColor(175, 209, 236);
        LineFocused = QColor(79, 91, 96);
        ModsColor1 = QColor(240, 240, 240);
        ModsColor2 = QColor(240, 240, 240);
    }
}
