// Export Picture: the selected objects, or the first selected page, of a
// chart written by one of the graphics filter kit's export filters, with the
// paths, the last filter and the preference switches kept in the settings
// file; the kit's error codes in the program's words.
#pragma once

#include <string>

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

// The Export Picture command (110): 1 when the file was written.
int ExportPicture(ChartDoc* doc);
void RegisterPictureExport();
