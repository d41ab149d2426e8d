// The tool bar's three button groups, their layout, and the child controls
// of the Text and Main groups.
#include <cstring>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "res/misc.h"
#include "shell/ToolBarParts.h"
#include "ui/DialogLists.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Picture bitmaps by the index a button names.
enum : uint16_t { kFile = 0, kView = 1, kText = 2, kAnalysis = 3 };
// Fills the bitmap column of control entries. It equals kFile, so code that draws must test
// kToolControl before using the bitmap index, as PaintButtons does.
constexpr uint16_t kNone = 0;

// The constant part of a ToolButton, in the same field order; BuildGroup adds the window handle.
// For a control entry `command` is the child window's id.
struct ButtonRow {
  uint16_t bitmap, cell, command, flags;
};

// Rows run from left to right, and ToolEntryRect adds up their widths and gaps. The controls
// themselves sit at the fixed positions below, so adding or removing a row before a control means
// moving that constant too.
constexpr ButtonRow kMainGroup[] = {
    {kFile, 0, IDM_NEW_CHART, 0},
    {kFile, 1, IDM_NEW_SHEET_TOOL, 0},
    {kFile, 2, IDM_OPEN_CHART, 0},
    {kFile, 3, IDM_SAVE, 0},
    {kFile, 4, IDM_PRINT_NOW, 0},
    {kFile, 5, IDM_CUT, kToolGap},
    {kFile, 6, IDM_COPY, 0},
    {kFile, 7, IDM_PASTE, 0},
    {kFile, 8, IDM_UNDO, kToolGap},
    {kView, 2, IDM_FILL_SWITCH, kToolGap | kToolToggle},
    {kView, 3, IDM_COLOR, 0},
    {kView, 4, IDM_FRAME_SINGLE, kToolGap | kToolToggle},
    {kView, 5, IDM_FRAME_OFFSET, kToolToggle},
    {kView, 6, IDM_FRAME_RAISED, kToolToggle},
    {kView, 7, IDM_ZOOM, kToolGap | kToolToggle},
    {kView, 8, IDM_ZOOM_FIT, 0},
    {kNone, 0, IDC_TOOLBAR_ZOOM, kToolControl},
    {kNone, 0, IDC_TOOLBAR_ZOOM_SPIN, kToolControl},
    {kView, 9, IDM_ROTATE_GRAPH, kToolGap},
    {kFile, 9, IDM_SPREADSHEET, kToolGap},
    {kView, 1, IDM_STOP_REDRAW, kToolGap},
    {kView, 0, IDM_REDRAW, 0},
};

constexpr ButtonRow kTextGroup[] = {
    {kNone, 0, IDC_TOOLBAR_FONT_NAME, kToolControl},
    {kNone, 0, IDC_TOOLBAR_FONT_SIZE, kToolGap | kToolControl},
    {kNone, 0, IDC_TOOLBAR_SIZE_SPIN, kToolControl},
    {kNone, 0, IDC_TOOLBAR_COLOR, kToolGap | kToolControl},
    {kText, 0, IDM_BOLD, kToolGap | kToolToggle},
    {kText, 1, IDM_ITALIC, kToolToggle},
    {kText, 2, IDM_UNDERLINE, kToolToggle},
    {kText, 3, IDM_ALIGN_LEFT, kToolGap | kToolToggle},
    {kText, 4, IDM_ALIGN_CENTRE, kToolToggle},
    {kText, 5, IDM_ALIGN_RIGHT, kToolToggle},
    {kText, 6, IDM_ALIGN_JUSTIFY, kToolToggle},
    {kView, 1, IDM_STOP_REDRAW, kToolGap},
    {kView, 0, IDM_REDRAW, 0},
};

// A command may appear in several groups, because lookups search the shown group. Within one group
// it must be unique: the first match wins.
constexpr ButtonRow kAnalysisGroup[] = {
    {kFile, 1, IDM_NEW_SHEET_TOOL, 0},
    {kAnalysis, 0, IDM_EXPLORE_DATA, kToolGap | kToolToggle},
    {kAnalysis, 2, IDM_FORMULA_SOLVER, 0},
    {kView, 9, IDM_ROTATE_GRAPH, 0},
    {kFile, 9, IDM_SPREADSHEET, kToolGap},
    {kView, 1, IDM_STOP_REDRAW, kToolGap},
    {kView, 0, IDM_REDRAW, 0},
};

struct GroupTable {
  UINT title;
  const ButtonRow* rows;
  int count;
};

// The position in this table is the tab index that SelectToolGroup takes and the index into
// ToolBarState::groups.
constexpr GroupTable kGroups[kToolTabCount] = {
    {IDS_TOOL_GROUP_MAIN, kMainGroup, static_cast<int>(std::size(kMainGroup))},
    {IDS_TOOL_GROUP_TEXT, kTextGroup, static_cast<int>(std::size(kTextGroup))},
    {IDS_TOOL_GROUP_ANALYSIS, kAnalysisGroup, static_cast<int>(std::size(kAnalysisGroup))},
};

constexpr int kGapWidth = 10;
constexpr int kFirstX = 6;
// The 57 is the left edge of 6, five gaps of 10 before the field, and one pixel more, which the
// last button's cell paints beyond its own width. With 24-pixel buttons: 384 + 57 = 441.
constexpr int kZoomFieldX = 441;  // 16 button widths and 57
constexpr int kFieldWidth = 55, kSpinWidth = 18;
// The Text group's positions follow the same sum as ToolEntryRect: 6 + 160 + a gap of 10 = 176 for
// the size field, + 50 = 226 for its spin, + 18 + 10 = 254 for the colours. The combo height
// includes the dropped-down list.
constexpr int kFontComboX = 6, kFontComboWidth = 160, kComboHeight = 172;
constexpr int kSizeFieldX = 176, kSizeFieldWidth = 50, kSizeSpinX = 226;
constexpr int kColorComboX = 254, kColorComboWidth = 100, kColorItemHeight = 14;
constexpr DWORD kSpinStyle = 0x19;

// The controls are created without WS_VISIBLE and stay hidden until SelectToolGroup shows their
// group. For a child window the menu argument carries the control id.
HWND MakeControl(ToolBarState* s, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id) {
  HWND c = CreateWindow(cls, text, WS_CHILD | style, x, y, w, h, s->window, HMENU(static_cast<uint16_t>(id)),
                        AppInstance(), nullptr);
  if (c && s->controlFont && std::strcmp(cls, "ZGMicroScroll") != 0)
    SendMessage(c, WM_SETFONT, s->controlFont.value, 0);
  return c;
}

// Fields start one pixel below the button top and are one pixel shorter, so they end level with
// the buttons; spins take the full height. An id without a case gives a null handle, which makes
// BuildGroup fail.
HWND MakeGroupControl(ToolBarState* s, UINT id) {
  const int top = s->buttonTop, field_top = s->buttonTop + 1, field_h = s->buttonHeight - 1;
  switch (id) {
    case IDC_TOOLBAR_ZOOM:
      return MakeControl(s, "edit", "", WS_BORDER | ES_AUTOHSCROLL, kZoomFieldX, field_top, kFieldWidth, field_h, id);
    case IDC_TOOLBAR_ZOOM_SPIN:
      return MakeControl(s, "ZGMicroScroll", "1,10000,100", kSpinStyle, kZoomFieldX + kFieldWidth, top, kSpinWidth,
                         s->buttonHeight, id);
    case IDC_TOOLBAR_FONT_NAME:
      return MakeControl(s, "combobox", "", WS_VSCROLL | CBS_SORT | CBS_DROPDOWN, kFontComboX, field_top,
                         kFontComboWidth, kComboHeight, id);
    case IDC_TOOLBAR_FONT_SIZE:
      return MakeControl(s, "edit", "", WS_BORDER | ES_AUTOHSCROLL, kSizeFieldX, field_top, kSizeFieldWidth, field_h,
                         id);
    case IDC_TOOLBAR_SIZE_SPIN:
      return MakeControl(s, "ZGMicroScroll", "1,255,24", kSpinStyle, kSizeSpinX, top, kSpinWidth, s->buttonHeight, id);
    case IDC_TOOLBAR_COLOR:
      return MakeControl(s, "combobox", "", WS_VSCROLL | CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST, kColorComboX, field_top,
                         kColorComboWidth, kComboHeight, id);
    default: return HWND();
  }
}

void FillFontCombo(ToolBarState* s, HWND combo) {
  FillFaceCombo(combo, s->fontFamilies);
  // Item -1 stands for the selection field, so this sets the height of the closed combo box and
  // not that of the list rows.
  SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), s->buttonHeight - 2);
}

void FillColorCombo(ToolBarState* s, HWND combo) {
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  FillComboFromList(s->window, IDC_TOOLBAR_COLOR, s->colors);
  SendMessage(combo, WM_SETREDRAW, 1, 0);
}

bool BuildGroup(ToolBarState* s, int index) {
  const GroupTable& table = kGroups[index];
  ToolGroup& g = s->groups[index];
  if (LoadString(AppInstance(), table.title, g.title, sizeof g.title) <= 0) g.title[0] = 0;
  // The button array has a fixed size of 25, so the count is checked before anything is written to
  // it. The longest table, the Main group, has 22 rows.
  if (table.count > kMaxToolButtons) return false;
  for (int i = 0; i < table.count; ++i) {
    const ButtonRow& row = table.rows[i];
    ToolButton& b = g.buttons[i];
    b = ToolButton{row.bitmap, row.cell, row.command, row.flags, HWND()};
    if (row.flags & kToolControl) {
      b.control = MakeGroupControl(s, row.command);
      if (!b.control) return false;
      if (row.command == IDC_TOOLBAR_FONT_NAME) FillFontCombo(s, b.control);
      if (row.command == IDC_TOOLBAR_COLOR) FillColorCombo(s, b.control);
    }
    // The count moves on only after the entry is complete. If a control cannot be created, the
    // group ends before it, and loops over the group do not meet an entry with a null control.
    g.count = static_cast<int16_t>(i + 1);
  }
  return true;
}

// The control's own visibility, whether or not the tool bar is shown.
bool Shown(HWND control) { return control && (GetWindowLong(control, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace

// The window, button metrics, control font, font families and colours in the state must be set
// first, as the controls are placed and filled from them. The first failure stops the build; what
// was created until then stays in the state.
bool BuildToolGroups(ToolBarState* s) {
  for (int i = 0; i < kToolTabCount; ++i)
    if (!BuildGroup(s, i)) return false;
  return true;
}

// The result points into the state's own array, so callers can change its flags in place or derive
// the entry's index from it.
ToolButton* FindToolButton(ToolBarState* s, UINT command) {
  if (!s || s->shownGroup < 0) return nullptr;
  ToolGroup& g = s->groups[s->shownGroup];
  for (int i = 0; i < g.count; ++i)
    if (g.buttons[i].command == command) return &g.buttons[i];
  return nullptr;
}

// Positions are not stored but added up from the left at each call. In the Main group with
// 24-pixel buttons, entry 5 has five buttons and its own gap before it: 6 + 120 + 10 = 136.
bool ToolEntryRect(const ToolBarState* s, int index, RECT* r) {
  if (!s || s->shownGroup < 0) return false;
  const ToolGroup& g = s->groups[s->shownGroup];
  if (index < 0 || index >= g.count) return false;
  int x = kFirstX;
  for (int i = 0; i <= index; ++i) {
    const ToolButton& b = g.buttons[i];
    if (b.flags & kToolGap) x += kGapWidth;
    int width = s->buttonWidth;
    if (b.flags & kToolControl) {
      RECT c;
      // GetWindowRect answers in screen coordinates, so just the difference is used. A control's
      // width comes from its window, whether it is visible or not.
      GetWindowRect(b.control, &c);
      width = c.right - c.left;
    }
    if (i == index) {
      *r = RECT{x, s->buttonTop, x + width, s->buttonTop + s->buttonHeight};
      return true;
    }
    x += width;
  }
  return false;
}

BOOL GetToolButtonRect(HWND bar, UINT command, RECT* r) {
  ToolBarState* s = ToolBarStateOf(bar);
  ToolButton* b = FindToolButton(s, command);
  if (!b) return FALSE;
  return ToolEntryRect(s, static_cast<int>(b - s->groups[s->shownGroup].buttons), r);
}

BOOL GetToolTabRect(HWND bar, int tab, RECT* r) {
  ToolBarState* s = ToolBarStateOf(bar);
  if (!s || tab < 0 || tab >= s->tabCount) return FALSE;
  // The pitch is one pixel less than the width, so neighbouring tabs share a column: tab 0 spans 6
  // to 86 and tab 1 spans 85 to 165.
  constexpr int kTabPitch = 79, kTabLeft = 6, kTabWidth = 80, kTabTop = 5, kTabBottom = 28;
  *r = RECT{kTabPitch * tab + kTabLeft, kTabTop, kTabPitch * tab + kTabLeft + kTabWidth, kTabBottom};
  return TRUE;
}

void SelectToolGroup(HWND bar, int index) {
  ToolBarState* s = ToolBarStateOf(bar);
  if (!s || index < 0 || index >= s->tabCount) return;
  // A negative index means that no group has been shown yet. Picture buttons have a null control,
  // which Shown answers with false.
  if (s->shownGroup >= 0) {
    ToolGroup& old = s->groups[s->shownGroup];
    for (int i = 0; i < old.count; ++i)
      if (Shown(old.buttons[i].control)) ShowWindow(old.buttons[i].control, SW_HIDE);
  }
  s->shownGroup = static_cast<int16_t>(index);
  ToolGroup& g = s->groups[index];
  // SW_SHOWNA shows a control without activating it, so changing the tab does not take the
  // keyboard from the document.
  for (int i = 0; i < g.count; ++i)
    if (g.buttons[i].control && !Shown(g.buttons[i].control)) ShowWindow(g.buttons[i].control, SW_SHOWNA);
  // No erase is needed because PaintFace fills the whole client area.
  InvalidateRect(bar, nullptr, FALSE);
}

int ShownToolGroup(HWND bar) {
  ToolBarState* s = ToolBarStateOf(bar);
  return s ? s->shownGroup : -1;
}
