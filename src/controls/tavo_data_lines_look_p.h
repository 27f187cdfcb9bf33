#pragma once

// Colours, margins and font helpers of the meter list box's cards (private to the control library).

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>

inline const QColor kInactiveTitle(80, 116, 121);
inline const QColor kInactiveText(112, 124, 132);
inline const QColor kNoDataColor(127, 127, 127);
// The flat lowered bevel around the list.
inline const QColor kBevelColor(160, 160, 160);
// Room kept free at a card's right edge, so a cut text's "…" does not touch the frame.
constexpr int kTextRightMargin = 4;

// Height of a text line in the font (the classic text height of "X": ascent plus descent).
inline int textHeightX(const QFont &font)
{
    return QFontMetrics(font).height();
}

// Marks every property of the font as chosen, so a painter on the (bold) list box does not fill in
// the control font's weight or style for properties the caller left at their defaults.
inline QFont ownFont(QFont f)
{
    f.setFamilies(f.families().isEmpty() ? QStringList{f.family()} : f.families());
    f.setWeight(f.weight());
    f.setItalic(f.italic());
    f.setUnderline(f.underline());
    f.setStrikeOut(f.strikeOut());
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize());
    else
        f.setPointSizeF(f.pointSizeF());
    return f;
}
