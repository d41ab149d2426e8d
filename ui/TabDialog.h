// Modal dialogs with rows of tabs. Each tab is a page whose controls come
// from a dialog template of its own and are moved into the host dialog over
// its page area while the page is shown. Leaving a page asks it first with
// WM_COMMAND IDM_TAB_LEAVING; a page now shown hears WM_COMMAND IDM_TAB_SHOWN.
// Ctrl+Tab and Ctrl+Shift+Tab turn the pages from the keyboard.
#pragma once

#include <cstdint>
#include <vector>

#include "res/misc.h"
#include "win/classlib.h"
#include "win/user.h"


class CTabDialog;

class CTabPage : public CObject {
 public:
  using PaintCallback = void (*)(CTabDialog* dialog, CTabPage* page, HDC dc);

  uint16_t pageId = 0;
  int16_t row = 0;  // 0 is the front row, next to the page area
  char title[41] = {};
  uint16_t templateId = 0;
  void* handler = nullptr;
  PaintCallback paint = nullptr;
};

class CTabDialog : public CObject {
 public:
  static constexpr uint8_t kLeaveAllowed = 0x01;

  CTabDialog(uint16_t template_id, HWND owner);
  ~CTabDialog() override;

  virtual BOOL InitPages(HWND dialog);
  virtual void HandleCommand(HWND dialog, UINT id, WORD lo, WORD hi);
  virtual void PaintDialog(HWND dialog);
  virtual void ButtonDown(HWND dialog, int unused, int x, int y, UINT keys);
  virtual void ButtonUp(HWND dialog, int x, int y, UINT keys);
  virtual void VerticalScroll(HWND dialog, HWND control, int code, int position);
  virtual void DrawOwnerItem(HWND dialog, void* item);

  HWND host;
  uint16_t stripAreaId = 0, pageAreaId = 0, thirdAreaId = 0;
  uint16_t initialPageId = 0;
  int16_t currentPageId = -1;
  std::vector<CTabPage*> pages;
  intptr_t userData = 0;
  HWND refocusControl;
  uint8_t flags = kLeaveAllowed;
  int16_t tabsPerRow = 4;
  HBITMAP tabBitmap;
  uint16_t templateId;
  HWND owner;
};

void TabDialogDestroy(CTabDialog* dialog);
// The page's index; -1 after "Insufficient memory".
int AddTabPage(uint16_t page_id, UINT title_id, CTabPage::PaintCallback paint, void* handler, CTabDialog* dialog);
CTabPage* GetTabPage(uint16_t page_id, CTabDialog* dialog);
int FindTabPageIndex(uint16_t page_id, CTabDialog* dialog);
int TabDialogRun(CTabDialog* dialog);
// 1 when the page is current afterwards, 0 when leaving the old one was refused.
BOOL SwitchTabPage(uint16_t page_id, CTabDialog* dialog);
void ShowTabPage(uint16_t page_id, BOOL show, CTabDialog* dialog);
BOOL RestoreTabFocus(CTabDialog* dialog);
// Moves a page template's controls into `host` over its page area, or
// destroys the host's controls of that page.
void MovePageControls(HWND host, uint16_t page_template, uint16_t page_area_id, BOOL show);
// A tab's rectangle in the host's client coordinates.
RECT GetTabPageRect(int index, CTabDialog* dialog);
int TabRowCount(const CTabDialog* dialog);
BOOL TabDialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// Ctrl+Tab shows the next page and Ctrl+Shift+Tab the one before, from any
// control of the host: the controls shown so far are watched for the keys
// (a page shown watches its own).
void WatchTabKeys(CTabDialog* dialog);
void PaintTabDialog(HWND dialog, CTabDialog* object);
