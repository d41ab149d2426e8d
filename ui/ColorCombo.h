// The owner-drawn items of colour and fill-pattern combo boxes: a swatch and
// the name, the selection and focus shown by inverting the item.
#pragma once

#include "win/base.h"

struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

// WM_DRAWITEM of a colour combo box whose item data are items of `list`.
void DrawColorComboItem(const DRAWITEMSTRUCT* item, HGLOBAL list);
// WM_MEASUREITEM of colour and pattern combo boxes: the display font's
// ascent and internal leading, plus 2.
void MeasureComboItem(MEASUREITEMSTRUCT* item);
// WM_DRAWITEM of a fill-pattern combo box (item data: the pattern index),
// the swatch painted in the given colours.
void DrawFillListItem(const DRAWITEMSTRUCT* item, COLORREF foreground, COLORREF background);
