/*
 * Maps file names to type numbers, and type numbers to extensions and window kinds, through one
 * constant table. A name is cut down to its final extension, looked up for its index, and the
 * index then gives the kind.
 */
#include "shell/FileTypes.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

struct FileType {
  const char* extension;
  int kind;
};

// The position is the type number, so entries must not be moved. Where an extension appears twice
// the lower index wins: ".GRF" gives 12, not 13.
constexpr FileType kTypes[kFileTypeCount] = {
    {".DAT", kSheetWindowKind}, {".TXT", kSheetWindowKind}, {".DIF", kSheetWindowKind},
    {".WK1", kSheetWindowKind}, {".XLS", kSheetWindowKind}, {".ZGX", kChartWindowKind},
    {".DCF", kChartWindowKind}, {"", 0},                    {"", 0},
    {".WQ1", 0},                {".ZCX", kChartWindowKind}, {".ZG1", kChartWindowKind},
    {".GRF", 0},                {".GRF", 0},                {".QDX", kChartWindowKind},
};

// The final extension of the last path component, with its dot; null when none.
const char* FinalExtension(const char* name) {
  // Searching from the last separator keeps dots in folder names out: "C:\a.b\sales" has no
  // extension.
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  return std::strrchr(base, '.');
}

}  // namespace

int FileTypeOfName(const char* name) {
  const char* ext = name ? FinalExtension(name) : nullptr;
  if (!ext) return -1;
  for (int i = 0; i < kFileTypeCount; ++i)
    if (*kTypes[i].extension && strcasecmp(ext, kTypes[i].extension) == 0) return i;
  return -1;
}

int FileKindOfType(int type) { return type >= 0 && type < kFileTypeCount ? kTypes[type].kind : 0; }

int FileKindOfName(const char* name) { return FileKindOfType(FileTypeOfName(name)); }

void TypeExtension(char* buffer, size_t size, int type) {
  if (!buffer || !size) return;
  // A buffer that is too small gets a cut but terminated text: size 4 turns ".DAT" into ".DA".
  std::snprintf(buffer, size, "%s", type >= 0 && type < kFileTypeCount ? kTypes[type].extension : "");
}
