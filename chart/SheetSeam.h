// The few worksheet operations the chart document calls, kept in one place.
#pragma once

class Worksheet;

// A worksheet with no data file and one table; null when out of memory.
Worksheet* CreateDocWorksheet();
void DeleteDocWorksheet(Worksheet* sheet);
void GetDocWorksheetName(const Worksheet* sheet, char* buffer, int size);
void SetDocWorksheetName(Worksheet* sheet, const char* name);
