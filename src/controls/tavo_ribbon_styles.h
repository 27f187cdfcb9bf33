#pragma once

#include <QColor>
#include <QString>

class QMenu;

// Colour styles of the ribbon; each loads a fixed set into the ribbon, its tool bars and buttons.
enum TTavoRibbonStyle { rsSilver, rsBlack, rsOffice2010, rsWindows7, rsSymphony };

// Menu font choice: the screen's menu font, "Tahoma" 8, "Tahoma" 10, or leave the font as it is.
enum TTavoRibbonFontStyle { rfsSystem, rfsStandard, rfsLarge, rfsDefault };

// What a tool button is: a command button, a separator between groups, or the separator that
// closes a tool bar.
enum TTavoRibbonButtonMode { bmButton, bmGroup, bmSeparator };

// Colours of the tab row and of the ribbon's own background.
struct TTavoRibbonMenuColors
{
    QColor TabHover1, TabHover2;
    QColor TabActive1, TabActive2;
    QColor TabFrameActive, TabFrameHover;
    QColor TabInnerFrameActive, TabInnerFrameHover;
    QColor TabInactiveFont, TabActiveFont, TabHoverFont;
    QColor TabBackColor;
    QColor BarColor1, BarColor2, BarBottomLine;
};

// Colours of one tool bar (background gradient, caption band text, bottom line).
struct TTavoRibbonToolBarColors
{
    QColor BarColor1, BarColor2, BarCaption, BarBottomLine;
};

// Colours of the tool buttons: the two gradients (top 25 pixels, rest) and the frame for the hover
// and the pressed state, the caption colours and the separators.
struct TTavoRibbonButtonColors
{
    QColor HoverColor1, HoverColor2, HoverColor3, HoverColor4, HoverFrame;
    QColor DownColor1, DownColor2, DownColor3, DownColor4, DownFrame;
    QColor FontColor, FontDisabled;
    QColor SeparatorStart, Separator, SeparatorEnd, SeparatorLight;
};

// The application-menu button: caption, visibility, its popup and its colours for the normal and
// the hover state (two vertical gradients, an inner and an outer frame, the caption colour).
struct TTavoRibbonMenuButtonPropertys
{
    QString Caption = QStringLiteral("Menü");
    bool ShowButton = true;
    QMenu *PopupMenu = nullptr;
    QColor Color1, Color2, Color3, Color4;
    QColor HoverColor1, HoverColor2, HoverColor3, HoverColor4;
    QColor FrameInner, FrameOuter, HoverFrameInner, HoverFrameOuter;
    QColor FontColor, HoverFontColor;
};

namespace zx {

// Height of the ribbon's tab row: the tool bars sit right below it, and a collapsed ribbon is
// just this row.
constexpr int kTabRowHeight = 25;

TTavoRibbonMenuColors ribbonMenuColors(TTavoRibbonStyle style);
TTavoRibbonToolBarColors ribbonToolBarColors(TTavoRibbonStyle style);
TTavoRibbonButtonColors ribbonButtonColors(TTavoRibbonStyle style);
// Copies the style's colours into the menu button, keeping caption, visibility and popup.
void applyMenuButtonColors(TTavoRibbonStyle style, TTavoRibbonMenuButtonPropertys &button);

} // namespace zx
