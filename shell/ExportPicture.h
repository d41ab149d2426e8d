// Export Picture: the selected objects, or the first selected page, of a
// chart written by one of the graphics filter kit's export filters, with the
// paths, the last filter and the preference switches kept in the settings
// file; the kit's error codes in the program's words.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "win/base.h"

struct FilterContext {
  HWND owner;
  HINSTANCE interfaceLibrary;
  char filterPath[256], exportingPath[256], importingPath[256];
  char exportFilter[13], importFilter[13], interfaceName[13];
  uint8_t flags;  // bit 0 export preferences, bit 1 import preferences, bit 2 interface missing
};
constexpr uint8_t kFilterExportPrefs = 0x01;
constexpr uint8_t kFilterImportPrefs = 0x02;
constexpr uint8_t kFilterNoInterface = 0x04;

void ReadFilterSettings(FilterContext* context);
void WriteFilterSettings(const FilterContext* context);
// Reads the settings and loads the interface library; false (after "Cannot
// find filter") when it is missing.
bool OpenFilterContext(HWND owner, FilterContext* context);
void FreeFilterContext(FilterContext* context);
// A filter's answer in the program's words: 5301-5318 in a "Filter Error"
// box, nothing for 5355, else the fallback message with the argument.
void FilterErrorMessage(int code, UINT fallback, const char* argument, const FilterContext* context);
void FilterErrorBox(const char* text);

// The filter triples (description, pattern, library) of "|"-separated string lines.
struct FilterRow {
  std::string description, pattern, library;
};
std::vector<FilterRow> FilterTriples(std::initializer_list<UINT> ids);
// The built-in filter module of that bare name; when it is not there and
// `report`, "Cannot find filter" with the path where the kit would be.
HINSTANCE LoadFilterModule(const FilterContext* context, const char* name, bool report);
// The file dialog's filter list (description and pattern pairs), the 1-based
// index of the `current` library (else 1) and its extension (".bmp").
std::string FilterDialogList(const std::vector<FilterRow>& rows, const char* current, DWORD* index, std::string* ext);
// The folder part of a DOS path.
std::string FilterFolderOf(const char* path);

// The Export Picture command (110): 1 when the file was written.
int ExportPicture(ChartDoc* doc);
void RegisterPictureExport();

// Import Picture: the chosen file's picture through its import filter, the
// filter's 1-based index and the file's name (256 bytes, or null); 1 when a
// metafile was made. Insert Picture (106) places it on the page.
namespace filters {
struct PictureDescriptor;
}
int ImportPicture(HWND owner, filters::PictureDescriptor* picture, int* filterIndex, char* fileName);
void RegisterPictureImport();
