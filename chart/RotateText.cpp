/*
 * Turns a laid-out text in place and then moves it to its anchor. RotateTextLayout turns each
 * paragraph about the given centre but its pieces about the origin, since piece positions count
 * from their paragraph; it then swaps the cached fonts for turned ones and recomputes the box.
 * AlignRotatedText adds one shift to paragraphs and box, and the pieces follow their paragraph. A
 * file-wide flag limits the font failure message to one until ClearRotateFontWarning resets it.
 */
#include "chart/RotateText.h"

#include <algorithm>
#include <cmath>

#include "base/MessageBox.h"
#include "text/FontCache.h"
#include "text/StoryLayout.h"
#include "text/TextBlockSeam.h"
// The resource ids last: they are macros.
#include "res/misc.h"

namespace {

bool g_rotateWarned = false;

int32_t Turn(double v) { return static_cast<int32_t>(std::trunc(v)); }

void TurnFonts(int angle, CTextStory* b) {
  for (int i = 0; i < b->fonts->Count(); ++i) {
    FontCacheEntry* e = FontCacheAt(i, b->fonts);
    if (!e->font) continue;
    LOGFONT lf{};
    // If the live font cannot be described, the turned one is built from the description the cache
    // entry was requested with.
    if (!GetObject(e->font, sizeof lf, &lf)) lf = e->requested;
    // A font already turned by this angle is kept: labels reuse their fonts.
    if (lf.lfEscapement == -angle && lf.lfOrientation == -angle && lf.lfOutPrecision == 7 &&
        lf.lfClipPrecision == 0x30)
      continue;
    ValidateFontFace(&lf);
    lf.lfOutPrecision = 7;
    lf.lfClipPrecision = 0x30;
    lf.lfEscapement = lf.lfOrientation = static_cast<int16_t>(-angle);
    HFONT turned = CreateFontIndirect(&lf);
    if (!turned) {
      if (!g_rotateWarned) MessageBoxId(HWND(), MB_ICONEXCLAMATION, IDS_ROTATE_FONT_FAILED, lf.lfFaceName);
      g_rotateWarned = true;
      continue;
    }
    // The old font goes once its replacement exists, so after a failed creation the entry still
    // holds a usable, unturned font.
    DeleteObject(e->font);
    e->font = turned;
  }
}

}  // namespace

void ClearRotateFontWarning() { g_rotateWarned = false; }

void RotateTextLayout(int32_t cx, int32_t cy, int angle, TextBounds* bounds, CTextStory* b) {
  if (ParagraphCount(b) == 0 || !b->fonts) return;
  // atan(1) is pi/4, so this is pi/1800 for each tenth of a degree: 900 gives pi/2.
  double t = std::atan(1.0) * angle / 450.0;
  double c = std::cos(t), s = std::sin(t);
  if (angle != 0) {
    for (int i = 0; i < ParagraphCount(b); ++i) {
      Paragraph* p = StoryParagraph(i, b);
      for (BlockNode* n = p->pieces; n; n = n->next) {
        Piece* pc = n->As<Piece>();
        int32_t x = pc->x, y = pc->y;
        pc->x = Turn(c * x - s * y);
        pc->y = Turn(c * y + s * x);
      }
      double dx = p->x - cx, dy = p->y - cy;
      p->x = cx + Turn(c * dx - s * dy);
      p->y = cy + Turn(c * dy + s * dx);
    }
  }
  // Runs for angle 0 too: fonts left turned by an earlier call are then made level again.
  TurnFonts(angle, b);
  if (angle == 0 || !bounds) return;
  // The corners turn about the origin, not about cx, cy. The new top takes the largest y and the
  // bottom the smallest.
  int16_t xs[2] = {bounds->left, bounds->right}, ys[2] = {bounds->top, bounds->bottom};
  int16_t minX = INT16_MAX, maxX = INT16_MIN, minY = INT16_MAX, maxY = INT16_MIN;
  for (int16_t x : xs)
    for (int16_t y : ys) {
      auto tx = static_cast<int16_t>(Turn(c * x - s * y));
      auto ty = static_cast<int16_t>(Turn(c * y + s * x));
      minX = std::min(minX, tx);
      maxX = std::max(maxX, tx);
      minY = std::min(minY, ty);
      maxY = std::max(maxY, ty);
    }
  *bounds = TextBounds{minX, maxY, maxX, minY};
}

void AlignRotatedText(int hCode, int vCode, TextBounds* bounds, int angle, int gap, CTextBlock* b) {
  double t = angle * 0.1 * 0.0175;
  double c = std::cos(t), s = std::sin(t);
  int32_t w = b->extentX, h = b->extentY, h2 = b->visibleHeight;
  auto T = [](double v) { return static_cast<int32_t>(std::trunc(v)); };
  int32_t dx = 0, dy = 0;
  // Horizontal codes move along the turned baseline (c, s), vertical ones across it (-s, c). At
  // angle 0 with w = 200, 'K' gives dx = -200 and 'G' gives -100.
  switch (hCode) {
    case 'E': dx = T(c * gap), dy = T(s * gap); break;
    case 'F': dx = -T(c * w) - T(c * gap), dy = -T(s * gap) - T(s * w); break;
    case 'G': dx = -(T(c * w) / 2), dy = -(T(s * w) / 2); break;
    case 'K': dx = -T(c * w), dy = -T(s * w); break;
    default: break;
  }
  switch (vCode) {
    case 'A': dx += -T(s * (h - h2)) + T(s * gap), dy += T(c * (h - h2)) - T(c * gap); break;
    case 'B': dx += -T(s * h2) - T(s * gap), dy += T(c * h2) + T(c * gap); break;
    case 'C':
      dx += (-T(s * h2)) / 2 + (-T(s * (h - h2))) / 2;
      dy += T(c * h2) / 2 + T(c * (h - h2)) / 2;
      break;
    case 'H': dx += -T(s * (h - h2)), dy += T(c * (h - h2)); break;
    case 'I': dx += -T(s * h2), dy += T(c * h2); break;
    default: break;
  }
  if (dx == 0 && dy == 0) return;
  for (int i = 0; i < ParagraphCount(b); ++i) {
    Paragraph* p = StoryParagraph(i, b);
    p->x += dx;
    p->y += dy;
  }
  if (bounds) {
    bounds->left = static_cast<int16_t>(bounds->left + dx);
    bounds->right = static_cast<int16_t>(bounds->right + dx);
    bounds->top = static_cast<int16_t>(bounds->top + dy);
    bounds->bottom = static_cast<int16_t>(bounds->bottom + dy);
  }
}
