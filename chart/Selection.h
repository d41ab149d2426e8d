// The selection of a chart page: which objects are selected (the document's
// list, the first being the primary one, and the flags of each object), the
// selected element of a curve or an axis, hit testing, click, Shift, Ctrl
// and band selection, and the XOR marks that show it. Every change erases
// the old marks before it changes flags and draws the new ones afterwards,
// so the screen always shows the marks of the flags.
#pragma once

#include <cstdint>

#include "chart/PageObject.h"
#include "win/user.h"

class ChartDoc;

// Marks masks.
constexpr int kMarkHandles = 2;
constexpr int kMarkFrames = 4;
constexpr int kMarkBoth = kMarkHandles | kMarkFrames;

// Shared by every chart window: the page-unit size of 3 pixels at the
// current zoom, the band rectangle in device pixels (empty when none) and the
// last pointer position shown.
struct SelectionShared {
  int16_t toleranceX = 45, toleranceY = 45;
  RECT band = {};
  bool bandShown = false;
};
SelectionShared& AppSelectionShared();

// The drawing window (child 929) of a chart window, and back.
HWND PageDrawWindow(HWND chart_window);
ChartDoc* DrawWindowDoc(HWND draw_window);

void UpdatePickTolerance(HWND chart_window);
bool PointNearRect(const RECT& r, int x, int y);
void NormalizeRect(RECT* r);

// The object under a page point and its hit record; 0 when none.
HGLOBAL HitTestElements(ChartDoc* doc, POINT page_point, HitRecord* out);

// ---- Operations on the selection ---------------------------------------------------
void SelectionButtonDown(UINT keys, POINT device_point, HWND draw_window);
void SelectAtPoint(HWND draw_window, UINT keys, POINT device_point);
int AddToSelection(HWND draw_window, HGLOBAL object);
void RemoveFromSelection(HWND draw_window, HGLOBAL object);
void DemotePrimarySelection(HWND draw_window, HGLOBAL object);
// Band selection; a null rectangle takes every object of the page.
void SelectInRect(HWND draw_window, const RECT* device_rect);
// The same over a band of page twips (normalized); marks are drawn when the
// drawing window is given.
void SelectInPageBand(ChartDoc* doc, HWND draw_window, const RECT* band);
void ClearSelection(HWND chart_window);
void ClearSelectionFlags(HWND chart_window);
int ToggleObjectSelected(HGLOBAL object);
// Tab and the arrow keys: direction 1 the next object or element, 2 the
// previous. 1 when something was selected.
int NextSelectable(HWND chart_window, int direction);

// ---- Marks --------------------------------------------------------------------------
void DrawSelectionMarks(HWND chart_window, int marks);
void DrawMarksOfList(HDC dc, ChartDoc* doc, HGLOBAL list, int layer, int marks, int page);
// A text object's handles begin with its rotation handle marks.
void DrawObjectHandles(HDC dc, HGLOBAL object);
// The cross at the centre, the line from the right edge and the square of
// a text object's rotation handle, inverted.
void DrawRotationHandle(HDC dc, HGLOBAL object);
void DrawObjectFrameMark(HDC dc, HGLOBAL object);
// Three nested XOR focus rectangles over a device rectangle, one 5 pixels
// high (or wide) or less drawn 4 pixels high about its middle.
void DrawFrameMarkRect(HDC dc, RECT device_rect);
void DrawBandRect(HWND draw_window, const RECT& r);
// Records the object's selected element as its element list; 0 for kinds
// other than curves and axes, or after "Insufficient memory".
int AddElementRecord(HGLOBAL object, const HitRecord& hit);

// "Edit %s" with the object's name, or "Ready".
void ShowEditObjectStatus(HGLOBAL object);
