// Data variables: a worksheet range and the way it is cut into series and
// points. A curve's data roles (CCurveRole) are data variables that also
// carry the role's identity; renderers, processing and the dialogs ask them
// for counts, cells, numbers and texts. The roles are stored in documents in
// a 26-byte record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "calc/CurvePtrArray.h"
#include "sheet/CellRange.h"
#include "win/base.h"

class ChartDoc;
class Worksheet;

// Directions of the scan flags (bits 0-1 points, bits 2-3 series).
enum class ScanDim : uint8_t { Single = 0, Rows = 1, Columns = 2, Tables = 3 };
constexpr uint8_t kScanPointMask = 0x03;
constexpr int kScanSeriesShift = 2;
constexpr uint8_t kScanSeriesMask = 0x0C;
constexpr uint8_t kScanAutomatic = 0x10;
constexpr uint8_t kScanBit6 = 0x40;  // carried for the roles' users, no meaning here
constexpr uint16_t kVariableResolved = 0x0002;

// Series counts are 16-bit.
constexpr int kMaxSeries = 32767;

class CDataVariable : public CurveArrayItem {
  DECLARE_DYNAMIC(CDataVariable)

 public:
  CDataVariable();
  ~CDataVariable() override = default;
  std::unique_ptr<CurveArrayItem> Clone() const override;
  void WorksheetDeleted(int number) override;

  ScanDim PointDim() const { return static_cast<ScanDim>(scanFlags & kScanPointMask); }
  ScanDim SeriesDim() const { return static_cast<ScanDim>((scanFlags & kScanSeriesMask) >> kScanSeriesShift); }

  uint8_t sheetNumber = 0;  // worksheet index + 1; 0 the default worksheet
  uint8_t reserved1 = 0;
  CellRange given{};
  CellRange resolved{};
  uint8_t scanFlags;
  uint8_t reserved2 = 0;
  uint16_t state = 0;
};

class CCurveRole : public CDataVariable {
  DECLARE_DYNAMIC(CCurveRole)

 public:
  CCurveRole() = default;
  ~CCurveRole() override = default;
  std::unique_ptr<CurveArrayItem> Clone() const override;

  uint16_t secondIdWord = 0;
  uint16_t roleCode = 0;
  uint8_t roleId = 0;
  uint8_t reserved3 = 0;
};

// The 26-byte stored form of a role.
#pragma pack(push, 1)
struct CurveRoleRecord {
  uint16_t secondIdWord;
  uint16_t roleCode;
  uint8_t roleId;
  uint8_t zero5;
  uint8_t sheetNumber;
  uint8_t reserved7;
  CellRange range;
  uint8_t scanFlags;
  uint8_t zero25;
};
#pragma pack(pop)
static_assert(sizeof(CurveRoleRecord) == 26);
static_assert(offsetof(CurveRoleRecord, roleId) == 4 && offsetof(CurveRoleRecord, sheetNumber) == 6 &&
              offsetof(CurveRoleRecord, range) == 8 && offsetof(CurveRoleRecord, scanFlags) == 24);

// Keys of FindById.
enum class RoleKey { RoleId = 0, RoleCode = 1, SecondIdWord = 2 };

// An element as the iterations hand it to their callbacks.
constexpr uint8_t kElementNumber = 0x01;
constexpr uint8_t kElementText = 0x02;
struct DataElement {
  uint8_t kind;  // kElementNumber, kElementText, or 0 for an empty cell
  const Worksheet* sheet;
  int32_t row;
  int16_t column;
  uint8_t table;
  int32_t point;
  int16_t series;
  double value;
};
// Nonzero to go on.
using DataElementFn = int (*)(const DataElement& element, void* context);

// ---- Sheet, range and scan ----------------------------------------------------------------
void SetDataVariableSheet(int index, CDataVariable* var);
void SetDataVariableRange(ChartDoc* doc, const CellRange& range, CDataVariable* var);
int ResolveDataVariable(ChartDoc* doc, CDataVariable* var);
void SetAutomaticScan(int flag, CDataVariable* var);
void SwapScanRowsColumns(CDataVariable* var);
void SwapRoleScanModes(CurvePtrArray* roles);
// The worksheet the variable names; null when none.
Worksheet* DataVariableSheet(ChartDoc* doc, const CDataVariable* var);

// ---- Counts and cells -----------------------------------------------------------------------
int32_t GetCategoryCount(ChartDoc* doc, CDataVariable* var);
// At most kMaxSeries, never negative.
int GetSeriesCount(ChartDoc* doc, CDataVariable* var);
int VariableTableOf(int series, int32_t point, const CDataVariable* var);
int32_t VariableRowOf(int series, int32_t point, const CDataVariable* var);
int VariableColumnOf(int series, int32_t point, const CDataVariable* var);
bool GetVariableValue(const Worksheet* sheet, int series, int32_t point, double* out, const CDataVariable* var);
// The text length, or 0; `size` bytes hold size - 1 characters and the NUL.
int GetVariableText(const Worksheet* sheet, int series, int32_t point, char* buffer, size_t size,
                    const CDataVariable* var);

// ---- Arrays of roles -----------------------------------------------------------------------------
void ResolveDataVariables(ChartDoc* doc, CurvePtrArray* roles);
void DeleteArrayObjects(CurvePtrArray* roles);
CCurveRole* RoleAt(const CurvePtrArray* roles, int index);
int FindById(int id, RoleKey key, const CurvePtrArray* roles);
// -1 after "Insufficient memory".
int GetOrAddCurveRole(int roleId, CurvePtrArray* roles);
void CurveRoleToRecord(CurveRoleRecord* out, const CCurveRole& role);
void CurveRoleFromRecord(const CurveRoleRecord& record, CCurveRole* role);
int AddCurveRoleFromRecord(const CurveRoleRecord& record, CurvePtrArray* roles);

// ---- Iterations -------------------------------------------------------------------------------
// Series `series` (or all for -1), each over its points; 0 on abort, a refused
// callback, a missing worksheet or a series out of range.
int IterateDataVariable(ChartDoc* doc, int series, DataElementFn fn, void* context, CDataVariable* var);
// Every series at one point.
int IterateDataPoint(ChartDoc* doc, int32_t point, DataElementFn fn, void* context, CDataVariable* var);
int IterateStackedVariable(ChartDoc* doc, HGLOBAL curveData, int side, int series, DataElementFn fn, void* context,
                           CDataVariable* var);
int SumPointAcrossSeries(ChartDoc* doc, HGLOBAL curveData, int seriesLimit, int side, int32_t point, double* sum,
                         CDataVariable* var);
int DataVariableExtents(ChartDoc* doc, HGLOBAL curveData, int side, int series, int stacked, double* min, double* max,
                        double* sum, CDataVariable* var);
