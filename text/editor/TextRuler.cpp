// The text ruler: ticks every 90 twips at the editor's zoom, inch numbers,
// and the caret paragraph's indents and tab stops as markers inverted onto
// the strip along its bottom, which the user drags; a click between them
// adds a tab stop of the kind its four buttons choose.
#include "text/editor/TextRuler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/MessageBox.h"
#include "chart/TextEdit.h"
#include "res/misc.h"
#include "res/textdlg.h"
#include "shell/ChartCommandTargets.h"
#include "text/StoryCaret.h"
#include "text/StoryEdit.h"
#include "text/editor/TextEditor.h"
#include "text/editor/TextEditorParts.h"
#include "ui/InterfaceObjects.h"
#include "win/gdi.h"

namespace {

// ShowTextRuler places the window this many pixels above the editor's top edge, so it sits
// directly over the text.
constexpr int kRulerHeight = 57;
constexpr int kMinWidth = 120;
constexpr int kStrip = 12;         // the marker strip along the bottom
constexpr int kPaintShift = 3;     // everything but the box is drawn this far down
constexpr int kTolerance = 4;      // pixels within which a press takes a marker
constexpr int32_t kTickStep = 90;  // twips
constexpr int32_t kSnap = 144;     // twips a dropped marker snaps to
constexpr int32_t kMinGap = 144;   // between an indent and the right indent
// Indexed by tick number modulo 16: sixteen ticks of 90 twips make 1440, one inch. Tick 0 is the
// inch mark, tick 8 the half inch, ticks 4 and 12 the quarters.
constexpr int kTickLengths[16] = {12, 3, 4, 3, 6, 3, 4, 3, 8, 3, 4, 3, 6, 3, 4, 3};
// These lie above the tab kinds 0 to 3, because Ruler::kind holds either sort and ReleaseRuler
// tells a tab by kind < kKindLeftIndent.
constexpr int kKindLeftIndent = 10, kKindFirstIndent = 11, kKindRightIndent = 12;

// The order must match kMarkerNames, since CreateRuler loads marks[i] from name i.
enum Marker { kIndentLeft, kIndentFirst, kIndentRight, kTabLeft, kTabCentre, kTabRight, kTabDecimal, kMarkers };
constexpr const char* kMarkerNames[kMarkers] = {"indentl", "indentf", "indentr", "tablmrk",
                                                "tabcmrk", "tabrmrk", "tabdmrk"};
constexpr const char* kTabButtons[4] = {"tabl", "tabc", "tabr", "tabd"};
// The buttons' tab kinds: left, centre, right, decimal.
constexpr uint8_t kButtonKinds[4] = {0, 2, 1, 3};

// The state of one ruler window. ShowTextRuler allocates it, CreateRuler stores it in the window's
// extra bytes, and DestroyRuler frees it with its bitmaps and font.
struct Ruler {
  HWND editor;
  int32_t textWidth = 0;
  int markerRow = 0;
  HBITMAP marks[kMarkers] = {};
  HFONT font;
  uint8_t newTabKind = 0;
  uint8_t leader = 0;  // of the tab dragged last: new tabs take it
  bool sized = false;
  // The drag.
  bool dragging = false, keep = false, newTab = false;
  // A tab kind from 0 to 3, or one of the three kKind indent values.
  int kind = 0;
  // The grabbed tab's slot in the format's arrays; -1 while an indent is dragged, and the old tab
  // count for a new tab.
  int tabIndex = -1;
  uint8_t tabLeader = 0;
  // The ruler pixel where the dragged marker was last drawn; DragRuler inverts there again to
  // remove it.
  int markerX = 0;
};

Ruler* RulerOf(HWND window) { return reinterpret_cast<Ruler*>(GetWindowLong(window, 0)); }

// ---- Positions: twips from the text's left edge, pixels of the ruler -----------------------

int EditorOffset(HWND ruler, HWND editor) {
  RECT a, b;
  GetWindowRect(editor, &a);
  GetWindowRect(ruler, &b);
  return a.left - b.left;
}

// Goes through the editor's own story mapping, so the ruler follows its zoom and origin. The
// mapping gives editor pixels; EditorOffset turns them into ruler pixels. Without a story the
// answer is 0.
int TwipsToX(HWND window, const Ruler& r, int32_t twips) {
  CTextStory* s = EditorStory(r.editor);
  if (!s) return 0;
  StoryPoint p{s->originX + twips, s->originY};
  StoryToDevice(&p, 1, s);
  return p.x + EditorOffset(window, r.editor);
}

int32_t XToTwips(HWND window, const Ruler& r, int x) {
  CTextStory* s = EditorStory(r.editor);
  if (!s) return 0;
  StoryPoint p{x - EditorOffset(window, r.editor), 0};
  DeviceToStory(&p, 1, s);
  return p.x - s->originX;
}

HBITMAP TabBitmap(const Ruler& r, int kind) {
  switch (kind) {
    case 0: return r.marks[kTabLeft];
    case 1: return r.marks[kTabRight];
    case 2: return r.marks[kTabCentre];
    case 3: return r.marks[kTabDecimal];
    default: return r.marks[kIndentLeft];
  }
}

HBITMAP KindBitmap(const Ruler& r, int kind) {
  if (kind == kKindLeftIndent) return r.marks[kIndentLeft];
  if (kind == kKindFirstIndent) return r.marks[kIndentFirst];
  if (kind == kKindRightIndent) return r.marks[kIndentRight];
  return TabBitmap(r, kind);
}

// SRCINVERT XORs the bitmap onto the target, so a second call at the same place restores what was
// there. A missing bitmap draws nothing and answers 0.
int InvertBitmapAt(HDC dc, int x, int y, HBITMAP bitmap) {
  if (!bitmap) return 0;
  BITMAP info;
  GetObject(bitmap, sizeof info, &info);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, mem, 0, 0, SRCINVERT);
  SelectObject(mem, old);
  DeleteDC(mem);
  return 1;
}

// The dragged marker inverted at x (drawn or taken away again).
void InvertDragged(HWND window, const Ruler& r, int x) {
  HDC dc = GetDC(window);
  // The same shift as in PaintRuler; without it the inversion would miss the painted marker and
  // leave both visible.
  SetViewportOrg(dc, 0, kPaintShift);
  InvertBitmapAt(dc, x - 4, r.markerRow, KindBitmap(r, r.kind));
  ReleaseDC(window, dc);
}

// ---- Life and painting ---------------------------------------------------------------------

LRESULT CreateRuler(HWND window, const CREATESTRUCT* cs) {
  auto* r = static_cast<Ruler*>(cs ? cs->lpCreateParams : nullptr);
  // Answering -1 to WM_CREATE makes CreateWindow fail and return null.
  if (!r) return -1;
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(r));
  for (int i = 0; i < kMarkers; ++i) r->marks[i] = LoadBitmap(HINSTANCE(), kMarkerNames[i]);
  for (int i = 0; i < 4; ++i)
    CreateWindow("ZCPButton", kTabButtons[i], WS_CHILD | WS_VISIBLE | WS_BORDER, 5 + 21 * i, 4, 21, 21, window,
                 HMENU(static_cast<uint16_t>(IDC_RULER_TAB_LEFT + i)), HINSTANCE(), nullptr);
  // Agrees with newTabKind, which starts as 0, the left tab.
  SendDlgItemMessage(window, IDC_RULER_TAB_LEFT, WM_COMMAND, 1, 0);  // pressed; not an id
  r->font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
  return 0;
}

void SizeRuler(HWND window, Ruler* r) {
  if (r->sized) return;
  // Set before MoveWindow, which sends WM_SIZE again while this call is still running; the nested
  // call then returns at once.
  r->sized = true;
  RECT w;
  GetWindowRect(window, &w);
  if (w.right - w.left < kMinWidth) {
    POINT corner{w.left, w.top};
    ScreenToClient(GetParent(window), &corner);
    MoveWindow(window, corner.x, corner.y, kMinWidth + 10, w.bottom - w.top, TRUE);
  }
  CTextStory* s = EditorStory(r->editor);
  // Measured once per ruler. Without a story it is 0, and PaintRuler's tick loop stops after the
  // first tick.
  r->textWidth = s ? std::clamp<int32_t>(s->availWidth, 0, 32767) : 0;
  RECT c;
  GetClientRect(window, &c);
  // A client height of 57 gives row 45, which the paint shift of 3 puts at pixel 48, leaving nine
  // pixel rows for the markers.
  r->markerRow = c.bottom - kStrip;
}

void PaintRuler(HWND window, const Ruler& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT c;
  GetClientRect(window, &c);
  // Drawn before the origin moves, so that the box fills the whole client area.
  DrawRaisedBox(dc, &c, TRUE);
  SetViewportOrg(dc, 0, kPaintShift);
  const int row = r.markerRow;
  for (int n = 0; n * kTickStep <= r.textWidth; ++n) {
    const int x = TwipsToX(window, r, n * kTickStep);
    MoveTo(dc, x, row - 1);
    LineTo(dc, x, row - 1 - kTickLengths[n % 16]);
  }
  HGDIOBJ old_font = SelectObject(dc, r.font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SetBkMode(dc, TRANSPARENT);
  // Number k stands one tick, 90 twips, to the right of inch mark k. As textWidth is at most
  // 32767, k reaches 22 at most and fits the buffer.
  for (int k = 0; kTickStep + 1440 * k < r.textWidth; ++k) {
    char number[8];
    const int n = std::snprintf(number, sizeof number, "%d", k);
    TextOut(dc, TwipsToX(window, r, kTickStep + 1440 * k), row - tm.tmHeight - 2, number, n);
  }
  SelectObject(dc, old_font);
  const ParagraphFormat& f = AppCurrentTextAttrs().format;
  InvertBitmapAt(dc, TwipsToX(window, r, f.leftIndent) - 4, row, r.marks[kIndentLeft]);
  InvertBitmapAt(dc, TwipsToX(window, r, f.firstIndent) - 4, row, r.marks[kIndentFirst]);
  // The right indent is stored as a distance from the right edge, so it is turned into a position
  // from the left here, in PressRuler and in ReleaseRuler.
  InvertBitmapAt(dc, TwipsToX(window, r, r.textWidth - f.rightIndent) - 4, row, r.marks[kIndentRight]);
  // The cap keeps the loop inside the format's arrays even if tabCount is larger.
  for (int i = 0; i < std::min<int>(f.tabCount, kTabStops); ++i)
    InvertBitmapAt(dc, TwipsToX(window, r, f.tabPos[i]) - 4, row, TabBitmap(r, f.tabKind[i]));
  MoveTo(dc, TwipsToX(window, r, 0), row - 1);
  LineTo(dc, TwipsToX(window, r, r.textWidth), row - 1);
  EndPaint(window, &ps);
}

void DestroyRuler(HWND window, Ruler* r) {
  if (!r) return;
  for (HBITMAP b : r->marks)
    if (b) DeleteObject(b);
  if (r->font) DeleteObject(r->font);
  // Cleared before the delete, so that messages arriving after WM_DESTROY find null in RulerOf and
  // not a freed pointer.
  SetWindowLong(window, 0, 0);
  delete r;
}

// ---- The tab kind buttons ------------------------------------------------------------------

void ShowTabKind(HWND window, Ruler* r, int kind) {
  // Takes a tab kind, not a button index: kind 2, centre, presses button 1. It also becomes the
  // kind of the next new tab, including when PressRuler calls this for an existing one.
  r->newTabKind = static_cast<uint8_t>(kind);
  for (int i = 0; i < 4; ++i)
    SendDlgItemMessage(window, IDC_RULER_TAB_LEFT + i, WM_COMMAND, kButtonKinds[i] == kind ? 1 : 0, 0);  // not an id
}

// ---- Dragging ------------------------------------------------------------------------------

bool Near(HWND window, const Ruler& r, int x, int32_t twips) {
  return std::abs(x - TwipsToX(window, r, twips)) <= kTolerance;
}

// Starts a drag on the first match in the order left indent, first indent, right indent, tabs. If
// nothing is near, a left click within the text width adds a tab, provided a slot is free.
void PressRuler(HWND window, Ruler* r, int x, int y, bool left_button) {
  const int row = r->markerRow;
  // Undoes the paint shift, so that y compares with markerRow.
  y -= kPaintShift;
  if (y < row || y > row + 9) return;
  const ParagraphFormat& f = AppCurrentTextAttrs().format;
  r->tabIndex = -1;
  r->newTab = false;
  // The left indent answers only in the lower half of the strip. Where both indents stand at the
  // same place, a press in the upper half therefore takes the first-line indent.
  if (Near(window, *r, x, f.leftIndent) && y > row + 4) {
    r->kind = kKindLeftIndent;
    r->markerX = TwipsToX(window, *r, f.leftIndent);
  } else if (Near(window, *r, x, f.firstIndent)) {
    r->kind = kKindFirstIndent;
    r->markerX = TwipsToX(window, *r, f.firstIndent);
  } else if (Near(window, *r, x, r->textWidth - f.rightIndent)) {
    r->kind = kKindRightIndent;
    r->markerX = TwipsToX(window, *r, r->textWidth - f.rightIndent);
  } else {
    const int count = std::min<int>(f.tabCount, kTabStops);
    for (int i = 0; i < count && r->tabIndex < 0; ++i)
      if (Near(window, *r, x, f.tabPos[i])) r->tabIndex = i;
    if (r->tabIndex >= 0) {
      r->kind = f.tabKind[r->tabIndex];
      // The tab keeps its own leader through the drag, and later new tabs inherit it.
      r->tabLeader = r->leader = f.tabLeader[r->tabIndex];
      r->markerX = TwipsToX(window, *r, f.tabPos[r->tabIndex]);
      ShowTabKind(window, r, r->kind);
    } else {
      const int32_t at = XToTwips(window, *r, x);
      if (!left_button || count >= kTabStops || at < 0 || at > r->textWidth) return;
      r->kind = r->newTabKind;
      r->tabLeader = r->leader;
      r->newTab = true;
      r->tabIndex = count;
      r->markerX = x;
      // A new tab is not on the ruler yet, so it is drawn here. Existing markers were already
      // painted, so in both cases the marker is visible at markerX when the drag begins, as
      // DragRuler's first erasing inversion needs.
      InvertDragged(window, *r, x);
    }
  }
  // From here on, keep is true exactly while the dragged marker is on the screen.
  r->dragging = r->keep = true;
  // Capture brings moves and the button release here even when the pointer leaves the window.
  SetCapture(window);
}

// Where the dragged marker may stand for a pointer at x; false when a tab
// is off the ruler.
bool DragLimit(HWND window, const Ruler& r, int x, int y, int* limited) {
  const ParagraphFormat& f = AppCurrentTextAttrs().format;
  int32_t t = XToTwips(window, r, x);
  switch (r.kind) {
    case kKindLeftIndent:
    // The inner max keeps the upper bound from falling below 0 on a text narrower than kMinGap.
    case kKindFirstIndent: t = std::clamp<int32_t>(t, 0, std::max(0, r.textWidth - kMinGap)); break;
    case kKindRightIndent:
      t = std::clamp<int32_t>(t, std::max<int32_t>(f.leftIndent, f.firstIndent) + kMinGap, r.textWidth);
      break;
    default: {
      y -= kPaintShift;
      // A tab may stray 12 pixels above or below the row before it counts as off the ruler.
      // *limited is then left alone, so the caller must set it beforehand.
      if (y < r.markerRow - kStrip || y > r.markerRow + kStrip || t < 0 || t > r.textWidth) return false;
      *limited = x;
      return true;
    }
  }
  *limited = TwipsToX(window, r, t);
  return true;
}

void DragRuler(HWND window, Ruler* r, int x, int y) {
  int to = r->markerX;
  const bool on = DragLimit(window, *r, x, y, &to);
  // Needed for more than speed: a marker that stays off the ruler must not be inverted, and one
  // that has not moved would flicker.
  if (on == r->keep && to == r->markerX) return;
  if (r->keep) InvertDragged(window, *r, r->markerX);
  r->keep = on;
  r->markerX = to;
  if (r->keep) InvertDragged(window, *r, r->markerX);
}

// Rounds to the nearest multiple of 144, halves upward, and negative values to 0: 200 gives 272 /
// 144 = 1, so 144; 216 gives 288 / 144 = 2, so 288.
int32_t Snapped(int32_t twips) { return (std::max<int32_t>(twips, 0) + kSnap / 2) / kSnap * kSnap; }

// Closes the gap in the three parallel arrays, which must move together. The index must be below
// tabCount.
void RemoveTab(ParagraphFormat* f, int index) {
  for (int i = index; i + 1 < f->tabCount; ++i) {
    f->tabKind[i] = f->tabKind[i + 1];
    f->tabLeader[i] = f->tabLeader[i + 1];
    f->tabPos[i] = f->tabPos[i + 1];
  }
  --f->tabCount;
}

// A tab at the position; false when one stands there already.
bool InsertTab(ParagraphFormat* f, int32_t at, uint8_t kind, uint8_t leader) {
  // Keeps positions ascending: inserting 1008 into 720, 1440 stops at i = 1 and moves 1440 to slot
  // 2. The shift below runs from the end so that no entry is overwritten before it is copied.
  int i = 0;
  while (i < f->tabCount && f->tabPos[i] < at) ++i;
  if ((i < f->tabCount && f->tabPos[i] == at) || f->tabCount >= kTabStops) return false;
  for (int k = f->tabCount; k > i; --k) {
    f->tabKind[k] = f->tabKind[k - 1];
    f->tabLeader[k] = f->tabLeader[k - 1];
    f->tabPos[k] = f->tabPos[k - 1];
  }
  f->tabKind[i] = kind;
  f->tabLeader[i] = leader;
  f->tabPos[i] = static_cast<int16_t>(at);
  ++f->tabCount;
  return true;
}

// Ends the drag by editing a copy of the current format and sending it to the editor with the
// command for the part that changed.
void ReleaseRuler(HWND window, Ruler* r) {
  if (!r->dragging) return;
  r->dragging = false;
  ReleaseCapture();
  ParagraphFormat f = AppCurrentTextAttrs().format;
  f.tabCount = std::min<uint8_t>(f.tabCount, kTabStops);
  const bool tab = r->kind < kKindLeftIndent;
  const bool existing = tab && !r->newTab;
  // The old entry goes first, so a tab dropped back on its own place is not refused as a
  // duplicate, and a full list has room for it again.
  if (existing) RemoveTab(&f, r->tabIndex);
  UINT command = 0;
  if (r->keep) {
    const int32_t at = XToTwips(window, *r, r->markerX);
    // The right indent is measured from the right edge before snapping: with a text width of 5760,
    // a drop at 5000 gives 760, which snaps to 720.
    const int16_t pos = static_cast<int16_t>(Snapped(r->kind == kKindRightIndent ? r->textWidth - at : at));
    if (r->kind == kKindLeftIndent) f.leftIndent = pos, command = IDM_EDITOR_LEFT_INDENT;
    if (r->kind == kKindFirstIndent) f.firstIndent = pos, command = IDM_EDITOR_FIRST_INDENT;
    if (r->kind == kKindRightIndent) f.rightIndent = pos, command = IDM_EDITOR_RIGHT_INDENT;
    // If InsertTab refuses, command stays 0 and the copy is discarded, so a tab dropped on another
    // one returns to its old place.
    if (tab && InsertTab(&f, pos, static_cast<uint8_t>(r->kind), r->tabLeader)) command = IDM_EDITOR_TABS;
  } else if (existing) {
    command = IDM_EDITOR_TABS;  // dragged off the ruler: the tab goes
  }
  // SendMessage returns only after the editor has handled the command, so the pointer to the local
  // copy holds for the whole call.
  if (command) SendMessage(r->editor, WM_COMMAND, command, PtrToLParam(&f));
  // Needed even when nothing was sent: the marker still stands inverted at the unsnapped drop
  // point.
  InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

LRESULT RulerWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  Ruler* r = msg == WM_CREATE ? nullptr : RulerOf(window);
  // The casts keep the sign: under capture the pointer can be left of or above the window, which
  // gives negative coordinates.
  const int x = static_cast<int16_t>(LOWORD(lp)), y = static_cast<int16_t>(HIWORD(lp));
  switch (msg) {
    case WM_CREATE: return CreateRuler(window, LParamToPtr<const CREATESTRUCT>(lp));
    case WM_SIZE:
      if (r) SizeRuler(window, r);
      return 0;
    case WM_PAINT:
      if (!r) break;
      PaintRuler(window, *r);
      return 0;
    case WM_COMMAND: {
      const int id = static_cast<int>(LOWORD(wp));
      if (r && id >= IDC_RULER_TAB_LEFT && id <= IDC_RULER_TAB_DECIMAL)
        ShowTabKind(window, r, kButtonKinds[id - IDC_RULER_TAB_LEFT]);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // A second button pressed during a drag is ignored, but releasing either button ends the
      // drag.
      if (r && !r->dragging) PressRuler(window, r, x, y, msg == WM_LBUTTONDOWN);
      return 0;
    case WM_MOUSEMOVE:
      if (r && r->dragging) DragRuler(window, r, x, y);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      if (r) ReleaseRuler(window, r);
      return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY: DestroyRuler(window, r); return 0;
    default: break;
  }
  return DefWindowProc(window, msg, wp, lp);
}

void ShowTextRuler(HWND page_window, int show) {
  (void)page_window;
  HWND editor = GetActiveTextEditor();
  if (!editor) return;
  HWND draw = GetParent(editor);
  // An existing ruler goes first in either case, so showing again builds a new one measured from
  // the editor as it now is.
  if (HWND old = GetDlgItem(draw, IDC_TEXT_RULER)) DestroyWindow(old);
  if (!show) return;
  Ruler* r = new (std::nothrow) Ruler;
  if (!r) {
    NoMemoryMessage();
    return;
  }
  r->editor = editor;
  RECT e;
  GetWindowRect(editor, &e);
  POINT corner{e.left, e.top};
  ScreenToClient(draw, &corner);
  HWND ruler =
      CreateWindow("ZCRuler", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, corner.x - 1, corner.y - kRulerHeight,
                   e.right - e.left + 2, kRulerHeight, draw, HMENU(uint16_t{IDC_TEXT_RULER}), HINSTANCE(), r);
  if (!ruler) {
    delete r;
    return;
  }
  UpdateWindow(ruler);
  SendMessage(editor, WM_COMMAND, IDM_EDITOR_TAKE_FORMATS, 0);
  InvalidateRulerMarkers(editor);
}
