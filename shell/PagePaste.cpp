/*
 * Turns what the clipboard holds into new objects on the document's current page. PasteIntoPage
 * keeps the clipboard open while it either hands over to PasteClipboardObjects or offers the
 * formats one by one to PasteClipboardFormat, which picks the helper for text, bitmap or metafile
 * picture. A helper's 1 ends that search and its 0 lets the next format be tried. The text helper
 * styles, centres, records and draws its object here, while both picture helpers build a metafile
 * of their own and leave the rest to InsertPictureObject.
 */
#include "shell/PagePaste.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/FontRecord.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "base/WaitCursor.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/TextObjectText.h"
#include "docio/ChartClipboard.h"
#include "docio/ChartPaste.h"
#include "docio/ClipboardText.h"
#include "gfx/ViewMapping.h"
#include "shell/FrameServices.h"
#include "shell/PagePlacements.h"
#include "shell/PageRender.h"
#include "shell/PageWindow.h"
#include "win/gdi/MetaFile.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"

namespace {

constexpr char kFromClipboard = 'c';
constexpr int kTwipsPerInch = 1440;
constexpr int kDefaultUnitsPerInch = 2540;
constexpr int64_t kDefaultSide = 3000;  // twips
constexpr int64_t kLargestSide = 32767;
constexpr uint16_t kAttrBit1 = 0x0002;  // cleared on pasted text

// The sign is dropped first, then the length is held to 1 to 32767: -500 gives 500, 0 gives 1 and
// 40000 gives 32767.
int32_t Side(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(std::llabs(v), 1, kLargestSide)); }

int PasteText(ChartDoc* doc, HGLOBAL block) {
  HWND window = DocGetWindow(doc);
  HGLOBAL object = DocNewObject(doc, OBJ_TEXT, DocCurrentPage(doc), 0, 0);
  if (!object) return 0;
  if (!SetTextObjectText(object, ClipboardBlockText(block).c_str())) {
    // The object is already in the document by now, so a failed text must take it out again or an
    // empty caption would stay.
    DocDeleteObjectAt(doc, DocObjectIndex(doc, object));
    return 0;
  }
  FontRecord font;
  InitDefaultFont(&font);
  PageObjSetFont(object, font, RGB(0, 0, 0));
  PageObjSetTextAlign(object, 0);
  SetTextObjectBulleted(object, 0);
  StyleAttrs attrs;
  if (PageObjGetAttrs(object, &attrs)) {
    attrs.flags &= ~kAttrBit1;
    PageObjSetAttrs(object, attrs);
  }
  PageObjResetView(object);
  ViewParams view;
  if (window && PageObjGetViewParams(object, &view)) {
    int32_t x, y;  // the record's fields are packed
    ViewCentre(window, &x, &y);
    view.originX = x;
    view.originY = y;
    PageObjSetViewParams(object, view);
  }
  // Without a window there is nothing to draw or record for undo, yet the text is in the document,
  // so this still counts as pasted.
  if (!window) return 1;
  SetPageModified(window);
  // A paste is undone like any new object; unrecorded, the old snapshot's
  // places would no longer hold.
  SaveObjectUndoState(window, kOperationNewObject, object);
  {
    WaitCursor wait;
    DrawObjectNow(window, object);
  }
  InvalidatePageChild(window, TRUE);
  return 1;
}

int PasteBitmap(ChartDoc* doc, HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return 0;
  HDC screen = GetDC(HWND());
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(HWND(), screen);
  if (!memory) return 0;
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT size = {0, 0, info.bmWidth, info.bmHeight};
  DeviceToLogicalRect(&size, true);
  const int32_t w = std::abs(size.right - size.left), h = std::abs(size.bottom - size.top);
  HDC record = CreateMetaFile(nullptr);
  HMETAFILE metafile;
  if (record) {
    SetMapMode(record, MM_ANISOTROPIC);
    SetWindowOrg(record, 0, 0);
    // The height is negative in both the window extent and the blit, so y runs upward and the
    // bitmap still fills the whole window upright.
    SetWindowExt(record, w, -h);
    StretchBlt(record, 0, 0, w, -h, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    metafile = CloseMetaFile(record);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  if (!metafile) return 0;
  RECT frame = {0, 0, w, h};
  if (InsertPictureObject(doc, kFromClipboard, nullptr, frame, metafile, kDefaultUnitsPerInch, true)) return 1;
  DeleteMetaFile(metafile);
  return 0;
}

int PasteMetafilePict(ChartDoc* doc, HGLOBAL block) {
  if (GlobalSize(block) < sizeof(METAFILEPICT)) return 0;
  METAFILEPICT pict;
  {
    DataLock<const METAFILEPICT> p(block);
    if (!p) return 0;
    pict = *p;
  }
  // The clipboard keeps its own metafile, so the object gets one made from a copy of the bits; the
  // copy is freed below if no object took it.
  HGLOBAL copy = DupGlobalBlock(GetMetaFileBits(pict.hMF));
  if (!copy) return 0;
  RECT frame = MetafilePictFrame(pict.mm, pict.xExt, pict.yExt);
  HMETAFILE metafile = SetMetaFileBits(copy);
  if (InsertPictureObject(doc, kFromClipboard, nullptr, frame, metafile, MapModeUnitsPerInch(pict.mm), true)) return 1;
  GlobalFree(copy);
  return 0;
}

}  // namespace

int MapModeUnitsPerInch(int map_mode) {
  switch (map_mode) {
    case MM_LOMETRIC: return 254;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return kTwipsPerInch;
    default: return kDefaultUnitsPerInch;
  }
}

RECT MetafilePictFrame(int map_mode, int x_ext, int y_ext) {
  const int64_t u = MapModeUnitsPerInch(map_mode);
  const int64_t square = kDefaultSide * u / kTwipsPerInch;
  int64_t w, h;
  if (map_mode != MM_ISOTROPIC && map_mode != MM_ANISOTROPIC) {
    w = x_ext ? x_ext : kDefaultSide;
    h = y_ext ? y_ext : kDefaultSide;
  } else if (x_ext > 0) {
    w = x_ext;
    h = y_ext;
  } else if (x_ext == 0) {
    w = h = square;
  } else {
    // A suggested aspect ratio: 64 bits, so that no extents another program
    // chose can overflow or turn the picture inside out.
    w = square;
    // For extents -4 by -3 in MM_ANISOTROPIC the width is 3000 * 2540 / 1440 = 5291 and the height
    // 3000 * 1905 / 1440 = 3968.
    h = kDefaultSide * (u * y_ext / x_ext) / kTwipsPerInch;
  }
  return {0, 0, Side(w), Side(h)};
}

// The clipboard must be open, as GetClipboardData needs; PasteIntoPage sees to that.
int PasteClipboardFormat(ChartDoc* doc, UINT format) {
  if (!doc) return 0;
  HANDLE data = GetClipboardData(format);
  if (!data) return 0;
  switch (format) {
    case CF_TEXT: return PasteText(doc, HGLOBAL(data.value));
    case CF_BITMAP: return PasteBitmap(doc, HBITMAP(data));
    case CF_METAFILEPICT: return PasteMetafilePict(doc, HGLOBAL(data.value));
    default: return 0;  // rich text is pasted into an open text editor, not onto the page
  }
}

void PasteIntoPage(HWND window) {
  ChartDoc* doc = PageWindowDoc(window);
  if (!doc || !OpenClipboard(AppFrame())) return;
  {
    WaitCursor wait;
    HWND owner = GetClipboardOwner();
    if (owner && IsWindow(owner) && IsClipboardFormatAvailable(InternalFormat())) {
      // The last argument is 1 when the objects were copied from another window than this one.
      PasteClipboardObjects(window, window != AppClipboardCopyState().window ? 1 : 0);
    } else {
      // Formats come in the order the owner placed them, so its preferred one is tried first; 0
      // starts and ends the list.
      for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
        if (PasteClipboardFormat(doc, format)) break;
    }
    CloseClipboard();
  }
  SetPageModified(window);
}
