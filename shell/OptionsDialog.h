// Tools > Options: the program's switches and the defaults new chart
// elements are made with, edited by category in a working copy that OK
// writes back to the options and the settings file.
#pragma once

#include <cstdint>

#include "base/FontRecord.h"
#include "shell/AppOptions.h"
#include "win/user.h"

// The element kinds the dialog edits the text of (kind 8, the general page, is not one).
constexpr int kOptionKinds = 8;

struct OptionsDialogState {
  HWND dialog;
  HGLOBAL fontFamilies;  // HandleList of font records
  HGLOBAL colors;        // HandleList of the named colours
  int16_t showMousePos, noSpreadsheet, quickStart, processAutoRecalc;
  int16_t category;  // -1 before the first
  uint16_t page;     // the page template shown, 0 for none
  FontRecord fonts[kOptionKinds];
  COLORREF textColors[kOptionKinds];
  ParagraphLayout paragraphs[kOptionKinds];
  int16_t charEditable[kOptionKinds];
  int16_t paragraphEditable[kOptionKinds];
  uint8_t numberFormatFlags[kOptionKinds], numberFormatKind[kOptionKinds], numberFormatDecimals[kOptionKinds];
  int16_t graphWidth, graphHeight, graphLineWeight, filledBackground;
  COLORREF graphLineColor, graphFillColor;
  int16_t axisLineWeight, gridWeight, tickWeight, tickLength;
  COLORREF axisLineColor;
};

void RunOptionsDialog(AppOptions* options);
BOOL CALLBACK OptionsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// The page template of a category; 0 for a code above 8.
uint16_t OptionsPageForCategory(int code);
void FillOptionsPageLists(OptionsDialogState* s);
void ShowOptionsPage(OptionsDialogState* s);
void ReadOptionsPage(OptionsDialogState* s);
// A spin of the shown page moved: its field steps within the spin's range.
void OptionsSpin(OptionsDialogState* s, HWND spin, int code, int position);
