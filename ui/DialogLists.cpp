/*
 * Fills combo and list boxes from handle lists, fill patterns and string resources, and reads or
 * sets their selection. Colour combos keep the handle of a list item as their item data; reading
 * or selecting a colour goes back through ItemColor, which checks that handle against the list
 * before using it.
 */
#include "ui/DialogLists.h"

#include "base/ColorList.h"
#include "base/HandleList.h"
#include "base/TextRoutines.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

constexpr int kStringListSize = 256;

// The colour of a combo item's data when the data is an item of the list.
bool ItemColor(HGLOBAL list, LRESULT data, COLORREF* color) {
  // A handle is 16 bits wide, so data with any higher bit set, such as 0x12345, cannot be one.
  // CB_ERR is refused for the same reason.
  if (data == CB_ERR || (data & ~LRESULT(0xFFFF)) != 0) return false;
  HGLOBAL item(static_cast<uint16_t>(data));
  // Membership is tested before the lock, so a word that is not in the list is never read as a
  // colour item.
  if (!item || !HandleListFind(list, item)) return false;
  DataLock<const ColorListItem> p(item);
  if (!p) return false;
  *color = p->color;
  return true;
}

// The message numbers that differ between combo and list boxes, so that one routine can fill
// either.
struct BoxMessages {
  UINT reset, add, select;
};
constexpr BoxMessages kCombo{CB_RESETCONTENT, CB_ADDSTRING, CB_SETCURSEL};
constexpr BoxMessages kList{LB_RESETCONTENT, LB_ADDSTRING, LB_SETCURSEL};

int FillFromStrings(HWND dialog, int id, UINT string_id, int selection, const BoxMessages& m) {
  HWND box = GetDlgItem(dialog, id);
  if (!box) return 0;
  char strings[kStringListSize];
  LoadStringList(string_id, strings, sizeof strings);
  SendMessage(box, m.reset, 0, 0);
  // Redrawing is off while the rows are added, so the box does not repaint for each; the
  // invalidation after it is turned on again shows the result.
  SendMessage(box, WM_SETREDRAW, FALSE, 0);
  const char* s;
  // The list ends at the first empty string, so an empty entry would cut off those after it.
  for (int n = 0; (s = ListStringAt(strings, n)) && *s; ++n) SendMessage(box, m.add, 0, PtrToLParam(s));
  SendMessage(box, m.select, static_cast<WPARAM>(selection), 0);
  SendMessage(box, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(box, nullptr, TRUE);
  return 1;
}

}  // namespace

int FillComboFromList(HWND dialog, int id, HGLOBAL list) {
  HWND box = GetDlgItem(dialog, id);
  if (!box) return 0;
  SendMessage(box, WM_SETREDRAW, FALSE, 0);
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    // The handle's word is passed where a text pointer would go; an owner-drawn box without
    // strings keeps it as the item data that ItemColor later reads.
    LRESULT r = SendMessage(box, CB_ADDSTRING, 0, HandleListItem(node).Word());
    if (r == CB_ERR || r == CB_ERRSPACE) return 0;
  }
  return 1;
}

COLORREF GetColorComboValue(HWND dialog, int id, HGLOBAL list) {
  HWND box = GetDlgItem(dialog, id);
  if (!box) return 0;
  LRESULT selected = SendMessage(box, CB_GETCURSEL, 0, 0);
  // The 0 answered here is also the value of black, so a caller cannot tell the two apart.
  if (selected < 0) return 0;
  COLORREF color;
  return ItemColor(list, SendMessage(box, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0), &color) ? color : 0;
}

// Selects the first row of that colour; a later row with an equal colour is not reached. The
// result 1 means that the control exists, not that the colour was found.
int SelectColorComboValue(HWND dialog, int id, HGLOBAL list, COLORREF color) {
  HWND box = GetDlgItem(dialog, id);
  if (!box) return 0;
  LRESULT count = SendMessage(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    COLORREF c;
    if (ItemColor(list, SendMessage(box, CB_GETITEMDATA, static_cast<WPARAM>(i), 0), &c) && c == color) {
      SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return 1;
    }
  }
  // An index of -1 clears the selection.
  SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  return 1;
}

int FillPatternCombo(HWND dialog, int id) {
  HWND box = GetDlgItem(dialog, id);
  if (!box) return 0;
  SendMessage(box, WM_SETREDRAW, FALSE, 0);
  for (int i = 0; i < kFillPatterns; ++i) {
    FillPatternEntry e;
    GetFillPatternEntry(i, &e);
    LRESULT r = SendMessage(box, CB_ADDSTRING, 0, e.pattern);
    if (r == CB_ERR || r == CB_ERRSPACE) return 0;
  }
  return 1;
}

int FillComboFromStrings(HWND dialog, int id, UINT string_id, int selection) {
  return FillFromStrings(dialog, id, string_id, selection, kCombo);
}

int FillListFromStringList(HWND dialog, int id, UINT string_id, int selection) {
  return FillFromStrings(dialog, id, string_id, selection, kList);
}

int ComboChosenData(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  if (!combo) return -1;
  LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
  // Text typed into the edit field may leave no row selected, so the text is looked up among the
  // rows. Starting from -1 searches from the top, and the whole string must match, without regard
  // to case.
  if (at < 0) {
    char typed[128] = "";
    GetWindowText(combo, typed, sizeof typed);
    at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam(typed));
  }
  return at < 0 ? -1 : static_cast<int>(SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}
