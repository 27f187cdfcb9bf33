#pragma once

#include <QColor>

// Colour styles shared by the program's report list views and owner-drawn list boxes.
enum TDSGStyle { dsStandard, dsWindows7 };

// How a report list view compares two cell texts when it sorts by a column.
enum TSortStyle { sAlphaNum, sNumeric, sDateTime };

// Drawing colours of a report list view: header gradients, row gradients, lines and shaded rows.
struct TListViewColors
{
    QColor HeaderColor1;
    QColor HeaderColor2;
    QColor HeaderColor3;
    QColor HeaderColor4;
    QColor BarColor1;
    QColor BarColor2;
    QColor BarSelected1;
    QColor BarSelected2;
    QColor BarFocused1;
    QColor BarFocused2;
    QColor LineColor;
    QColor LineFocused;
    QColor ModsColor1;
    QColor ModsColor2;
    TDSGStyle Style = dsStandard;

    TListViewColors() { setStyle(dsStandard); }
    explicit TListViewColors(TDSGStyle style) { setStyle(style); }

    // Replaces every colour with the style's set.
    void setStyle(TDSGStyle style);

    bool operator==(const TListViewColors &other) const = default;
};

// Drawing colours of an owner-drawn list box: the list view's set without the header colours.
struct TListColors
{
    QColor BarColor1;
    QColor BarColor2;
    QColor BarSelected1;
    QColor BarSelected2;
    QColor BarFocused1;
    QColor BarFocused2;
    QColor LineColor;
    QColor LineFocused;
    QColor ModsColor1;
    QColor ModsColor2;
    TDSGStyle Style = dsStandard;

    TListColors() { setStyle(dsStandard); }
    explicit TListColors(TDSGStyle style) { setStyle(style); }

    // Replaces every colour with the style's set.
    void setStyle(TDSGStyle style);

    bool operator==(const TListColors &other) const = default;
};
