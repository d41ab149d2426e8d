/*
 * Compares formatting records field by field and, on request, fills a mask of the same type with
 * 0xFF for bytes that agree and 0 for bytes that differ. CompareBytesMask does the byte work and
 * Field aims it at one member, so padding between members has no say. Without a mask a comparison
 * stops at the first difference; with one it must go through all the fields to fill the mask.
 * MergeBytesUnderMask can then copy just the bytes a mask marks.
 */
#include "text/RecordCompare.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

namespace {

template <class T, class F>
bool Field(const T* a, const T* b, T* mask, F T::*member) {
  const void* pa = &(a->*member);
  const void* pb = &(b->*member);
  uint8_t* pm = mask ? reinterpret_cast<uint8_t*>(&(mask->*member)) : nullptr;
  return CompareBytesMask(pa, pb, pm, sizeof(F));
}

// Ignores case and whatever follows the closing zero; names without one are compared over all
// LF_FACESIZE characters.
bool FacesEqual(const char* a, const char* b) {
  for (int i = 0; i < LF_FACESIZE; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
    if (!a[i]) return true;
  }
  return true;
}

}  // namespace

bool CompareBytesMask(const void* a, const void* b, uint8_t* mask, size_t count) {
  auto* pa = static_cast<const uint8_t*>(a);
  auto* pb = static_cast<const uint8_t*>(b);
  bool equal = true;
  for (size_t i = 0; i < count; ++i) {
    bool same = pa[i] == pb[i];
    // Bytes 01 02 against 01 03 give the mask FF 00, so a wider field can be half marked.
    if (mask) mask[i] = same ? 0xFF : 0;
    if (!same) {
      equal = false;
      if (!mask) return false;
    }
  }
  return equal;
}

bool FontRecordsEqual(const LOGFONT* a, const LOGFONT* b, LOGFONT* mask) {
  bool equal = true;
  // Without a mask the first difference ends the comparison.
  auto step = [&](bool same) {
    equal = equal && same;
    // True means go on: a null mask together with a difference ends the && chain below.
    return mask || equal;
  };
  step(Field(a, b, mask, &LOGFONT::lfHeight)) && step(Field(a, b, mask, &LOGFONT::lfWidth)) &&
      step(Field(a, b, mask, &LOGFONT::lfEscapement)) && step(Field(a, b, mask, &LOGFONT::lfOrientation)) &&
      step(Field(a, b, mask, &LOGFONT::lfWeight)) && step(Field(a, b, mask, &LOGFONT::lfItalic)) &&
      step(Field(a, b, mask, &LOGFONT::lfUnderline)) && step(Field(a, b, mask, &LOGFONT::lfStrikeOut)) &&
      step(Field(a, b, mask, &LOGFONT::lfCharSet)) && step(Field(a, b, mask, &LOGFONT::lfOutPrecision)) &&
      step(Field(a, b, mask, &LOGFONT::lfClipPrecision)) && step(Field(a, b, mask, &LOGFONT::lfQuality)) &&
      step(Field(a, b, mask, &LOGFONT::lfPitchAndFamily));
  if (!mask && !equal) return false;
  bool faces = FacesEqual(a->lfFaceName, b->lfFaceName);
  // The name is marked as a whole, because names that differ only in case are equal though their
  // bytes are not.
  if (mask) std::memset(mask->lfFaceName, faces ? 0xFF : 0, LF_FACESIZE);
  return equal && faces;
}

bool CharFormatsEqual(const CharFormat* a, const CharFormat* b, CharFormat* mask) {
  bool offset = Field(a, b, mask, &CharFormat::verticalOffset);
  if (!mask && !offset) return false;
  bool color = Field(a, b, mask, &CharFormat::color);
  return offset && color;
}

bool ParagraphLayoutsEqual(const ParagraphLayout* a, const ParagraphLayout* b, ParagraphLayout* mask) {
  bool equal = true;
  for (auto m : {&ParagraphLayout::lineSpacing, &ParagraphLayout::spaceBefore, &ParagraphLayout::spaceAfter}) {
    // Field stands before `&& equal` so that it still fills the mask after an earlier difference.
    equal = Field(a, b, mask, m) && equal;
    if (!mask && !equal) return false;
  }
  for (auto m : {&ParagraphLayout::autoFlag, &ParagraphLayout::alignment}) {
    equal = Field(a, b, mask, m) && equal;
    if (!mask && !equal) return false;
  }
  return equal;
}

bool ParagraphFormatsEqual(const ParagraphFormat* a, const ParagraphFormat* b, ParagraphFormat* mask) {
  bool equal = true;
  for (auto m : {&ParagraphFormat::firstIndent, &ParagraphFormat::leftIndent, &ParagraphFormat::rightIndent}) {
    equal = Field(a, b, mask, m) && equal;
    if (!mask && !equal) return false;
  }
  for (auto m : {&ParagraphFormat::titleFlag, &ParagraphFormat::defaultFlag, &ParagraphFormat::tabCount}) {
    equal = Field(a, b, mask, m) && equal;
    if (!mask && !equal) return false;
  }
  // The larger count rules: with 2 and 5 stops, 0 to 4 are compared, and the limit keeps a larger
  // count inside the arrays. Without a mask the counts are already known to be equal here.
  int count = a->tabCount > b->tabCount ? a->tabCount : b->tabCount;
  if (count > kTabStops) count = kTabStops;
  for (int i = 0; i < kTabStops; ++i) {
    if (i >= count) {
      // Stops beyond both counts do not take part.
      if (mask) {
        mask->tabKind[i] = mask->tabLeader[i] = 0xFF;
        std::memset(&mask->tabPos[i], 0xFF, sizeof mask->tabPos[i]);
      }
      continue;
    }
    uint8_t* mk = mask ? &mask->tabKind[i] : nullptr;
    uint8_t* ml = mask ? &mask->tabLeader[i] : nullptr;
    uint8_t* mp = mask ? reinterpret_cast<uint8_t*>(&mask->tabPos[i]) : nullptr;
    equal = CompareBytesMask(&a->tabKind[i], &b->tabKind[i], mk, 1) && equal;
    equal = CompareBytesMask(&a->tabLeader[i], &b->tabLeader[i], ml, 1) && equal;
    equal = CompareBytesMask(&a->tabPos[i], &b->tabPos[i], mp, 2) && equal;
    if (!mask && !equal) return false;
  }
  return equal;
}

// Any non-zero mask byte selects: 11 22 merged with 33 44 under FF 00 becomes 33 22.
void MergeBytesUnderMask(void* dest, const void* source, const void* mask, size_t count) {
  auto* d = static_cast<uint8_t*>(dest);
  auto* s = static_cast<const uint8_t*>(source);
  auto* m = static_cast<const uint8_t*>(mask);
  for (size_t i = 0; i < count; ++i)
    if (m[i]) d[i] = s[i];
}
