/*
 * Turns a cell range and its scan flags into series and points, and walks them with a callback. A
 * walk first takes the counts, which resolves the range against the worksheet and may choose the
 * scan dimensions anew, and only then maps each series and point to a table, row and column. Sums
 * and extents are callbacks on these walks, and the stacked walk runs a second walk across the
 * series for every element. Counts come from `resolved`, cell positions from `given`. Roles live
 * in a CurvePtrArray, whose lookup index is dropped when one is appended or all are deleted.
 */
#include "calc/DataVariable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/Abort.h"
#include "base/MessageBox.h"
#include "calc/DataSeam.h"
#include "sheet/CellsInUse.h"
#include "sheet/Worksheet.h"
#include "win/classlib/Exceptions.h"

IMPLEMENT_DYNAMIC(CDataVariable, CObject)
IMPLEMENT_DYNAMIC(CCurveRole, CDataVariable)

namespace {

// Points run down the rows and series across the columns until a resolve chooses otherwise, which
// the automatic bit lets it do.
constexpr uint8_t kNewScan = static_cast<uint8_t>(ScanDim::Rows) |
                             (static_cast<uint8_t>(ScanDim::Columns) << kScanSeriesShift) | kScanAutomatic | kScanBit6;

// Replaces only the two dimension fields; the automatic bit and the other flags pass through
// unchanged.
uint8_t WithDims(uint8_t flags, ScanDim points, ScanDim series) {
  return static_cast<uint8_t>((flags & ~(kScanPointMask | kScanSeriesMask)) | static_cast<uint8_t>(points) |
                              (static_cast<uint8_t>(series) << kScanSeriesShift));
}

// One coordinate of an element: the point and series offsets that run along
// this dimension, clamped into the range (unless its count is open) and into
// the store. Wide, so that no offset wraps.
int64_t Coordinate(ScanDim dim, const CDataVariable& v, int series, int32_t point, int64_t first, int64_t count,
                   bool open, int64_t last) {
  int64_t off = 0;
  if (v.PointDim() == dim) off += point;
  if (v.SeriesDim() == dim) off += series;
  // With first 4 and count 3, offset 1 gives 5 and offset 9 is cut to 2, giving 6. A count of 0
  // makes the offset -1, which the next step lifts to 0, so the first cell is used.
  if (!open && off >= count) off = count - 1;
  if (off < 0) off = 0;
  return std::clamp<int64_t>(first + off, 0, last);
}

int32_t DimCount(ScanDim dim, const CellRange& r) {
  switch (dim) {
    case ScanDim::Rows:
      return std::max<int32_t>(r.row_count, 0);
    case ScanDim::Columns:
      return std::max<int32_t>(r.column_count, 0);
    case ScanDim::Tables:
      return r.table_count;
    // Counts as one, so a variable without a series dimension still has one series to walk.
    case ScanDim::Single:
      break;
  }
  return 1;
}

// Kind 0 means that the cell holds neither a number nor text. The scan flags must be current, as
// they decide which cell the series and point lead to.
void ReadElement(const Worksheet* sheet, const CDataVariable& v, int series, int32_t point, DataElement* e) {
  e->sheet = sheet;
  e->series = static_cast<int16_t>(series);
  e->point = point;
  e->table = static_cast<uint8_t>(VariableTableOf(series, point, &v));
  e->row = VariableRowOf(series, point, &v);
  e->column = static_cast<int16_t>(VariableColumnOf(series, point, &v));
  e->value = 0.0;
  if (WorksheetGetNumber(sheet, e->table, e->row, e->column, &e->value))
    e->kind = kElementNumber;
  else
    e->kind = WorksheetCellIsText(sheet, e->table, e->row, e->column) ? kElementText : 0;
}

struct Walk {
  const Worksheet* sheet;
  int seriesCount;
  int32_t pointCount;
};

// The counts must be taken before any element is read: they resolve the variable, and an automatic
// scan may change its dimensions. On false the walk may be unfilled, so callers test this result
// before they look at the counts.
bool StartWalk(ChartDoc* doc, CDataVariable* var, Walk* w) {
  if (!var) return false;
  w->seriesCount = GetSeriesCount(doc, var);
  w->pointCount = GetCategoryCount(doc, var);
  w->sheet = DataVariableSheet(doc, var);
  return w->sheet != nullptr;
}

// ---- sums and extents ----
struct SumContext {
  HGLOBAL curveData;
  int seriesLimit;
  int side;
  double sum;
  int count;
};

// Returns 1 even for a skipped element, because a 0 would end the walk. The series limit is
// inclusive.
int AddToSum(const DataElement& e, void* context) {
  auto* c = static_cast<SumContext*>(context);
  if (e.kind != kElementNumber || e.series > c->seriesLimit || !std::isfinite(e.value)) return 1;
  if (DataElementHidden(c->curveData, e.series, e.point, c->side)) return 1;
  c->sum += e.value;
  ++c->count;
  return 1;
}

struct ExtentContext {
  HGLOBAL curveData;
  int side;
  double min, max, sum;
  int count;
};

int AddToExtents(const DataElement& e, void* context) {
  auto* c = static_cast<ExtentContext*>(context);
  // A NaN or an infinity would spoil every comparison after it: it counts as missing.
  if (e.kind != kElementNumber || !std::isfinite(e.value)) return 1;
  if (DataElementHidden(c->curveData, e.series, e.point, c->side)) return 1;
  // The first counted value sets both ends, so the zeros the context starts with never enter the
  // range: 5 and 7 give a minimum of 5, not 0.
  if (c->count == 0) {
    c->min = c->max = e.value;
  } else {
    c->min = std::min(c->min, e.value);
    c->max = std::max(c->max, e.value);
  }
  c->sum += e.value;
  ++c->count;
  return 1;
}

}  // namespace

// ---- CDataVariable / CCurveRole -------------------------------------------------------------

CDataVariable::CDataVariable() : scanFlags(kNewScan) {}

std::unique_ptr<CurveArrayItem> CDataVariable::Clone() const {
  return std::unique_ptr<CurveArrayItem>(new CDataVariable(*this));
}

// Without this override a role would be cloned as a plain CDataVariable: its ids would be lost and
// RoleAt would not find it.
std::unique_ptr<CurveArrayItem> CCurveRole::Clone() const {
  return std::unique_ptr<CurveArrayItem>(new CCurveRole(*this));
}

void CDataVariable::WorksheetDeleted(int number) {
  // When sheet number 3 goes, 5 becomes 4 while 3 and lower stay. The resolved bit is dropped
  // together with the change of number.
  if (sheetNumber > number) {
    --sheetNumber;
    state &= ~kVariableResolved;
  }
}

// ---- Sheet, range and scan ----------------------------------------------------------------------

void SetDataVariableSheet(int index, CDataVariable* var) {
  if (!var) return;
  // Stored one higher, so that index -1, the default worksheet, becomes 0; DataVariableSheet takes
  // the one off again. The range is not resolved here, only marked as needing it.
  var->sheetNumber = static_cast<uint8_t>(index + 1);
  var->state &= ~kVariableResolved;
}

void SetDataVariableRange(ChartDoc* doc, const CellRange& range, CDataVariable* var) {
  if (!var) return;
  // `resolved` is set too because a resolve without a document leaves it alone, and the automatic
  // scan then judges the new range by it.
  var->given = var->resolved = range;
  ResolveDataVariable(doc, var);
}

Worksheet* DataVariableSheet(ChartDoc* doc, const CDataVariable* var) {
  return var ? DataDocWorksheet(doc, var->sheetNumber - 1) : nullptr;
}

// Starts from `given` each time, so the result can grow again when cells are filled after an
// earlier cut. Returns 1 when there is a range to read.
int ResolveDataVariable(ChartDoc* doc, CDataVariable* var) {
  if (!var) return 0;
  Worksheet* sheet = doc ? DataVariableSheet(doc, var) : nullptr;
  if (sheet && ClipRangeToSheet(sheet, var->given, &var->resolved)) {
    CutRangeToCellsInUse(sheet, &var->resolved);
    var->state |= kVariableResolved;
  } else {
    // Nothing to read: no counts either.
    if (doc) var->resolved = CellRange{};
    var->state &= ~kVariableResolved;
  }
  // Has to follow the clipping and cutting, since the choice rests on the final counts. A block
  // cut down to one row thus has its points run along the columns.
  if (var->scanFlags & kScanAutomatic) SetAutomaticScan(1, var);
  return (var->state & kVariableResolved) ? 1 : 0;
}

// Points take the first of rows, columns and tables with at least two entries, series the next
// such one. 10 rows by 3 columns scan as rows and columns; 1 row, 5 columns and 2 tables as
// columns and tables. With several of all three, the tables get no offset and the first is read. A
// flag of 0 keeps the present dimensions.
void SetAutomaticScan(int flag, CDataVariable* var) {
  if (!var) return;
  if (!flag) {
    var->scanFlags &= ~kScanAutomatic;
    return;
  }
  var->scanFlags |= kScanAutomatic;
  const CellRange& r = var->resolved;
  bool rows = r.row_count >= 2, columns = r.column_count >= 2, tables = r.table_count >= 2;
  ScanDim points = rows ? ScanDim::Rows : columns ? ScanDim::Columns : tables ? ScanDim::Tables : ScanDim::Single;
  ScanDim series = ScanDim::Single;
  if (rows && columns)
    series = ScanDim::Columns;
  else if ((rows || columns) && tables)
    series = ScanDim::Tables;
  var->scanFlags = WithDims(var->scanFlags, points, series);
}

// The swap lasts only while the automatic bit is clear; with it set, the next resolve chooses the
// dimensions again. Tables and Single stay as they are.
void SwapScanRowsColumns(CDataVariable* var) {
  if (!var) return;
  auto swap = [](ScanDim d) {
    return d == ScanDim::Rows ? ScanDim::Columns : d == ScanDim::Columns ? ScanDim::Rows : d;
  };
  var->scanFlags = WithDims(var->scanFlags, swap(var->PointDim()), swap(var->SeriesDim()));
}

void SwapRoleScanModes(CurvePtrArray* roles) {
  if (!roles) return;
  for (auto& item : roles->items)
    if (auto* v = dynamic_cast<CDataVariable*>(item.get())) SwapScanRowsColumns(v);
}

// ---- Counts and cells -------------------------------------------------------------------------

int32_t GetCategoryCount(ChartDoc* doc, CDataVariable* var) {
  if (!var) return 0;
  ResolveDataVariable(doc, var);
  // The dimension is read after the resolve, which may have changed it.
  return DimCount(var->PointDim(), var->resolved);
}

int GetSeriesCount(ChartDoc* doc, CDataVariable* var) {
  if (!var) return 0;
  ResolveDataVariable(doc, var);
  // The cap bounds every walk over the series, and with it the nested sums of a stacked walk.
  return std::min<int32_t>(DimCount(var->SeriesDim(), var->resolved), kMaxSeries);
}

// Works from `given`, so cells can be located without a resolve as long as the scan flags are
// right. A dimension that neither points nor series run along stays at its first entry.
int VariableTableOf(int series, int32_t point, const CDataVariable* var) {
  const CellRange& r = var->given;
  return static_cast<int>(Coordinate(ScanDim::Tables, *var, series, point, r.first_table, r.table_count,
                                     r.table_count == kOpenTables, kMaxTable));
}

int32_t VariableRowOf(int series, int32_t point, const CDataVariable* var) {
  const CellRange& r = var->given;
  return static_cast<int32_t>(
      Coordinate(ScanDim::Rows, *var, series, point, r.first_row, r.row_count, r.row_count == kOpenRows, kMaxRow));
}

int VariableColumnOf(int series, int32_t point, const CDataVariable* var) {
  const CellRange& r = var->given;
  return static_cast<int>(Coordinate(ScanDim::Columns, *var, series, point, r.first_column, r.column_count,
                                     r.column_count == kOpenColumns, kMaxColumn));
}

bool GetVariableValue(const Worksheet* sheet, int series, int32_t point, double* out, const CDataVariable* var) {
  double value = 0.0;
  bool ok = sheet && var &&
            WorksheetGetNumber(sheet, VariableTableOf(series, point, var), VariableRowOf(series, point, var),
                               VariableColumnOf(series, point, var), &value);
  // The output is written on failure too, as 0.0, so only the return value tells a missing number
  // from a real zero.
  if (out) *out = ok ? value : 0.0;
  return ok;
}

int GetVariableText(const Worksheet* sheet, int series, int32_t point, char* buffer, size_t size,
                    const CDataVariable* var) {
  if (!buffer || size == 0) return 0;
  // Emptied before the other checks, so a null sheet or variable leaves an empty string rather
  // than old contents. A result of 0 can mean empty text as well as failure.
  buffer[0] = 0;
  if (!sheet || !var) return 0;
  if (!WorksheetGetText(sheet, VariableTableOf(series, point, var), VariableRowOf(series, point, var),
                        VariableColumnOf(series, point, var), buffer, size - 1))
    return 0;
  return static_cast<int>(std::strlen(buffer));
}

// ---- Arrays of roles ----------------------------------------------------------------------------

void ResolveDataVariables(ChartDoc* doc, CurvePtrArray* roles) {
  if (!roles) return;
  for (auto& item : roles->items)
    if (auto* v = dynamic_cast<CDataVariable*>(item.get())) ResolveDataVariable(doc, v);
}

void DeleteArrayObjects(CurvePtrArray* roles) {
  if (!roles) return;
  // Destroys the objects, which the array owns, but keeps the array itself for reuse. The index
  // must go as well, since it was built over these items.
  roles->items.clear();
  roles->Changed();
}

CCurveRole* RoleAt(const CurvePtrArray* roles, int index) {
  // The negative test comes before the cast, which would turn -1 into a huge index. An item that
  // is not a role also gives null.
  if (!roles || index < 0 || static_cast<size_t>(index) >= roles->items.size()) return nullptr;
  return dynamic_cast<CCurveRole*>(roles->items[index].get());
}

// The first match wins, and items that are not roles are passed over but still count in the index
// returned.
int FindById(int id, RoleKey key, const CurvePtrArray* roles) {
  if (!roles) return -1;
  for (size_t i = 0; i < roles->items.size(); ++i) {
    const CCurveRole* r = RoleAt(roles, static_cast<int>(i));
    if (!r) continue;
    int v = key == RoleKey::RoleId ? r->roleId : key == RoleKey::RoleCode ? r->roleCode : r->secondIdWord;
    if (v == id) return static_cast<int>(i);
  }
  return -1;
}

namespace {
// Takes ownership: if the array cannot grow, the role is destroyed on return and the array is left
// as it was.
int AppendRole(std::unique_ptr<CCurveRole> role, CurvePtrArray* roles) {
  try {
    roles->items.push_back(std::move(role));
  } catch (const std::bad_alloc&) {
    NoMemoryMessage();
    return -1;
  }
  roles->Changed();
  return static_cast<int>(roles->items.size() - 1);
}

// Null when out of memory; the callers show the message and return -1.
std::unique_ptr<CCurveRole> NewRole() {
  try {
    return std::unique_ptr<CCurveRole>(new CCurveRole);
  } catch (const CMemoryException&) {
    return nullptr;
  }
}
}  // namespace

// Returns the role's index, or -1 on failure. The id must fit in a byte, because the search
// compares the whole int while the new role stores one byte.
int GetOrAddCurveRole(int roleId, CurvePtrArray* roles) {
  if (!roles) return -1;
  int found = FindById(roleId, RoleKey::RoleId, roles);
  if (found >= 0) return found;
  std::unique_ptr<CCurveRole> role = NewRole();
  if (!role) {
    NoMemoryMessage();
    return -1;
  }
  role->roleId = static_cast<uint8_t>(roleId);
  return AppendRole(std::move(role), roles);
}

void CurveRoleToRecord(CurveRoleRecord* out, const CCurveRole& role) {
  // Clears the bytes that no field below sets, so equal roles give equal records.
  std::memset(out, 0, sizeof *out);
  out->secondIdWord = role.secondIdWord;
  out->roleCode = role.roleCode;
  out->roleId = role.roleId;
  out->sheetNumber = role.sheetNumber;
  out->reserved7 = role.reserved1;
  // The range as given is stored, not the resolved one, so a cut to the cells in use at this
  // moment does not become permanent.
  out->range = role.given;
  out->scanFlags = role.scanFlags;
}

void CurveRoleFromRecord(const CurveRoleRecord& record, CCurveRole* role) {
  if (!role) return;
  role->secondIdWord = record.secondIdWord;
  role->roleCode = record.roleCode;
  role->roleId = record.roleId;
  role->sheetNumber = record.sheetNumber;
  role->reserved1 = record.reserved7;
  // `resolved` is only a starting value here: the cleared bit below shows that it has not been
  // checked against a worksheet.
  role->given = role->resolved = record.range;
  role->scanFlags = record.scanFlags;
  role->state &= ~kVariableResolved;
}

int AddCurveRoleFromRecord(const CurveRoleRecord& record, CurvePtrArray* roles) {
  if (!roles) return -1;
  int found = FindById(record.roleId, RoleKey::RoleId, roles);
  if (found >= 0) {
    // An existing role is refilled in place, so its index stays valid and no second role with the
    // same id appears.
    CurveRoleFromRecord(record, RoleAt(roles, found));
    return found;
  }
  std::unique_ptr<CCurveRole> role = NewRole();
  if (!role) {
    NoMemoryMessage();
    return -1;
  }
  CurveRoleFromRecord(record, role.get());
  return AppendRole(std::move(role), roles);
}

// ---- Iterations ----------------------------------------------------------------------------------

int IterateDataVariable(ChartDoc* doc, int series, DataElementFn fn, void* context, CDataVariable* var) {
  Walk w;
  if (!fn || !StartWalk(doc, var, &w)) return 0;
  int first = series < 0 ? 0 : series, last = series < 0 ? w.seriesCount - 1 : series;
  if (series >= w.seriesCount) return 0;
  int result = 0;
  for (int s = first; s <= last; ++s) {
    // Asked once per series rather than per point. The callback may already have seen earlier
    // series, so a caller must drop what it gathered when the result is 0.
    if (CheckUserAbort()) return 0;
    for (int32_t p = 0; p < w.pointCount; ++p) {
      DataElement e;
      ReadElement(w.sheet, *var, s, p, &e);
      result = fn(e, context);
      if (!result) return 0;
    }
  }
  return result;
}

int IterateDataPoint(ChartDoc* doc, int32_t point, DataElementFn fn, void* context, CDataVariable* var) {
  Walk w;
  // The order of the tests matters: the point count is filled in only once StartWalk has
  // succeeded.
  if (!fn || !StartWalk(doc, var, &w) || point < 0 || point >= w.pointCount) return 0;
  int result = 0;
  for (int s = 0; s < w.seriesCount; ++s) {
    DataElement e;
    ReadElement(w.sheet, *var, s, point, &e);
    result = fn(e, context);
    if (!result) return 0;
  }
  return result;
}

namespace {
struct StackedContext {
  ChartDoc* doc;
  HGLOBAL curveData;
  int side;
  CDataVariable* var;
  DataElementFn fn;
  void* context;
};

// Replaces the element's value by the sum of its point from series 0 up to its own: 2, 3 and 4
// become 2, 5 and 9. An empty or hidden element takes the sum of those below it and counts as a
// number. Each call walks the point's series again, so the work grows with the square of the
// series count.
int StackElement(const DataElement& e, void* context) {
  auto* c = static_cast<StackedContext*>(context);
  DataElement stacked = e;
  double sum = 0.0;
  if (SumPointAcrossSeries(c->doc, c->curveData, e.series, c->side, e.point, &sum, c->var)) {
    stacked.kind = kElementNumber;
    stacked.value = sum;
  } else if (stacked.kind == kElementNumber) {
    // A number with nothing to sum is itself hidden or not finite, so it is passed on as empty; a
    // text element keeps its kind.
    stacked.kind = 0;
    stacked.value = 0.0;
  }
  return c->fn(stacked, c->context);
}
}  // namespace

int IterateStackedVariable(ChartDoc* doc, HGLOBAL curveData, int side, int series, DataElementFn fn, void* context,
                           CDataVariable* var) {
  if (!fn) return 0;
  // The context may live on the stack because the walk ends before this returns.
  StackedContext c{doc, curveData, side, var, fn, context};
  return IterateDataVariable(doc, series, StackElement, &c, var);
}

int SumPointAcrossSeries(ChartDoc* doc, HGLOBAL curveData, int seriesLimit, int side, int32_t point, double* sum,
                         CDataVariable* var) {
  SumContext c{curveData, seriesLimit, side, 0.0, 0};
  // The walk's result is not needed: AddToSum never stops it, and a walk that could not start
  // leaves the count at 0.
  IterateDataPoint(doc, point, AddToSum, &c, var);
  if (sum) *sum = c.sum;
  return c.count > 0 ? 1 : 0;
}

int DataVariableExtents(ChartDoc* doc, HGLOBAL curveData, int side, int series, int stacked, double* min, double* max,
                        double* sum, CDataVariable* var) {
  ExtentContext c{curveData, side, 0.0, 0.0, 0.0, 0};
  int walked = stacked ? IterateStackedVariable(doc, curveData, side, series, AddToExtents, &c, var)
                       : IterateDataVariable(doc, series, AddToExtents, &c, var);
  // An aborted walk leaves partial figures, so they are dropped and the outputs and count become
  // 0, as for a variable without numbers.
  if (!walked || c.count == 0) c = ExtentContext{curveData, side, 0.0, 0.0, 0.0, 0};
  if (min) *min = c.min;
  if (max) *max = c.max;
  // When stacked, this adds up the running sums: 2, 3 and 4 at one point give 2 + 5 + 9 = 16, not
  // 9.
  if (sum) *sum = c.sum;
  return c.count;
}
