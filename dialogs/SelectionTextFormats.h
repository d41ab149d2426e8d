// Font, colour and paragraph changes made to the selected objects of a chart
// page while no text editor is open: the rich text of text objects and axis
// titles takes the change on every character or paragraph, curves in the
// overrides of their selected elements, other objects in their own
// attribute block. The reverse question too: which font the selection has
// and which of its fields differ across it.
#pragma once

#include <cstdint>

#include "base/FontRecord.h"
#include "base/TaggedRecord.h"
#include "win/user.h"

class ChartDoc;
struct StyleAttrs;

// Format types: 1 ParagraphLayout, 2 ParagraphFormat, 3 font record,
// 4 CharFormat. A null mask changes the whole record.
// Every selected object of the window's page; true when one changed.
bool ApplyFormatToSelection(HWND chart, const void* record, const void* mask, int type);
// True when the object changed.
bool ApplyFormatToObject(HGLOBAL object, const void* record, const void* mask, int type);
// The change on all of a stored text whose formats start from the attribute
// block's; its blocks are replaced. False leaves the text as it was.
bool ApplyFormatToTextData(ChartDoc* doc, TextData* text, const StyleAttrs& attrs, const void* record, const void* mask,
                           int type);

// While a data point is edited its font takes the record under its mask
// (or the whole record) and, when given, the colour; found or added in the
// document's font list. False when no point is edited or the list is full.
bool ApplyFontToEditedPoint(const FontRecord* font, const FontRecord* mask, const COLORREF* colour);

// The font and colour of the first selected object that has one, and the
// kMixed bits (text/TextDialogs.h) of what differs within or across the
// selected objects; false when none has a font.
bool GetSelectionFont(HWND chart, FontRecord* font, COLORREF* colour, uint8_t* mixed);
