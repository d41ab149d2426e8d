// What a spreadsheet window asks of the frame and the chart windows above it:
// the entry bar shown in the frame's layout, the chart window redrawn, a
// graph added, and the File commands, which join documents, windows and
// files. The shell fills each slot from RegisterSheetFrameSlots(), which
// start-up makes; an empty slot is skipped and the command does nothing.
#pragma once

#include "win/user.h"

class ChartDoc;
class Worksheet;

struct SheetFrameSlots {
  // Shows or hides the entry bar, the frame laid out again for it.
  void (*showEntryBar)(bool show);
  // The chart window's page drawn again, erased first.
  void (*redrawChart)(HWND chart_window);
  // Add Graph: Graph Selection, then a new graph of the window's worksheet.
  void (*addGraph)(HWND sheet_window);
  // Save and Save As of the chart window; an unnamed chart asks its name.
  int (*saveChart)(HWND chart_window, int ask_name);
  // Writes the window's worksheet to its data file.
  int (*saveDocumentWindow)(HWND child, int new_name, int no_notify);
  // Writes the worksheet to a .DAT file chosen in the Save dialog.
  int (*saveWorksheetAs)(Worksheet* sheet);
  // Reads a data file into a new worksheet of the document; null when it
  // cannot be read or the document takes no more worksheets.
  Worksheet* (*loadDataFileSheet)(ChartDoc* doc, const char* path, int type, int* index);
};
SheetFrameSlots& AppSheetFrameSlots();
