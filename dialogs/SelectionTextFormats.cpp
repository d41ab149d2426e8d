#include "dialogs/SelectionTextFormats.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/PageChanged.h"
#include "chart/PageObject.h"
#include "chart/SelectionOps.h"
#include "chart/TextObjectDraw.h"
#include "text/RecordCompare.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/TextStory.h"
#include "win/classlib/Exceptions.h"

namespace {

size_t RecordSize(int type) {
  switch (type) {
    case kFormatLayout: return sizeof(ParagraphLayout);
    case kFormatPara: return sizeof(ParagraphFormat);
    case kFormatFont: return sizeof(LOGFONT);
    default: return sizeof(CharFormat);
  }
}

bool MaskSelectsColour(const void* mask) {
  if (!mask) return true;
  const auto* m = static_cast<const CharFormat*>(mask);
  return m->color != 0;
}

// The change on every character (font, CharFormat) or every paragraph of a
// story loaded from the object, stored back. False leaves the object as it
// was.
bool ApplyToTextObject(HGLOBAL object, const void* record, const void* mask, int type) {
  try {
    CTextStory story;
    InitTextStory(&story);
    BindStoryToObject(&story, object);
    if (!LoadStoryFromObject(&story) || ParagraphCount(&story) == 0) return false;
    const int last = ParagraphCount(&story) - 1;
    int ok;
    if (type == kFormatLayout || type == kFormatPara) {
      ok = ApplyParagraphFormatToRange(0, last, record, mask, type, &story);
    } else {
      const int32_t end = std::max<int32_t>(0, static_cast<int32_t>(StoryParagraph(last, &story)->length) - 1);
      ok = ApplyCharFormatToRange(0, 0, last, end, record, mask, type, &story);
    }
    return ok && SaveStoryToObject(&story);
  } catch (const CMemoryException&) {
    NoMemoryMessage();
    return false;
  }
}

// Another object's own block: its font (type 3) or colour (type 4) found or
// added in the document's font list, or its ParagraphLayout (type 1).
bool ApplyToOwnBlock(HGLOBAL object, const void* record, const void* mask, int type) {
  StyleAttrs attrs{};
  if (type == kFormatPara || !PageObjGetAttrs(object, &attrs)) return false;
  if (type == kFormatLayout) {
    MergeBytesUnderMask(&attrs.paragraph, record, mask, sizeof attrs.paragraph);
    return PageObjSetAttrs(object, attrs) != 0;
  }
  ChartDoc* doc = PageObjGetDoc(object);
  LOGFONT font;
  COLORREF color = 0;
  DocGetFont(doc, attrs.font, &font, &color);
  if (type == kFormatFont) {
    MergeBytesUnderMask(&font, record, mask, sizeof font);
  } else {
    if (!MaskSelectsColour(mask)) return false;
    color = static_cast<const CharFormat*>(record)->color;
  }
  uint8_t index = 0;
  // A full font list changes nothing.
  if (!DocFindOrAddFont(doc, &index, font, color)) return false;
  attrs.font = index;
  attrs.mask |= kAttrFont;
  return PageObjSetAttrs(object, attrs) != 0;
}

}  // namespace

bool ApplyFormatToObject(HGLOBAL object, const void* record, const void* mask, int type) {
  if (!object || !record) return false;
  const std::vector<uint8_t> all(RecordSize(type), 0xFF);
  if (!mask) mask = all.data();
  switch (PageObjGetKind(object)) {
    case OBJ_TEXT: return ApplyToTextObject(object, record, mask, type);
    case OBJ_CURVE: return false;  // curves take fonts through their element overrides
    default: return ApplyToOwnBlock(object, record, mask, type);
  }
}

bool ApplyFormatToSelection(HWND chart, const void* record, const void* mask, int type) {
  ChartDoc* doc = DocOfChartWindow(chart);
  if (!doc) return false;
  bool any = false;
  for (HGLOBAL node = DocSelectionList(doc); node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    InvalidateObjectArea(chart, object);
    if (!ApplyFormatToObject(object, record, mask, type)) continue;
    FitTextObjectSize(object);
    InvalidateObjectArea(chart, object);
    NotifyObjectChanged(object);
    any = true;
  }
  if (any) SetPageModified(chart);
  return any;
}
