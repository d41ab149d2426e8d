/*
 * Releases what a spreadsheet window owns when it is destroyed, and gives null-tolerant access to
 * its modified bit and worksheet. The worksheet itself is not freed here.
 */
#include "sheet/SheetWindow.h"

#include "base/HandleList.h"
#include "win/gdi.h"
#include "win/kernel.h"

CSheetWindow::~CSheetWindow() {
  HandleListFreeAll(&curveList);
  HandleListFreeAll(&highlightList);
  if (savedEntryText) GlobalFree(savedEntryText);
  if (memoryDc) {
    // A bitmap cannot be deleted while selected into a device context, so the old one goes back in
    // before the context and then the bitmap are deleted.
    if (oldBitmap) SelectObject(memoryDc, oldBitmap);
    DeleteDC(memoryDc);
  }
  if (memoryBitmap) DeleteObject(memoryBitmap);
  // The page window repaints without this window's range frames.
  if (pageWindow && IsWindow(pageWindow)) InvalidateRect(pageWindow, nullptr, TRUE);
}

// Changes only the modified bit; the others in `state`, such as a pending entry, stay as they are.
bool SheetWindowSetModifiedBit(CSheetWindow* object, bool flag) {
  if (!object) return false;
  if (flag)
    object->state |= CSheetWindow::kModified;
  else
    object->state &= static_cast<uint8_t>(~CSheetWindow::kModified);
  return true;
}

int SheetWindowIsModified(const CSheetWindow* object) {
  return object && (object->state & CSheetWindow::kModified) ? 1 : 0;
}

Worksheet* SheetWindowGetWorksheet(const CSheetWindow* object) { return object ? object->worksheet : nullptr; }
