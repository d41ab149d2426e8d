// Font, colour and paragraph changes made to the selected objects of a chart
// page while no text editor is open: the rich text of text objects takes the
// change on every character or paragraph, other objects in their own
// attribute block.
#pragma once

#include "win/user.h"

// Format types: 1 ParagraphLayout, 2 ParagraphFormat, 3 font record,
// 4 CharFormat. A null mask changes the whole record.
// Every selected object of the window's page; true when one changed.
bool ApplyFormatToSelection(HWND chart, const void* record, const void* mask, int type);
// True when the object changed.
bool ApplyFormatToObject(HGLOBAL object, const void* record, const void* mask, int type);
