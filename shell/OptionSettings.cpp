/*
 * Moves fonts, paragraph layouts and colours between memory and a private profile file.
 * ReadSetting and WriteSetting turn string-table ids into section and key names, and the typed
 * pairs are built on them. A reader leaves its target as it was where a key is missing or empty,
 * so callers put the defaults in first. Fonts read from the file also pass through
 * MatchInstalledFont, so a face that is not installed never replaces the default.
 */
#include "shell/OptionSettings.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "res/misc.h"
#include "base/Measure.h"
#include "win/gdi.h"
// Not win/kernel.h: its FARPROC and win/gdi.h's differ.
#include "win/kernel/Memory.h"
#include "win/kernel/Profiles.h"
#include "win/kernel/Resources.h"

namespace {

constexpr int kNameSize = 33;

// Both names must load before the file is touched; s and k must each hold kNameSize characters.
bool Names(UINT section, UINT key, char* s, char* k) {
  return LoadString(HINSTANCE(), section, s, kNameSize) > 0 && LoadString(HINSTANCE(), key, k, kNameSize) > 0;
}

// The index is the stored alignment code, so the order is fixed: Justify is 2 and Center 3.
const char* const kAlignments[] = {"Left", "Right", "Justify", "Center"};

struct FontMatch {
  LOGFONT font;
  bool found = false;
};

// Each call overwrites the last face, so when no TrueType face turns up the last one enumerated
// remains.
int CALLBACK_FontMatch(const LOGFONT* lf, const TEXTMETRIC*, int type, LPARAM data) {
  auto* m = LParamToPtr<FontMatch>(data);
  m->font = *lf;
  m->found = true;
  return (type & TRUETYPE_FONTTYPE) ? 0 : 1;  // the first TrueType face ends the search
}

}  // namespace

int ReadSetting(const char* path, UINT section, UINT key, char* buffer, int size) {
  char s[kNameSize], k[kNameSize];
  if (size > 0) buffer[0] = 0;
  if (!Names(section, key, s, k)) return 0;
  return GetPrivateProfileString(s, k, "", buffer, size, path);
}

int WriteSetting(const char* path, UINT section, UINT key, const char* format, ...) {
  char s[kNameSize], k[kNameSize];
  if (!Names(section, key, s, k)) return 0;
  char value[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(value, sizeof value, format, args);
  va_end(args);
  return WritePrivateProfileString(s, k, value, path);
}

const char* AlignmentName(int code) { return code >= 0 && code < 4 ? kAlignments[code] : kAlignments[0]; }

// Case is ignored; an unknown name gives 0, Left, the same fallback AlignmentName uses for a code
// out of range.
int AlignmentFromName(const char* text) {
  for (int i = 0; i < 4; ++i)
    if (strcasecmp(text, kAlignments[i]) == 0) return i;
  return 0;
}

int MatchInstalledFont(const FontRecord& read, FontRecord* target) {
  HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return 0;
  FontMatch match;
  // With a null family GDI enumerates one face of each installed family, so an empty name can
  // still find a font.
  EnumFontFamilies(dc, read.lfFaceName[0] ? read.lfFaceName : nullptr, CALLBACK_FontMatch, PtrToLParam(&match));
  DeleteDC(dc);
  if (!match.found) return 0;
  *target = match.font;
  // Character set, pitch and the exact face name come from the installed font; only size and style
  // are taken from the request. Width 0 lets GDI choose the width that suits the height.
  target->lfHeight = read.lfHeight;
  target->lfWidth = 0;
  target->lfWeight = read.lfWeight;
  target->lfItalic = read.lfItalic;
  target->lfUnderline = read.lfUnderline;
  return 1;
}

void ReadFontSettings(const char* path, UINT section, FontRecord* font) {
  // The keys are gathered in a copy that starts from the default, so a file holding only the bold
  // key still looks up the default's face. The caller's font changes only if that lookup succeeds.
  FontRecord copy = *font;
  char v[128];
  bool any = false;
  if (ReadSetting(path, section, IDS_KEY_TYPEFACE, v, sizeof v)) {
    // Clearing the whole name and copying one character less than its size keeps it terminated.
    std::memset(copy.lfFaceName, 0, sizeof copy.lfFaceName);
    std::strncpy(copy.lfFaceName, v, sizeof copy.lfFaceName - 1);
    any = true;
  }
  if (ReadSetting(path, section, IDS_KEY_POINT_SIZE, v, sizeof v)) {
    copy.lfHeight = static_cast<int16_t>(ParseLineWidth(v));
    any = true;
  }
  if (ReadSetting(path, section, IDS_KEY_BOLD, v, sizeof v)) {
    // A stored "0" has length 1, so it counts as present and turns bold off.
    copy.lfWeight = std::atoi(v) ? 700 : 400;
    any = true;
  }
  if (ReadSetting(path, section, IDS_KEY_ITALIC, v, sizeof v)) {
    copy.lfItalic = std::atoi(v) ? 1 : 0;
    any = true;
  }
  if (ReadSetting(path, section, IDS_KEY_UNDERLINE, v, sizeof v)) {
    copy.lfUnderline = std::atoi(v) ? 1 : 0;
    any = true;
  }
  // With no font key the default stays exactly as it is.
  if (any) MatchInstalledFont(copy, font);
}

void WriteFontSettings(const char* path, UINT section, const FontRecord& font) {
  char width[kMeasureTextSize];
  WriteSetting(path, section, IDS_KEY_TYPEFACE, "%s", font.lfFaceName);
  FormatLineWidth(width, sizeof width, font.lfHeight);
  WriteSetting(path, section, IDS_KEY_POINT_SIZE, "%s", width);
  // Only the bold flag is kept: a weight of 600 is written as 0 and reads back as 400.
  WriteSetting(path, section, IDS_KEY_BOLD, "%d", font.lfWeight >= 700 ? 1 : 0);
  WriteSetting(path, section, IDS_KEY_ITALIC, "%d", font.lfItalic ? 1 : 0);
  WriteSetting(path, section, IDS_KEY_UNDERLINE, "%d", font.lfUnderline ? 1 : 0);
}

void ReadParagraphSettings(const char* path, UINT section, ParagraphLayout* paragraph) {
  char v[128];
  if (ReadSetting(path, section, IDS_KEY_ALIGNMENT, v, sizeof v))
    paragraph->alignment = static_cast<uint8_t>(AlignmentFromName(v));
  if (!ReadSetting(path, section, IDS_KEY_LINE_SPACING, v, sizeof v)) return;
  char* field = v;
  // Splits the value in place at its commas: auto flag, line, before, after. An empty or absent
  // field keeps its present value, so "0,,6" clears the flag, leaves the line spacing alone and
  // sets the space before from "6".
  for (int i = 0; i < 4 && field; ++i) {
    char* comma = std::strchr(field, ',');
    if (comma) *comma = 0;
    while (*field == ' ' || *field == '\t') ++field;
    if (*field) {
      int16_t spacing = static_cast<int16_t>(ParseSpacing(field));
      switch (i) {
        case 0: paragraph->autoFlag = std::atoi(field) != 0 ? 1 : 0; break;
        case 1: paragraph->lineSpacing = spacing; break;
        case 2: paragraph->spaceBefore = spacing; break;
        default: paragraph->spaceAfter = spacing; break;
      }
    }
    field = comma ? comma + 1 : nullptr;
  }
}

void WriteParagraphSettings(const char* path, UINT section, const ParagraphLayout& paragraph) {
  WriteSetting(path, section, IDS_KEY_ALIGNMENT, "%s", AlignmentName(paragraph.alignment));
  char a[kMeasureTextSize], b[kMeasureTextSize], c[kMeasureTextSize];
  FormatSpacing(a, sizeof a, paragraph.lineSpacing);
  FormatSpacing(b, sizeof b, paragraph.spaceBefore);
  FormatSpacing(c, sizeof c, paragraph.spaceAfter);
  // The field order is the one ReadParagraphSettings splits by position; change both together.
  WriteSetting(path, section, IDS_KEY_LINE_SPACING, "%d,%s,%s,%s", paragraph.autoFlag, a, b, c);
}

void ReadColorSetting(const char* path, UINT section, UINT key, COLORREF* color) {
  char v[128];
  if (!ReadSetting(path, section, key, v, sizeof v)) return;
  long parts[3] = {0, 0, 0};
  const char* p = v;
  // Each number is read up to the next comma and clamped, so "300,,7" gives 255, 0, 7.
  for (int i = 0; i < 3 && p; ++i) {
    parts[i] = std::strtol(p, nullptr, 10);
    if (parts[i] < 0) parts[i] = 0;
    if (parts[i] > 255) parts[i] = 255;
    p = std::strchr(p, ',');
    if (p) ++p;
  }
  *color = RGB(parts[0], parts[1], parts[2]);
}

void WriteColorSetting(const char* path, UINT section, UINT key, COLORREF color) {
  WriteSetting(path, section, key, "%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
}
