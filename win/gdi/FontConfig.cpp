// The project's own font configuration: only the fonts the project installs,
// and the platform's face names as aliases of their metric-compatible faces.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <map>
#include <mutex>

#include "win/gdi/Fonts.h"

#include FT_TRUETYPE_TABLES_H

namespace win::gdi {
namespace {

const char kConfig[] =
#include "win/gdi/fonts/qdravimo-fonts.conf.inc"
    ;

// Built on the first call and kept. A failed build is kept too, as null, so later callers fail at
// once instead of parsing again.
FcConfig* Config() {
  static FcConfig* config = [] {
    FcConfig* c = FcConfigCreate();
    if (!FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kConfig), FcTrue) ||
        !FcConfigBuildFonts(c)) {
      FcConfigDestroy(c);
      return static_cast<FcConfig*>(nullptr);
    }
    // Everything else in the process that asks fontconfig (Cairo's vector
    // output) sees the same fonts.
    FcConfigSetCurrent(c);
    return c;
  }();
  return config;
}

// Platform names with the family they stand for.
struct Alias {
  const char* windows;
  const char* family;
};
const Alias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Symbol", "DejaVu Sans"},
};

// Asks for the length of the 'glyf' table with a null buffer, which loads nothing and succeeds
// only if the table exists. OpenType fonts with CFF outlines lack that table and are turned down.
bool IsTrueTypeGlyf(const char* path, int index) {
  FT_Face face;
  if (FT_New_Face(FreeType(), path, index, &face)) return false;
  FT_ULong len = 0;
  bool ok = FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &len) == 0;
  FT_Done_Face(face);
  return ok;
}

}  // namespace

std::vector<std::string> ListFamilies();

FT_Library FreeType() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

bool ResolveFace(const LOGFONT& lf, FaceInfo* out) {
  FcConfig* config = Config();
  if (!config) return false;
  // One byte longer than the field and zeroed, so a name that fills all LF_FACESIZE bytes still
  // ends in a null.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
  int weight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  bool italic = lf.lfItalic != 0;
  std::string family = face;
  if (family.empty() && lf.lfCharSet == SYMBOL_CHARSET) family = "Symbol";
  if (family.empty()) {
    // The high four bits hold the family and the low two the pitch. Roman is tested first, so
    // FF_ROMAN with FIXED_PITCH gives "serif", while FF_SWISS with FIXED_PITCH gives "monospace".
    BYTE f = lf.lfPitchAndFamily & 0xF0;
    family = f == FF_ROMAN ? "serif" : (f == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH) ? "monospace"
                                                                                                      : "sans-serif";
  }
  using Key = std::tuple<std::string, int, bool>;
  // Keyed by the lower-cased family, since names match without regard to case. Weights fall into
  // two groups split at 600, so 400 and 500 share one entry, filled by whichever was asked for
  // first.
  static std::map<Key, FaceInfo>* cache = new std::map<Key, FaceInfo>();
  std::string lower = family;
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  Key key{lower, weight >= 600, italic};
  if (auto it = cache->find(key); it != cache->end()) {
    *out = it->second;
    // An entry with an empty path records a failure, so a font that cannot be used is not matched
    // again.
    return !out->path.empty();
  }
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // The configuration's own rules, aliases among them, must be applied before the defaults fill
  // what is still unset; FcFontMatch expects both to have run.
  FcConfigSubstitute(config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  // Gives the nearest font, not necessarily the family asked for, so the fields below are read
  // from the match and not from the request.
  FcPattern* match = FcFontMatch(config, pat, &result);
  FcPatternDestroy(pat);
  FaceInfo info;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0, w = 0, slant = 0;
    // The string belongs to the pattern; assigning it to info.path copies it before
    // FcPatternDestroy frees it.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) info.path = reinterpret_cast<char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch) info.family = reinterpret_cast<char*>(fam);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &w);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    info.index = index;
    // Tells what the face really is. MakeSized compares this with the request to decide whether
    // bold or italic must be synthesised.
    info.bold = w >= FC_WEIGHT_DEMIBOLD;
    info.italic = slant != FC_SLANT_ROMAN;
    FcPatternDestroy(match);
    // Only the path is cleared: that alone marks the face unusable, here and on later cache hits.
    if (!info.path.empty() && !IsTrueTypeGlyf(info.path.c_str(), info.index)) info.path.clear();
  }
  (*cache)[key] = info;
  *out = info;
  return !info.path.empty();
}

// Tries the names from the most to the least direct: the name asked for if it is known, the face's
// own family, Symbol for an unnamed symbol font, then the alias of the fallback face. An unknown
// name that fell back to Liberation Sans answers "Arial"; the Symbol alias is passed over, so
// DejaVu Sans answers with its own name.
std::string WindowsFaceName(const LOGFONT& lf, const FaceInfo& face) {
  char name[LF_FACESIZE + 1] = {};
  std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
  // A name the configuration knows answers as asked for.
  static const char* const kKnown[] = {"Arial",  "Times New Roman", "Courier New", "Symbol",  "Helvetica",
                                       "Times",  "Courier",         "System",      "MS Sans Serif", "MS Serif"};
  // Returns the table's spelling, so "arial" comes back as "Arial".
  for (const char* k : kKnown)
    if (strcasecmp(name, k) == 0) return k;
  if (strcasecmp(name, face.family.c_str()) == 0) return face.family;
  if (name[0] == 0 && lf.lfCharSet == SYMBOL_CHARSET) return "Symbol";
  // Otherwise the face it fell back to, by its platform name where it has one.
  for (const Alias& a : kAliases)
    if (face.family == a.family && std::strcmp(a.windows, "Symbol") != 0) return a.windows;
  return face.family;
}

std::vector<std::string> FamilyNames() {
  // The font set never changes while the program runs.
  static const std::vector<std::string>* cached = new std::vector<std::string>(ListFamilies());
  return *cached;
}

// The alias names come first in table order, then the installed families sorted among themselves.
// Without a configuration the aliases alone are returned.
std::vector<std::string> ListFamilies() {
  std::vector<std::string> names;
  for (const Alias& a : kAliases) names.push_back(a.windows);
  FcConfig* config = Config();
  if (!config) return names;
  FcPattern* pat = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
  FcFontSet* set = FcFontList(config, pat, os);
  std::vector<std::string> installed;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* fam = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch) continue;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    std::string f = reinterpret_cast<char*>(fam);
    // A family appears once for each of its files, such as regular and bold. This check comes
    // before IsTrueTypeGlyf because that opens the file; a family whose file was turned down is
    // tried again with its next one.
    if (std::find(installed.begin(), installed.end(), f) != installed.end()) continue;
    if (!IsTrueTypeGlyf(reinterpret_cast<char*>(file), 0)) continue;
    installed.push_back(f);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  std::sort(installed.begin(), installed.end());
  names.insert(names.end(), installed.begin(), installed.end());
  return names;
}

}  // namespace win::gdi
