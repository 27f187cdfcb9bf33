/*
 * Turns each TTavoRibbonStyle into fixed colour sets for the tab row and ribbon background, the
 * tool bars, the tool buttons and the application-menu button. The functions keep no state and
 * return fresh values on every call. They build on one another: ribbonToolBarColors copies its bar
 * gradient and bottom line from ribbonMenuColors, and ribbonButtonColors takes its separator fade
 * ends from ribbonToolBarColors, so editing a BarColor in ribbonMenuColors changes tool bars and
 * separators as well. TTavoRibbonToolBar's constructor and setRibbonStyle load these sets, and a
 * caller may overwrite them afterwards with its own colours.
 */
#include "controls/tavo_ribbon_styles.h"

namespace zx {

namespace {

// Opaque colour from three 0–255 channels; it only keeps each table entry below to one short call.
QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

// Every case sets all fifteen fields, so no field keeps the invalid colour of a
// default-constructed QColor; a field added to the struct needs a value in each case.
TTavoRibbonMenuColors ribbonMenuColors(TTavoRibbonStyle style)
{
    TTavoRibbonMenuColors c;
    // rsSilver shares its branch with default, so a value outside the enum gets the silver set,
    // the same style the ribbon starts with.
    switch (style) {
    case rsWindows7:
        c.TabHover1 = rgb(234, 240, 249);
        c.TabHover2 = rgb(234, 240, 249);
        // In every style TabActive2 equals BarColor1 and TabFrameActive equals BarBottomLine, so
        // the active tab's lower colour and its frame match the bar background and the bar's
        // bottom line; change such pairs together.
        c.TabActive1 = rgb(251, 253, 255);
        c.TabActive2 = rgb(236, 245, 252);
        c.TabFrameActive = rgb(159, 174, 194);
        c.TabFrameHover = rgb(255, 183, 0);
        c.TabInnerFrameActive = Qt::white;
        c.TabInnerFrameHover = rgb(255, 254, 252);
        c.TabInactiveFont = rgb(30, 57, 91);
        c.TabActiveFont = rgb(30, 57, 91);
        c.TabHoverFont = rgb(30, 57, 91);
        c.TabBackColor = rgb(223, 233, 245);
        c.BarColor1 = rgb(236, 245, 252);
        c.BarColor2 = rgb(220, 231, 245);
        c.BarBottomLine = rgb(159, 174, 194);
        break;
    // The dark style is the only one with white text on inactive and hovered tabs; its active tab
    // is near-white, so the active caption turns black.
    case rsBlack:
        c.TabHover1 = rgb(110, 110, 110);
        c.TabHover2 = rgb(84, 84, 84);
        c.TabActive1 = rgb(250, 250, 250);
        c.TabActive2 = rgb(236, 236, 236);
        c.TabFrameActive = rgb(120, 120, 120);
        c.TabFrameHover = rgb(160, 160, 160);
        c.TabInnerFrameActive = Qt::white;
        c.TabInnerFrameHover = rgb(130, 130, 130);
        c.TabInactiveFont = rgb(255, 255, 255);
        c.TabActiveFont = rgb(0, 0, 0);
        c.TabHoverFont = rgb(255, 255, 255);
        c.TabBackColor = rgb(64, 64, 64);
        c.BarColor1 = rgb(236, 236, 236);
        c.BarColor2 = rgb(205, 205, 205);
        c.BarBottomLine = rgb(120, 120, 120);
        break;
    case rsOffice2010:
        c.TabHover1 = rgb(255, 255, 255);
        c.TabHover2 = rgb(237, 242, 250);
        c.TabActive1 = rgb(255, 255, 255);
        c.TabActive2 = rgb(253, 254, 255);
        c.TabFrameActive = rgb(182, 186, 191);
        c.TabFrameHover = rgb(194, 205, 220);
        c.TabInnerFrameActive = Qt::white;
        c.TabInnerFrameHover = Qt::white;
        c.TabInactiveFont = rgb(59, 59, 59);
        c.TabActiveFont = rgb(21, 66, 139);
        c.TabHoverFont = rgb(21, 66, 139);
        c.TabBackColor = rgb(233, 238, 245);
        c.BarColor1 = rgb(253, 254, 255);
        c.BarColor2 = rgb(228, 234, 242);
        c.BarBottomLine = rgb(182, 186, 191);
        break;
    case rsSymphony:
        c.TabHover1 = rgb(250, 248, 240);
        c.TabHover2 = rgb(238, 233, 218);
        c.TabActive1 = rgb(255, 254, 250);
        c.TabActive2 = rgb(250, 248, 241);
        c.TabFrameActive = rgb(176, 168, 147);
        c.TabFrameHover = rgb(214, 170, 80);
        c.TabInnerFrameActive = Qt::white;
        c.TabInnerFrameHover = rgb(255, 253, 246);
        c.TabInactiveFont = rgb(70, 64, 50);
        c.TabActiveFont = rgb(50, 45, 35);
        c.TabHoverFont = rgb(50, 45, 35);
        c.TabBackColor = rgb(232, 228, 216);
        c.BarColor1 = rgb(250, 248, 241);
        c.BarColor2 = rgb(230, 225, 210);
        c.BarBottomLine = rgb(176, 168, 147);
        break;
    case rsSilver:
    default:
        c.TabHover1 = rgb(250, 251, 252);
        c.TabHover2 = rgb(232, 235, 240);
        c.TabActive1 = rgb(255, 255, 255);
        c.TabActive2 = rgb(245, 246, 248);
        c.TabFrameActive = rgb(177, 183, 192);
        c.TabFrameHover = rgb(255, 189, 60);
        c.TabInnerFrameActive = Qt::white;
        c.TabInnerFrameHover = rgb(255, 254, 250);
        c.TabInactiveFont = rgb(76, 83, 92);
        c.TabActiveFont = rgb(40, 44, 50);
        c.TabHoverFont = rgb(40, 44, 50);
        c.TabBackColor = rgb(228, 231, 236);
        c.BarColor1 = rgb(245, 246, 248);
        c.BarColor2 = rgb(220, 224, 230);
        c.BarBottomLine = rgb(177, 183, 192);
        break;
    }
    return c;
}

// Only BarCaption is chosen here; the gradient and bottom line come from the same style's menu
// colours, so a tool bar's background matches the ribbon's. Each call builds the whole menu table
// once.
TTavoRibbonToolBarColors ribbonToolBarColors(TTavoRibbonStyle style)
{
    const TTavoRibbonMenuColors m = ribbonMenuColors(style);
    TTavoRibbonToolBarColors c;
    c.BarColor1 = m.BarColor1;
    c.BarColor2 = m.BarColor2;
    c.BarBottomLine = m.BarBottomLine;
    switch (style) {
    case rsWindows7:
        c.BarCaption = rgb(106, 129, 162);
        break;
    case rsBlack:
        c.BarCaption = rgb(70, 70, 70);
        break;
    case rsOffice2010:
        c.BarCaption = rgb(90, 100, 115);
        break;
    case rsSymphony:
        c.BarCaption = rgb(120, 110, 85);
        break;
    // As in ribbonMenuColors, silver also covers values outside the enum.
    case rsSilver:
    default:
        c.BarCaption = rgb(100, 108, 120);
        break;
    }
    return c;
}

TTavoRibbonButtonColors ribbonButtonColors(TTavoRibbonStyle style)
{
    TTavoRibbonButtonColors c;
    // Warm hover and pressed colours for every style; only the caption and separator colours follow
    // the style's own tones.
    c.HoverColor1 = rgb(255, 253, 235);
    c.HoverColor2 = rgb(255, 241, 196);
    c.HoverColor3 = rgb(255, 228, 148);
    c.HoverColor4 = rgb(255, 245, 204);
    c.HoverFrame = rgb(221, 191, 112);
    c.DownColor1 = rgb(250, 222, 168);
    c.DownColor2 = rgb(245, 201, 124);
    c.DownColor3 = rgb(242, 176, 80);
    c.DownColor4 = rgb(249, 210, 135);
    c.DownFrame = rgb(194, 140, 55);
    // paintSeparator fades each separator column from SeparatorStart at the top to its middle
    // colour and back to SeparatorEnd at the bottom; taking both ends from the bar gradient makes
    // the separator's ends match the bar's own colours at its top and bottom.
    const TTavoRibbonToolBarColors bar = ribbonToolBarColors(style);
    c.SeparatorStart = bar.BarColor1;
    c.SeparatorEnd = bar.BarColor2;
    // Pure white in every style; it colours the outer two of the separator's three columns.
    c.SeparatorLight = rgb(255, 255, 255);
    // Only caption and separator tones differ per style; silver again covers values outside the
    // enum.
    switch (style) {
    case rsWindows7:
        c.FontColor = rgb(30, 57, 91);
        c.FontDisabled = rgb(141, 153, 168);
        c.Separator = rgb(164, 185, 213);
        break;
    case rsBlack:
        c.FontColor = rgb(30, 30, 30);
        c.FontDisabled = rgb(140, 140, 140);
        c.Separator = rgb(150, 150, 150);
        break;
    case rsOffice2010:
        c.FontColor = rgb(59, 59, 59);
        c.FontDisabled = rgb(150, 150, 150);
        c.Separator = rgb(190, 200, 214);
        break;
    case rsSymphony:
        c.FontColor = rgb(60, 56, 45);
        c.FontDisabled = rgb(160, 154, 140);
        c.Separator = rgb(196, 188, 166);
        break;
    case rsSilver:
    default:
        c.FontColor = rgb(50, 56, 64);
        c.FontDisabled = rgb(150, 155, 162);
        c.Separator = rgb(184, 190, 199);
        break;
    }
    return c;
}

// Writes the twelve gradient and frame colours per style, then the two caption colours shared by
// all styles.
void applyMenuButtonColors(TTavoRibbonStyle style, TTavoRibbonMenuButtonPropertys &b)
{
    switch (style) {
    case rsBlack:
        b.Color1 = rgb(90, 90, 90);
        b.Color2 = rgb(60, 60, 60);
        b.Color3 = rgb(30, 30, 30);
        b.Color4 = rgb(55, 55, 55);
        b.HoverColor1 = rgb(130, 130, 130);
        b.HoverColor2 = rgb(95, 95, 95);
        b.HoverColor3 = rgb(50, 50, 50);
        b.HoverColor4 = rgb(90, 90, 90);
        b.FrameInner = rgb(120, 120, 120);
        b.FrameOuter = rgb(20, 20, 20);
        b.HoverFrameInner = rgb(160, 160, 160);
        b.HoverFrameOuter = rgb(40, 40, 40);
        break;
    case rsOffice2010:
        b.Color1 = rgb(58, 117, 200);
        b.Color2 = rgb(42, 96, 180);
        b.Color3 = rgb(25, 75, 160);
        b.Color4 = rgb(45, 105, 190);
        b.HoverColor1 = rgb(100, 160, 230);
        b.HoverColor2 = rgb(70, 130, 210);
        b.HoverColor3 = rgb(40, 95, 185);
        b.HoverColor4 = rgb(60, 140, 225);
        b.FrameInner = rgb(110, 155, 215);
        b.FrameOuter = rgb(40, 80, 150);
        b.HoverFrameInner = rgb(140, 185, 240);
        b.HoverFrameOuter = rgb(50, 100, 180);
        break;
    case rsSymphony:
        b.Color1 = rgb(170, 140, 80);
        b.Color2 = rgb(150, 118, 60);
        b.Color3 = rgb(120, 92, 40);
        b.Color4 = rgb(150, 120, 62);
        b.HoverColor1 = rgb(215, 182, 110);
        b.HoverColor2 = rgb(190, 155, 85);
        b.HoverColor3 = rgb(150, 115, 50);
        b.HoverColor4 = rgb(200, 165, 90);
        b.FrameInner = rgb(200, 175, 120);
        b.FrameOuter = rgb(110, 85, 40);
        b.HoverFrameInner = rgb(230, 205, 150);
        b.HoverFrameOuter = rgb(130, 100, 45);
        break;
    case rsSilver:
        b.Color1 = rgb(140, 150, 165);
        b.Color2 = rgb(115, 125, 140);
        b.Color3 = rgb(90, 100, 115);
        b.Color4 = rgb(112, 122, 138);
        b.HoverColor1 = rgb(175, 185, 200);
        b.HoverColor2 = rgb(145, 155, 170);
        b.HoverColor3 = rgb(105, 115, 130);
        b.HoverColor4 = rgb(140, 150, 168);
        b.FrameInner = rgb(170, 178, 190);
        b.FrameOuter = rgb(85, 92, 105);
        b.HoverFrameInner = rgb(195, 203, 215);
        b.HoverFrameOuter = rgb(95, 104, 118);
        break;
    // Unlike the three functions above, the default here is rsWindows7, not rsSilver, so a value
    // outside the enum gives silver ribbon colours with an rsWindows7-coloured menu button.
    case rsWindows7:
    default:
        b.Color1 = rgb(63, 119, 185);
        b.Color2 = rgb(43, 96, 173);
        b.Color3 = rgb(26, 65, 136);
        b.Color4 = rgb(48, 120, 180);
        b.HoverColor1 = rgb(122, 179, 236);
        b.HoverColor2 = rgb(80, 134, 210);
        b.HoverColor3 = rgb(16, 78, 175);
        b.HoverColor4 = rgb(28, 164, 245);
        b.FrameInner = rgb(122, 163, 208);
        b.FrameOuter = rgb(65, 106, 189);
        b.HoverFrameInner = rgb(122, 180, 237);
        b.HoverFrameOuter = rgb(68, 135, 213);
        break;
    }
    // Set after the switch, so every style gets the same light caption and hovering leaves its
    // colour unchanged.
    b.FontColor = rgb(239, 240, 241);
    b.HoverFontColor = rgb(239, 240, 241);
}

} // namespace zx
