// The document's worksheet table; curves name worksheets by index + 1.
#include <cstdio>
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/SheetSeam.h"
#include "sheet/Worksheet.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {
// Names match on their first 127 characters. The buffers in this file are one byte larger for the
// terminator, and names stored through them are cut to the same length.
constexpr int kNameCompare = 127;

// One pointer for the whole program, handed out for negative worksheet indexes. This code never
// deletes it.
Worksheet* g_defaultWorksheet = nullptr;

// Case-sensitive, on a copy of the sheet's name. Two names that differ only after character 127
// count as the same.
bool SameName(const Worksheet* sheet, const char* name) {
  char buf[kNameCompare + 1];
  GetDocWorksheetName(sheet, buf, sizeof buf);
  return std::strncmp(buf, name, kNameCompare) == 0;
}

// Worksheet numbers above `number` in the curve byte move down by one.
void RenumberSide(uint8_t* sheetByte, int number) {
  // With worksheet 3 removed, a curve byte of 5 becomes 4 and a byte of 2 stays.
  if (*sheetByte > number) --*sheetByte;
}

// The curve stores its role array as an id, so it is resolved first. An id without an array, or an
// empty slot in it, is passed over.
void RenumberRoles(uint32_t roles, int number) {
  CurvePtrArray* array = CurveArrayFromId(roles);
  if (!array) return;
  for (auto& role : array->items)
    if (role) role->WorksheetDeleted(number);
}

}  // namespace

Worksheet* AppDefaultWorksheet() { return g_defaultWorksheet; }
void SetAppDefaultWorksheet(Worksheet* sheet) { g_defaultWorksheet = sheet; }

// A negative index means the application's default worksheet, an index past the end gives null.
// The document is read unchecked for other indexes; DocGetWorksheet is the form that takes a null
// document.
Worksheet* WorksheetListGet(int index, ChartDoc* doc) {
  if (index < 0) return AppDefaultWorksheet();
  if (index >= doc->worksheetCount) return nullptr;
  return doc->worksheets[index];
}

ChartDoc* FindDocOfWorksheet(const Worksheet* sheet) { return sheet ? sheet->document : nullptr; }

Worksheet* DocGetWorksheet(ChartDoc* doc, int index) { return doc ? WorksheetListGet(index, doc) : nullptr; }

int DocWorksheetCount(ChartDoc* doc) { return doc ? doc->worksheetCount : 0; }
int WorksheetListCount(ChartDoc* doc) { return doc->worksheetCount; }

// The buffer is emptied before the checks, so a failed call leaves an empty string. A negative
// index fails here and does not name the default worksheet.
int DocWorksheetName(ChartDoc* doc, int index, char* buffer, int size) {
  if (size > 0) buffer[0] = 0;
  if (!doc || index < 0 || index >= doc->worksheetCount || size <= 0) return 0;
  GetDocWorksheetName(doc->worksheets[index], buffer, size);
  return 1;
}

// On a miss the index receives the worksheet count, the slot an appended sheet would take. A null
// document counts as having no worksheets.
int DocFindWorksheetName(ChartDoc* doc, const char* name, int* index) {
  int n = DocWorksheetCount(doc);
  for (int i = 0; i < n; ++i) {
    if (SameName(doc->worksheets[i], name)) {
      if (index) *index = i;
      return 1;
    }
  }
  if (index) *index = n;
  return 0;
}

// On a miss the index is 0, which is also a valid position, so the return value has to be tested.
int DocWorksheetIndex(ChartDoc* doc, const Worksheet* sheet, int* index) {
  if (index) *index = 0;
  for (int i = 0; i < DocWorksheetCount(doc); ++i) {
    if (doc->worksheets[i] == sheet) {
      if (index) *index = i;
      return 1;
    }
  }
  return 0;
}

Worksheet* DocFindWorksheet(ChartDoc* doc, const char* name) {
  if (!doc || !name || !*name) return nullptr;
  int i;
  return DocFindWorksheetName(doc, name, &i) ? doc->worksheets[i] : nullptr;
}

Worksheet* WorksheetListFind(const char* name, ChartDoc* doc) { return DocFindWorksheet(doc, name); }

void DocRenameWorksheet(ChartDoc* doc, int index, const char* name) {
  Worksheet* sheet = DocGetWorksheet(doc, index);
  // The index needs its own test because DocGetWorksheet answers a negative one with the default
  // worksheet, which would then be renamed.
  if (!sheet || index < 0) return;
  char buf[kNameCompare + 1];
  std::snprintf(buf, sizeof buf, "%s", name);
  SetDocWorksheetName(sheet, buf);
}

void MakeWorksheetName(ChartDoc* doc, char* buffer, int size) {
  MakeNumberedWorksheetName(doc, "Spreadsheet", buffer, size);
}

// Tries 1, 2, 3 and so on until no worksheet has the name: with Spreadsheet1 and Spreadsheet2
// present the result is Spreadsheet3. The buffer must have room for the base and its digits.
void MakeNumberedWorksheetName(ChartDoc* doc, const char* base, char* buffer, int size) {
  for (int n = 1;; ++n) {
    std::snprintf(buffer, size, "%s%d", base, n);
    int i;
    if (!DocFindWorksheetName(doc, buffer, &i)) return;
  }
}

// A name already in the table replaces that worksheet in its slot, so curve numbers stay valid;
// otherwise the sheet is appended. The displaced sheet goes to the caller through `replaced`, or
// is deleted when that is null.
int DocAddWorksheet(ChartDoc* doc, int* index, Worksheet* sheet, const char* name, Worksheet** replaced) {
  if (replaced) *replaced = nullptr;
  if (!doc || !sheet) return 0;
  int i;
  if (name && *name && DocFindWorksheetName(doc, name, &i)) {
    Worksheet* old = doc->worksheets[i];
    doc->worksheets[i] = sheet;
    sheet->document = doc;
    SetDocWorksheetName(sheet, name);
    // Adding a sheet again under its own name must not detach or delete it.
    if (old != sheet) {
      old->document = nullptr;
      if (replaced)
        *replaced = old;
      else
        DeleteDocWorksheet(old);
    }
    if (index) *index = i;
    return 1;
  }
  // Tested after the replacement branch, because replacing needs no free slot and works on a full
  // table.
  if (doc->worksheetCount >= kMaxWorksheets) {
    WarningId(IDS_TOO_MANY_RESOURCES);
    return 0;
  }
  char made[32];
  if (!name || !*name) {
    MakeWorksheetName(doc, made, sizeof made);
    name = made;
  }
  char buf[kNameCompare + 1];
  std::snprintf(buf, sizeof buf, "%s", name);
  SetDocWorksheetName(sheet, buf);
  // Read before the append, which raises the count.
  if (index) *index = doc->worksheetCount;
  return DocAppendWorksheet(doc, sheet);
}

int DocAppendWorksheet(ChartDoc* doc, Worksheet* sheet) {
  if (!doc || !sheet || doc->worksheetCount >= kMaxWorksheets) return 0;
  doc->worksheets[doc->worksheetCount++] = sheet;
  sheet->document = doc;
  return 1;
}

// Failures are left in the session's worksheetError instead of being shown, unlike
// DocAddWorksheet. An empty name gets a fresh number and so leads to a new worksheet.
Worksheet* DocFindOrAddWorksheet(const char* name, ChartDoc* doc) {
  if (!doc) return nullptr;
  char made[32];
  if (!name || !*name) {
    MakeWorksheetName(doc, made, sizeof made);
    name = made;
  }
  if (Worksheet* found = DocFindWorksheet(doc, name)) return found;
  if (doc->worksheetCount >= kMaxWorksheets) {
    doc->session.worksheetError = IDS_TOO_MANY_RESOURCES;
    return nullptr;
  }
  Worksheet* sheet = CreateDocWorksheet();
  if (!sheet) {
    doc->session.worksheetError = IDS_NO_MEMORY;
    return nullptr;
  }
  char buf[kNameCompare + 1];
  std::snprintf(buf, sizeof buf, "%s", name);
  SetDocWorksheetName(sheet, buf);
  DocAppendWorksheet(doc, sheet);
  // Reached for a newly made worksheet only; finding an existing one does not mark the document.
  DocSetModified(doc, 1);
  return sheet;
}

// The later worksheets close the gap, so the numbers stored in curves must follow. Undo copies are
// not skipped here.
void DocDeleteWorksheet(ChartDoc* doc, int index) {
  if (!doc || index < 0 || index >= doc->worksheetCount) return;
  DeleteDocWorksheet(doc->worksheets[index]);
  for (int i = index; i + 1 < doc->worksheetCount; ++i) doc->worksheets[i] = doc->worksheets[i + 1];
  doc->worksheets[--doc->worksheetCount] = nullptr;
  // Curves count worksheets from 1: deleting index 2 removes number 3.
  int number = index + 1;
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_CURVE) continue;
    DataLock<CurveRecord> curve(PageObjGetData(o));
    if (!curve) continue;
    RenumberSide(&curve->sheet[0], number);
    RenumberRoles(curve->roles[0], number);
    // The second side's worksheet and roles are touched only when the curve has a processing kind.
    if (curve->processKind) {
      RenumberSide(&curve->sheet[1], number);
      RenumberRoles(curve->roles[1], number);
    }
  }
}
