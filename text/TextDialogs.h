// The text format dialogs: paragraph spacing, alignment and indents,
// character position, the alignment codes the spreadsheet shares, and the
// font dialog with the program's hook. Each runs modally and answers 1 on
// OK; the records passed in are only written on OK.
#pragma once

#include <cstdint>

#include "base/FontRecord.h"
#include "win/user.h"

// Bits of a selection's font that differ within it.
constexpr uint8_t kMixedFace = 0x01;
constexpr uint8_t kMixedSize = 0x02;
constexpr uint8_t kMixedStyle = 0x04;  // weight or italic
constexpr uint8_t kMixedStrikeOut = 0x08;
constexpr uint8_t kMixedUnderline = 0x10;
constexpr uint8_t kMixedColour = 0x20;

// The spacing, alignment and, with `format`, the indents of a paragraph.
// The masks start as given (zeroed by the caller); a field the user touched
// gets 0xFF bytes.
int RunParagraphFormatDialog(HWND owner, ParagraphLayout* layout, ParagraphLayout* layout_mask, ParagraphFormat* format,
                             ParagraphFormat* format_mask);

// Alignment codes of the Alignment dialog.
enum AlignmentCode { kAlignGeneral = 0, kAlignCodeLeft, kAlignCodeCentre, kAlignCodeRight, kAlignCodeJustified };
// 1 only when the dialog ended with OK and a choice was clicked.
int RunAlignmentDialog(HWND owner, int* code);

// Normal, subscript or superscript by an amount: the vertical offset in twips.
int RunCharacterPositionDialog(HWND owner, int16_t* offset);

// The font dialog on `font` (height in twips) and its colour; `mixed` (or
// null) holds the kMixed bits of the selection, and the bits of what the
// user touched are cleared. `printer` lists the printer's fonts too; 0 uses
// the screen's.
int RunChooseFont(HWND owner, FontRecord* font, COLORREF* colour, uint8_t* mixed, HDC printer);
// The same on the active document's printer when there is one.
int ChooseFontDialog(HWND owner, FontRecord* font, COLORREF* colour, uint8_t* mixed);
// The font dialog's hook: the program's dialog look, and which fields the
// user touched.
UINT ZGCHOOSEFONTHOOK(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
