/*
 * Walks the page's selection and takes one format record, with its byte mask, to the place where
 * each object keeps that format. Text objects and axis titles pass through a temporary story that
 * is loaded, changed over its full length and written back. Curves and other objects are changed
 * in attribute blocks, which name their font by an index into the document's font list, so a font
 * change there means copying the font out, editing it and storing the index of the result.
 * ApplyFormatToObject replaces a null mask with a full one before it picks a route, and the
 * selection walk adds the repainting, refitting and notification around it.
 */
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
#include "dialogs/SelectionFormat.h"
#include "dialogs/SelectionTextParts.h"
#include "text/RecordCompare.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/TextStory.h"
#include "win/classlib/Exceptions.h"
#include "win/kernel/DataLock.h"

namespace {

// Gives the length of the full mask built for a null one. Types not listed count as CharFormat,
// just as FontChange treats whatever is not a font record.
size_t RecordSize(int type) {
  switch (type) {
    case kFormatLayout: return sizeof(ParagraphLayout);
    case kFormatPara: return sizeof(ParagraphFormat);
    case kFormatFont: return sizeof(LOGFONT);
    default: return sizeof(CharFormat);
  }
}

// An attribute block has room for a colour but for no other CharFormat field. A mask with any
// colour byte set selects the whole colour, since FontChange then assigns it entire.
bool MaskSelectsColour(const void* mask) {
  if (!mask) return true;
  const auto* m = static_cast<const CharFormat*>(mask);
  return m->color != 0;
}

// The change on every character (font, CharFormat) or every paragraph.
bool ApplyToStory(CTextStory* story, const void* record, const void* mask, int type) {
  if (ParagraphCount(story) == 0) return false;
  const int last = ParagraphCount(story) - 1;
  if (type == kFormatLayout || type == kFormatPara)
    return ApplyParagraphFormatToRange(0, last, record, mask, type, story) != 0;
  // The end position in the last paragraph is one less than its length: three paragraphs with a
  // last length of 6 give the range (0,0) to (2,5). The signed cast makes a length of 0 yield -1,
  // which is raised to 0.
  const int32_t end = std::max<int32_t>(0, static_cast<int32_t>(StoryParagraph(last, story)->length) - 1);
  return ApplyCharFormatToRange(0, 0, last, end, record, mask, type, story) != 0;
}

// A story loaded from the object, changed and stored back. False leaves the
// object as it was.
bool ApplyToTextObject(HGLOBAL object, const void* record, const void* mask, int type) {
  try {
    CTextStory story;
    InitTextStory(&story);
    BindStoryToObject(&story, object);
    if (!LoadStoryFromObject(&story)) return false;
    // Storing comes last and only after a successful change, since up to then the edits exist in
    // the story alone.
    return ApplyToStory(&story, record, mask, type) && SaveStoryToObject(&story);
  } catch (const CMemoryException&) {
    NoMemoryMessage();
    return false;
  }
}

// An axis selected on its title: the title's text, under the title's block.
bool ApplyToAxisTitle(HGLOBAL axis, const void* record, const void* mask, int type) {
  // The lock must last through the call, because the text is replaced through a pointer into the
  // locked axis record.
  DataLock<AxisRecord> a(PageObjGetData(axis));
  return a && ApplyFormatToTextData(PageObjGetDoc(axis), &a->title, a->titleAttrs, record, mask, type);
}

// A font changed under the mask, or only its colour.
struct FontChange {
  const void* record;
  const void* mask;
  int type;

  void Apply(FontRecord* font, COLORREF* colour) const {
    // Only a font record is merged under the mask; otherwise the record is read as a CharFormat.
    // Callers must therefore have dealt with the two paragraph types and with masks that leave out
    // the colour.
    if (type == kFormatFont)
      MergeBytesUnderMask(font, record, mask, sizeof *font);
    else
      *colour = static_cast<const CharFormat*>(record)->color;
  }
};

// Another object's own block: its font (type 3) or colour (type 4) found or
// added in the document's font list, or its ParagraphLayout (type 1).
bool ApplyToOwnBlock(HGLOBAL object, const void* record, const void* mask, int type) {
  StyleAttrs attrs{};
  // The block holds a ParagraphLayout but no ParagraphFormat, so type 2 is refused before anything
  // is read.
  if (type == kFormatPara || !PageObjGetAttrs(object, &attrs)) return false;
  if (type == kFormatLayout) {
    MergeBytesUnderMask(&attrs.paragraph, record, mask, sizeof attrs.paragraph);
    return PageObjSetAttrs(object, attrs) != 0;
  }
  if (type == kFormatChar && !MaskSelectsColour(mask)) return false;
  // A full font list changes nothing.
  if (!ChangeBlockFont(PageObjGetDoc(object), &attrs, [&](FontRecord* f, COLORREF* c) {
        FontChange{record, mask, type}.Apply(f, c);
      }))
    return false;
  return PageObjSetAttrs(object, attrs) != 0;
}

// The overrides of a curve's selected elements (each made sure to exist),
// and every more specific override under them: a font or colour change
// starts from the override's own font, else from the element's effective
// one; a layout change likewise.
bool ApplyToCurveElements(HGLOBAL curve, const std::vector<ElementKey>& keys, const void* record, const void* mask,
                          int type) {
  ChartDoc* doc = PageObjGetDoc(curve);
  return OverrideList(curve, [&](CurveRecord* c, CurvePtrArray* list) {
           // Missing overrides are all made before the first is changed. If one cannot be made,
           // the pass ends with no format altered.
           for (const ElementKey& k : keys)
             if (FindOrAddOverride(k.part, k.series, k.point, k.side, list) < 0) return 0;
           for (size_t i = 0; i < list->items.size(); ++i) {
             CElementOverride* o = OverrideAt(list, i);
             if (!o ||
                 std::none_of(keys.begin(), keys.end(), [&](const ElementKey& k) { return KeyCovers(k, o->Key()); }))
               continue;
             StyleAttrs& own = o->record.attrs;
             ElementAttrs effective{};
             const ElementKey key = o->Key();
             // The effective attributes are read before this override is touched, so they still
             // describe the element as it was.
             GetElementAttrs(doc, c, key.part, key.series, key.point, key.side, &effective);
             if (type == kFormatLayout) {
               if (!(own.mask & kAttrParagraph)) own.paragraph = effective.attrs.paragraph;
               MergeBytesUnderMask(&own.paragraph, record, mask, sizeof own.paragraph);
               own.mask |= kAttrParagraph;
               continue;
             }
             // Without the font bit the stored index means nothing, so the effective font becomes
             // the base. If the element shows Arial at height 10 and only the height is masked, to
             // 12, the override gets Arial at 12 rather than some unrelated face.
             if (!(own.mask & kAttrFont)) own.font = effective.attrs.font;
             if (!ChangeBlockFont(doc, &own, [&](FontRecord* f, COLORREF* col) {
                   FontChange{record, mask, type}.Apply(f, col);
                 }))
               return 0;
           }
           list->Changed();
           return 1;
         }) != 0;
}

// A curve: its selected elements, and its own block when the whole curve
// is among them.
bool ApplyToCurve(HGLOBAL curve, const void* record, const void* mask, int type) {
  // Changes that a block cannot hold are turned away first; otherwise the element pass would add
  // overrides that carry no format.
  if (type == kFormatPara || (type == kFormatChar && !MaskSelectsColour(mask))) return false;
  const std::vector<ElementKey> keys = CurveSelectedKeys(curve);
  const bool changed = ApplyToCurveElements(curve, keys, record, mask, type);
  // When the whole curve is selected, its own block decides the answer. A curve without an
  // override list makes the first pass answer false and can still be changed here.
  if (std::find(keys.begin(), keys.end(), kWholeSide) == keys.end()) return changed;
  return ApplyToOwnBlock(curve, record, mask, type);
}

}  // namespace

// The change is made on copies, and the list entry behind the old index stays as it is, because
// other blocks may refer to the same index. Font, index and mask bit are written only once the
// list has accepted the result.
bool ChangeBlockFont(ChartDoc* doc, StyleAttrs* attrs, const std::function<void(FontRecord*, COLORREF*)>& change) {
  FontRecord font;
  COLORREF colour = 0;
  DocGetFont(doc, attrs->font, &font, &colour);
  change(&font, &colour);
  uint8_t index = 0;
  if (!DocFindOrAddFont(doc, &index, font, colour)) return false;
  attrs->font = index;
  attrs->mask |= kAttrFont;
  return true;
}

bool ApplyFormatToTextData(ChartDoc* doc, TextData* text, const StyleAttrs& attrs, const void* record, const void* mask,
                           int type) {
  if (!text || text->length == 0) return false;
  try {
    CTextStory story;
    InitTextStory(&story);
    if (!LoadStoryFromTextData(doc, *text, attrs, &story) || !ApplyToStory(&story, record, mask, type)) return false;
    // The new text is gathered completely before the old blocks are freed, so a failure up to that
    // point leaves the stored text intact. The assignment then hands the new blocks over to *text,
    // and for that reason changed is not freed here.
    TextData changed{};
    if (!GatherStoryText(&changed, nullptr, &story)) return false;
    FreeTextData(text);
    *text = changed;
    return true;
  } catch (const CMemoryException&) {
    NoMemoryMessage();
    return false;
  }
}

bool ApplyFormatToObject(HGLOBAL object, const void* record, const void* mask, int type) {
  if (!object || !record) return false;
  // The vector has to outlive the calls below, as mask may point into it.
  const std::vector<uint8_t> all(RecordSize(type), 0xFF);
  if (!mask) mask = all.data();
  if (PageObjGetDisplayKind(object) == DISPLAY_AXIS_TITLE) return ApplyToAxisTitle(object, record, mask, type);
  switch (PageObjGetKind(object)) {
    case OBJ_TEXT: return ApplyToTextObject(object, record, mask, type);
    case OBJ_CURVE: return ApplyToCurve(object, record, mask, type);
    default: return ApplyToOwnBlock(object, record, mask, type);
  }
}

bool ApplyFormatToSelection(HWND chart, const void* record, const void* mask, int type) {
  ChartDoc* doc = DocOfChartWindow(chart);
  if (!doc) return false;
  bool any = false;
  for (HGLOBAL node = DocSelectionList(doc); node; node = HandleListNext(node)) {
    HGLOBAL object = HandleListItem(node);
    // The area is invalidated before the change as well as after it, because refitting can resize
    // a text object: the first call covers the old extent, the second the new one. An object that
    // refuses the format is skipped and the walk goes on.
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
