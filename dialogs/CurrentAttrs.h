// The application's current attributes: what the tool bar shows and what new
// objects receive. One record for the program, not one per document. The
// text's part (font, colour, paragraph) is AppCurrentTextAttrs, which the
// open editor's caret keeps up to date.
#pragma once

#include <cstdint>

#include "base/FontRecord.h"
#include "chart/KindRecords.h"
#include "gfx/StyleRecords.h"
#include "text/StoryEdit.h"

class ChartDoc;

struct CurrentAttrs {
  uint8_t transparent;
  uint8_t filled;
  uint8_t gradient;    // gradient kind, 6 bits
  uint8_t frameStyle;  // 0 none, 1 single, 2 offset, 3 raised
  uint32_t secondColor;
  uint32_t shadowColor;
  LineStyleRecord line;
  FillStyleRecord fill;
};

// The ten colours the colour dialogs offer: the active chart's default
// colours, a new document's until a chart is activated.
constexpr int kSchemeColors = 10;
struct ColorScheme {
  COLORREF colors[kSchemeColors];
};
ColorScheme& AppColorScheme();

// Starts from the program's default records: transparent, not filled, no
// frame, the default font in its colour, the default line and a white fill
// (the entries a new document's pools begin with). The reset puts back the
// text attributes and the scheme too.
CurrentAttrs& AppCurrentAttrs();
void ResetCurrentAttrs();

// The attribute block of a new object: the current font, line and fill found
// or added in the document, the current flags, paragraph and colours. The
// mask, the number format, the frame value and the style bytes stay 0.
void InitAttrsFromDefaults(ChartDoc* doc, StyleAttrs* out);
// Makes a block the current attributes; an index naming no style leaves
// that record as it was.
void SetCurrentAttrs(ChartDoc* doc, const StyleAttrs& block);
// Stores the filled bit, the frame style (bits 8-11), the gradient kind (bits
// 2-7) and the two colours of a block; the other flags stay.
void SetAttrFlagsAndColours(StyleAttrs* attrs, int filled, int frameStyle, int gradient, COLORREF second,
                            COLORREF shadow);
