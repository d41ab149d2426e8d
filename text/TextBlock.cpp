// A label's life, placement, layout and the areas it reports.
#include <algorithm>
#include <cmath>

#include "chart/KindRecords.h"
#include "chart/RotateText.h"
#include "chart/TextSeam.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "gfx/ViewMapping.h"
#include "text/GlyphOutlines.h"
#include "text/ReferenceIC.h"
#include "text/StoryInternal.h"
#include "text/StoryLayout.h"
#include "text/TextBlockInternal.h"
#include "text/TextBlockSeam.h"

CTextBlock::~CTextBlock() { DestroyTextBlock(this); }

void InitTextBlock(HGLOBAL object, CTextBlock* b) {
  InitTextStory(b);
  if (object) BindStoryToObject(b, object);
  // DestroyTextBlock deletes whatever handles are set, so they must be null before anything can
  // destroy the block.
  b->brush = HBRUSH();
  b->pen = HPEN();
  ResetTextBlock(b);
}

void DestroyTextBlock(CTextBlock* b) {
  if (b->brush) DeleteObject(b->brush);
  if (b->pen) DeleteObject(b->pen);
  // Nulling the handles keeps the destructor from deleting them again after an explicit call.
  b->brush = HBRUSH();
  b->pen = HPEN();
  DestroyTextStory(b);
}

void ResetTextBlock(CTextBlock* b) {
  if (b->paragraphs) FreeStoryParagraphs(b->paragraphs);
  b->bkMode = 1;
  b->blockFlags &= ~0x1F;
  b->angle = 0;
  b->hCode = kAnchorAfter;
  b->vCode = kAnchorBelow;
  b->gap = 0;
}

void SetTextBlockPlacement(int hCode, int vCode, int gap, CTextBlock* b) {
  b->hCode = static_cast<int16_t>(hCode);
  b->vCode = static_cast<int16_t>(vCode);
  b->gap = static_cast<int16_t>(gap);
}

void SetTextBlockAngle(int angle, CTextBlock* b) {
  b->angle = static_cast<int16_t>(angle);
  // PlaceBlock would otherwise keep using the 3-D placement and ignore the angle.
  b->blockFlags &= ~kBlock3D;
}

void SetTextBlockPosition(int32_t x, int32_t y, CTextBlock* b) {
  SetStoryOrigin(x, y, b);
  b->blockFlags &= ~kBlock3D;
}

int OffsetTextAnchorByAngle(int32_t along, int32_t across, CTextBlock* b) {
  if (b->blockFlags & kBlock3D) return OffsetTextAnchor3D(along, across, b);
  // The angle is in tenths of a degree, and 0.0175 approximates the radians in one degree. For
  // angle 900, along 100 and across 0, t is 1.575; the origin moves by 0 in x and 99 in y, because
  // each term is truncated toward zero.
  double t = b->angle * 0.1 * 0.0175;
  double c = std::cos(t), s = std::sin(t);
  auto term = [](double v) { return static_cast<int16_t>(static_cast<int32_t>(v)); };
  b->originX += term(along * c) - term(across * s);
  b->originY += term(along * s) + term(across * c);
  return 1;
}

namespace {

void LaidOutBounds(CTextBlock* b) {
  // The box starts at (0, 0) relative to the origin and reaches down to a negative bottom, since y
  // grows upward. It is turned first, then aligned by its anchor codes, and the origin is added at
  // the end.
  TextBounds bounds{0, 0, ClampToShort(b->extentX), ClampToShort(-b->extentY)};
  RotateTextLayout(b->originX, b->originY, b->angle, &bounds, b);
  AlignRotatedText(b->hCode, b->vCode, &bounds, b->angle, b->gap, b);
  b->left = ClampToShort(bounds.left + b->originX);
  b->right = ClampToShort(bounds.right + b->originX);
  b->top = ClampToShort(bounds.top + b->originY);
  b->bottom = ClampToShort(bounds.bottom + b->originY);
}

// Lays the block out and places it; false when a 3-D placement projects flat.
bool PlaceBlock(HDC dc, CTextBlock* b) {
  // A metafile context cannot answer font metric queries, so the metrics come from a display
  // context given the same view mapping. If that context cannot be had, layout goes on without
  // refreshing them.
  if (TextRecordingMetafile(dc)) {
    if (HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {
      SetViewMapping(ic, false);
      CacheStoryFontMetrics(ic, b);
      DeleteDC(ic);
    }
  } else {
    CacheStoryFontMetrics(dc, b);
  }
  // Placing turns and shifts the laid-out pieces: place from fresh lines.
  for (int i = 0; i < ParagraphCount(b); ++i) StoryParagraph(i, b)->flags &= ~kParaLinesBuilt;
  LayoutStoryLines(nullptr, b);
  if (b->blockFlags & kBlock3D) return TextBlockBounds3D(b);
  LaidOutBounds(b);
  return true;
}

// A label on a plane in 3-D: measured on the context itself, or for a
// metafile on a display context with the current view mapping.
int DrawOutlinesOn(HDC dc, CTextBlock* b) {
  // The first context receives the drawing and the second is measured on; for an ordinary context
  // they are the same.
  if (!TextRecordingMetafile(dc)) return DrawTextBlockOutlines(dc, dc, b);
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!ic) return 0;
  SetViewMapping(ic, false);
  const int drawn = DrawTextBlockOutlines(dc, ic, b);
  DeleteDC(ic);
  return drawn;
}

}  // namespace

int LayoutTextBlock(HDC dc, CTextBlock* b) {
  if (!PlaceBlock(dc, b)) return 0;
  // Set once the bounds are valid, which lets AddTextBlockExtents count the block even if drawing
  // its outlines then returns 0.
  b->blockFlags |= kBlockLaidOut;
  SetBkMode(dc, b->bkMode);
  if (b->blockFlags & kBlock3D) return DrawOutlinesOn(dc, b);
  DrawStoryParagraphs(dc, b);
  return 1;
}

int MeasureTextBlock(HDC dc, int32_t out[2], CTextBlock* b) {
  bool placed = PlaceBlock(dc, b);
  // The extents come from the line layout, so they are filled in even when the 3-D placement fails
  // and the result is 0.
  out[0] = b->extentX;
  out[1] = b->extentY;
  if (placed) b->blockFlags |= kBlockLaidOut;
  return placed;
}

void AddTextBlockHits(int side, int index, int series, int32_t point, CTextBlock* b) {
  if (!b->object) return;
  int kind = PageObjGetKind(b->object);
  auto hit = [&](int x, int y) { AppendHitRecord(b->object, x, y, 0, kind, side, index, series, point); };
  hit(b->right, b->top);
  // Corners that coincide are recorded once: a block with no width yields two hits, and one with
  // neither width nor height yields one.
  if (b->bottom != b->top) hit(b->right, b->bottom);
  if (b->left != b->right) hit(b->left, b->top);
  if (b->left != b->right && b->bottom != b->top) hit(b->left, b->bottom);
}

void AddTextBlockExtents(CTextBlock* b) {
  if (!(b->blockFlags & kBlockLaidOut)) return;
  // Two opposite corners are enough to span the upright bounds.
  GfxAddToExtents(b->right, b->top);
  GfxAddToExtents(b->left, b->bottom);
}
