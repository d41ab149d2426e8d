// The File menu: opening chart documents and data files, the recent files,
// saving a chart or a worksheet under its name or a new one, and Close All.
// The frame's command routing and the child windows' handlers call these.
#pragma once

#include "win/base.h"

class ChartDoc;
class Worksheet;

// Opens a chart document or a data file: the path given (a chart document
// whatever its name), or one chosen in the Open dialog of every readable type
// (`allTypes`) or of chart documents. 1 when something was opened.
int OpenDocumentCommand(int allTypes, const char* path);
// Reads a data file of `type` (-1: by the name's extension) into a new
// worksheet of the chart window's document, shown in a spreadsheet window.
// A file that cannot be read leaves the document as it was.
int OpenSpreadsheetFile(HWND chart, const char* path, int type);
// Reads a data file into a new worksheet added to the document (named by
// the path, ";2" and on for a second one); null when it cannot be read or
// the document takes no more worksheets.
Worksheet* LoadDataFileSheet(ChartDoc* doc, const char* path, int type, int* index);
// File > New: with any window open, the New File dialog chooses a chart or a
// new worksheet of the current chart; with none, a chart. The new window, or
// 0 when cancelled or it could not be made.
HWND NewFileCommand();
// Recent file n (0-3): opened, or "Cannot open %s" when it is gone.
int OpenRecentFile(int n);

// The Save As dialog for a chart: the chosen path names the document and,
// unless `keepTitle`, titles the window. Nothing is written.
int ChooseSavePageName(HWND chart, int keepTitle);
// Writes a chart window's document under its name (a spreadsheet window's
// worksheet to its data file). Unless `noNotify`, the document is then no
// longer modified.
int SaveDocumentWindow(HWND child, int newName, int noNotify);
// Save and Save As of a chart window: an unnamed chart asks its name first.
int SaveChartCommand(HWND chart, int askName);
// Save Data: the worksheet of the selected curve written back to the .DAT
// file it was read from; 0 for anything else.
int SaveCurveDataFile();
// Writes the worksheet to a .DAT file chosen in the Save dialog.
int SaveWorksheetAs(Worksheet* ws);
// Closes chart windows with their spreadsheet windows, first to last, until
// one stays open (its question was cancelled) or none is left.
void CloseAllDocuments();
// The document's window records from the windows that show it, topmost first.
void BuildWindowRecords(ChartDoc* doc);

// Puts the File commands, and the rest of what spreadsheet windows ask of
// the frame, into their slots (sheet/window/SheetFrameSlots.h).
void RegisterSheetFrameSlots();
