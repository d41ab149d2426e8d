// The two range windows that follow a spreadsheet window's Range
// Association: the Range Highlighter, which colours the bound curve's role
// ranges in the grid and sets them, and Helpful Hints, which explains how to
// lay out the raw data of an auto-processing graph. At most one of each
// exists, bound to the spreadsheet window that showed it last.
#pragma once

#include <cstdint>

#include "sheet/CellRange.h"
#include "win/user.h"

class CSheetWindow;

// The Range Highlighter's message: wParam one of the codes below.
constexpr UINT WM_RANGE_HIGHLIGHTER = WM_USER + 102;
enum RangeHighlighterCode {
  kHighlighterBind = 0,       // lParam low word: the spreadsheet window, 0 none
  kHighlighterSetCurve = 1,   // lParam: the position in the curve list
  kHighlighterCheckRole = 2,  // lParam: the role index, -1 for None
  kHighlighterShowRange = 3,  // lParam: a CellRange pointer
  kHighlighterShowSelection = 4,
  kHighlighterRebuild = 5,  // lParam nonzero: the role's range also shown
};

struct RangeWindows {
  HWND highlighter;
  HWND hints;
};
RangeWindows& AppRangeWindows();

// The window that suits the Range Association: Helpful Hints for the raw
// data of a processed curve, the Range Highlighter for the rest, neither
// without an association. 0 when a window could not be made.
int ShowRangeAssociationWindows(HWND sheet_window);
void DestroyRangeHighlighter();
void DestroyHelpfulHints();
void DestroyRangeWindows();
// Right and bottom edges on the screen's, size and order kept.
void MoveToScreenCorner(HWND window);
// The selection changed: an open Range Highlighter shows it.
void NotifyRangeHighlighter();

// A row of the Helpful Hints table.
#pragma pack(push, 1)
struct HelpfulHintsRow {
  int16_t processKind;
  int16_t graphType;
  int16_t title, text, picture, sample;  // string, string, bitmap, bitmap
};
#pragma pack(pop)
static_assert(sizeof(HelpfulHintsRow) == 12);
// The first row for the graph type and processing kind; false for none.
bool FindHelpfulHintsRow(int graph_type, int process_kind, HelpfulHintsRow* out);
// Helpful Hints for the association's entry at `position` (both range
// windows closed first); 0 when its graph has no hints or no window was made.
int ShowHelpfulHints(CSheetWindow* object, int position);

// Appends a coloured range to the window's highlight list; false after
// "Insufficient memory".
bool AddSheetHighlight(CSheetWindow* object, const CellRange& range, COLORREF color);
