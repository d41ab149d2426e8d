// The drawing window of a chart window (child 929, class ZCDrawWnd) and the
// view object behind it: the page painted on its grey surround with the
// selection marks, and the messages the view object takes.
#pragma once

#include "win/classlib/WindowObject.h"
#include "win/user.h"

class ChartDoc;

class CDrawWnd : public CWindowObject {
  DECLARE_DYNAMIC(CDrawWnd)

 public:
  ~CDrawWnd() override;
  virtual void OnVScroll(UINT code, int pos, HWND bar);
  virtual void OnLButtonDown(UINT keys, POINT point);
  virtual void OnLButtonDblClk(UINT keys, POINT point);
  virtual void OnLButtonUp(UINT keys, POINT point);
  virtual void OnRButtonDown(UINT keys, POINT point);
  virtual void OnRButtonDblClk(UINT keys, POINT point);
  virtual void OnRButtonUp(UINT keys, POINT point);
  virtual void OnMouseMove(UINT keys, POINT point);
  virtual void OnTimer(UINT id);
  virtual void PaintPageView();
  virtual int OnCreate(const CREATESTRUCT* create);

  ChartDoc* doc = nullptr;
  // The update area of a paint that came while a page was printed, in
  // device pixels; painted again when printing ends.
  RECT deferred{};
  bool hasDeferred = false;
};

// The view object of the document and its drawing window, child of the
// document's chart window; null when either cannot be made.
CDrawWnd* CreateDrawWnd(ChartDoc* doc);

// The light grey surround outside the page with the page's border lines,
// the DC clipped to the inside of the page; the page rectangle in pixels.
void PaintPageSurround(HDC dc, HWND window, ChartDoc* doc, RECT* page);
// Printing is over: paints that came during it are done now.
void EndPagePrinting();
