// Which font the selection has, and the edited data point's font.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "chart/PointEdit.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/SelectionFormat.h"
#include "dialogs/SelectionTextFormats.h"
#include "dialogs/SelectionTextParts.h"
#include "text/RecordCompare.h"
#include "text/StoredText.h"
#include "text/StoryTransfer.h"
#include "text/TextDialogs.h"
#include "win/classlib/Exceptions.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

// A font answer while it is gathered. The first source found sets font and colour; later ones only
// add bits to mixed, so a dialog has definite values to show beside the fields that vary.
struct SelectionFont {
  FontRecord font;
  COLORREF colour = 0;
  uint8_t mixed = 0;
};

// True when a byte of the field's mask is 0: the field differs in the text.
template <class T>
bool Differs(const T& mask) {
  // The mask is taken by reference, so for lfFaceName sizeof spans the whole name array. One zero
  // byte anywhere is enough: a height mask of FF FF 00 FF counts as differing.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&mask);
  return std::any_of(bytes, bytes + sizeof mask, [](uint8_t b) { return b == 0; });
}

// Turns the query's byte masks into kMixed bits. Weight and italic share one bit, so text that is
// bold throughout but italic in one word reports kMixedStyle.
uint8_t MixedOfQuery(const TextFormatQuery& q) {
  const LOGFONT& m = q.fontMask;
  uint8_t mixed = 0;
  if (Differs(m.lfFaceName)) mixed |= kMixedFace;
  if (Differs(m.lfHeight)) mixed |= kMixedSize;
  if (Differs(m.lfWeight) || Differs(m.lfItalic)) mixed |= kMixedStyle;
  if (Differs(m.lfStrikeOut)) mixed |= kMixedStrikeOut;
  if (Differs(m.lfUnderline)) mixed |= kMixedUnderline;
  if (Differs(q.charMask.color)) mixed |= kMixedColour;
  return mixed;
}

// The fields in which a second font differs from the first.
uint8_t Difference(const SelectionFont& a, const SelectionFont& b) {
  uint8_t mixed = 0;
  // Face names are compared without regard to case, so "Arial" and "ARIAL" count as the same font.
  if (lstrcmpi(a.font.lfFaceName, b.font.lfFaceName) != 0) mixed |= kMixedFace;
  if (a.font.lfHeight != b.font.lfHeight) mixed |= kMixedSize;
  if (a.font.lfWeight != b.font.lfWeight || a.font.lfItalic != b.font.lfItalic) mixed |= kMixedStyle;
  if (a.font.lfStrikeOut != b.font.lfStrikeOut) mixed |= kMixedStrikeOut;
  if (a.font.lfUnderline != b.font.lfUnderline) mixed |= kMixedUnderline;
  if (a.colour != b.colour) mixed |= kMixedColour;
  return mixed;
}

// The formats of the whole of a loaded story.
bool StoryFont(CTextStory* story, SelectionFont* out) {
  // The query reads the story's own selection, so the selection is first spread over the full
  // text. Callers pass a temporary story, which is why moving its caret is harmless.
  story->anchor = 0;
  story->activeEnd = story->caret = StoryTextLength(story);
  TextFormatQuery q{};
  if (!QuerySelectionFormats(&q, story)) return false;
  out->font = q.font;
  out->colour = q.charFormat.color;
  out->mixed = MixedOfQuery(q);
  return true;
}

// Loads the object's text into a temporary story and queries that. Running out of memory answers
// false without a message, and ObjectFont then falls back to the object's own font.
bool TextObjectFont(HGLOBAL object, SelectionFont* out) {
  try {
    CTextStory story;
    InitTextStory(&story);
    BindStoryToObject(&story, object);
    return LoadStoryFromObject(&story) && StoryFont(&story, out);
  } catch (const CMemoryException&) {
    return false;
  }
}

bool AxisTitleFont(HGLOBAL axis, SelectionFont* out) {
  try {
    CTextStory story;
    InitTextStory(&story);
    {
      // The inner block limits the lock to the load; the query afterwards runs on the story with
      // the axis record unlocked.
      DataLock<const AxisRecord> a(PageObjGetData(axis));
      if (!a || !LoadStoryFromTextData(PageObjGetDoc(axis), a->title, a->titleAttrs, &story)) return false;
    }
    return StoryFont(&story, out);
  } catch (const CMemoryException&) {
    return false;
  }
}

// A curve: the font of its own block (the one a change to the whole curve
// writes) when the whole curve is selected, then the own font of every
// override under a selected element; the first is the reference.
bool CurveFont(HGLOBAL curve, SelectionFont* out) {
  const std::vector<ElementKey> keys = CurveSelectedKeys(curve);
  bool found = false;
  // Later fonts are compared with the first, not with each other. With height 10 first and then
  // 12, out keeps 10 and gains kMixedSize.
  auto take = [&](const SelectionFont& f) {
    if (!found)
      *out = f;
    else
      out->mixed |= Difference(*out, f);
    found = true;
  };
  ChartDoc* doc = PageObjGetDoc(curve);
  StyleAttrs block{};
  if (std::find(keys.begin(), keys.end(), kWholeSide) != keys.end() && PageObjGetAttrs(curve, &block)) {
    SelectionFont own;
    DocGetFont(doc, block.font, &own.font, &own.colour);
    take(own);
  }
  OverrideList(curve, [&](CurveRecord*, CurvePtrArray* list) {
    for (size_t i = 0; i < list->items.size(); ++i) {
      const CElementOverride* o = OverrideAt(list, i);
      // An override without the font bit has no font of its own, so its index must not be read as
      // one.
      if (!o || !(o->record.attrs.mask & kAttrFont)) continue;
      if (std::none_of(keys.begin(), keys.end(), [&](const ElementKey& k) { return KeyCovers(k, o->Key()); })) continue;
      SelectionFont f;
      DocGetFont(doc, o->record.attrs.font, &f.font, &f.colour);
      take(f);
    }
    return 1;
  });
  return found;
}

// The title test must precede the kind switch: a title is represented by its axis's handle, so the
// kind alone would lead to the axis's own font. For text, the fallback reports one font with no
// mixed bits.
bool ObjectFont(HGLOBAL object, SelectionFont* out) {
  if (PageObjGetDisplayKind(object) == DISPLAY_AXIS_TITLE) return AxisTitleFont(object, out);
  switch (PageObjGetKind(object)) {
    case OBJ_TEXT: return TextObjectFont(object, out) || PageObjGetFont(object, &out->font, &out->colour);
    case OBJ_CURVE: return CurveFont(object, out);
    default: return PageObjGetFont(object, &out->font, &out->colour) != 0;
  }
}

}  // namespace

bool GetSelectionFont(HWND chart, FontRecord* font, COLORREF* colour, uint8_t* mixed) {
  ChartDoc* doc = DocOfChartWindow(chart);
  bool found = false;
  SelectionFont first;
  // Without a document the loop starts at a null node and the answer is false. Objects without a
  // font are passed over, so the reference may come from a later object in the list.
  for (HGLOBAL node = doc ? DocSelectionList(doc) : HGLOBAL(); node; node = HandleListNext(node)) {
    SelectionFont f;
    if (!ObjectFont(HandleListItem(node), &f)) continue;
    if (!found)
      first = f;
    else
      first.mixed |= f.mixed | Difference(first, f);
    found = true;
  }
  if (!found) return false;
  if (font) *font = first.font;
  if (colour) *colour = first.colour;
  if (mixed) *mixed = first.mixed;
  return true;
}

// Starts from the point's effective font, so fields outside the mask keep what the point shows
// now. The colour is independent of the mask and may come without a font.
bool ApplyFontToEditedPoint(const FontRecord* font, const FontRecord* mask, const COLORREF* colour) {
  PointEditState* state = AppPointEdit();
  if (!state) return false;
  StyleAttrs attrs;
  GetEditPointAttrs(state, &attrs);
  StyleAttrs block{};
  block.font = attrs.font;
  const bool found = ChangeBlockFont(DocOfChartWindow(state->chartWindow), &block, [&](FontRecord* f, COLORREF* c) {
    if (font) {
      std::vector<uint8_t> all(sizeof *f, 0xFF);
      MergeBytesUnderMask(f, font, mask ? static_cast<const void*>(mask) : all.data(), sizeof *f);
    }
    if (colour) *c = *colour;
  });
  if (!found) return false;
  // Only the font bit goes into the merge, so the zeroed remaining fields of the block cannot
  // reach the point's override.
  block.mask = kAttrFont;
  return SetEditPointAttrs(state, block) != 0;
}
