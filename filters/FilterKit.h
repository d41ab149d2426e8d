// The graphics filter kit: built-in modules found by their bare file names,
// one per picture format, each entered by ordinal as the program's picture
// export and import call them:
//   1 initialise (2, 0, 0, HGLOBAL* preferences, 0, 0): 4 for an export
//     filter (2 for an import filter), and the filter's preferences block;
//   2 convert (const FilterFileSpec*, const PictureDescriptor*, HGLOBAL
//     preferences): 0 when the file was written, else an error code; an
//     import filter's (HDC, const FilterFileSpec*, PictureDescriptor* out,
//     HGLOBAL preferences) fills the descriptor with the file's picture;
//   3 preferences (HINSTANCE, HWND owner, HGLOBAL preferences, 1): the
//     filter's own preferences dialog;
//   "EscapeSetup": present, never called.
// The interface module "gmgdi9.dll" has no entries. Knows only the platform.
#pragma once

#include <cstdint>

#include "win/base.h"
#include "win/gdi.h"

namespace filters {

#pragma pack(push, 1)
// The target file: 8 zero bytes, then the path in DOS form.
struct FilterFileSpec {
  uint8_t reserved[8];
  char path[260];
};
// The picture to write: a metafile and its rectangle in units per inch.
struct PictureDescriptor {
  HMETAFILE metafile;
  int16_t left, top, right, bottom;
  int16_t unitsPerInch;
};
#pragma pack(pop)
static_assert(sizeof(PictureDescriptor) == 12);

using InitEntry = int (*)(int mode, int, int, HGLOBAL* preferences, int, int);
using ConvertEntry = int (*)(const FilterFileSpec* file, const PictureDescriptor* picture, HGLOBAL preferences);
using ImportEntry = int (*)(HDC dc, const FilterFileSpec* file, PictureDescriptor* picture, HGLOBAL preferences);
using PreferencesEntry = int (*)(HINSTANCE instance, HWND owner, HGLOBAL preferences, int);

// The entries' ordinals.
constexpr WORD kInitOrdinal = 1;
constexpr WORD kConvertOrdinal = 2;
constexpr WORD kPreferencesOrdinal = 3;

constexpr int kExportFilter = 4;
constexpr int kImportFilter = 2;
// Convert's answers.
constexpr int kFilterOk = 0;
constexpr int kBadFile = 5301;
constexpr int kTooBig = 5302;
constexpr int kFilterCancelled = 5355;

// Registers the interface module and the filters; later calls do nothing.
void RegisterFilterKit();

}  // namespace filters
