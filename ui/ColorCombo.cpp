#include "ui/ColorCombo.h"

#include "base/ShadePool.h"
#include "base/ColorList.h"
#include "base/HandleList.h"
#include "win/kernel/DataLock.h"
#include "win/windows.h"

namespace {

constexpr int kNameSize = 41;

// The swatch's box: 2 pixels in from the left, 1 from the top and 2 from the
// bottom, as wide as the item is high less 3.
RECT SwatchRect(const RECT& item) {
  int h = item.bottom - item.top;
  return {item.left + 2, item.top + 1, item.left + 2 + h - 3, item.bottom - 2};
}

// Draws the swatch with `brush` (none: only its outline) in a black pen.
void DrawSwatch(HDC dc, const RECT& box, HBRUSH brush) {
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, brush ? HGDIOBJ(brush) : GetStockObject(NULL_BRUSH));
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
}

bool Highlighted(const DRAWITEMSTRUCT* item) {
  return (item->itemState & ODS_SELECTED) && (item->itemState & ODS_FOCUS);
}

// A selected item with the focus is drawn whole without an inversion, with a
// white name: it needs the highlight under it, which the combo box's field
// does not give (it fills the field with the window colour).
void FillHighlight(const DRAWITEMSTRUCT* item) {
  if (!Highlighted(item)) return;
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  if (!brush) return;
  FillRect(item->hDC, &item->rcItem, brush);
  DeleteObject(brush);
}

// The name on one line, vertically centred, from `left`; white on a selected
// item that has the focus.
void DrawName(HDC dc, const DRAWITEMSTRUCT* item, int left, const char* name) {
  SetTextColor(dc, Highlighted(item) ? RGB(255, 255, 255) : RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT r = {left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom};
  DrawText(dc, name, -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TextMapping(HDC dc) {
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
}

// The selection and the focus are shown by inverting the item: when the
// selection changes, when a selected item without the focus is drawn whole,
// and when the focus moves on or off an item that is not selected.
void InvertIfDue(const DRAWITEMSTRUCT* item) {
  bool selected = item->itemState & ODS_SELECTED, focus = item->itemState & ODS_FOCUS;
  UINT action = item->itemAction;
  if ((action & ODA_SELECT) || ((action & ODA_DRAWENTIRE) && selected && !focus) ||
      ((action & ODA_FOCUS) && !selected))
    InvertRect(item->hDC, &item->rcItem);
}

}  // namespace

void DrawColorComboItem(const DRAWITEMSTRUCT* item, HGLOBAL list) {
  HDC dc = item->hDC;
  HGLOBAL data(static_cast<uint16_t>(item->itemData));
  if ((item->itemAction & ODA_DRAWENTIRE) && (item->itemData >> 16) == 0 && data && HandleListFind(list, data)) {
    if (DataLock<const ColorListItem> entry(data); entry) {
      int saved = SaveDC(dc);
      TextMapping(dc);
      FillHighlight(item);
      int left = item->rcItem.left + 2;
      if (entry->showSwatch) {
        RECT box = SwatchRect(item->rcItem);
        HBRUSH brush = CreateSolidBrush(entry->color);
        DrawSwatch(dc, box, brush);
        if (brush) DeleteObject(brush);
        left = box.right + 2;
      }
      DrawName(dc, item, left, entry->name);
      RestoreDC(dc, saved);
    }
  }
  InvertIfDue(item);
}

void MeasureComboItem(MEASUREITEMSTRUCT* item) {
  HDC dc = GetDC(HWND());
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  ReleaseDC(HWND(), dc);
  item->itemHeight = static_cast<UINT>(tm.tmAscent + tm.tmInternalLeading + 2);
}

void DrawFillListItem(const DRAWITEMSTRUCT* item, COLORREF foreground, COLORREF background) {
  HDC dc = item->hDC;
  if (item->itemAction & ODA_DRAWENTIRE) {
    FillPatternEntry entry;
    GetFillPatternEntry(static_cast<int>(item->itemData), &entry);
    int saved = SaveDC(dc);
    TextMapping(dc);
    FillHighlight(item);
    RECT box = SwatchRect(item->rcItem);
    HBRUSH brush = entry.pattern ? CreateFillPatternBrush(entry.pattern) : HBRUSH();
    SetTextColor(dc, foreground);
    SetBkColor(dc, background);
    SetBkMode(dc, OPAQUE);
    DrawSwatch(dc, box, brush);
    if (brush) DeleteObject(brush);
    char name[kNameSize];
    if (LoadString(HINSTANCE(), entry.nameId, name, sizeof name) <= 0) name[0] = '\0';
    DrawName(dc, item, box.right + 2, name);
    RestoreDC(dc, saved);
  }
  InvertIfDue(item);
}
