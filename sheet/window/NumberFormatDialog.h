// The Number Format dialog: a format of the chart document's list picked by
// category, a new template typed, formats that are not built in deleted,
// and a sample of the value as the format shows it. The page state and its
// handlers also serve the "Numbers" page of the tabbed formatting dialogs.
#pragma once

#include <cstdint>

#include "win/user.h"

class ChartDoc;

struct NumberFormatRequest {
  ChartDoc* document = nullptr;
  HWND owner;
  double sampleValue = 0;
  int16_t hasSample = 0;
  int16_t formatIndex = -1;  // in: the current format, -1 for General; out: the chosen one
};

struct NumberFormatPageState {
  ~NumberFormatPageState();
  HWND dialog;
  NumberFormatRequest* request = nullptr;
  HGLOBAL* list = nullptr;  // the document's list, or `ownList` built for it
  HGLOBAL ownList;
  int16_t listChanged = 0;
  int16_t currentIndex = 0;
  COLORREF sampleColour = 0;
  char sampleText[41] = {};
  HFONT font;
  bool ended = false;
};

// 1 after OK (the request's index the chosen one), 0 after Cancel; formats
// added or deleted stay either way.
int RunNumberFormatDialog(NumberFormatRequest* request);

void InitNumberFormatPage(NumberFormatRequest* request, NumberFormatPageState* state);
// Hands a list built for a document without one to it; the document's own
// list is edited in place and never freed here.
void EndNumberFormatPage(NumberFormatPageState* state);
void NumberFormatPageInit(HWND dialog, NumberFormatPageState* state);
// Nonzero when the control's notification was handled.
int NumberFormatPageCommand(int id, HWND control, int notification, NumberFormatPageState* state);
// OK: the typed template found or added; false (the dialog stays) after
// "Number format template not valid.".
BOOL NumberFormatPageApply(NumberFormatPageState* state);
void ShowSelectedNumberFormat(NumberFormatPageState* state);
void PreviewNumberFormatTemplate(const char* text, NumberFormatPageState* state);
void DrawNumberFormatSample(HDC dc, NumberFormatPageState* state);
