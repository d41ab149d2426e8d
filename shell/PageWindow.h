// Chart windows: the MDI child that owns a chart document, its drawing window
// and scroll bars, the zoom and scroll arithmetic, and the commands that make,
// name and close chart windows.
#pragma once

#include <cstdint>

#include "base/MdiChildren.h"
#include "win/user.h"

class ChartDoc;
class Worksheet;
struct PrintSetup;

LRESULT PageChildWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
LRESULT ViewWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// The document of a chart window; null for any other window.
ChartDoc* PageWindowDoc(HWND window);

// ---- View arithmetic, in page twips -----------------------------------------------
// num / den as a 16-bit zoom pair: both scaled down together into 1 ... 32767.
void ScalePair(int64_t num, int64_t den, int16_t* outNum, int16_t* outDen);
// A zoom pair and view origin that fit a page into a client of w x h pixels.
struct PageFit {
  int16_t zoomNum, zoomDen;
  int32_t originX, originY;
};
PageFit FitPageToClient(const PrintSetup& page, int w, int h, int dpiX, int dpiY);

// Which bars a fixed zoom needs on a client of w x h pixels, and the origin
// that centres the view on (x, y).
struct PageBars {
  bool horizontal, vertical;
  int32_t originX, originY;
  int32_t rangeX, rangeY;  // each bar's maximum; the minimum is 0
};
PageBars PlacePageBars(const PrintSetup& page, int w, int h, int zoomNum, int zoomDen, int32_t x, int32_t y,
                       int dpiX, int dpiY);

void LayoutPageWindow(HWND window);
void UpdatePageView(HWND window);
void FitPageView(HWND window);
void SetPageScrollBars(HWND window, int32_t x, int32_t y);
// The page point at the centre of the chart window's client.
void ViewCentre(HWND window, int32_t* x, int32_t* y);
void PageScroll(HWND window, UINT msg, int code, int pos);
// Zoom choice 0 (fit) to 4 (100 %) on the current chart window.
void ApplyPageZoom(int choice);
void InvalidatePageChild(HWND window, BOOL erase);

// ---- The current tool ---------------------------------------------------------------
// Choosing the current tool again, or 0, only ends it; a spreadsheet window
// takes only Add Graph. The drawing window's cursor shows the Caption,
// Explore Data and Zoom tools.
void SetCurrentTool(int tool);
// The tool chosen, as the tool bar and the drawing tools know it; 0 none.
int CurrentTool();
// The tool the page code acts on: the chosen one in a chart window, 0 while
// a spreadsheet window holds Add Graph.
int PageTool();
void EndCurrentTool();
// Closes the open in-place text editor of the active chart window.
void EndActivePageModes();
void PressToolButton(int tool, bool down);
void RegisterChartTools();

// ---- Making and closing chart windows --------------------------------------------
// The first "UNTITLED%d" that no chart window has as its title.
void MakeUntitledName(char* buffer, int size);
HWND NewUntitledChart();
// Path and title may be null; the window owns the document from here on.
HWND CreatePageWindow(ChartDoc* doc, const char* path, const char* title);
// 1 when the chart window may close.
int QueryClosePage(HWND window);
HWND FindPageWindow(const ChartDoc* doc);
// The MDI children by what they show.
HWND FindSheetWindow(const Worksheet* sheet);
HWND FindPageWindowByName(const char* text);
// The spreadsheet windows whose chart window this is.
void CloseAttachedSheetWindows(HWND chart_window);
void ClearAttachedSheetsModified(HWND chart_window);
// Reopens the windows the document was saved with, from its window records:
// short records are skipped, a rectangle off the screen is moved onto it, an
// unknown show command shows normally, and a worksheet index names one of
// the document's worksheets or nothing is opened.
void RestoreDocumentWindows(ChartDoc* doc);
// 1 when the clipboard holds what was copied from this window.
int ClipboardHoldsWindowData(HWND window);
// Pages by number (compared as bytes) into the page selection, and their
// objects of the layer into the selection, marked.
void SelectPageRange(HWND chart_window, int layer, int first, int last);
void SelectPages(HWND chart_window, int first, int last);

// The chart menu with its Window list, on the frame.
void ShowChartMenu();
