// Filling combo and list boxes of dialogs: colour lists, the fill patterns
// and string-table lists. Each answers 0 when the dialog has no such control.
#pragma once

#include "win/base.h"

// Adds every item handle of the colour list as an item, with the box's
// redrawing switched off; the caller switches it on again.
int FillComboFromList(HWND dialog, int id, HGLOBAL list);
// The colour of the selected item when its handle is in the list; 0 (black)
// otherwise.
COLORREF GetColorComboValue(HWND dialog, int id, HGLOBAL list);
// Selects the first item of that colour, else clears the selection.
int SelectColorComboValue(HWND dialog, int id, HGLOBAL list, COLORREF color);
// Adds the fourteen pattern indices as items, with redrawing off.
int FillPatternCombo(HWND dialog, int id);
// Replaces the box's items by the strings of string-table list `string_id`
// (up to the first empty one), selects `selection` and redraws.
int FillComboFromStrings(HWND dialog, int id, UINT string_id, int selection);
int FillListFromStringList(HWND dialog, int id, UINT string_id, int selection);
// The item data of the combo box's selection, or of the item whose text is
// the typed text (ignoring case) when nothing is selected; -1 when none.
int ComboChosenData(HWND dialog, int id);
