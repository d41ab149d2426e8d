/*
 * Forwards the chart document's few worksheet calls, tolerating a null sheet.
 */
#include "chart/SheetSeam.h"

#include "sheet/Worksheet.h"

Worksheet* CreateDocWorksheet() { return WorksheetCreate(nullptr, 0, 1); }

void DeleteDocWorksheet(Worksheet* sheet) {
  if (sheet) WorksheetDelete(sheet);
}

void GetDocWorksheetName(const Worksheet* sheet, char* buffer, int size) {
  if (size <= 0) return;
  buffer[0] = 0;
  if (!sheet) return;
  // The last byte is held back for the terminator set below, so the buffer always ends in one.
  WorksheetGetName(sheet, buffer, static_cast<size_t>(size - 1));
  buffer[size - 1] = 0;
}

void SetDocWorksheetName(Worksheet* sheet, const char* name) {
  if (sheet) WorksheetSetName(sheet, name);
}
