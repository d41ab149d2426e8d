/*
 * Turns copied objects, or a whole page, into a metafile picture block. CollectCopiedGroups widens
 * a selection to complete graphs in document order, and RenderChartMetafile draws such a list
 * through the page drawing code, pointed at a metafile DC. The drawing state is shared with other
 * drawing, so it is saved, replaced and put back around the work.
 */
#include "docio/ChartMetafile.h"

#include <algorithm>
#include <vector>

#include "base/Abort.h"
#include "base/HandleList.h"
#include "chart/ObjectList.h"
#include "chart/PageDraw.h"
#include "chart/PageObject.h"
#include "docio/ObjectBounds.h"
#include "gfx/DrawState.h"
#include "gfx/Gradient.h"
#include "gfx/ViewMapping.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kObjectMargin = 90;  // twips left, right and below the objects

int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32767, 32767)); }

// The picture's rectangle in page twips: left, top (y up), width, height.
bool PictureRect(ChartDoc* doc, HGLOBAL list, int pages, RECT* out) {
  if (pages) {
    const PrintSetup& s = doc->pageSetup;
    *out = {0, 0, s.width - s.left - s.right + 1, s.height - s.top - s.bottom + 1};
  } else {
    RECT16 b;
    // Bounds from 1000 to 3000 across and from 5000 down to 4000 give left 910, top 5000, width
    // 2180 and height 1090; the top gets no margin. The RECT's right and bottom hold sizes, not
    // edges.
    if (!SelectedObjectsBounds(list, &b)) return false;
    *out = {b.left - kObjectMargin, b.top, b.right - b.left + 2 * kObjectMargin, b.top - b.bottom + kObjectMargin};
  }
  out->right = std::clamp(out->right, 1, 32767);
  out->bottom = std::clamp(out->bottom, 1, 32767);
  return true;
}

}  // namespace

HGLOBAL CollectCopiedGroups(ChartDoc* doc, HGLOBAL list) {
  std::vector<bool> wanted(static_cast<size_t>(DocObjectTotal(doc)), false);
  for (HGLOBAL node = list; node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    int kind = PageObjGetKind(o);
    HGLOBAL graph = kind == OBJ_GRAPH ? o : IsGraphPart(kind) ? DocOwningGraph(doc, o) : HGLOBAL();
    int at = DocObjectIndex(doc, graph ? graph : o);
    if (at >= DocObjectTotal(doc)) continue;
    int end = graph ? DocGroupEnd(doc, at) : at;
    // A curve at index 5 whose graph's group runs from 3 to 6 marks 3 to 6. Marking before
    // collecting keeps the page's order and adds nothing twice.
    for (int i = at; i <= end && i < static_cast<int>(wanted.size()); ++i) wanted[static_cast<size_t>(i)] = true;
  }
  HGLOBAL out;
  for (size_t i = 0; i < wanted.size(); ++i) {
    HGLOBAL o = DocGetObject(doc, static_cast<int>(i));
    if (wanted[i] && !PageObjIsUndoCopy(o) && !HandleListAppend(&out, o)) return HandleListRemove(&out, HGLOBAL());
  }
  return out;
}

HGLOBAL RenderChartMetafile(ChartDoc* doc, HGLOBAL list, int pageNumber, int pages, RECT* frame) {
  RECT r;
  if (!doc || !PictureRect(doc, list, pages, &r)) return HGLOBAL();
  HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
  HDC dc = block ? CreateMetaFile(nullptr) : HDC();
  if (!dc) {
    if (block) GlobalFree(block);
    return HGLOBAL();
  }
  const int16_t palette = SetPaletteSuppressed(1);
  const CurrentViewValues saved = AppCurrentView();
  DrawContext& ctx = AppDrawContext();
  const bool wasMetafile = ctx.metafile;
  ctx.metafile = true;
  SetCurrentViewValues(1024, 1024, r.top, r.left);
  AppCurrentDrawDC() = dc;
  SetViewMapping(dc, true);
  ClearUserAbort();
  if (pages) {
    PaletteResetRamps();
    DrawPageObjects(dc, doc, DocPageIndexOfNumber(doc, pageNumber), nullptr);
  } else {
    DrawObjectList(dc, list, doc, nullptr);
  }
  AppCurrentDrawDC() = HDC();
  ctx.metafile = wasMetafile;
  AppCurrentView() = saved;
  SetPaletteSuppressed(palette);
  HMETAFILE mf = CloseMetaFile(dc);
  if (!mf) {
    GlobalFree(block);
    return HGLOBAL();
  }
  {
    DataLock<METAFILEPICT> pict(block);
    pict->mm = MM_ANISOTROPIC;
    // An inch is 1440 twips or 2540 HIMETRIC units: a width of 2180 becomes 3845, while 20000
    // would become 35277 and is held at 32767.
    pict->xExt = Clamp16(int64_t{r.right} * 2540 / 1440);
    pict->yExt = Clamp16(int64_t{r.bottom} * 2540 / 1440);
    // From here the metafile travels with the block: whoever frees the block has to delete the
    // metafile as well, as FreeRendered does.
    pict->hMF = mf;
  }
  if (frame) *frame = r;
  return block;
}
