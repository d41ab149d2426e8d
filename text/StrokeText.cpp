/*
 * Lays stored text out in the 3-D world by moving a pen along the baseline vector and dropping it
 * a line at each carriage return. LayoutStrokeText locks the text and its records, WalkStoredText
 * hands the stretches between records to StrokeLayout, and each record changes the font or
 * alignment for what follows. Alignment needs the widest line beforehand, so a measuring pass must
 * fill the extents that the drawing pass then receives.
 */
#include "text/StrokeText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gfx/DrawState.h"
#include "base/FontRecord.h"
#include "text/FontCache.h"
#include "text/StoredText.h"
#include "text/StrokeScale.h"
#include "win/kernel.h"

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr uint8_t kAlignRight = 1;
constexpr uint8_t kAlignCentre = 3;

void Unit(const double in[3], double out[3]) {
  const double n = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
  for (int k = 0; k < 3; ++k) out[k] = n != 0 ? in[k] / n : 0;
}

// The walk over one text: the character vectors of the current size, the
// line being built and what has been measured.
class StrokeLayout {
 public:
  StrokeLayout(const StrokePlacement& at, StrokeExtents* extents, int draw) : extents_(extents), draw_(draw) {
    // Saved before the extents are cleared, because Piece aligns lines by the earlier pass's
    // widths.
    std::memcpy(widest_, extents->largest, sizeof widest_);
    *extents = StrokeExtents{};
    Unit(at.u, u_);
    Unit(at.v, v_);
    for (int k = 0; k < 3; ++k) extents->origin[k] = lineStart_[k] = pen_[k] = at.origin[k];
    const LOGFONT& font = AppDrawFont().font;
    symbol_ = font.lfCharSet == SYMBOL_CHARSET;
    std::memcpy(&layout_, AppDrawFont().textParams, sizeof layout_);
    SetSize(font.lfHeight);
    const COLORREF color = AppDrawFont().textColor;
    GfxSetPenColor(color);
    GfxSetFillColor(color);
  }

  // Characters up to the end of `n`, a line at a time.
  void Characters(const char* text, uint32_t n) {
    uint32_t start = 0;
    // The extra step at i == n flushes the last piece. In "ab\r\ncd" this gives "ab", a new line
    // at the return, nothing for the line feed, then "cd".
    for (uint32_t i = 0; i <= n; ++i) {
      if (i < n && text[i] != kCarriageReturn && text[i] != kLineFeed) continue;
      if (i > start) Piece(text + start, static_cast<int>(i - start));
      if (i < n && text[i] == kCarriageReturn) NewLine();
      start = i + 1;
    }
  }

  void Apply(uint16_t type, const uint8_t* data) {
    switch (type) {
      case kRecordLayout: std::memcpy(&layout_, data, sizeof layout_); return;
      case kRecordFont: {
        LOGFONT font;
        std::memcpy(&font, data, sizeof font);
        // The name comes from stored bytes, which may fill the field without a terminator.
        font.lfFaceName[LF_FACESIZE - 1] = 0;
        ValidateFontFace(&font);
        // Piece loads its strokes by the drawing state's font, so the record's font has to be set
        // there as well.
        GfxSetFont(&font);
        symbol_ = font.lfCharSet == SYMBOL_CHARSET;
        SetSize(font.lfHeight);
        return;
      }
      default: return;  // paragraph and character formats do not change stroke text
    }
  }

  void Finish() {
    if (!lineHasChars_) return;
    // The last line adds its character height without the extra sixth: three lines of one size
    // come to 2 * 7/6 + 1 = 10/3 heights. Text ending in a return adds nothing here.
    for (int k = 0; k < 3; ++k) extents_->height[k] += av_[k];
  }

 private:
  void SetSize(int16_t height) {
    // Heights may be negative; the limit keeps the magnitude of -32768 within 16 bits.
    const int16_t s = static_cast<int16_t>(std::min(std::abs(static_cast<int>(height)), 32767));
    SetStrokeTextScale(s);
    const double* r = AppStrokeTextScale().reciprocal;
    for (int k = 0; k < 3; ++k) {
      // Each component uses its own axis's scale, so a slanted baseline combines the scales of the
      // axes it crosses.
      au_[k] = s * r[k] * u_[k];
      av_[k] = s * r[k] * v_[k];
      step_[k] = av_[k] * 7 / 6;
    }
  }

  void Piece(const char* text, int n) {
    LoadStrokeFont();
    double advance[3];
    // Only the first piece of a line shifts the pen, and it is measured without drawing first.
    // With a widest line of 10 and a piece of 6, right alignment moves it 4 and centring 2.
    if (draw_ && !lineHasChars_) {
      StrokeTextRun(text, n, Placement(), advance, 0, symbol_);
      const double share = layout_.alignment == kAlignRight ? 1 : layout_.alignment == kAlignCentre ? 0.5 : 0;
      for (int k = 0; k < 3; ++k) pen_[k] += share * (widest_[k] - advance[k]);
    }
    StrokeTextRun(text, n, Placement(), advance, draw_, symbol_);
    lineHasChars_ = true;
    for (int k = 0; k < 3; ++k) {
      pen_[k] += advance[k];
      // Kept apart from the pen so that the alignment shift does not count towards the line's
      // width.
      lineAdvance_[k] += advance[k];
      if (std::abs(lineAdvance_[k]) > std::abs(extents_->largest[k])) extents_->largest[k] = lineAdvance_[k];
    }
  }

  void NewLine() {
    for (int k = 0; k < 3; ++k) {
      // Starts from the line's unshifted beginning, so neither alignment nor advance carries over;
      // the drop uses the size in force at the return.
      lineStart_[k] -= step_[k];
      pen_[k] = lineStart_[k];
      extents_->height[k] += step_[k];
      lineAdvance_[k] = 0;
    }
    lineHasChars_ = false;
  }

  StrokePlacement Placement() const {
    StrokePlacement p;
    for (int k = 0; k < 3; ++k) p.origin[k] = pen_[k], p.u[k] = au_[k], p.v[k] = av_[k];
    return p;
  }

  StrokeExtents* extents_;
  const int draw_;
  double widest_[3];
  double u_[3], v_[3], au_[3], av_[3], step_[3];
  double lineStart_[3], pen_[3], lineAdvance_[3] = {};
  ParagraphLayout layout_;
  bool symbol_ = false;
  bool lineHasChars_ = false;
};

// Walks the characters and the records that take effect between them.
void WalkStoredText(const char* text, uint32_t length, const uint8_t* records, uint32_t recordsLength,
                    StrokeLayout* layout) {
  uint32_t done = 0;
  ForEachStoredRecord(records, recordsLength, [&](WORD type, int32_t position, const uint8_t* data) {
    // Positions are clamped to the text. With length 10 and records at 4 and 12, characters 0 to 3
    // are laid out, the first record applies, then 4 to 9, then the second.
    const uint32_t upTo = position < 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(position), length);
    if (upTo > done) layout->Characters(text + done, upTo - done);
    // Never moves back, so a record placed before text already done applies from here on and
    // repeats no characters.
    done = std::max(done, upTo);
    layout->Apply(type, data);
  });
  if (length > done) layout->Characters(text + done, length - done);
}

}  // namespace

void LayoutStrokeText(const TextData& data, const StrokePlacement& placement, StrokeExtents* extents, int draw) {
  const HGLOBAL hText = HGLOBAL::FromWord(data.text), hRuns = HGLOBAL::FromWord(data.runs);
  const uint32_t stored = data.length, storedRuns = data.count2;  // copied out of the packed record
  const uint32_t length = hText ? std::min<uint32_t>(stored, GlobalSize(hText)) : 0;
  // Empty text leaves the caller's extents untouched, as they are cleared only when the layout is
  // constructed.
  if (length == 0) return;
  const uint32_t runLength = hRuns ? std::min<uint32_t>(storedRuns, GlobalSize(hRuns)) : 0;
  const char* text = static_cast<const char*>(GlobalLock(hText));
  if (!text) return;
  const uint8_t* runs = runLength ? static_cast<const uint8_t*>(GlobalLock(hRuns)) : nullptr;
  StrokeLayout layout(placement, extents, draw);
  WalkStoredText(text, length, runs, runs ? runLength : 0, &layout);
  layout.Finish();
  if (runs) GlobalUnlock(hRuns);
  GlobalUnlock(hText);
}
