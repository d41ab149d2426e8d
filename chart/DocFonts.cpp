// The document's font and picture lists.
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "res/misc.h"
#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {
#pragma pack(push, 1)
// The block the import filters fill.
struct FilterPicture {
  // A 16-bit handle value, turned into an HMETAFILE by DocAddPicture.
  uint16_t metafile;
  int16_t left, top, right, bottom;
  uint16_t unitsPerInch;
};
#pragma pack(pop)
// The block is filled elsewhere and read here by field offset, so neither packing nor field sizes
// may change.
static_assert(sizeof(FilterPicture) == 12);

// The out precision is left out: every font read from the list reports
// TrueType precision, so a font read, changed and stored again would
// otherwise never match its own entry and add a copy on each edit.
bool SameFont(const FontRecord& a, const FontRecord& b) {
  // The face name comparison stops at the NUL, so leftover bytes behind it do not make equal fonts
  // differ.
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
         a.lfPitchAndFamily == b.lfPitchAndFamily && std::strncmp(a.lfFaceName, b.lfFaceName, 32) == 0;
}

}  // namespace

StylePools DocStylePools(ChartDoc* doc) {
  StylePools pools;
  if (doc) {
    // The style pools are borrowed pointers that the document still owns, so the result must not
    // outlive it.
    pools.lineStyles = doc->lineStyles.get();
    pools.fillStyles = doc->fillStyles.get();
    pools.pictures = doc->pictures;
    pools.fonts = doc->fonts;
  }
  return pools;
}

int DocGetFont(ChartDoc* doc, int index, FontRecord* font, COLORREF* color) {
  StylePools pools = DocStylePools(doc);
  return StylePoolFont(doc ? &pools : nullptr, index, font, color);
}

int DocFindOrAddFont(ChartDoc* doc, uint8_t* index, const FontRecord& font, COLORREF color) {
  if (index) *index = 0;
  if (!doc) return 0;
  // Counts the nodes passed, so it is the index of a match and, after a full walk, the index the
  // appended entry will get.
  int i = 0;
  for (HGLOBAL node = doc->fonts; node; node = HandleListNext(node), ++i) {
    DataLock<FontEntry> entry(HandleListItem(node));
    if (!entry) break;
    if (entry->color == color && SameFont(entry->font, font)) {
      if (index) *index = static_cast<uint8_t>(i);
      return 1;
    }
  }
  // The font byte of an attribute block holds the index.
  if (i > 255) return 0;
  HGLOBAL block = GlobalAlloc(GHND, sizeof(FontEntry));
  if (!block) {
    NoMemoryMessage();
    return 0;
  }
  {
    // The inner scope releases the lock before the block is handed to the list or freed.
    DataLock<FontEntry> entry(block);
    entry->color = color;
    entry->font = font;
  }
  // The list takes the block over only on success; after a failure it still belongs to this
  // function and must be freed.
  if (!HandleListAppend(&doc->fonts, block)) {
    GlobalFree(block);
    NoMemoryMessage();
    return 0;
  }
  // Reusing an existing entry returns earlier and leaves the modified state alone.
  DocSetModified(doc, 1);
  if (index) *index = static_cast<uint8_t>(i);
  return 1;
}

int DocGetPicture(ChartDoc* doc, int index, PictureRecord* out) {
  StylePools pools = DocStylePools(doc);
  return StylePoolPicture(doc ? &pools : nullptr, index, out);
}

int DocAddPicture(ChartDoc* doc, uint8_t* index, HGLOBAL picture) {
  DataLock<FilterPicture> in(picture);
  if (!doc || !in) return 0;
  HGLOBAL block = GlobalAlloc(GHND, sizeof(PictureRecord));
  if (!block) {
    MessageBoxId(HWND(), MB_ICONWARNING, IDS_NO_MEMORY);
    return 0;
  }
  {
    DataLock<PictureRecord> p(block);
    // Only the handle is copied, so the new record refers to the same metafile as the filter's
    // block.
    p->metafile = HMETAFILE(in->metafile);
    p->left = in->left;
    p->top = in->top;
    p->right = in->right;
    p->bottom = in->bottom;
    p->unitsPerInch = in->unitsPerInch;
    p->size = GlobalSize(p->metafile);
  }
  // Counted before the append, which makes it the new entry's zero-based index: with 3 pictures
  // present, the new one is 3. Unlike fonts, pictures are not searched for a match.
  int n = HandleListCount(doc->pictures);
  if (!HandleListAppend(&doc->pictures, block)) {
    GlobalFree(block);
    MessageBoxId(HWND(), MB_ICONWARNING, IDS_NO_MEMORY);
    return 0;
  }
  if (index) *index = static_cast<uint8_t>(n);
  DocSetModified(doc, 1);
  return 1;
}

HGLOBAL ClonePictureRecord(HGLOBAL record) {
  HGLOBAL copy = DupGlobalBlock(record);
  if (!copy) return HGLOBAL();
  bool ok = true;
  {
    // The copy owns a metafile of its own.
    DataLock<PictureRecord> p(copy);
    // A record without a metafile is still copied, and its copy has none either.
    if (p->metafile) {
      // A failed duplication stores null here, so the copy never keeps the source's handle when it
      // is freed below.
      p->metafile = DupGlobalBlock(p->metafile);
      ok = static_cast<bool>(p->metafile);
    }
  }
  if (!ok) {
    GlobalFree(copy);
    return HGLOBAL();
  }
  return copy;
}
