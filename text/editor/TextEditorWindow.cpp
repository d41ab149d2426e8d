// The in-place editor's window: its life, its buffered painting, its growth
// with the text, its scroll bar, the focus and mouse selection, and the
// commit into the page object when it closes.
#include <algorithm>

#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageChanged.h"
#include "chart/PageObject.h"
#include "chart/SelectionOps.h"
#include "chart/TextEdit.h"
#include "gfx/View.h"
#include "res/misc.h"
#include "shell/FrameServices.h"
#include "gfx/ViewMapping.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/StoryLayout.h"
#include "text/editor/TextEditor.h"
#include "text/editor/TextEditorParts.h"
#include "win/classlib/Exceptions.h"

namespace {

constexpr int32_t kMargins = 180;     // twips of margin round the text, both sides together
constexpr int32_t kCaretTwips = 480;  // the caret's height before the text is laid out
constexpr UINT kDragTimer = 1;
constexpr UINT kDragMs = 25;

bool g_dragging;
POINT g_dragPoint;

// ---- Sizes -----------------------------------------------------------------------------

// Twips of the story at its zoom to device pixels, rounded up.
int32_t ToPixels(CTextStory* s, int32_t twips, bool vertical) {
  StoryPoint p[2] = {
      {s->originX + s->viewOffsetX, s->originY + s->viewOffsetY},
      {s->originX + s->viewOffsetX + (vertical ? 0 : twips), s->originY + s->viewOffsetY - (vertical ? twips : 0)}};
  StoryToDevice(p, 2, s);
  int32_t d = vertical ? p[1].y - p[0].y : p[1].x - p[0].x;
  StoryPoint back = {vertical ? 0 : d, vertical ? d : 0};
  DeviceToStory(&back, 1, s);
  const int32_t got = vertical ? s->originY + s->viewOffsetY - back.y : back.x - s->originX - s->viewOffsetX;
  return got < twips ? d + 1 : d;
}

// The client area in twips less the margins.
void GetEditTextArea(HWND window, CTextStory* s, int32_t* width, int32_t* height) {
  RECT c;
  GetClientRect(window, &c);
  StoryPoint p[2] = {{c.left, c.top}, {c.right, c.bottom}};
  DeviceToStory(p, 2, s);
  *width = std::abs(p[1].x - p[0].x) - kMargins;
  *height = std::abs(p[1].y - p[0].y) - kMargins;
}

RECT RectInParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  HWND parent = GetParent(window);
  ScreenToClient(parent, reinterpret_cast<POINT*>(&r.left));
  ScreenToClient(parent, reinterpret_cast<POINT*>(&r.right));
  return r;
}

HWND ScrollBarOf(CTextStory* s) { return s->children[0]; }

int UpdateEditorScrollBar(HWND window, CTextStory* s) {
  HWND bar = ScrollBarOf(s);
  if (!bar) return 0;
  s->firstLineOffset = std::clamp(s->firstLineOffset, 0, std::max(0, s->scrollMax));
  s->scrollMax = std::max(0, s->totalHeight - s->availHeight / 2);
  RECT c;
  GetClientRect(window, &c);
  SetScrollRange(bar, SB_CTL, 0, c.bottom, FALSE);
  const int64_t pos = s->scrollMax ? int64_t{s->firstLineOffset} * c.bottom / s->scrollMax : 0;
  SetScrollPos(bar, SB_CTL, static_cast<int>(pos), TRUE);
  return 1;
}

// The editor reached the drawing window's bottom: from now on it keeps its
// size, wraps at its width and scrolls.
void AttachScrollBar(HWND window, CTextStory* s, RECT r) {
  HWND parent = GetParent(window);
  RECT pc;
  GetClientRect(parent, &pc);
  const int bar_width = GetSystemMetrics(SM_CXVSCROLL);
  if (r.right + bar_width > pc.right) r.right = std::max(r.left + 2 * bar_width, pc.right - bar_width);
  MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  HWND bar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, r.right, r.top, bar_width,
                          r.bottom - r.top, parent, HMENU(uint16_t{IDC_EDITOR_VSCROLL}), HINSTANCE(), nullptr);
  if (!bar) return;
  s->children[0] = bar;
  s->flags |= kStoryOwnsChild1;
  s->fixedSize |= 1;
  GetEditTextArea(window, s, &s->availWidth, &s->availHeight);
  s->wrapWidth = s->availWidth;
  InvalidateStoryLayout(s);
  RepaintEditor(window);
}

// The window grows to its text (only in height in fixed-size mode) as far
// as the drawing window allows; it never shrinks.
void GrowTextEditor(HWND window, CTextStory* s, int32_t text_width, int32_t text_height) {
  if (ScrollBarOf(s)) {
    UpdateEditorScrollBar(window, s);
    return;
  }
  const bool fixed = s->fixedSize & 1;
  const bool wider = !fixed && text_width > s->availWidth;
  const bool taller = text_height > s->availHeight;
  if (!wider && !taller) return;
  const int32_t w = std::max(text_width, s->availWidth), h = std::max(text_height, s->availHeight);
  RECT r = RectInParent(window), pc;
  GetClientRect(GetParent(window), &pc);
  LONG right = fixed ? r.right : r.left + ToPixels(s, w + kMargins, false);
  LONG bottom = r.top + ToPixels(s, h + kMargins, true);
  right = std::min(right, pc.right);
  const bool clamped = bottom > pc.bottom;
  bottom = std::min(bottom, pc.bottom);
  if (right > r.right || bottom > r.bottom) {
    MoveWindow(window, r.left, r.top, std::max(right, r.right) - r.left, std::max(bottom, r.bottom) - r.top, FALSE);
    s->availWidth = std::max(s->availWidth, fixed ? s->availWidth : w);
    s->availHeight = std::max(s->availHeight, h);
    if (fixed) s->wrapWidth = s->availWidth;
  }
  if (clamped) AttachScrollBar(window, s, RectInParent(window));
}

// ---- Painting ------------------------------------------------------------------------------

void ReplaceOffscreen(HWND window, CTextStory* s, int width, int height) {
  HDC dc = GetDC(window);
  HBITMAP made = CreateCompatibleBitmap(dc, std::max(width, 0) + 1, std::max(height, 0) + 1);
  ReleaseDC(window, dc);
  if (!made) return;  // the old one serves
  if (s->offscreen) DeleteObject(s->offscreen);
  s->offscreen = made;
}

// The selection, inverted: the rest of its first line, the lines between
// and the start of its last line, within the visible text.
void InvertSelectionArea(HDC dc, CTextStory* s) {
  if (s->anchor == s->activeEnd) return;
  CaretPlace a, b;
  CaretGeometry(std::min(s->anchor, s->activeEnd), false, &a, s);
  CaretGeometry(std::max(s->anchor, s->activeEnd), false, &b, s);
  const int32_t left = s->originX, right = ClampToShort(s->originX + s->availWidth);
  const int32_t top = s->originY, bottom = s->originY - s->availHeight;
  const int32_t start_x = s->wholeLines ? left : a.x;
  auto invert = [&](int32_t l, int32_t t, int32_t r, int32_t btm) {
    t = std::min(t, top);
    btm = std::max(btm, bottom);
    if (r > l && t > btm) Rectangle(dc, ClampToShort(l), ClampToShort(t), ClampToShort(r) + 1, ClampToShort(btm) - 1);
  };
  const int32_t a_bottom = a.lineTop - a.lineHeight, b_bottom = b.lineTop - b.lineHeight;
  if (a.lineTop == b.lineTop) {
    invert(start_x, a.lineTop, b.x, a_bottom);
    return;
  }
  invert(start_x, a.lineTop, right, a_bottom);
  invert(left, a_bottom, right, b.lineTop);
  invert(left, b.lineTop, b.x, b_bottom);
}

void DrawEditorBuffer(HDC dc, HWND window, CTextStory* s) {
  if (!s->offscreen) return;
  RECT c;
  GetClientRect(window, &c);
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  HGDIOBJ old = SelectObject(mem, s->offscreen);
  SetMapMode(mem, MM_TEXT);
  if (BlitEditBackground(mem, window, c.right, c.bottom) < 0) {
    RECT all = {0, 0, c.right + 1, c.bottom + 1};
    FillRect(mem, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  SetStoryMapping(mem, s);
  SetBkMode(mem, TRANSPARENT);
  DrawStoryParagraphs(mem, s);
  if (s->fixedSize & 2) {
    SetMapMode(mem, MM_TEXT);
    SetWindowOrg(mem, 0, 0);
    SetViewportOrg(mem, 0, 0);
    DrawFocusRect(mem, &c);
  }
  SetMapMode(mem, MM_TEXT);
  SetWindowOrg(mem, 0, 0);
  SetViewportOrg(mem, 0, 0);
  BitBlt(dc, 0, 0, c.right, c.bottom, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void PaintTextEditor(HWND window, CTextStory* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  StoryRect extent;
  LayoutStoryLines(&extent, s);
  const int32_t width = std::clamp(extent.right - extent.left, -32767, 32767);
  const int32_t height = std::clamp(extent.top - extent.bottom, -32767, 32767);
  GrowTextEditor(window, s, width, height);
  if (s->caretShown) HideCaret(window);
  DrawEditorBuffer(dc, window, s);
  PlaceEditorCaret(s);
  if (s->caretShown) ShowCaret(window);
  HDC inv = GetDC(window);
  SetStoryMapping(inv, s);
  SetROP2(inv, R2_NOT);
  SelectObject(inv, GetStockObject(NULL_PEN));
  InvertSelectionArea(inv, s);
  ReleaseDC(window, inv);
  EndPaint(window, &ps);
  if (s->takeCaretX) {
    CaretPlace c;
    CaretGeometry(s->caret, false, &c, s);
    s->caretX = c.x;
    s->takeCaretX = 0;
  }
  s->busy = 0;
  UpdateEditorScrollBar(window, s);
  GetFormatAtPosition(s->anchor, s);
  if (ScrollBarOf(s) && s->bringIntoView) {
    CaretPlace c;
    CaretGeometry(s->caret, false, &c, s);
    if (c.lineTop - c.lineHeight - s->originY < -s->availHeight && s->firstLineOffset < s->scrollMax &&
        SetEditorScroll(s, int64_t{s->firstLineOffset} + s->availHeight / 2))
      RepaintEditor(window);
  }
  s->bringIntoView = 0;
}

// ---- Mouse -----------------------------------------------------------------------------------

void CaretFromPoint(CTextStory* s, POINT p) {
  int index;
  int32_t offset, x;
  HitTestStory(p.x, p.y, &index, &offset, &x, s);
  s->caretX = x;
  s->caret = ParagraphStartPosition(index, s) + BeforeClosingCR(s, index, offset);
}

void EditorButtonDown(HWND window, CTextStory* s, UINT keys, POINT p) {
  SetFocus(window);
  const int old_para = [&] {
    int i;
    int32_t o;
    PositionToParagraph(s->anchor, &i, &o, s);
    return i;
  }();
  CaretFromPoint(s, p);
  if (keys & MK_SHIFT) {
    s->activeEnd = s->caret;
  } else {
    s->anchor = s->activeEnd = s->caret;
    s->wholeLines = 0;
    int now;
    int32_t o;
    PositionToParagraph(s->anchor, &now, &o, s);
    RefreshEditorFormats(window, now != old_para, true);
  }
  RepaintEditor(window);
  g_dragging = true;
  SetCapture(window);
  SetTimer(window, kDragTimer, kDragMs, nullptr);
  g_dragPoint = p;
}

void EditorDragTo(HWND window, CTextStory* s, POINT p) {
  RECT c;
  GetClientRect(window, &c);
  if (p.y < c.top || p.y >= c.bottom) return;
  CaretFromPoint(s, p);
  s->activeEnd = s->caret;
  RepaintEditor(window);
}

void EditorDragTimer(HWND window, CTextStory* s) {
  if (!ScrollBarOf(s)) return;
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  RECT c;
  GetClientRect(window, &c);
  const bool up = p.y < c.top && s->firstLineOffset != 0;
  const bool down = p.y >= c.bottom && s->firstLineOffset < s->scrollMax;
  if (up || down) {
    EditorVScroll(window, s, up ? SB_LINEUP : SB_LINEDOWN, 0);
    CaretFromPoint(s, {p.x, std::clamp<LONG>(p.y, c.top, c.bottom - 1)});
    s->activeEnd = s->caret;
    RepaintEditor(window);
    UpdateWindow(window);
  } else if (p.x != g_dragPoint.x || p.y != g_dragPoint.y) {
    g_dragPoint = p;
    SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y)));
  }
}

void EndDrag(HWND window) {
  if (!g_dragging) return;
  g_dragging = false;
  ReleaseCapture();
  KillTimer(window, kDragTimer);
}

// ---- Focus, life and commit ---------------------------------------------------------------------

void UseEditorKeys(bool focused) {
  if (auto use_keys = AppFrameServices().useTextEditorKeys) use_keys(focused);
}

void TakeFocus(CTextStory* s) {
  CaretPlace c;
  CaretGeometry(s->caret, false, &c, s);
  CreateStoryCaret(c.height > 0 ? c.height : kCaretTwips, s);
  PlaceEditorCaret(s);
  UseEditorKeys(true);
}

void LoseFocus(HWND window, CTextStory* s) {
  if (s && s->caretShown) HideCaret(window);
  DestroyCaret();
  if (s) s->caretShown = 0;
  UseEditorKeys(false);
}

LRESULT CreateEditor(HWND window, const CREATESTRUCT* cs) {
  auto* s = static_cast<CTextStory*>(cs ? cs->lpCreateParams : nullptr);
  if (!s) {
    try {
      s = new CTextStory;
      InitTextStory(s);
      ResetStoryForEditor(s);
    } catch (const CMemoryException&) {
      delete s;
      s = nullptr;
    }
  }
  if (!s) {
    SetWindowWord(window, 4, 0);
    SetWindowLong(window, 0, 0);
    return -1;  // no window is made
  }
  SetStoryEditorWindow(s, window);
  // The window's corner is the story's (0, 0): the text stands at its
  // origin, inset by the margin as it is drawn on the page.
  s->viewOffsetX = -s->originX;
  s->viewOffsetY = -s->originY;
  SetWindowLong(window, 0, reinterpret_cast<LONG_PTR>(s));
  SetWindowWord(window, 4, 0);
  CreateStoryCaret(kCaretTwips, s);
  RefreshEditorFormats(window, true, true);
  return 0;
}

void SizeEditor(HWND window, CTextStory* s, int width, int height) {
  ReplaceOffscreen(window, s, width, height);
  int32_t w, h;
  GetEditTextArea(window, s, &w, &h);
  if (w < 1 || h < 1) return;
  s->availWidth = w;
  s->availHeight = h;
  if (s->fixedSize & 1) s->wrapWidth = w;
  InvalidateStoryLayout(s);
  LayoutStoryLines(nullptr, s);
  RepaintEditor(window);
}

// The object takes the text and a frame round it, anchored where its edge
// (or centre) was on the screen.
void CommitEditor(HWND window, CTextStory* s) {
  if (!s->object || !s->pageWindow || !s->doc) return;
  ChartDoc* doc = s->doc;
  HWND chart = GetParent(GetParent(window));
  const RECT r = RectInParent(window);
  HWND draw = GetParent(window);
  RECT gone = {s->fixedSize & 1 ? 0 : r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  if (ScrollBarOf(s)) gone.right += GetSystemMetrics(SM_CXVSCROLL);
  StoryRect extent;
  s->firstLineOffset = 0;
  LayoutStoryLines(&extent, s);
  SaveStoryToObject(s);
  const int align = (s->fixedSize & 1) ? 0 : PageObjGetTextAlign(s->object);
  const LONG anchor_x = align == 1 ? r.right : align == 3 ? (r.left + r.right) / 2 : r.left;
  SetCurrentView(doc);
  POINT16 anchor = {ClampToShort(anchor_x), ClampToShort(r.top)};
  DevicePointsToPage(doc, &anchor, 1);
  ViewParams v{};
  PageObjGetViewParams(s->object, &v);
  v.scaleY = (extent.top - extent.bottom) + kMargins;
  if (!(s->fixedSize & 1)) v.scaleX = (extent.right - extent.left) + kMargins;
  v.originX = align == 1 ? anchor.x - v.scaleX / 2 : align == 3 ? anchor.x : anchor.x + v.scaleX / 2;
  v.originY = anchor.y - v.scaleY / 2;
  PageObjSetViewParams(s->object, v);
  SetPageModified(chart);
  NotifyObjectChanged(s->object);
  InvalidateRect(draw, &gone, TRUE);
  InvalidateObjectArea(chart, s->object);
}

void DestroyEditor(HWND window, CTextStory* s) {
  EndDrag(window);
  HWND draw = GetParent(window);
  for (int id : {IDC_TEXT_RULER, IDC_SYMBOL_PICKER})
    if (HWND child = GetDlgItem(draw, id)) DestroyWindow(child);
  AppEditorViewFlags() = EditorViewFlags{};
  if (s) {
    if (s->offscreen) DeleteObject(s->offscreen);
    s->offscreen = HBITMAP();
    delete s;
  }
  SetWindowLong(window, 0, 0);
  ForgetTextEditor(window);
}

}  // namespace

EditorViewFlags& AppEditorViewFlags() {
  static EditorViewFlags flags;
  return flags;
}

CTextStory* EditorStory(HWND editor) { return reinterpret_cast<CTextStory*>(GetWindowLong(editor, 0)); }

void RepaintEditor(HWND editor) { InvalidateRect(editor, nullptr, FALSE); }

void NotifyEditorParent(HWND editor, UINT code) {
  SendMessage(GetParent(editor), WM_COMMAND, IDC_TEXT_EDITOR, MAKELPARAM(editor.value, code));
}

void RefreshEditorFormats(HWND editor, bool ruler, bool toolbar) {
  SendMessage(editor, kEditRefresh, kRefreshFormats, MAKELPARAM(ruler, toolbar));
}

void PlaceEditorCaret(CTextStory* s) {
  CaretPlace c;
  CaretGeometry(s->caret, false, &c, s);
  SetStoryCaretPos({c.x, c.y}, s);
  if (c.height > 0) RecreateStoryCaret(c.height, s);
  SetStoryCaretPos({c.x, c.y}, s);
}

bool SetEditorScroll(CTextStory* s, int64_t offset) {
  const int32_t clamped = static_cast<int32_t>(std::clamp<int64_t>(offset, 0, std::max(0, s->scrollMax)));
  if (clamped == s->firstLineOffset) return false;
  s->firstLineOffset = clamped;
  LayoutStoryLines(nullptr, s);
  return true;
}

int ScrollCaretIntoView(HWND window, CTextStory* s) {
  if (!ScrollBarOf(s)) return 0;
  CaretPlace c;
  CaretGeometry(s->caret, false, &c, s);
  const int64_t y = int64_t{c.y} - s->originY, bottom = y - c.height;
  int64_t offset = s->firstLineOffset;
  if (bottom >= -s->availHeight) {
    if (y >= 1 && offset != 0) offset = std::max<int64_t>(0, offset - y);
  } else if (offset < s->scrollMax) {
    offset = offset - bottom - s->availHeight;
  }
  if (SetEditorScroll(s, offset)) RepaintEditor(window);
  return 1;
}

// The first line shown and the one before or after it, by SB_LINEUP and
// SB_LINEDOWN; their tops measured from the visible top.
LRESULT EditorVScroll(HWND window, CTextStory* s, UINT code, int position) {
  HWND bar = ScrollBarOf(s);
  int64_t offset = s->firstLineOffset;
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN: {
      int index;
      int32_t at, x;
      HitTestStory(0, 0, &index, &at, &x, s);
      Paragraph* p = StoryParagraph(index, s);
      if (!p) return 0;
      int line = LineOfOffset(p, at);
      int target = index;
      if (code == SB_LINEUP) {
        if (--line < 0) {
          do --target;
          while (target >= 0 && (StoryParagraph(target, s)->flags & kParaHidden));
          if (target < 0) {
            offset = 0;
            break;
          }
          line = LineCount(StoryParagraph(target, s)) - 1;
        }
      } else if (++line >= LineCount(p)) {
        do ++target;
        while (target < ParagraphCount(s) && (StoryParagraph(target, s)->flags & kParaHidden));
        if (target >= ParagraphCount(s)) return 0;
        line = 0;
      }
      int32_t top, height, first;
      LineGeometry(StoryParagraph(target, s), line, &top, &height, &first);
      offset -= int64_t{top} - s->originY;
      break;
    }
    case SB_PAGEUP: offset -= s->availHeight; break;
    case SB_PAGEDOWN: offset += s->availHeight; break;
    case SB_THUMBPOSITION: {
      int lo = 0, hi = 0;
      if (bar) GetScrollRange(bar, SB_CTL, &lo, &hi);
      if (hi < 1) return 0;
      position = std::clamp(position, lo, hi);
      SetScrollPos(bar, SB_CTL, position, TRUE);
      offset = int64_t{s->scrollMax} * position / hi;
      break;
    }
    case SB_THUMBTRACK: {
      int lo = 0, hi = 0;
      if (bar) GetScrollRange(bar, SB_CTL, &lo, &hi);
      if (bar) SetScrollPos(bar, SB_CTL, std::clamp(position, lo, hi), TRUE);
      return 0;
    }
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = s->scrollMax; break;
    default: return 0;
  }
  if (SetEditorScroll(s, offset)) {
    UpdateEditorScrollBar(window, s);
    RepaintEditor(window);
  }
  return 0;
}

int32_t StoryParagraphLength(int index, CTextStory* s) {
  const Paragraph* p = s ? StoryParagraph(index, s) : nullptr;
  return p ? static_cast<int32_t>(p->length) : 0;
}

void CaretParagraph(CTextStory* s, int* index, int32_t* offset) {
  PositionToParagraph(s->caret, index, offset, s);
  const int n = ParagraphCount(s);
  if (*index >= n && n > 0) {
    *index = n - 1;
    *offset = StoryParagraphLength(n - 1, s);
  }
}

int32_t BeforeClosingCR(CTextStory* s, int index, int32_t offset) {
  const Paragraph* p = StoryParagraph(index, s);
  if (!p) return 0;
  if (offset >= static_cast<int32_t>(p->length) && p->length && p->Text()[p->length - 1] == kCR)
    return static_cast<int32_t>(p->length) - 1;
  return std::min<int32_t>(offset, static_cast<int32_t>(p->length));
}

LRESULT EditRectWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  CTextStory* s = msg == WM_CREATE ? nullptr : EditorStory(window);
  switch (msg) {
    case WM_CREATE: return CreateEditor(window, LParamToPtr<const CREATESTRUCT>(lp));
    case WM_SIZE:
      if (s) SizeEditor(window, s, static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp)));
      return 0;
    case WM_PAINT:
      if (!s) break;
      PaintTextEditor(window, s);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
      if (s) TakeFocus(s);
      return 0;
    case WM_KILLFOCUS: LoseFocus(window, s); return 0;
    case WM_LBUTTONDOWN:
      if (s)
        EditorButtonDown(window, s, static_cast<UINT>(wp),
                         {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))});
      return 0;
    case WM_MOUSEMOVE:
      if (s && g_dragging)
        EditorDragTo(window, s, {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))});
      return 0;
    case WM_LBUTTONUP: EndDrag(window); return 0;
    case WM_TIMER:
      if (s && wp == kDragTimer) EditorDragTimer(window, s);
      return 0;
    case WM_VSCROLL: return s ? EditorVScroll(window, s, static_cast<UINT>(wp), static_cast<int16_t>(LOWORD(lp))) : 0;
    case WM_KEYDOWN:
      if (s) EditorKeyDown(window, s, static_cast<UINT>(wp));
      return 0;
    case WM_CHAR:
      if (s) EditorChar(window, s, static_cast<unsigned char>(wp), std::max<int>(1, LOWORD(lp)));
      return 0;
    case WM_COMMAND: return s ? EditorCommand(window, s, static_cast<UINT>(LOWORD(wp)), lp) : 0;
    case kEditRefresh:
      if (!s) return 1;
      if (wp == kRefreshFormats) {
        GetFormatAtPosition(s->anchor, s);
        if (LOWORD(lp)) InvalidateRulerMarkers(window);
        if (HIWORD(lp))
          if (auto show = AppFrameServices().showAttrsOnToolbar) show();
        NotifyEditorParent(window, kEditorFormatsChanged);
      } else if (wp == 2 || wp == 3) {
        RepaintEditor(window);
      }
      return 1;
    case kEditControl: return s ? EditorControl(window, s, wp, lp) : 0;
    case kEditQuery:
      if (!s) return 0;
      if (wp == kQueryCanUndo) return s->undoKind != 0;
      if (wp == kQueryCanPaste) return EditorPasteFormat() != 0;
      return 0;
    case WM_CLOSE:
      if (s && StoryHasText(s)) CommitEditor(window, s);
      CloseTextEditor(window);
      return 0;
    case WM_DESTROY: DestroyEditor(window, s); return 0;
    default: break;
  }
  return DefWindowProc(window, msg, wp, lp);
}
