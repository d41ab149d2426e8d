// DrawText: lines laid out in device pixels inside the rectangle, with
// mnemonic prefixes, tabs, word breaks and the alignment flags.
#include <cmath>
#include <string>

#include "win/gdi/Mapping.h"
#include "win/gdi/Text.h"

using namespace win::gdi;

namespace {

struct Line {
  std::string text;
  // Index into text of the mnemonic character, or -1 for none.
  int underline = -1;
  int width = 0;
};

// Sums the run's advances in device pixels, the unit of all layout below.
int Width(Dc& dc, FontInstance& f, const std::string& s) {
  int w = 0;
  for (int a : RunAdvances(dc, f, s.data(), static_cast<int>(s.size()), nullptr)) w += a;
  return w;
}

// Removes '&' prefixes; answers the index of the underlined character.
int StripPrefix(std::string& s) {
  std::string out;
  int mark = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    // An '&' at the very end has nothing to mark and stays as text. "&File" becomes "File" with
    // mark 0, "A&&B" becomes "A&B" unmarked, and of several marks the last wins.
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != '&') mark = static_cast<int>(out.size());
    }
    out.push_back(s[i]);
  }
  s = std::move(out);
  return mark;
}

std::string ExpandTabs(const std::string& s, Dc& dc, FontInstance& f) {
  std::string out;
  // At least 1, so the division below can never be by zero.
  int stop = 8 * std::max(1, f.metrics().tmAveCharWidth);
  for (char c : s) {
    if (c != '\t') {
      out.push_back(c);
      continue;
    }
    // Spaces up to the next stop; a font without a space width gets one.
    int target = (Width(dc, f, out) / stop + 1) * stop;
    // Without this exit the padding loop would never reach its target. Normally, with stops every
    // 48 pixels, text 50 wide is padded to at least 96.
    if (f.advance(' ') <= 0) {
      out.push_back(' ');
      continue;
    }
    while (Width(dc, f, out) < target) out.push_back(' ');
  }
  return out;
}

}  // namespace

// Returns the text height in logical units, 1 if the call was recorded whole, or 0 on failure.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  Dc* dc = FindDc(hdc);
  if (!dc || !rect || !text) return 0;
  std::string all = count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count));
  if (Record<Op::DrawText>(*dc, {*rect, format, all})) return 1;
  auto font = DcFont(*dc);
  if (!font) return 0;
  RECT box = RectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
  const TEXTMETRIC& tm = font->metrics();
  int line_h = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  // Split into lines.
  std::vector<std::string> raw;
  if (format & DT_SINGLELINE) {
    std::string s;
    for (char c : all)
      if (c != '\r' && c != '\n') s.push_back(c);
    raw.push_back(s);
  } else {
    std::string s;
    for (size_t i = 0; i < all.size(); ++i) {
      // CR, LF and CR LF each end one line. The final push below adds the remainder even if empty,
      // so "a\n" gives two lines.
      if (all[i] == '\r' || all[i] == '\n') {
        raw.push_back(s);
        s.clear();
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
      } else {
        s.push_back(all[i]);
      }
    }
    raw.push_back(s);
  }
  std::vector<Line> lines;
  int limit = box.right - box.left;
  for (std::string& s : raw) {
    if (format & DT_EXPANDTABS) s = ExpandTabs(s, *dc, *font);
    // Prefixes go after the tabs are expanded, because added spaces would shift the index of the
    // mark.
    int mark = (format & DT_NOPREFIX) ? -1 : StripPrefix(s);
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || Width(*dc, *font, s) <= limit) {
      lines.push_back(Line{s, mark, Width(*dc, *font, s)});
      continue;
    }
    // Break at spaces; a word longer than the line stays whole.
    size_t at = 0;
    while (at < s.size()) {
      // good is the end of the longest piece known to fit; while it is npos, the first word is
      // accepted whatever its width.
      size_t end = at, good = std::string::npos;
      while (end <= s.size()) {
        size_t next = s.find(' ', end);
        if (next == std::string::npos) next = s.size();
        if (Width(*dc, *font, s.substr(at, next - at)) > limit && good != std::string::npos) break;
        good = next;
        if (next == s.size()) break;
        end = next + 1;
      }
      std::string chunk = s.substr(at, good - at);
      // Rebases the mark to the chunk, and drops it if it lies in another one.
      int m = (mark >= static_cast<int>(at) && mark < static_cast<int>(good)) ? mark - static_cast<int>(at) : -1;
      lines.push_back(Line{chunk, m, Width(*dc, *font, chunk)});
      // If good equals at, there is a space at this place, so skipping spaces still moves forward
      // and the loop ends.
      at = good;
      while (at < s.size() && s[at] == ' ') ++at;
    }
  }
  int total_h = line_h * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    // The widths are device pixels, so they are added to the device corner and mapped back; left
    // and top stay as they were.
    POINT tl = ToDevice(dc->s, rect->left, rect->top);
    POINT br = ToLogical(dc->s, tl.x + widest, tl.y + total_h);
    rect->right = br.x;
    rect->bottom = br.y;
    // Scales device pixels back by window over viewport extent; abs is needed because the two may
    // differ in sign.
    return std::abs(MulDivRound(total_h, dc->s.window_ext.y, dc->s.viewport_ext.y));
  }
  int y = box.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = box.top + (box.bottom - box.top - line_h) / 2;
    else if (format & DT_BOTTOM) y = box.bottom - line_h;
  }
  // Kept so that the DC's clip can be put back at the end; no return lies between the change and
  // the restore.
  std::optional<Region> saved = dc->s.clip;
  if (!(format & DT_NOCLIP)) {
    Region c = dc->s.clip ? *dc->s.clip : Region(box);
    c.Intersect(box);
    dc->s.clip = std::move(c);
    // Has to follow each change of the clip so that drawing uses the new region.
    UpdateEffective(*dc);
  }
  // Such a recorder gets one ExtTextOut per line instead of drawn runs.
  bool as_calls = dc->recorder && dc->recorder->RecordsLines();
  UINT align = dc->s.text_align;
  // x and y are each line's top left corner, so the DC's own alignment would shift the text. This
  // also clears TA_UPDATECP; the old value is set again after the loop.
  if (as_calls) SetTextAlign(hdc, TA_LEFT | TA_TOP);
  for (const Line& l : lines) {
    int x = box.left;
    if (format & DT_CENTER) x = box.left + (box.right - box.left - l.width) / 2;
    else if (format & DT_RIGHT) x = box.right - l.width;
    if (as_calls) {
      POINT at = ToLogical(dc->s, x, y);
      ExtTextOut(hdc, at.x, at.y, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, rect, l.text.data(),
                 static_cast<UINT>(l.text.size()), nullptr);
      y += line_h;
      continue;
    }
    TextRun run;
    run.text = l.text.data();
    run.count = static_cast<int>(l.text.size());
    // Here the alignment travels with the run, so the DC's setting needs no change.
    run.align = TA_LEFT | TA_TOP;
    run.opaque = dc->s.bk_mode == OPAQUE;
    run.underline_char = l.underline;
    DrawRun(*dc, x, y, run);
    y += line_h;
  }
  if (as_calls) SetTextAlign(hdc, align);
  if (!(format & DT_NOCLIP)) {
    dc->s.clip = std::move(saved);
    UpdateEffective(*dc);
  }
  return std::abs(MulDivRound(total_h, dc->s.window_ext.y, dc->s.viewport_ext.y));
}
