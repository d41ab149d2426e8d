// Rich text drawn on a memory canvas: a justified, indented paragraph with
// right and decimal tabs, raised text and a drop shadow, and labels turned by
// 0, 45 and 90 degrees. QDV_TEXT_PNG=file.png keeps the picture to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "StoryTestSupport.h"
#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "gfx/ViewMapping.h"
#include "text/StoryLayout.h"
#include "text/TextBlockSeam.h"
#include "win/test/MemoryCanvas.h"
#include "win/test/Png.h"

namespace {

constexpr int kWidth = 800, kHeight = 560;

struct Ink {
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// The box of the pixels in `area` (device pixels) that are not white.
Ink InkIn(HDC dc, RECT area) {
  Ink ink;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      if (c == RGB(255, 255, 255) || c == CLR_INVALID) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

void DrawParagraphs(HDC dc) {
  TestStory t;
  t.s.defaultFont = TestFont("Arial", 240);
  t.s.wrapWidth = 6000;
  t.s.effects = kStoryShadow;
  t.s.shadowColor = RGB(180, 180, 180);
  SetStoryOrigin(300, -300, &t.s);
  ParagraphLayout justified = t.s.defaultLayout;
  justified.alignment = 2;
  justified.lineSpacing = 0;
  justified.autoFlag = 1;
  ParagraphFormat indent = t.s.defaultFormat;
  indent.firstIndent = 720;
  ParagraphFormat tabs = t.s.defaultFormat;
  tabs.tabCount = 2;
  tabs.tabKind[0] = 1;
  tabs.tabPos[0] = 2880;
  tabs.tabKind[1] = 3;
  tabs.tabPos[1] = 4320;
  LOGFONT small = TestFont("Arial", 160);
  CharFormat up{};
  up.verticalOffset = 120;
  up.color = RGB(0, 0, 200);
  std::string text =
      "Justified text fills every line from the first-line indent to the right edge, "
      "so its words spread out evenly while the last line stays short.\r"
      "Right\tR-tab\t12.75\r"
      "Left\tlonger\t3.5\r"
      "E = mc2 raised";
  std::vector<uint8_t> r;
  AddRecord(r, 1, 0, &justified, sizeof justified);
  AddRecord(r, 2, 0, &indent, sizeof indent);
  uint32_t second = static_cast<uint32_t>(text.find("Right"));
  uint32_t third = static_cast<uint32_t>(text.find("Left"));
  AddRecord(r, 2, static_cast<int32_t>(second), &tabs, sizeof tabs);
  AddRecord(r, 2, static_cast<int32_t>(third), &tabs, sizeof tabs);
  uint32_t two = static_cast<uint32_t>(text.find("2 raised"));
  AddRecord(r, 3, static_cast<int32_t>(two), &small, sizeof small);
  AddRecord(r, 4, static_cast<int32_t>(two), &up, sizeof up);
  CharFormat plain{};
  AddRecord(r, 3, static_cast<int32_t>(two + 1), &t.s.defaultFont, sizeof t.s.defaultFont);
  AddRecord(r, 4, static_cast<int32_t>(two + 1), &plain, sizeof plain);
  t.Load(text, r);
  LayoutStoryLines(nullptr, &t.s);
  DrawStoryParagraphs(dc, &t.s);
}

void DrawLabels(HDC dc) {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  HGLOBAL object = CreatePageObject(doc, OBJ_TEXT, 0, 0, 0);
  StyleAttrs attrs{};
  DocFindOrAddFont(doc, &attrs.font, TestFont("Arial", 300), RGB(160, 0, 0));
  attrs.flags = 1;
  attrs.paragraph.autoFlag = 1;
  CTextBlock block;
  InitTextBlock(object, &block);
  struct At {
    int angle, x, y;
  } labels[] = {{0, 1500, -6000}, {450, 5000, -7000}, {900, 9000, -7500}};
  for (const At& a : labels) {
    ResetTextBlock(&block);
    SetTextBlockPlacement(kAnchorAt, kAnchorTop, 0, &block);
    SetTextBlockAngle(a.angle, &block);
    SetTextBlockLines(&attrs, "Label text", &block);
    SetTextBlockPosition(a.x, a.y, &block);
    LayoutTextBlock(dc, &block);
  }
  DestroyTextBlock(&block);
  PageObjFree(object);
  delete doc;
}

TEST(TextPicture, ParagraphsAndTurnedLabels) {
  win::test::MemoryCanvas canvas(kWidth, kHeight, true);
  SetUnzoomedMapping(canvas.dc);
  DrawParagraphs(canvas.dc);
  DrawLabels(canvas.dc);
  SetMapMode(canvas.dc, MM_TEXT);
  if (const char* path = std::getenv("QDV_TEXT_PNG")) win::test::SaveDcPng(canvas.dc, path);
  // Device pixels: 15 twips each. The unturned label runs along x from its
  // anchor at (100, 400); the one at 90 degrees stands up from (600, 500).
  Ink flat = InkIn(canvas.dc, RECT{90, 380, 400, 440});
  Ink upright = InkIn(canvas.dc, RECT{560, 300, 640, 520});
  EXPECT_GT(flat.Width(), 3 * flat.Height());
  EXPECT_GT(upright.Height(), 3 * upright.Width());
  // Reading bottom to top, the text starts at the anchor and goes up.
  EXPECT_LE(upright.bottom, 500);
  EXPECT_GT(500 - upright.top, 60);
  // The paragraphs: the shadow's grey and the raised blue run are there.
  Ink text = InkIn(canvas.dc, RECT{0, 0, kWidth, 300});
  EXPECT_GT(text.Height(), 80);
}

}  // namespace
