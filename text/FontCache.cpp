/*
 * Keeps the fonts a story uses as records that pair a requested font and colour with the GDI font
 * made for them. AddFontToCache looks for a matching record first; only a miss builds a font, from
 * a copy whose face ValidateFontFace has checked against the printer or, without one, the screen.
 * The request is stored without the substitution, so asking again for a replaced face finds the
 * same record. Records own their GDI handles, which FreeFontCache deletes before the array's
 * memory goes.
 */
#include "text/FontCache.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "base/Version.h"
#include "text/RecordCompare.h"
#include "text/ReferenceIC.h"

namespace {

// Returning 1 keeps the enumeration going, since a later entry may be TrueType where this one is
// not.
int NoteFamily(const LOGFONT*, const TEXTMETRIC* tm, int type, LPARAM data) {
  bool* found = reinterpret_cast<bool*>(data);
  if ((type & TRUETYPE_FONTTYPE) || (tm && (tm->tmPitchAndFamily & TMPF_TRUETYPE))) *found = true;
  return 1;
}

// Reads at most LF_FACESIZE characters, so a face without a closing zero stays within its field.
// Lower case lets "Arial" and "ARIAL" share one answer.
std::string FaceKey(const char* face) {
  std::string key(face, strnlen(face, LF_FACESIZE));
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// Whether the screen offers a face: enumerating families is slow and the
// answer does not change while the program runs, so it is kept per face.
bool ScreenHasFace(const char* face) {
  static std::map<std::string, bool> known;
  std::string key = FaceKey(face);
  auto it = known.find(key);
  if (it != known.end()) return it->second;
  bool found = false;
  if (HDC ic = TextScreenIC()) EnumFontFamilies(ic, face, NoteFamily, reinterpret_cast<LPARAM>(&found));
  known.emplace(key, found);
  return found;
}

bool PrinterHasFace(HDC printer, const char* face) {
  struct Seen {
    static int Note(const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) {
      *reinterpret_cast<bool*>(data) = true;
      // One callback proves that the face exists, so 0 ends the enumeration.
      return 0;
    }
  };
  bool found = false;
  EnumFontFamilies(printer, face, Seen::Note, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

// Runs before the base destructor, which frees the records without deleting the fonts they name.
CFontCache::~CFontCache() { FreeFontCache(this); }

FontCacheEntry* FontCacheAt(int index, CFontCache* cache) {
  return static_cast<FontCacheEntry*>(HugeArrayElement(index, cache));
}

void FreeFontCache(CFontCache* cache) {
  for (int i = 0; i < cache->Count(); ++i) {
    FontCacheEntry* e = FontCacheAt(i, cache);
    if (e->font) DeleteObject(e->font);
    if (e->second) DeleteObject(e->second);
  }
  FreeHugeArray(cache);
}

int FindCachedFont(const LOGFONT* font, uint32_t color, CFontCache* cache) {
  for (int i = 0; i < cache->Count(); ++i) {
    FontCacheEntry* e = FontCacheAt(i, cache);
    if (e->color == color && FontRecordsEqual(&e->requested, font, nullptr)) return i;
  }
  return -1;
}

int AddFontToCache(const LOGFONT* font, uint32_t color, CFontCache* cache) {
  int found = FindCachedFont(font, color, cache);
  if (found >= 0) return found;
  // A run keeps the index in one byte.
  if (cache->Count() >= kMaxCachedFonts) return -1;
  FontCacheEntry entry{};
  entry.requested = *font;
  entry.requested.lfFaceName[LF_FACESIZE - 1] = 0;
  entry.color = color;
  LOGFONT work = entry.requested;
  ValidateFontFace(&work);
  work.lfWidth = 0;
  work.lfHeight = static_cast<int16_t>(-std::abs(static_cast<int>(work.lfHeight)));
  work.lfOutPrecision = 4;
  work.lfQuality = 2;
  entry.font = CreateFontIndirect(&work);
  int index = AddHugeArrayElement(&entry, sizeof entry, cache);
  // No record took the font over, so it is deleted here.
  if (index < 0 && entry.font) DeleteObject(entry.font);
  return index;
}

void ValidateFontFace(LOGFONT* font) {
  font->lfFaceName[LF_FACESIZE - 1] = 0;
  if (!IsWindows31()) {
    if (strcasecmp(font->lfFaceName, "Sans") == 0) std::strcpy(font->lfFaceName, "Helv");
    return;
  }
  // With a printer its fonts alone decide; otherwise Symbol passes unasked and other faces must be
  // TrueType on the screen.
  bool found;
  if (HDC printer = TextPrinterDC())
    found = PrinterHasFace(printer, font->lfFaceName);
  else
    found = strcasecmp(font->lfFaceName, "Symbol") == 0 || ScreenHasFace(font->lfFaceName);
  if (found) return;
  std::strcpy(font->lfFaceName, "Arial");
  font->lfOutPrecision = 7;
  font->lfPitchAndFamily = 0x22;
}
