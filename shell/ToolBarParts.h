// What the tool bar's files share: its state block, its groups and buttons,
// and the routines each file offers the window procedure.
#pragma once

#include <cstdint>

#include "shell/ToolBar.h"
#include "win/gdi.h"
#include "win/user.h"

constexpr int kToolGroupBitmaps = 4;
constexpr int kMaxToolButtons = 25;
constexpr int kToolGroupTitleSize = 41;

// ToolButton flags.
constexpr uint16_t kToolGap = 0x01;      // a 10-pixel gap comes first
constexpr uint16_t kToolToggle = 0x02;   // a toggle button
constexpr uint16_t kToolDown = 0x04;     // the toggle is down
constexpr uint16_t kToolControl = 0x08;  // a child control window, not a picture

// ToolBarState flags.
constexpr uint8_t kToolPressed = 0x01;   // the tracked button is drawn down
constexpr uint8_t kToolTracking = 0x02;  // a press is tracked, the mouse captured

struct ToolButton {
  uint16_t bitmap;   // 0-3: which of the group bitmaps
  uint16_t cell;     // the 24-pixel column of that bitmap
  uint16_t command;  // or the control's id
  uint16_t flags;
  HWND control;
};

struct ToolGroup {
  char title[kToolGroupTitleSize];
  uint16_t pressedCommand;  // the last plain button pressed in the group
  int16_t count;
  ToolButton buttons[kMaxToolButtons];
};

struct ToolBarState {
  HWND window;
  HBITMAP tabBitmap;
  int16_t bitmapCount;
  HBITMAP bitmaps[kToolGroupBitmaps];
  int savedAccel;  // the accelerator table current before the font combo took the focus
  int16_t buttonTop, buttonWidth, buttonHeight;
  uint8_t flags;
  int16_t shownGroup;
  int16_t tabCount;
  ToolGroup groups[kToolTabCount];
  HFONT controlFont;
  HGLOBAL fontFamilies;  // HandleList of 50-byte font records
  HGLOBAL colors;        // HandleList of the named colours
};

ToolBarState* ToolBarStateOf(HWND bar);

// ToolBarGroups.cpp: the group tables and the controls.
bool BuildToolGroups(ToolBarState* s);
ToolButton* FindToolButton(ToolBarState* s, UINT command);
bool ToolEntryRect(const ToolBarState* s, int index, RECT* r);

// ToolBarPaint.cpp
void PaintToolBar(HWND bar, HDC dc, ToolBarState* s);
void InvalidateToolEntry(ToolBarState* s, UINT command, bool now);

// ToolBarFields.cpp: the shown values, Enter in a field, the spins.
void SetToolBarValue(ToolBarState* s, UINT id, LPARAM value);
void ApplyToolBarField(ToolBarState* s, int id);
void ToolBarSpin(ToolBarState* s, HWND spin, int code, int position);
void ShowToolBarFontName(ToolBarState* s, const LOGFONT* font);
void ApplyToolBarFontName(ToolBarState* s);
void ApplyToolBarFontSize(ToolBarState* s);
void ApplyToolBarColor(ToolBarState* s);
void ApplyToolBarZoom(ToolBarState* s);
