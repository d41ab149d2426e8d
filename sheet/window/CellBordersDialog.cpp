/*
 * Lets the user edit the four border bytes and the shade word of a BorderRequest in a modal dialog
 * and previews the result on a drawn sample cell. RunCellBordersDialog keeps a BordersState on its
 * stack and hands its address to the dialog procedure, which stores it in the window for later
 * messages. Command sorts the notifications: choosing a side loads the controls from the request,
 * while choosing a line or colour writes the side back at once. Shading goes through the state's
 * own shade word and reaches the request only on OK. Both kinds of change set flags in the request
 * and invalidate the sample, which the next WM_PAINT draws again.
 */
#include "sheet/window/CellBordersDialog.h"

#include <algorithm>

#include "base/AppState.h"
#include "base/ColorList.h"
#include "base/ShadePool.h"
#include "gfx/BorderStyles.h"
#include "gfx/StyledLine.h"
#include "gfx/ViewMapping.h"
#include "res/ssdlg.h"
#include "ui/ColorCombo.h"
#include "ui/DialogFields.h"
#include "ui/DialogLists.h"
#include "ui/DialogLook.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

// The control ids run without a gap, so a button's id less the first is its style number, and this
// is their count.
constexpr int kStyles = IDC_LINE_STYLE_LAST - IDC_LINE_STYLE_NONE + 1;
constexpr int kMarkSize = 7;    // a radio mark of the style buttons
constexpr int kCornerSize = 8;  // a corner mark of the sample
constexpr int kLineStart = 8;   // where a style button's sample line begins
constexpr int kLineEndInset = 4;
constexpr int kSampleWidthTwips = 1110, kSampleHeightTwips = 255;
constexpr int kShadingPattern = 5;  // what checking Shading picks when there is no pattern
// Lies outside the side indexes 0 to 3, so it can share a variable with them.
constexpr int kOutline = -1;        // the side chosen is all four

WNDPROC g_buttonProc;  // the style buttons' own procedure, remembered once

// Lives on the stack of RunCellBordersDialog, which is long enough because the dialog is modal. It
// borrows the request and doesn't free it.
struct BordersState {
  BorderRequest* request;
  int side;        // kSideTop ... kSideRight, or kOutline
  // While this is set Command drops what it receives, so filling the controls can't be taken for a
  // user's choice and stored.
  bool showing;    // the dialog is setting its own controls
  // Keeps its pattern while the Shading box is unchecked, so checking the box again brings the
  // same pattern back.
  uint16_t shade;  // what the shading controls show
};

// Null until WM_INITDIALOG stores the pointer, which is why the dialog procedure tests it for
// messages that may come earlier.
BordersState* State(HWND dialog) { return reinterpret_cast<BordersState*>(GetWindowLong(dialog, DWL_USER)); }

COLORREF ColorOfIndex(int index) {
  ::NamedColor entry{};
  GetColorEntry(index, &entry);
  return entry.color;
}

// The source row is always 0, so `sx` alone picks an image out of a horizontal strip. The old
// bitmap goes back into the memory DC before the DC is deleted, which leaves the caller free to
// delete its own bitmap.
void Blit(HDC dc, HBITMAP bitmap, int sx, int size_x, int size_y, int x, int y) {
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, x, y, size_x, size_y, mem, sx, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// A line of border style `style` in `color` from (x1, y1) to (x2, y2), in pixels.
void BorderLine(HDC dc, int style, int color, int x1, int y1, int x2, int y2) {
  // Style 0 is no line, so there is nothing to draw.
  if (style <= 0) return;
  const DisplayResolution ppi = AppDisplayResolution();
  LineStyle line;
  LineStyleFromBorderPreset(style, color, ppi.x, ppi.y, &line);
  // The same LineStyle passes through the move, the line and the finish, so it has to live until
  // the last of them returns.
  StyledLineMoveTo(dc, x1, y1, &line);
  StyledLineLineTo(dc, x2, y2, &line);
  StyledLineFinish(dc, &line);
}

void PaintStyleButton(HWND button) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(button, &ps);
  RECT r;
  GetClientRect(button, &r);
  FillRect(dc, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  // Asks the button's own procedure directly, since that is where the check state is kept.
  const bool checked = CallWindowProc(g_buttonProc, button, BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (HBITMAP marks = LoadBitmap(AppInstance(), MAKEINTRESOURCE(IDB_LINE_STYLE_MARKS))) {
    // The strip holds the unchecked mark at x = 0 and the checked one at x = 7. In a button 21
    // pixels high the mark starts at y = (21 - 7) / 2 = 7.
    Blit(dc, marks, checked ? kMarkSize : 0, kMarkSize, kMarkSize, 1, (r.bottom - kMarkSize) / 2);
    DeleteObject(marks);
  }
  // The first button gives style 0, for which BorderLine draws nothing, so that button stays blank
  // beside its mark.
  const int style = GetDlgCtrlID(button) - IDC_LINE_STYLE_NONE;
  BorderLine(dc, style, 0, kLineStart, r.bottom / 2, r.right - kLineEndInset, r.bottom / 2);
  HBRUSH frame = HBRUSH(GetStockObject(checked ? BLACK_BRUSH : LTGRAY_BRUSH));
  // Two nested one-pixel frames make a border two pixels thick. Unchecked, they take the
  // background's light grey and so disappear.
  for (int inset = 0; inset < 2; ++inset) {
    RECT f{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    FrameRect(dc, &f, frame);
  }
  EndPaint(button, &ps);
}

// Sides are stored in the order top, left, bottom, right, so each button is mapped by name and not
// by its distance from the first.
int SideIndex(int button_id) {
  switch (button_id) {
    case IDC_BORDER_LEFT: return kSideLeft;
    case IDC_BORDER_RIGHT: return kSideRight;
    case IDC_BORDER_TOP: return kSideTop;
    case IDC_BORDER_BOTTOM: return kSideBottom;
    default: return kOutline;
  }
}

// The side's style and colour, or for the outline the four sides' common
// ones (none shown where they differ).
void ShowSide(HWND dialog, BordersState* s) {
  const uint8_t* sides = s->request->sides;
  // The outline starts from side 0 and compares the other three with it.
  const int first = s->side == kOutline ? 0 : s->side;
  int style = BorderStyleOf(sides[first]), color = BorderColorOf(sides[first]);
  if (s->side == kOutline) {
    for (int i = 1; i < 4; ++i) {
      // A mismatch sets -1, which no later side can equal, so it stays. With side bytes 0x0A
      // (style 2, colour 1) and 0x12 (style 2, colour 2) the style remains 2 but the colour
      // becomes -1.
      if (BorderStyleOf(sides[i]) != style) style = -1;
      if (BorderColorOf(sides[i]) != color) color = -1;
    }
  }
  s->showing = true;
  // A style of -1 equals no index, so each button is cleared. In the same way a selection of -1
  // empties the colour box below.
  for (int i = 0; i < kStyles; ++i) CheckDlgButton(dialog, IDC_LINE_STYLE_NONE + i, i == style);
  SendDlgItemMessage(dialog, IDC_BORDER_COLOR, CB_SETCURSEL, color, 0);
  s->showing = false;
}

// The sample is painted on the dialog itself by PaintSample, so the dialog is invalidated over the
// control's area. No erase is asked for because PaintSample fills the box first.
void InvalidateSample(HWND dialog) {
  HWND sample = GetDlgItem(dialog, IDC_BORDER_SAMPLE);
  RECT r;
  GetWindowRect(sample, &r);
  // A RECT is laid out as two POINTs, left/top and right/bottom, so each corner can be converted
  // in place.
  ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.left));
  ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.right));
  InvalidateRect(dialog, &r, FALSE);
}

// The checked style and the chosen colour into the side, or all four.
void StoreSide(HWND dialog, BordersState* s) {
  // The end id is one past the last button. An index of kStyles or more is treated below as no
  // style being checked.
  const int style = GetCheckedRadioIndex(dialog, IDC_LINE_STYLE_NONE, IDC_LINE_STYLE_LAST + 1);
  const int color = static_cast<int>(SendDlgItemMessage(dialog, IDC_BORDER_COLOR, CB_GETCURSEL, 0, 0));
  uint8_t* sides = s->request->sides;
  for (int i = 0; i < 4; ++i) {
    if (s->side != kOutline && s->side != i) continue;
    // Whatever has no choice keeps each side's own value, so an outline of mixed styles can be
    // recoloured without levelling them. Choosing colour 3 turns 0x0A (style 2) into 0x1A and 0x0C
    // (style 4) into 0x1C.
    const int kept_style = style < kStyles ? style : BorderStyleOf(sides[i]);
    const int kept_color = color >= 0 ? color : BorderColorOf(sides[i]);
    sides[i] = MakeBorderSide(kept_style, kept_color);
  }
  s->request->changes |= kBordersChanged | kAnythingChanged;
  InvalidateSample(dialog);
}

// An empty selection reads as -1 and is raised to 0, so it can be packed into a shade word.
int ComboIndex(HWND dialog, int id) {
  return std::max(0, static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)));
}

void ReadShade(HWND dialog, BordersState* s) {
  const int pattern = static_cast<int>(SendDlgItemMessage(dialog, IDC_BORDER_PATTERN, CB_GETCURSEL, 0, 0));
  // Pattern 5, foreground 1 and background 2 pack to 5 + 64 + 4096 = 0x1045.
  s->shade = MakeShade(std::max(pattern, 0), ComboIndex(dialog, IDC_BORDER_FOREGROUND),
                       ComboIndex(dialog, IDC_BORDER_BACKGROUND));
  s->request->changes |= kShadeChanged | kAnythingChanged;
  InvalidateSample(dialog);
}

// Keeps the Shading box and the pattern list in step before the shade is read back. The tests on
// `s->shade` see the value from before this command, because ReadShade runs last. With no pattern
// yet, picking foreground 3 checks the box and selects pattern 5, and with background 0 the new
// shade is 5 + 3 * 64 = 0xC5.
void ShadeCommand(HWND dialog, BordersState* s, int id) {
  s->showing = true;
  if (id == IDC_BORDER_SHADING) {
    if (Checked(dialog, id) && ShadePattern(s->shade) == 0)
      SendDlgItemMessage(dialog, IDC_BORDER_PATTERN, CB_SETCURSEL, kShadingPattern, 0);
  } else if (id == IDC_BORDER_PATTERN) {
    // Entry 0 is no pattern, so choosing it unchecks Shading.
    SetChecked(dialog, IDC_BORDER_SHADING, ComboIndex(dialog, id) != 0);
  } else {
    SetChecked(dialog, IDC_BORDER_SHADING, true);
    if (ShadePattern(s->shade) == 0) SendDlgItemMessage(dialog, IDC_BORDER_PATTERN, CB_SETCURSEL, kShadingPattern, 0);
  }
  s->showing = false;
  ReadShade(dialog, s);
  // The pattern list draws its items in the shade's two colours, so it is repainted after they may
  // have changed.
  InvalidateRect(GetDlgItem(dialog, IDC_BORDER_PATTERN), nullptr, FALSE);
}

void FillColorBox(HWND dialog, int id, HGLOBAL colors, int selection) {
  FillComboFromList(dialog, id, colors);
  SendDlgItemMessage(dialog, id, WM_SETREDRAW, TRUE, 0);
  SendDlgItemMessage(dialog, id, CB_SETCURSEL, selection, 0);
}

void InitDialog(HWND dialog, BordersState* s) {
  SubclassDialogButtons(dialog);
  for (int id = IDC_LINE_STYLE_NONE; id <= IDC_LINE_STYLE_LAST; ++id) {
    HWND button = GetDlgItem(dialog, id);
    // Read after SubclassDialogButtons, so the procedure standing at that point is the one called
    // through. One pointer serves the whole row of buttons and later openings of the dialog.
    if (!g_buttonProc) g_buttonProc = LongToProc(GetWindowLong(button, GWL_WNDPROC));
    SetWindowLong(button, GWL_WNDPROC, ProcToLong(LineStyleButtonProc));
  }
  HGLOBAL colors = s->request->colors;
  s->showing = true;
  // No colour is selected yet; ShowSide does that at the end for the starting side.
  FillColorBox(dialog, IDC_BORDER_COLOR, colors, -1);
  FillColorBox(dialog, IDC_BORDER_FOREGROUND, colors, ShadeForeground(s->shade));
  FillColorBox(dialog, IDC_BORDER_BACKGROUND, colors, ShadeBackground(s->shade));
  FillPatternCombo(dialog, IDC_BORDER_PATTERN);
  SendDlgItemMessage(dialog, IDC_BORDER_PATTERN, WM_SETREDRAW, TRUE, 0);
  SendDlgItemMessage(dialog, IDC_BORDER_PATTERN, CB_SETCURSEL, ShadePattern(s->shade), 0);
  SetChecked(dialog, IDC_BORDER_SHADING, ShadePattern(s->shade) != 0);
  CheckRadioButton(dialog, IDC_BORDER_LEFT, IDC_BORDER_OUTLINE, IDC_BORDER_LEFT);
  // Must agree with the radio button checked just above, as ShowSide loads the controls for this
  // side.
  s->side = kSideLeft;
  s->showing = false;
  ShowSide(dialog, s);
}

// A white box with a sunken edge, and in it a cell with its corner marks,
// its shading and its four sides.
void PaintSample(HWND dialog, HDC dc, const BordersState& s) {
  RECT box;
  GetWindowRect(GetDlgItem(dialog, IDC_BORDER_SAMPLE), &box);
  ScreenToClient(dialog, reinterpret_cast<POINT*>(&box.left));
  ScreenToClient(dialog, reinterpret_cast<POINT*>(&box.right));
  FillRect(dc, &box, HBRUSH(GetStockObject(WHITE_BRUSH)));
  DrawControlInset(dc, box);
  const DisplayResolution ppi = AppDisplayResolution();
  // There are 1440 twips to the inch, so at 96 pixels per inch the cell is 1110 * 96 / 1440 = 74
  // pixels wide and 255 * 96 / 1440 = 17 high.
  const int w = MulDiv(kSampleWidthTwips, ppi.x, 1440), h = MulDiv(kSampleHeightTwips, ppi.y, 1440);
  const int x = (box.left + box.right - w) / 2, y = (box.top + box.bottom - h) / 2;
  RECT cell{x, y, x + w, y + h};
  // Both tests are needed, since the shade may still hold a pattern after the box is unchecked.
  if (const int pattern = ShadePattern(s.shade); Checked(dialog, IDC_BORDER_SHADING) && pattern) {
    if (HBRUSH brush = CreateFillPatternBrush(pattern)) {
      // A monochrome pattern brush is painted in the DC's text and background colours, so these
      // are set before the fill.
      SetTextColor(dc, ColorOfIndex(ShadeForeground(s.shade)));
      SetBkColor(dc, ColorOfIndex(ShadeBackground(s.shade)));
      SetBkMode(dc, OPAQUE);
      FillRect(dc, &cell, brush);
      DeleteObject(brush);
    }
  }
  if (HBITMAP corners = LoadBitmap(AppInstance(), MAKEINTRESOURCE(IDB_BORDER_CORNERS))) {
    // Clockwise from the top left, matching the order of the images in the strip. Each mark lies
    // just outside the cell, touching its corner.
    const POINT at[4] = {
        {x - kCornerSize, y - kCornerSize}, {x + w, y - kCornerSize}, {x + w, y + h}, {x - kCornerSize, y + h}};
    for (int k = 0; k < 4; ++k) Blit(dc, corners, k * kCornerSize, kCornerSize, kCornerSize, at[k].x, at[k].y);
    DeleteObject(corners);
  }
  const uint8_t* sides = s.request->sides;
  auto line = [&](int side, int x1, int y1, int x2, int y2) {
    BorderLine(dc, BorderStyleOf(sides[side]), BorderColorOf(sides[side]), x1, y1, x2, y2);
  };
  // The sides come after the shading so that their lines lie on top of it, and they run clockwise
  // around the cell.
  line(kSideTop, x, y, x + w, y);
  line(kSideRight, x + w, y, x + w, y + h);
  line(kSideBottom, x + w, y + h, x, y + h);
  line(kSideLeft, x, y + h, x, y);
}

// The pattern list shows its fills in the current shade colours; the other owner-drawn boxes list
// the named colours.
void DrawItem(HWND dialog, const DRAWITEMSTRUCT* item, const BordersState& s) {
  if (item->CtlID == IDC_BORDER_PATTERN)
    DrawFillListItem(item, ColorOfIndex(ShadeForeground(s.shade)), ColorOfIndex(ShadeBackground(s.shade)));
  else
    DrawColorComboItem(item, s.request->colors);
  (void)dialog;
}

void Command(HWND dialog, BordersState* s, int id, int notification) {
  if (s->showing) return;
  if (id >= IDC_BORDER_LEFT && id <= IDC_BORDER_OUTLINE && notification == BN_CLICKED) {
    s->side = SideIndex(id);
    ShowSide(dialog, s);
  } else if (id >= IDC_LINE_STYLE_NONE && id <= IDC_LINE_STYLE_LAST && notification == BN_CLICKED) {
    StoreSide(dialog, s);
  } else if (id == IDC_BORDER_COLOR && notification == CBN_SELCHANGE) {
    StoreSide(dialog, s);
  } else if (id == IDC_BORDER_SHADING && notification == BN_CLICKED) {
    ShadeCommand(dialog, s, id);
  } else if ((id == IDC_BORDER_PATTERN || id == IDC_BORDER_FOREGROUND || id == IDC_BORDER_BACKGROUND) &&
             notification == CBN_SELCHANGE) {
    ShadeCommand(dialog, s, id);
  } else if (id == IDOK) {
    // An untouched shade stays in the request exactly as it came. If it was changed but Shading is
    // unchecked, only the pattern is cleared: 0x1045 is stored as 0x1040 and keeps its colours.
    if (s->request->changes & kShadeChanged) {
      const int pattern = Checked(dialog, IDC_BORDER_SHADING) ? ShadePattern(s->shade) : 0;
      s->request->shade = MakeShade(pattern, ShadeForeground(s->shade), ShadeBackground(s->shade));
    }
    EndDialog(dialog, IDOK);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  }
}

BOOL CALLBACK CellBordersDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL result;
  // The shared dialog look sees each message first, and what it handles goes no further.
  if (DialogLookMessage(dialog, msg, wp, lp, &result)) return result;
  BordersState* s = State(dialog);
  switch (msg) {
    case WM_INITDIALOG:
      s = LParamToPtr<BordersState>(lp);
      SetWindowLong(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(s));
      InitDialog(dialog, s);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint run even without a state, because an area left invalid would bring
      // WM_PAINT again and again.
      HDC dc = BeginPaint(dialog, &ps);
      if (s) PaintSample(dialog, dc, *s);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_MEASUREITEM: MeasureComboItem(LParamToPtr<MEASUREITEMSTRUCT>(lp)); return TRUE;
    case WM_DRAWITEM:
      if (s) DrawItem(dialog, LParamToPtr<const DRAWITEMSTRUCT>(lp), *s);
      return TRUE;
    case WM_COMMAND:
      // Win16 packing: the control id is in `wp` and the notification code in the high word of
      // `lp`.
      if (s) Command(dialog, s, LOWORD(wp), HIWORD(lp));
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

LRESULT CALLBACK LineStyleButtonProc(HWND button, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: PaintStyleButton(button); return 0;
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE: {
      // The button class draws itself straight away on these messages, outside WM_PAINT. Redraw is
      // off while it updates its state, and the invalidation then brings the button's look back
      // through PaintStyleButton.
      CallWindowProc(g_buttonProc, button, WM_SETREDRAW, FALSE, 0);
      LRESULT r = CallWindowProc(g_buttonProc, button, msg, wp, lp);
      CallWindowProc(g_buttonProc, button, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(button, nullptr, FALSE);
      return r;
    }
    default: return CallWindowProc(g_buttonProc, button, msg, wp, lp);
  }
}

// The request must outlive the call, and its sides are edited in place while the dialog is open,
// so the caller has to go by the returned value. A null request counts as Cancel.
int RunCellBordersDialog(HWND owner, BorderRequest* request) {
  if (!request) return IDCANCEL;
  BordersState state{request, kSideLeft, false, request->shade};
  return static_cast<int>(
      DialogBoxParam(AppInstance(), MAKEINTRESOURCE(IDD_CELL_BORDERS), owner, CellBordersDlgProc, PtrToLParam(&state)));
}
