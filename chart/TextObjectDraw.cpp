#include "chart/TextObjectDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/ObjectFrames.h"
#include "chart/PageObject.h"
#include "chart/RotateText.h"
#include "chart/TextSeam.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "gfx/View.h"
#include "text/StrokeScale.h"
#include "text/StrokeText.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr uint8_t kTextShadowFlag = 0x01;  // bit 0 of the text flags byte

// What layout and drawing read of a text object's record, under one lock.
struct TextObjectFacts {
  ViewParams view;
  uint8_t textFlags;
  bool bulleted;
  StyleAttrs attrs;
  TextData text;
};

bool ReadTextObject(HGLOBAL object, TextObjectFacts* out) {
  if (PageObjGetKind(object) != OBJ_TEXT) return false;
  HGLOBAL data = PageObjGetData(object);
  if (!data || GlobalSize(data) < sizeof(TextRecord)) return false;
  DataLock<TextRecord> rec(data);
  if (!rec) return false;
  *out = TextObjectFacts{rec->view, rec->textFlags, rec->bulleted != 0, rec->attrs, rec->textData};
  return true;
}

// The frame that follows the laid-out text: the box plus the inset on both
// sides; a bulleted text keeps the width it wraps in.
void FitScales(const StoryRect& box, bool bulleted, ViewParams* view) {
  if (!bulleted) view->scaleX = box.right - box.left + 2 * kTextInset;
  view->scaleY = box.top - box.bottom + 2 * kTextInset;
}

// The angle in tenths of a degree that the current view turns the object's
// x axis by on the page.
int ProjectedTextAngle(POINT* centre) {
  POINT edge;
  GfxProjectToPoint(0, 0, 0, centre);
  GfxProjectToPoint(0.5, 0, 0, &edge);
  const double dx = edge.x - centre->x, dy = edge.y - centre->y;
  if (dx == 0 && dy == 0) return 0;
  return static_cast<int>(std::lround(std::atan2(dy, dx) / std::atan(1.0) * 450.0)) % 3600;
}

// Moves the story's origin by (dx, dy) and its laid-out lines, which are
// turned by the angle about the centre, by the same shift turned.
void ShiftStory(int32_t dx, int32_t dy, int angle, CTextStory* story) {
  if (dx == 0 && dy == 0) return;
  story->originX += dx;
  story->originY += dy;
  if (angle != 0) {
    const double t = std::atan(1.0) * angle / 450.0, c = std::cos(t), s = std::sin(t);
    const int32_t tx = static_cast<int32_t>(std::lround(c * dx - s * dy));
    const int32_t ty = static_cast<int32_t>(std::lround(c * dy + s * dx));
    dx = tx, dy = ty;
  }
  for (int i = 0; i < ParagraphCount(story); ++i) {
    Paragraph* p = StoryParagraph(i, story);
    p->x += dx;
    p->y += dy;
  }
}

// The character size that 3-D text objects are measured in, in twips.
constexpr int16_t kTextObjectCharSize = 480;
// The frame's corners take corner handles of this kind and sub-kind.
constexpr int kCornerHandle = 3;
constexpr int kCornerSubKind = 1;

// A text object on a 3-D page: the text centred on the origin, its frame
// half a character beyond it on every side.
void DrawStrokeTextObject(ChartDoc* doc, HGLOBAL object, const StyleAttrs& attrs, const TextData& text, int draw) {
  StylePools pools = DocStylePools(doc);
  GfxApplyAttrs(&pools, &attrs);  // the object's font and text colour are the current ones

  SetStrokeTextScale(kTextObjectCharSize);
  const double w = AppStrokeTextScale().charWidth;
  StrokePlacement at{{0, 0, 0}, {w, 0, 0}, {0, w, 0}};
  StrokeExtents e{};
  LayoutStrokeText(text, at, &e, 0);
  at.origin[0] += (e.height[0] - e.largest[0]) / 2;
  at.origin[1] += (e.height[1] - e.largest[1]) / 2;

  SetStrokeTextScale(kTextObjectCharSize);
  const double h = AppStrokeTextScale().charHeight;
  const double x1 = at.origin[0] - h / 2, x2 = at.origin[0] + e.largest[0] + h / 2;
  const double y1 = at.origin[1] - e.height[1] - h / 2, y2 = at.origin[1] + h / 2;
  AddRectToExtents(x1, y1, x2, y2);
  if (!draw) return;
  const double corners[4][3] = {{x1, y1, 0}, {x1, y2, 0}, {x2, y2, 0}, {x2, y1, 0}};
  FillQuad3D(doc, &attrs, corners);
  LayoutStrokeText(text, at, &e, 1);
  for (const auto& c : corners) AddHitPoint(object, c[0], c[1], c[2], kCornerHandle, kCornerSubKind, 0, 0, 0, 0);
}

}  // namespace

int LayoutTextObject(CTextStory* story, HGLOBAL object, StoryRect* box) {
  *box = StoryRect{};
  TextObjectFacts facts;
  if (!ReadTextObject(object, &facts)) return 0;
  const ViewParams& v = facts.view;
  const int32_t left = ClampToFar(int64_t(v.originX) - v.scaleX / 2),
                top = ClampToFar(int64_t(v.originY) + v.scaleY / 2);
  BindStoryToObject(story, object);
  if (ChartDoc* doc = PageObjGetDoc(object)) story->pageWindow = doc->window;
  if (facts.textFlags & kTextShadowFlag) story->effects |= kStoryShadow;
  if (!LoadStoryFromObject(story)) return 0;
  SetStoryOrigin(left + kTextInset, top - kTextInset, story);
  story->wrapWidth = facts.bulleted ? std::clamp<int64_t>(int64_t(v.scaleX) - 2 * kTextInset, 1, kFarTwips) : 0;
  LayoutStoryLines(box, story);
  return 1;
}

int LayoutTextInBox(CTextStory* story, int32_t x, int32_t y, const RECT* area, const StoredTextSource* text,
                    const StyleAttrs* attrs, int flags, StoryRect* box) {
  TakeCurrentView(story);
  if (story->doc) story->pageWindow = story->doc->window;
  InitParagraphFormat(&story->defaultFormat);
  COLORREF color = 0;
  if (attrs && story->doc && DocGetFont(story->doc, attrs->font, &story->defaultFont, &color)) {
    story->shadowColor = attrs->shadowColor;
    story->defaultLayout = attrs->paragraph;
    InitTextColorRecord(&story->defaultChar);
    story->defaultChar.color = color;
  } else {
    InitDefaultFont(&story->defaultFont);
    InitTextColorRecord(&story->defaultChar);
    InitParagraphLayout(&story->defaultLayout);
  }
  story->defaultsPresent = 15;
  if (flags & 1) story->effects |= kStoryShadow;
  if (area) {
    story->availWidth = std::abs(area->right - area->left);
    story->availHeight = std::abs(area->top - area->bottom);
  }
  ReplaceStoryText(story, text);
  SetStoryOrigin(x, y, story);
  LayoutStoryLines(box, story);
  return 1;
}

int FitTextObjectSize(HGLOBAL object) {
  TextObjectFacts facts;
  if (!ReadTextObject(object, &facts) || (facts.view.flags & VP_3D)) return 0;
  CTextStory story;
  InitTextStory(&story);
  StoryRect box;
  if (!LayoutTextObject(&story, object, &box)) return 0;
  FitScales(box, facts.bulleted, &facts.view);
  return PageObjSetViewParams(object, facts.view);
}

void DrawTextObject3D(HGLOBAL object, int draw) {
  TextObjectFacts facts;
  if (ReadTextObject(object, &facts)) DrawStrokeTextObject(PageObjGetDoc(object), object, facts.attrs, facts.text, draw);
}

void DrawTextObject(ChartDoc* doc, HGLOBAL object) {
  TextObjectFacts facts;
  StyleAttrs attrs;
  if (!ReadTextObject(object, &facts) || !PageObjGetAttrs(object, &attrs)) return;
  if (facts.view.flags & VP_3D) {
    DrawStrokeTextObject(doc, object, facts.attrs, facts.text, 1);
    return;
  }
  CTextStory story;
  InitTextStory(&story);
  StoryRect box;
  if (!LayoutTextObject(&story, object, &box)) return;
  POINT centre;
  const int angle = ProjectedTextAngle(&centre);
  if (angle != 0) RotateTextLayout(centre.x, centre.y, angle, nullptr, &story);
  ViewParams view = facts.view;
  FitScales(box, facts.bulleted, &view);
  PageObjSetViewParams(object, view);
  SetObjectViewTransform(object);
  const int32_t left = ClampToFar(int64_t(view.originX) - view.scaleX / 2);
  const int32_t top = ClampToFar(int64_t(view.originY) + view.scaleY / 2);
  ShiftStory(left + kTextInset - story.originX, top - kTextInset - story.originY, angle, &story);
  GfxSetBevelOutside(1);
  DrawFrameRect(doc, &attrs, -0.5, -0.5, 0.5, 0.5);
  if (HDC dc = AppDrawContext().outputDC) {
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawStoryParagraphs(dc, &story);
    SetBkMode(dc, mode);
  }
  AddFrameHandles(object, OBJ_TEXT);
}
