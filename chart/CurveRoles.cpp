/*
 * Turns the curve-kind and role tables held in resources into the role objects of a curve side. A
 * kind number is looked up in the kind table, whose row names a role table and claims a row count;
 * the rows are copied into a caller's buffer, and each becomes a record with a default range that
 * is written onto a role object. A curve record keeps its kind, worksheet byte and role array once
 * per side, at index 0 or 1. The remaining routines read or set those per-side values.
 */
#include "chart/CurveRoles.h"

#include <algorithm>
#include <cstring>

#include "calc/DataSeam.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/KindRecords.h"
#include "chart/LockedResource.h"
#include "chart/PageObject.h"
#include "res/graphdlg.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr char kNoKindName[] = "data record";
constexpr uint8_t kDimMask = 0x03;

// The kind's row of the kind table; false when it has none.
bool FindKindEntry(int kind, CurveKindEntry* out) {
  // A row with roleTable 0 ends the table early, so a kind listed after such a row is not found.
  LockedResource table(IDR_CURVE_KINDS);
  const auto* rows = table.Rows<CurveKindEntry>();
  for (size_t i = 0; i < table.Count<CurveKindEntry>() && rows[i].roleTable != 0; ++i) {
    if (rows[i].kind != kind) continue;
    *out = rows[i];
    return true;
  }
  return false;
}

CurvePtrArray* SideRoles(const CurveRecord* curve, int side) {
  // Any nonzero side counts as side 1.
  return curve ? CurveArrayFromId(curve->roles[side ? 1 : 0]) : nullptr;
}

uint8_t DefaultRangeFlags(int32_t rows, int16_t columns) {
  // The single cell must be tested first, since both later tests would accept it too. 1 row by 5
  // columns is a row, 8 by 1 a column, 8 by 5 a block.
  if (rows == 1 && columns == 1) return kRangeFormCell;
  if (rows == 1) return kRangeFormRow;
  if (columns == 1) return kRangeFormColumn;
  return kRangeFormBlock;
}

CurveRoleRecord RoleRecordOf(const CurveRoleEntry& row, uint8_t sheetNumber) {
  CurveRoleRecord r{};
  r.roleCode = static_cast<uint16_t>(row.roleCode);
  r.roleId = static_cast<uint8_t>(row.slot);
  r.sheetNumber = sheetNumber;
  r.range = DefaultRoleRange(row);
  // The mask keeps two bits of each dimension, so a larger table value cannot spill into the
  // neighbouring bits.
  r.scanFlags =
      static_cast<uint8_t>((row.pointDim & kDimMask) | ((row.seriesDim & kDimMask) << kScanSeriesShift) | kScanBit6);
  return r;
}

}  // namespace

CellRange DefaultRoleRange(const CurveRoleEntry& row) {
  CellRange r{};
  r.first_table = static_cast<uint8_t>(row.firstTable);
  r.table_count = static_cast<uint8_t>(row.tableCount);
  r.first_row = row.firstRow;
  r.first_column = row.firstColumn;
  r.row_count = row.rowCount;
  r.column_count = row.columnCount;
  r.flags = DefaultRangeFlags(r.row_count, r.column_count);
  return r;
}

int LoadCurveRoles(CurveRoleEntry* rows, int* count, int kind) {
  // Cleared before the lookups, so each failing return leaves a count of 0.
  if (count) *count = 0;
  CurveKindEntry entry;
  if (!FindKindEntry(kind, &entry)) return 0;
  LockedResource table(entry.roleTable);
  if (!table.Rows<CurveRoleEntry>()) return 0;
  int n = CopyCurveRoleRows(entry.roleCount, table.Rows<CurveRoleEntry>(), table.Count<CurveRoleEntry>(), rows);
  if (count) *count = n;
  return 1;
}

int CopyCurveRoleRows(int claimed, const CurveRoleEntry* table, size_t present, CurveRoleEntry* out) {
  // Never more rows than the table holds, nor than a caller has room for.
  int n = std::clamp<int>(claimed, 0, kMaxCurveRoles);
  // The clamp has already made n nonnegative, so the comparison as size_t cannot see a huge
  // number. A claim of 15 with 11 rows present becomes 12, then 11.
  n = static_cast<int>(std::min<size_t>(n, present));
  // Without a buffer the rows are just counted, which CurveKindRoleCount relies on.
  if (out && n > 0) std::memcpy(out, table, n * sizeof(CurveRoleEntry));
  return n;
}

int CurveKindRoleCount(int kind, int* count) { return LoadCurveRoles(nullptr, count, kind); }

int GetCurveRoleInfo(int kind, int slot, CellRange* out) {
  CurveRoleEntry rows[kMaxCurveRoles] = {};
  int n = 0;
  if (!LoadCurveRoles(rows, &n, kind)) return 0;
  const CurveRoleEntry* found = nullptr;
  // The scan runs to the end, so the last row wins if a slot occurs twice.
  for (int i = 0; i < n; ++i)
    if (rows[i].slot == slot) found = &rows[i];
  if (!found) return 0;
  if (out) *out = DefaultRoleRange(*found);
  return 1;
}

void BuildCurveRoles(HGLOBAL curveData, int row, int side) {
  DataLock<CurveRecord> curve(curveData);
  CurvePtrArray* roles = SideRoles(curve.get(), side);
  if (!roles) return;
  side = side ? 1 : 0;
  CurveRoleEntry rows[kMaxCurveRoles] = {};
  int n = 0;
  LoadCurveRoles(rows, &n, curve->curveKind[side]);
  // A kind without rows leaves n at 0; then only -1 passes, and it empties the side without adding
  // roles.
  if (row < -1 || row >= n) return;
  // Emptied first so that roles of a former kind, absent from the present table, do not survive.
  if (row == -1) DeleteArrayObjects(roles);
  int first = row == -1 ? 0 : row, last = row == -1 ? n - 1 : row;
  for (int i = first; i <= last; ++i) {
    int index = GetOrAddCurveRole(rows[i].slot, roles);
    if (index < 0) continue;
    CurveRoleFromRecord(RoleRecordOf(rows[i], curve->sheet[side]), RoleAt(roles, index));
  }
}

int CurveSetSideSheet(HGLOBAL curveData, int side, int index) {
  DataLock<CurveRecord> curve(curveData);
  CurvePtrArray* roles = SideRoles(curve.get(), side);
  if (!roles) return 0;
  for (auto& item : roles->items)
    if (auto* v = dynamic_cast<CDataVariable*>(item.get())) SetDataVariableSheet(index, v);
  // Index 3 is stored as 4 and -1 as 0; BuildCurveRoles copies this byte into each role record it
  // makes.
  curve->sheet[side ? 1 : 0] = static_cast<uint8_t>(index + 1);
  return 1;
}

int CurveGetKind(HGLOBAL curveData, int side) {
  DataLock<CurveRecord> curve(curveData);
  return curve ? curve->curveKind[side ? 1 : 0] : 0;
}

int CurveLabelSide(const CurveRecord* curve) {
  switch (curve->processKind) {
    case 0:
    case 2:
    case 5:
    case 7:
    case 9:
    case 12: return 0;
    default: return 1;
  }
}

int CurveObjGetKind(HGLOBAL curve) {
  HGLOBAL data = PageObjGetData(curve);
  DataLock<CurveRecord> r(data);
  if (!r) return -1;
  return r->curveKind[CurveHasProcessing(data) ? 1 : 0];
}

int CurveKindName(int kind, char* text, int maxLength) {
  if (!text || maxLength < 0) return 0;
  // The fallback fits the buffer like the name does.
  std::snprintf(text, static_cast<size_t>(maxLength) + 1, "%s", kNoKindName);
  CurveKindEntry entry;
  if (!FindKindEntry(kind, &entry) || entry.nameId <= 0) return 0;
  // From here the fallback text is gone: a name that fails to load gives result 0 and an empty
  // text.
  text[0] = 0;
  return LoadString(HINSTANCE(), entry.nameId, text, maxLength + 1) > 0 ? 1 : 0;
}

void RegisterCurveRoles() { AppDataVariableServices().docWorksheet = DocGetWorksheet; }
