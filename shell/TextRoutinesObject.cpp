/*
 * Gives a page object's paragraph layout, or a default layout and 0 when its style attributes
 * cannot be had.
 */
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "shell/FontRecord.h"
#include "shell/TextRoutines.h"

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
