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
#include "gfx/View.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr uint8_t kTextShadowFlag = 0x01;  // bit 0 of the text flags byte

// What layout and drawing read of a text object's record, under one lock.
struct TextObjectFacts {
  ViewParams view;
  uint8_t textFlags;
  bool bulleted;
};

bool ReadTextObject(HGLOBAL object, TextObjectFacts* out) {
  if (PageObjGetKind(object) != OBJ_TEXT) return false;
  HGLOBAL data = PageObjGetData(object);
  if (!data || GlobalSize(data) < sizeof(TextRecord)) return false;
  DataLock<TextRecord> rec(data);
  if (!rec) return false;
  *out = TextObjectFacts{rec->view, rec->textFlags, rec->bulleted != 0};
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

}  // namespace

int LayoutTextObject(CTextStory* story, HGLOBAL object, StoryRect* box) {
  *box = StoryRect{};
  TextObjectFacts facts;
  if (!ReadTextObject(object, &facts)) return 0;
  const ViewParams& v = facts.view;
  const int32_t left = v.originX - v.scaleX / 2, top = v.originY + v.scaleY / 2;
  BindStoryToObject(story, object);
  if (ChartDoc* doc = PageObjGetDoc(object)) story->pageWindow = doc->window;
  if (facts.textFlags & kTextShadowFlag) story->effects |= kStoryShadow;
  if (!LoadStoryFromObject(story)) return 0;
  SetStoryOrigin(left + kTextInset, top - kTextInset, story);
  story->wrapWidth = facts.bulleted ? std::max<int32_t>(v.scaleX - 2 * kTextInset, 1) : 0;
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

void DrawTextObject(ChartDoc* doc, HGLOBAL object) {
  TextObjectFacts facts;
  StyleAttrs attrs;
  if (!ReadTextObject(object, &facts) || !PageObjGetAttrs(object, &attrs)) return;
  // Text on a 3-D page is drawn in stroke-font outlines, which this program
  // does not draw yet.
  if (facts.view.flags & VP_3D) return;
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
  const int32_t left = view.originX - view.scaleX / 2, top = view.originY + view.scaleY / 2;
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
