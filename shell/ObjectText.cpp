#include "shell/ObjectText.h"
#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "sheet/FormatNumber.h"
#include "sheet/NumberFormat.h"
#include "shell/services/FontRecord.h"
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
  out->lineSpacing = 360;
  out->autoFlag = 1;
  return 0;
}
