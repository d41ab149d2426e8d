#include "chart/TextEdit.h"

#include <algorithm>
#include <cstdlib>

#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "chart/TextObjectText.h"
#include "dialogs/CurrentAttrs.h"
#include "gfx/View.h"
#include "res/misc.h"
#include "gfx/ViewMapping.h"
#include "text/StoredText.h"
#include "text/TextStory.h"
#include "win/classlib/Exceptions.h"
#include "win/kernel/DataLock.h"

namespace {

// Page twips the editor keeps round its text, and the smallest text area.
constexpr int32_t kEditInset = 90;
constexpr int32_t kEditMargins = 2 * kEditInset;
constexpr int32_t kNarrowestText = 359;
constexpr int32_t kLowestBox = 360;
constexpr int32_t kDefaultTextWidth = 4320;
constexpr int32_t kDefaultTextHeight = 1440;
// Device pixels of the editor that stay inside the drawing window.
constexpr LONG kKeptInside = 10;
constexpr COLORREF kWhite = 0xFFFFFF;

HWND g_openEditor;
// The object the open editor made for a new text, and whether the document
// had unsaved changes before it: a new text closed empty leaves no trace.
HGLOBAL g_madeObject;
bool g_docWasModified;

// The page picture a new text object's editor paints over.
struct Background {
  HDC dc;
  HBITMAP bitmap;
  HBITMAP old;
  HWND window;
};
Background g_background;

// The object's frame from its placement, in device pixels.
RECT ObjectFrameDevice(ChartDoc* doc, HGLOBAL object) {
  ViewParams v{};
  PageObjGetViewParams(object, &v);
  const int32_t left = v.originX - v.scaleX / 2, top = v.originY + v.scaleY / 2;
  POINT16 p[2] = {{ClampToShort(left), ClampToShort(top)},
                  {ClampToShort(left + v.scaleX), ClampToShort(top - v.scaleY)}};
  PageToDevicePoints(doc, p, 2);
  return {p[0].x, p[0].y, p[1].x, p[1].y};
}

void ClipToClient(HWND draw, RECT* r) {
  RECT c;
  GetClientRect(draw, &c);
  r->left = std::max(std::min(r->left, c.right - kKeptInside), c.left);
  r->right = std::clamp(r->right, c.left, c.right);
  r->top = std::max(std::min(r->top, c.bottom - kKeptInside), c.top);
  r->bottom = std::clamp(r->bottom, c.top, c.bottom);
}

// The editing width and height in page twips; a box too small for text gets
// the default text area, and the rectangle grows to it from its top-left.
void FitTextArea(ChartDoc* doc, RECT* r, int32_t* width, int32_t* height) {
  POINT16 p[2] = {{static_cast<int16_t>(r->left), static_cast<int16_t>(r->top)},
                  {static_cast<int16_t>(r->right), static_cast<int16_t>(r->bottom)}};
  DevicePointsToPage(doc, p, 2);
  const int32_t w = std::abs(p[1].x - p[0].x), h = std::abs(p[1].y - p[0].y);
  *width = w - kEditMargins;
  *height = h - kEditMargins;
  bool grown = false;
  if (*width <= kNarrowestText) *width = kDefaultTextWidth, grown = true;
  if (h < kLowestBox) *height = kDefaultTextHeight, grown = true;
  if (!grown) return;
  const int32_t left = std::min(p[0].x, p[1].x), top = std::max(p[0].y, p[1].y);
  POINT16 q[2] = {{ClampToShort(left), ClampToShort(top)},
                  {ClampToShort(left + *width + kEditMargins), ClampToShort(top - *height - kEditMargins)}};
  PageToDevicePoints(doc, q, 2);
  *r = {q[0].x, q[0].y, q[1].x, q[1].y};
}

HGLOBAL NewTextObject(ChartDoc* doc) {
  FillStyleRecord& fill = AppCurrentAttrs().fill;
  if (fill.color == 0) fill.color = kWhite;
  HGLOBAL object = DocNewObject(doc, OBJ_TEXT, DocCurrentPage(doc), DocCurrentLayer(doc), 0);
  if (object) SetTextObjectBulleted(object, 0);
  return object;
}

void DeleteTextObject(ChartDoc* doc, HGLOBAL object) {
  int index = DocObjectIndex(doc, object);
  if (index < DocObjectTotal(doc)) DocDeleteObjectAt(doc, index);
}

// A text object closed without text is taken off the page rather than kept
// as an empty frame; a new one leaves the document as it found it.
void DropEmptyText(CTextStory* story) {
  HGLOBAL object = story->object;
  ChartDoc* doc = PageObjGetDoc(object);
  if (!doc) return;
  InvalidateObjectArea(doc->window, object);
  DeleteTextObject(doc, object);
  if (object == g_madeObject && !g_docWasModified) DocSetModified(doc, 0);
  story->object = HGLOBAL();
}

}  // namespace

HWND GetActiveChartWindow() {
  HWND client = AppMdiClient();
  if (!client) return HWND();
  LRESULT r = SendMessage(client, WM_MDIGETACTIVE, 0, 0);
  HWND active(static_cast<uint16_t>(LOWORD(r)));
  return DocOfChartWindow(active) ? active : HWND();
}

HWND GetActiveTextEditor() {
  HWND active = GetActiveChartWindow();
  if (!active) return HWND();
  if (HWND bar = GetDlgItem(active, IDC_TEXT_BAR))
    if (HWND editor = GetDlgItem(bar, IDC_TEXT_EDITOR)) return editor;
  HWND draw = PageDrawWindow(active);
  return draw ? GetDlgItem(draw, IDC_TEXT_EDITOR) : HWND();
}

CTextStory* CreateEditStory(HGLOBAL object, int32_t width, int32_t height) {
  if (PageObjGetKind(object) != OBJ_TEXT) return nullptr;
  bool bulleted, shadowed;
  {
    DataLock<TextRecord> t(PageObjGetData(object));
    if (!t) return nullptr;
    bulleted = t->bulleted != 0;
    shadowed = (t->textFlags & 1) != 0;
  }
  CTextStory* story = nullptr;
  try {
    story = new CTextStory;
    InitTextStory(story);
  } catch (const CMemoryException&) {
    delete story;
    return nullptr;
  }
  BindStoryToObject(story, object);
  if (ChartDoc* doc = PageObjGetDoc(object)) story->pageWindow = doc->window;
  story->fixedSize = bulleted ? 1 : 0;
  if (shadowed) story->effects |= kStoryShadow;
  if (!LoadStoryFromObject(story)) {
    delete story;
    return nullptr;
  }
  TakeCurrentView(story);
  if (story->ic) {
    SetStoryMapping(story->ic, story);
    CacheStoryFontMetrics(story->ic, story);
  }
  SetStoryOrigin(kEditInset, -kEditInset, story);
  story->caretX = kEditInset;
  story->availWidth = width;
  story->availHeight = height;
  story->wrapWidth = bulleted ? width : 0;
  return story;
}

HWND BeginTextEdit(HWND window, const RECT* device_rect, HGLOBAL object) {
  ChartDoc* doc = DocOfChartWindow(window);
  HWND draw = PageDrawWindow(window);
  if (!doc || !draw) return HWND();
  ClearSelection(window);
  SetCurrentView(doc);
  HGLOBAL made = HGLOBAL();
  RECT r = device_rect ? *device_rect : RECT{};
  if (object) {
    if (!device_rect) r = ObjectFrameDevice(doc, object);
  } else {
    g_docWasModified = DocIsModified(doc) != 0;
    if (!(object = made = NewTextObject(doc))) return HWND();  // "Insufficient memory" was shown
  }
  ClipToClient(draw, &r);
  int32_t width, height;
  FitTextArea(doc, &r, &width, &height);
  AppCurrentView().originX = AppCurrentView().originY = 0;
  CTextStory* story = CreateEditStory(object, width, height);
  HWND editor = HWND();
  // A new object is edited over the page as it stands, an existing one over white.
  CaptureEditBackground(draw, made != HGLOBAL());
  if (story) {
    editor = CreateWindow("ZCEditRect", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, r.left, r.top, 2, 2, draw,
                          HMENU(uint16_t{IDC_TEXT_EDITOR}), HINSTANCE(), story);
    if (!editor) delete story;
  }
  if (!editor) {
    // Nothing is left of an editor that did not open: not the empty object.
    FreeEditBackground();
    if (made) DeleteTextObject(doc, made);
    SetCurrentView(doc);
    return HWND();
  }
  g_openEditor = editor;
  g_madeObject = made;
  ValidateRect(draw, nullptr);
  MoveWindow(editor, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  InvalidateRect(editor, nullptr, TRUE);
  SetFocus(editor);
  return editor;
}

void CloseTextEditor(HWND editor) {
  // The axis title bar's editor closes the bar, which stores the title first.
  if (GetDlgCtrlID(GetParent(editor)) == IDC_TEXT_BAR) {
    PostMessage(GetParent(editor), WM_CLOSE, 0, 0);
    return;
  }
  auto* story = reinterpret_cast<CTextStory*>(GetWindowLong(editor, 0));
  if (story && story->object && !StoryHasText(story)) DropEmptyText(story);
  // The keys go back to the page the editor was on.
  if (GetFocus() == editor) SetFocus(GetParent(GetParent(editor)));
  DestroyWindow(editor);
}

void CaptureEditBackground(HWND draw, bool take) {
  if (!take) return FreeEditBackground();
  RECT c;
  GetClientRect(draw, &c);
  HDC dc = GetDC(draw);
  if (!g_background.dc) g_background.dc = CreateCompatibleDC(dc);
  HBITMAP made =
      g_background.dc ? CreateCompatibleBitmap(dc, std::abs(c.right) + 1, std::abs(c.bottom) + 1) : HBITMAP();
  if (!made) {
    ReleaseDC(draw, dc);
    return FreeEditBackground();
  }
  HGDIOBJ old = SelectObject(g_background.dc, made);
  if (g_background.bitmap) {
    DeleteObject(g_background.bitmap);
  } else {
    g_background.old = HBITMAP(old.value);
  }
  g_background.bitmap = made;
  g_background.window = draw;
  BitBlt(g_background.dc, 0, 0, c.right, c.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(draw, dc);
}

void FreeEditBackground() {
  if (g_background.dc) {
    if (g_background.old) SelectObject(g_background.dc, g_background.old);
    DeleteDC(g_background.dc);
  }
  if (g_background.bitmap) DeleteObject(g_background.bitmap);
  g_background = Background{};
}

int BlitEditBackground(HDC dc, HWND editor, int width, int height) {
  if (!g_background.dc || !g_background.bitmap || !IsWindow(g_background.window)) return -1;
  POINT from{0, 0}, base{0, 0};
  ClientToScreen(editor, &from);
  ClientToScreen(g_background.window, &base);
  return BitBlt(dc, 0, 0, width, height, g_background.dc, from.x - base.x, from.y - base.y, SRCCOPY) ? 1 : 0;
}

void ForgetTextEditor(HWND editor) {
  if (g_openEditor != editor) return;
  FreeEditBackground();
  g_openEditor = HWND();
  g_madeObject = HGLOBAL();
}
