// Curve kinds and their data roles: the kind table and the role tables of the
// resources, and the routines that give a curve side its role objects with
// their default ranges.
#pragma once

#include <cstdint>

#include "sheet/CellRange.h"
#include "win/base.h"

struct CurveRecord;

// One row of the curve-kind table.
#pragma pack(push, 1)
struct CurveKindEntry {
  int16_t kind;
  int16_t nameId;
  int16_t roleCount;
  int16_t roleTable;
};

// One row of a role table.
struct CurveRoleEntry {
  int16_t nameId;
  int16_t slot;
  int16_t roleCode;
  int16_t firstTable;
  int16_t firstRow;
  int16_t firstColumn;
  int16_t tableCount;
  int16_t rowCount;
  int16_t columnCount;
  int16_t pointDim;
  int16_t seriesDim;
};
#pragma pack(pop)
static_assert(sizeof(CurveKindEntry) == 8 && sizeof(CurveRoleEntry) == 22);

// The largest role table has 11 rows; callers give room for this many.
constexpr int kMaxCurveRoles = 12;
constexpr int kLastCurveKind = 36;

// Role codes: what a role holds. The role tables of the resources and the
// roles stored in documents carry them, and the renderers find their data by
// them. One code serves several kinds; the names after a code are the
// meanings it has in those kinds.
constexpr int kRoleCategoryText = 1;
constexpr int kRoleRowLabels = 2;     // also the X-axis labels
constexpr int kRoleColumnLabels = 3;  // also the Y-axis labels
constexpr int kRoleLegendLabels = 4;
constexpr int kRoleDataLabels = 5;  // also the cells of a table chart
constexpr int kRoleSliceLabels = 6;
constexpr int kRoleStarNames = 7;
constexpr int kRoleX = 33;  // also start times, dates and X means
constexpr int kRoleY = 34;  // also bar, test and fitted values and Y means
constexpr int kRoleZ = 35;  // also grid bars, ribbons and fitted Z values
constexpr int kRoleStarValues = 36;
constexpr int kRoleFirstCurve = 37;
constexpr int kRoleDataValues = 38;  // of a scatter matrix
constexpr int kRoleSliceValues = 39;
constexpr int kRoleXVelocity = 40;
constexpr int kRoleDuration = kRoleXVelocity;
constexpr int kRoleXDeviation = kRoleXVelocity;
constexpr int kRoleYVelocity = 41;
constexpr int kRoleErrorValues = kRoleYVelocity;
constexpr int kRoleYDeviation = kRoleYVelocity;
constexpr int kRoleZVelocity = 42;
constexpr int kRoleXMin = 43;
constexpr int kRoleYMin = 44;
constexpr int kRoleLowValues = kRoleYMin;
constexpr int kRoleXMax = 46;
constexpr int kRoleYMax = 47;
constexpr int kRoleHighValues = kRoleYMax;
constexpr int kRoleColorCoding = 49;
constexpr int kRoleArea = 50;
constexpr int kRoleHeight = 51;
constexpr int kRoleCumulativeCount = 56;  // of a histogram
constexpr int kRoleNormalDistribution = 57;
constexpr int kRoleNormalCumulative = 58;
constexpr int kRoleInputValues = 59;  // what a regression or a surface grid is fitted to
constexpr int kRolePercentiles = 60;
constexpr int kRoleBoxValues = 61;
constexpr int kRoleOpenValues = 62;
constexpr int kRoleCloseValues = 63;
constexpr int kRoleCurveRange = 97;

// 1 with the count (and with `rows` given, the rows in table order); 0 and
// count 0 for a kind without a row or a missing resource.
int LoadCurveRoles(CurveRoleEntry* rows, int* count, int kind);
int CurveKindRoleCount(int kind, int* count);
// Copies the rows the kind table claims, at most those present and at most
// kMaxCurveRoles; the number copied.
int CopyCurveRoleRows(int claimed, const CurveRoleEntry* table, size_t present, CurveRoleEntry* out);
// The default range of the role with that slot; 0 when there is none.
int GetCurveRoleInfo(int kind, int slot, CellRange* out);
// The default range of a role-table row, its flags chosen by its counts.
CellRange DefaultRoleRange(const CurveRoleEntry& row);

// Resets the role of one row (0 .. count - 1), or with -1 every role of the
// side, to the default range.
void BuildCurveRoles(HGLOBAL curveData, int row, int side);
// Points every role of the side at the worksheet (unresolved) and stores
// index + 1 as the side's worksheet byte; 0 without kind data or role array.
int CurveSetSideSheet(HGLOBAL curveData, int side, int index);
int CurveGetKind(HGLOBAL curveData, int side);
// The side whose labels a curve's axes show: the processed one, except for
// the processings whose output keeps the source's points.
int CurveLabelSide(const CurveRecord* curve);
// The processed side's kind when the curve has processing, else the source
// side's; -1 without kind data.
int CurveObjGetKind(HGLOBAL curve);
// "data record" for a kind without a row (result 0); `maxLength` characters
// and the NUL are written, so the buffer holds maxLength + 1 bytes.
int CurveKindName(int kind, char* text, int maxLength);

// Fills the data variables' slot for the document's worksheets.
void RegisterCurveRoles();
