/*
 * Turns values into text through a document's number formats and serves the legend collector with
 * the result. RegisterLegendServices fills the collector's two slots; a legend number then passes
 * through FormatStyledNumber, and its two texts are joined into one string.
 */
#include "shell/ObjectText.h"

#include <cstdio>
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "axes/LegendCollector.h"
#include "sheet/FormatNumber.h"
#include "sheet/NumberFormat.h"
#include "base/FontRecord.h"
#include "win/kernel.h"

void FormatStyledNumber(ChartDoc* doc, char* text, int text_size, char* second, int second_size,
                        const StyleAttrs* attrs, double value) {
  NumberFormat format;
  bool found = doc && NumberFormatListGet(doc->numberFormats, attrs->numberFormat, &format);
  FormattedNumber out{};
  FormatNumber(value, found ? &format : nullptr, &out);
  if (text_size > 0) lstrcpyn(text, out.text, text_size);
  if (second_size > 0) lstrcpyn(second, out.superscript, second_size);
}

int GetObjectParagraph(HGLOBAL object, ParagraphLayout* out) {
  StyleAttrs attrs;
  if (PageObjGetAttrs(object, &attrs)) {
    *out = attrs.paragraph;
    return 1;
  }
  *out = ParagraphLayout{};
  // The rest stays zero from the reset above; only these two defaults are not zero.
  out->lineSpacing = 360;
  out->autoFlag = 1;
  return 0;
}

namespace {

// A legend's level text: the number, and its power of ten when the format gives one.
void FormatLegendNumber(ChartDoc* doc, char* text, int size, const StyleAttrs* attrs, double value) {
  char second[32] = "";
  FormatStyledNumber(doc, text, size, second, sizeof second, attrs, value);
  if (second[0]) {
    // Appends only if at least one character fits before the terminator, and snprintf cuts the
    // rest: "1.5" with a second text "3" becomes "1.5E3".
    const size_t used = std::strlen(text);
    if (used + 1 < static_cast<size_t>(size)) std::snprintf(text + used, size - used, "E%s", second);
  }
}

}  // namespace

void RegisterLegendServices() {
  AppLegendServices().documentPools = DocStylePools;
  AppLegendServices().formatNumber = FormatLegendNumber;
}
