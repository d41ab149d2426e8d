// The Explore Data tool on a chart page: editing starts on a curve and ends,
// the keys walk over its points, a typed value goes into the cell behind the
// current point, a click picks the nearest point and a drag moves it along
// its value axis, asking before the new value is written back. The state and
// the marks are chart/PointEdit's; this side reaches the entry bar, the
// message bar, the tool bar and the worksheet.
#pragma once

#include "chart/KindRecords.h"
#include "chart/PointEdit.h"
#include "dialogs/SelectionFormat.h"
#include "win/user.h"

// 1 when editing started on the selected curve (or the first curve of the
// selected graph part).
int BeginPointEdit(HWND chart_window);
// 1 when a state was made for the curve; every earlier edit is ended first.
int CreatePointEditState(HGLOBAL curve);
void EndPointEdit();
// 1 when the command is one of the editor's keys while points are edited.
int PointEditCommand(HWND chart_window, UINT command);

// The pointer, in device units of the drawing window.
void PickNearestPoint(POINT mouse);
void BeginPointDrag();
void DragPointTo(int mouse_x, int mouse_y);
void AcceptPointDrag();
void ResetPointDrag();

void RefreshPointEdit();
void ShowPointEditTexts();
// The override of the edited point gets the hidden flag set (1) or cleared (0).
void SetSelectedPointFlag(PointEditState* state, int flag);
// The marks over a fresh paint of the edited drawing window.
void DrawPointEditOverlays(HDC dc, HWND draw_window);
// Whether a drag replaces the page drawing with its marks (in the edited
// drawing window; in any when none is given).
bool PointDragReplacesPage(HWND draw_window = HWND());

// A key typed on the chart page while points are edited starts an entry in
// the entry bar; false when it is not the editor's.
bool PointEditTypedKey(UINT msg, WPARAM key, LPARAM lp);

// The Explore Data tool's mouse, from the drawing window's tracking.
void ExploreButtonDown(HWND draw_window, POINT point);
void ExploreMouseMove(HWND draw_window, UINT keys, POINT point);
void ExploreButtonUp(HWND draw_window, POINT point);
