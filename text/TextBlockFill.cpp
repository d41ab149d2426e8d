// Filling labels: numbers in the label's number format, percentages, tick
// labels and plain lines, in the label's font.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/KindRecords.h"
#include "chart/TextSeam.h"
#include "sheet/FormatNumber.h"
#include "sheet/NumberFormat.h"
#include "sheet/NumberText.h"
#include "base/IntlSettings.h"
#include "text/StoryEdit.h"
#include "text/TextBlockSeam.h"

namespace {

// More decimals than a double carries show nothing more.
constexpr int kMaxPercentDecimals = 15;

// The label's font as the document gives it, with its colour and its index in the block's font
// cache. The fillers keep the full LOGFONT because a coloured number or a raised exponent needs a
// variant of it.
struct LabelFont {
  LOGFONT font;
  COLORREF color;
  int index;
};

LabelFont TakeLabelFont(const StyleAttrs* attrs, CTextBlock* b) {
  LabelFont f{};
  DocGetFont(b->doc, attrs->font, &f.font, &f.color);
  // Bit 0 of the style flags makes the text background transparent (1); otherwise it is opaque
  // (2).
  b->bkMode = (attrs->flags & 1) ? 1 : 2;
  f.index = AddFontToCache(&f.font, f.color, b->fonts);
  return f;
}

// Appends a paragraph holding `text` in font `index`; its index, or -1.
int AddLabelParagraph(const StyleAttrs* attrs, int index, const char* text, int32_t n, CTextBlock* b) {
  // A negative index, as from a failed cache insertion, falls back to cache entry 0. Empty text
  // still gets its paragraph.
  int p = NewParagraph(-1, 0, 0, &attrs->paragraph, &b->defaultFormat, index < 0 ? 0 : index, 0, b);
  if (p >= 0 && n > 0) InsertParagraphText(p, 0, text, n, b);
  return p;
}

// The count of '0' directly after the first '.' of the format's template.
int TemplateDecimals(const NumberFormat& format) {
  const char* dot = std::strchr(format.template_text, '.');
  int n = 0;
  // The terminating zero also ends the count. "0.00%" gives 2, while "0" and "#.##" give 0.
  if (dot)
    while (dot[1 + n] == '0') ++n;
  return n > kMaxPercentDecimals ? kMaxPercentDecimals : n;
}

}  // namespace

void SetTextBlockDefaults(const StyleAttrs* attrs, CTextBlock* b) {
  // A record whose presence bit is missing is initialised first, so the fields the style does not
  // supply hold defined values. The style's layout, font and colour then overwrite their parts,
  // and 15 marks all four records present.
  if (!(b->defaultsPresent & 1)) InitDefaultFont(&b->defaultFont);
  if (!(b->defaultsPresent & 2)) InitTextColorRecord(&b->defaultChar);
  if (!(b->defaultsPresent & 4)) InitParagraphLayout(&b->defaultLayout);
  if (!(b->defaultsPresent & 8)) InitParagraphFormat(&b->defaultFormat);
  b->defaultLayout = attrs->paragraph;
  COLORREF color = 0;
  DocGetFont(b->doc, attrs->font, &b->defaultFont, &color);
  b->defaultChar.color = color;
  b->defaultsPresent = 15;
}

void SetNumberLabelText(const StyleAttrs* attrs, double value, CTextBlock* b) {
  LabelFont f = TakeLabelFont(attrs, b);
  NumberFormat format;
  bool found = DocGetNumberFormat(b->doc, attrs->numberFormat, &format);
  FormattedNumber out{};
  FormatNumber(value, found ? &format : nullptr, &out);
  out.text[sizeof out.text - 1] = 0;
  out.superscript[sizeof out.superscript - 1] = 0;
  int index = f.index;
  // A colour chosen by the number format replaces the label's own, which takes a second cache
  // entry for the same font.
  if (out.has_colour) index = AddFontToCache(&f.font, out.colour, b->fonts);
  auto n = static_cast<int32_t>(std::strlen(out.text));
  int p = AddLabelParagraph(attrs, index, out.text, n, b);
  // The main text is already in place here, so a number without an exponent is finished.
  if (p < 0 || !out.has_superscript || !out.superscript[0]) return;
  auto m = static_cast<int32_t>(std::strlen(out.superscript));
  if (!InsertParagraphText(p, n, out.superscript, m, b)) return;
  // The raised part: two thirds of the height, raised by as much.
  LOGFONT small = f.font;
  small.lfHeight = static_cast<int16_t>(MulDiv(2, f.font.lfHeight, 3));
  // The range includes its last character: with 4 characters of text and 2 of superscript it runs
  // from 4 to 5. A font height of 240 gives 160 for both the small height and the offset.
  ApplyCharFormatToRange(p, n, p, n + m - 1, &small, nullptr, kFormatFont, b);
  CharFormat raise{}, mask{};
  raise.verticalOffset = small.lfHeight;
  // All bits set in this one mask field select the vertical offset; the zero fields leave the rest
  // of the character format alone.
  mask.verticalOffset = static_cast<int16_t>(0xFFFF);
  ApplyCharFormatToRange(p, n, p, n + m - 1, &raise, &mask, kFormatChar, b);
}

// Builds up to three paragraphs in a fixed order: prefix, value, percentage. A percentage that is
// not finite is left out, but the others stay.
void FormatNumberLabel(const StyleAttrs* attrs, int flags, const char* prefix, double value, double percent,
                       CTextBlock* b) {
  LabelFont f = TakeLabelFont(attrs, b);
  if ((flags & kLabelPrefix) && prefix && *prefix)
    AddLabelParagraph(attrs, f.index, prefix, static_cast<int32_t>(std::strlen(prefix)), b);
  bool shown = flags & kLabelValue;
  if (shown) SetNumberLabelText(attrs, value, b);
  if (!(flags & kLabelPercent) || !std::isfinite(percent)) return;
  NumberFormat format;
  // The percentage borrows the decimals of the number format only when it stands beside the value;
  // alone it is shown whole.
  int decimals = shown && DocGetNumberFormat(b->doc, attrs->numberFormat, &format) ? TemplateDecimals(format) : 0;
  char spec[16], text[400];
  // The format string is itself printed first, so four percent signs become two here and one in
  // the label. With 2 decimals the spec is "%.2lf%%", and 12.5 beside a value becomes "(12.50%)".
  std::snprintf(spec, sizeof spec, "%%.%dlf%%%%", decimals);
  char body[384];
  std::snprintf(body, sizeof body, spec, percent);
  std::snprintf(text, sizeof text, shown ? "(%s)" : "%s", body);
  const CIntlSettings& intl = AppIntlSettings();
  LocalizeNumberTextIn(text, sizeof text, intl.decimal_sign, intl.thousands_sign);
  AddLabelParagraph(attrs, f.index, text, static_cast<int32_t>(std::strlen(text)), b);
}

void SetTextBlockLines(const StyleAttrs* attrs, const char* text, CTextBlock* b) {
  LabelFont f = TakeLabelFont(attrs, b);
  // The font and background mode are set even when there is no text to add.
  if (!text) return;
  const char* at = text;
  while (*at) {
    if (*at == kLF) ++at;  // a LF that starts a line
    const char* cr = std::strchr(at, kCR);
    // The CR stays at the end of its paragraph. "A\rB" becomes "A\r" and "B", with lengths 2 and
    // 1.
    const char* end = cr ? cr + 1 : at + std::strlen(at);
    AddLabelParagraph(attrs, f.index, at, static_cast<int32_t>(end - at), b);
    at = end;
  }
}

void SetTickLabelText(double value, const AxisRecord* axis, const TickLabelSource* source, CTextBlock* b) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(axis);
  // Types 0 and 3 label the axis with the number itself; the other types look up a text by index.
  uint8_t type = bytes[64];
  if (type == 0 || type == 3) {
    SetNumberLabelText(&axis->attrs, value, b);
    return;
  }
  char text[81] = "";
  // Rounds to the nearest entry, with a little more than a half added so that a value just short
  // of the middle still goes up: 2.4995 gives 3.
  double index = std::floor(value + 0.501);
  bool ySide = bytes[93] != 0;
  // A NaN or an index no range can have gives no text.
  if (source && source->read && std::isfinite(index) && index >= 0 && index <= 0x7FFFFFFF)
    source->read(source->context, ySide ? 1 : 0, static_cast<int>(index), text, sizeof text);
  text[sizeof text - 1] = 0;
  // With no source or no usable index the text is still empty, and no paragraph is added.
  SetTextBlockLines(&axis->attrs, text, b);
}
