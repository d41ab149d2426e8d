// What the frame asks of parts of the program written elsewhere: the chart and
// spreadsheet windows, help, the gallery and the document exchange. Each
// service is a slot that its owner fills from its own Register...() call,
// which start-up makes (StartSubsystems); the frame skips an empty slot.
#pragma once

#include <cstddef>

#include "win/user.h"

class ChartDoc;
class Worksheet;

struct FrameServices {
  // A click on the frame itself ends data-point editing, the text editor and
  // the current tool.
  void (*endActivePageModes)();
  void (*endCurrentTool)();
  // The in-place text editor gained (true) or lost the focus: the keys then
  // translate by the text-editing accelerators, else by the chart's.
  void (*useTextEditorKeys)(bool editor_focused);
  // Opens dropped chart or data files, embeds any other file. Without it the
  // drop is only given back.
  void (*handleDroppedFile)(HDROP drop);
  // Mirrors the current attributes on the tool bar; the second makes the
  // selection's attributes current first.
  void (*showAttrsOnToolbar)();
  void (*syncToolbarWithSelection)();
  // Words the File menu's Save items by whether the page window's document
  // is embedded (the OLE server's).
  void (*updateEmbeddingMenus)(HWND page_window);
  // The directory stored under a key of the settings file's directories
  // section, the current directory when none is; its length. Buffers hold
  // at least 260 characters.
  int (*readDirectorySetting)(char* buffer, UINT key_id);
  // The Spreadsheet Functions list: TRUE when a function was chosen, its
  // call pattern then in the buffer (cut to its size) when one is given.
  BOOL (*chooseSpreadsheetFunction)(char* pattern, size_t size);
  // QuickStart's third picture: a new graph chosen from the gallery.
  int (*graphGalleryDialog)(HWND owner, HWND page_window, void* worksheet, int category, int three_d);
};
FrameServices& AppFrameServices();

// The command and menu handlers of the two kinds of MDI children. A command
// handler answers nonzero when it took the command.
struct ChildHandlers {
  int (*chartCommand)(HWND child, UINT id, LPARAM lp);
  int (*sheetCommand)(HWND child, UINT id, LPARAM lp);
  void (*chartMenus)(HWND frame, HMENU menu);
  void (*sheetMenus)(HWND frame, HMENU menu);
  // Cells of a worksheet changed: the charts reading it follow (recalculating
  // first when asked).
  void (*sheetChanged)(ChartDoc* doc, Worksheet* sheet, int recalc);
  // The tool bar's face (a LOGFONT*), size (twips) or colour (a COLORREF)
  // applied to the spreadsheet window's selected cells, which are repainted
  // and their document marked modified; nonzero when applied.
  int (*sheetTextFormat)(HWND child, int property, LPARAM value);
};
ChildHandlers& AppChildHandlers();

// What sheetTextFormat applies.
constexpr int kSheetTextColor = 4;
constexpr int kSheetTextFont = 5;
constexpr int kSheetTextSize = 6;
