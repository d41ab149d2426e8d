// Curve kinds, their role tables and the roles a curve side is given.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "dialogs/ElementAttrs.h"
#include "win/kernel/DataLock.h"

namespace {

// Registers the role tables and element overrides and owns the document, so the curves made in it
// need no cleanup of their own.
struct Doc {
  Doc() {
    RegisterCurveRoles();
    RegisterElementOverrides();
  }
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  ~Doc() { delete doc; }
};

// Sets the kind of side 0 and builds no roles; a test that needs them calls BuildCurveRoles
// itself.
HGLOBAL NewCurve(ChartDoc* doc, int kind) {
  HGLOBAL c = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
  DataLock<CurveRecord> r(PageObjGetData(c));
  r->curveKind[0] = static_cast<uint8_t>(kind);
  return c;
}

// Looks the array up by the id in the record. The lock ends on return, but the array is separate
// from the record, so the pointer remains usable.
CurvePtrArray* Roles(HGLOBAL curve, int side) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  return CurveArrayFromId(r->roles[side]);
}

// Curve kind: role count, from the kind table.
const struct {
  // Kind 27 is left out because it has no roles; it is checked below with the other kinds that
  // have no row.
  int kind, roles;
} kKindRoles[] = {{0, 5},  {1, 4},  {2, 4},  {3, 3},   {4, 5},  {5, 7},  {6, 6},  {7, 5},  {8, 7},
                  {9, 7},  {10, 5}, {11, 6}, {12, 7},  {13, 7}, {14, 4}, {15, 6}, {16, 5}, {17, 4},
                  {18, 4}, {19, 4}, {20, 6}, {21, 11}, {22, 6}, {23, 4}, {24, 4}, {25, 5}, {26, 4},
                  {28, 5}, {29, 9}, {30, 6}, {31, 5},  {32, 7}, {33, 6}, {34, 7}, {35, 6}, {36, 7}};

// Both buffers start zeroed, so the unused entries compare equal and memcmp can take the full
// arrays.
bool SameRows(int a, int b) {
  CurveRoleEntry ra[kMaxCurveRoles] = {}, rb[kMaxCurveRoles] = {};
  int na = 0, nb = 0;
  LoadCurveRoles(ra, &na, a);
  LoadCurveRoles(rb, &nb, b);
  return na == nb && std::memcmp(ra, rb, sizeof ra) == 0;
}

}  // namespace

TEST(CurveRoles, EveryKindHasItsRolesWithUniqueSlots) {
  for (const auto& k : kKindRoles) {
    SCOPED_TRACE(k.kind);
    CurveRoleEntry rows[kMaxCurveRoles] = {};
    int n = -1;
    ASSERT_EQ(LoadCurveRoles(rows, &n, k.kind), 1);
    EXPECT_EQ(n, k.roles);
    std::set<int> slots;
    for (int i = 0; i < n; ++i) {
      EXPECT_GE(rows[i].slot, 0);
      EXPECT_LE(rows[i].slot, 10);
      // insert reports false for a slot already seen, which would make a lookup by slot ambiguous.
      // Kind 21 with its 11 roles uses each slot from 0 to 10.
      EXPECT_TRUE(slots.insert(rows[i].slot).second);
      EXPECT_GE(rows[i].nameId, 1000);
      EXPECT_LE(rows[i].nameId, 1067);
    }
  }
  EXPECT_TRUE(SameRows(6, 35));  // one table
  EXPECT_TRUE(SameRows(8, 36));  // two tables of the same rows
  EXPECT_FALSE(SameRows(0, 2));
  char name[32];
  ASSERT_EQ(CurveKindName(36, name, sizeof name - 1), 1);
  EXPECT_STREQ(name, "Candlesticks");
  ASSERT_EQ(CurveKindName(35, name, sizeof name - 1), 1);
  EXPECT_STREQ(name, "Box-whisker");
}

TEST(CurveRoles, KindsWithoutARowHaveNothing) {
  // 27 is a gap between known kinds, 37 follows the last one, 255 is the largest value the
  // record's byte can hold, and -1 is below them all.
  for (int kind : {27, 37, 255, -1}) {
    SCOPED_TRACE(kind);
    // Starts at 7 to show that a failed lookup still sets the count to 0, so a caller looping over
    // n does nothing.
    int n = 7;
    EXPECT_EQ(LoadCurveRoles(nullptr, &n, kind), 0);
    EXPECT_EQ(n, 0);
    n = 7;
    EXPECT_EQ(CurveKindRoleCount(kind, &n), 0);
    EXPECT_EQ(n, 0);
    char name[32];
    EXPECT_EQ(CurveKindName(kind, name, sizeof name - 1), 0);
    // The name is filled with a fallback even though the call answers 0.
    EXPECT_STREQ(name, "data record");
    CellRange r;
    EXPECT_EQ(GetCurveRoleInfo(kind, 0, &r), 0);
  }
}

TEST(CurveRoles, NamesNeverRunPastTheBuffer) {
  // maxLength characters and the NUL; the guard bytes stay.
  for (int kind : {0, 27}) {
    // Kind 27 runs the same check on the fallback name. With a limit of 3 the NUL lands in buf[3],
    // so buf[4] is the first byte that has to keep its mark.
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    CurveKindName(kind, buf, 3);
    EXPECT_EQ(std::strlen(buf), 3u);
    EXPECT_EQ(buf[4], '#');
  }
  char buf[4];
  std::memset(buf, '#', sizeof buf);
  // A limit of 0 still writes the NUL, so the buffer must hold at least one byte.
  EXPECT_EQ(CurveKindName(0, buf, 0), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], '#');
}

TEST(CurveRoles, RowsCopiedAreThoseThatExist) {
  CurveRoleEntry table[14] = {};
  // Two entries more than the limit, filled with 0x5A, so a copy that ran too far would change the
  // byte checked below.
  CurveRoleEntry out[kMaxCurveRoles + 2];
  std::memset(out, 0x5A, sizeof out);
  EXPECT_EQ(CopyCurveRoleRows(40, table, 14, out), kMaxCurveRoles);  // never more than a caller holds
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&out[kMaxCurveRoles])[0], 0x5A);
  EXPECT_EQ(CopyCurveRoleRows(9, table, 3, out), 3);  // never more than the table has
  EXPECT_EQ(CopyCurveRoleRows(-4, table, 3, out), 0);
}

TEST(CurveRoles, DefaultRangesFollowTheTables) {
  // The last two numbers of a range are its row and column counts, and -1 leaves that direction
  // open: 1, -1 is one row, -1, 1 one column. The ranges are compared byte for byte, flags
  // included.
  struct Case {
    int kind, slot;
    CellRange want;
  } cases[] = {
      {0, 1, {0, 1, 230, 0, 0, 1, 1, -1}},                                          // Legend Labels: one row
      {0, 2, {0, 1, 196, 0, 1, 1, -1, -1}},                                         // Data Values: a block
      {0, 0, {0, 1, 213, 0, 1, 0, -1, 1}},                                          // Axis Labels: one column
      {6, 3, {0, 1, 213, 0, 1, 0, 8, 1}},                                           // Box Percentiles: 8 rows
      {16, 0, {0, 255, 213, 0, 1, 0, -1, 1}}, {33, 4, {4, 1, 119, 0, 0, 0, 1, 1}},  // a single cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.slot);
    CellRange got;
    ASSERT_EQ(GetCurveRoleInfo(c.kind, c.slot, &got), 1);
    EXPECT_EQ(std::memcmp(&got, &c.want, sizeof got), 0);
  }
  CellRange got;
  EXPECT_EQ(GetCurveRoleInfo(0, 9, &got), 0);
}

TEST(CurveRoles, BuildGivesOneRolePerSlotAndResetsOneRow) {
  Doc d;
  HGLOBAL curve = NewCurve(d.doc, 0);
  HGLOBAL data = PageObjGetData(curve);
  // Sheets are passed by index from 0 but stored in the role from 1, so sheet 2 appears below as
  // sheetNumber 3.
  ASSERT_EQ(CurveSetSideSheet(data, 0, 2), 1);
  BuildCurveRoles(data, -1, 0);
  BuildCurveRoles(data, -1, 0);  // again: still one per slot
  CurvePtrArray* roles = Roles(curve, 0);
  ASSERT_EQ(roles->items.size(), 5u);
  for (int slot = 0; slot < 5; ++slot) {
    int i = FindById(slot, RoleKey::RoleId, roles);
    ASSERT_GE(i, 0);
    EXPECT_EQ(RoleAt(roles, i)->sheetNumber, 3);
  }
  CCurveRole* values = RoleAt(roles, FindById(34, RoleKey::RoleCode, roles));
  EXPECT_EQ(values->roleId, 2);
  EXPECT_EQ(values->scanFlags, 0x40 | 0x08 | 0x01);  // points down the rows, series across the columns
  CCurveRole* labels = RoleAt(roles, FindById(3, RoleKey::RoleId, roles));
  // Both ranges are moved, then one row is rebuilt: the labels return to row 1 and the values stay
  // at 40. The earlier pointers are read again afterwards, so the role is reset in place and not
  // replaced.
  values->given.first_row = 40;
  labels->given.first_row = 40;
  BuildCurveRoles(data, 2, 0);  // row 2 of table 102 is "Datapoint Labels", slot 3
  EXPECT_EQ(values->given.first_row + 0, 40);
  EXPECT_EQ(labels->given.first_row + 0, 1);
  BuildCurveRoles(data, 5, 0);  // beyond the rows: nothing
  BuildCurveRoles(data, -2, 0);
  EXPECT_EQ(roles->items.size(), 5u);
}

TEST(CurveRoles, SideSheetPointsEveryRoleAndKindFollowsProcessing) {
  Doc d;
  HGLOBAL curve = NewCurve(d.doc, 4);
  HGLOBAL data = PageObjGetData(curve);
  {
    DataLock<CurveRecord> r(data);
    r->curveKind[1] = 30;
  }
  BuildCurveRoles(data, -1, 1);
  CurvePtrArray* roles = Roles(curve, 1);
  // Marked as resolved so that the change of sheet has to clear the mark; a role resolved for the
  // old sheet must be resolved anew.
  for (auto& item : roles->items) static_cast<CCurveRole*>(item.get())->state = kVariableResolved;
  CurveSetOutputSheet(data, 3);
  for (auto& item : roles->items) {
    auto* role = static_cast<CCurveRole*>(item.get());
    EXPECT_EQ(role->sheetNumber, 4);
    EXPECT_EQ(role->state & kVariableResolved, 0);
  }
  EXPECT_EQ(CurveGetOutputSheet(data), 3);
  EXPECT_EQ(CurveGetKind(data, 1), 30);
  EXPECT_EQ(CurveGetKind(data, 0), 4);
  // The process kind is not what CurveObjGetKind returns: it gives 4, the kind of side 0, and
  // after the processed flag is set 30, the kind of side 1.
  CurveSetProcessKind(data, 9);
  EXPECT_EQ(CurveObjGetKind(curve), 4);  // no processed side yet
  {
    DataLock<CurveRecord> r(data);
    r->sideFlags |= CURVE_SIDE_PROCESSED;
  }
  EXPECT_EQ(CurveObjGetKind(curve), 30);
  EXPECT_EQ(CurveObjGetKind(HGLOBAL()), -1);
  EXPECT_EQ(CurveSetSideSheet(HGLOBAL(), 0, 1), 0);
}

// An id names its array while it lives; a deleted id, one never given and a
// foreign number read from a file find nothing, and ids are not given twice.
TEST(CurveRoles, ArrayIdsFindOnlyTheirLiveArray) {
  // Counted at the start and compared as a difference, since arrays from elsewhere may still be
  // alive.
  const size_t live = LiveCurveArrays();
  const uint32_t a = NewCurveArray(), b = NewCurveArray();
  ASSERT_TRUE(a && b);
  CurvePtrArray* second = CurveArrayFromId(b);
  ASSERT_TRUE(second);
  EXPECT_NE(CurveArrayFromId(a), second);
  DeleteCurveArray(a);
  EXPECT_EQ(CurveArrayFromId(a), nullptr);
  EXPECT_EQ(CurveArrayFromId(b), second);
  const uint32_t c = NewCurveArray();
  EXPECT_NE(c, a) << "a deleted id is not given again";
  EXPECT_EQ(CurveArrayFromId(c + 1), nullptr) << "not given yet";
  EXPECT_EQ(CurveArrayFromId(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(LiveCurveArrays(), live + 2);
  DeleteCurveArray(b);
  DeleteCurveArray(c);
  // Deleting an id a second time changes nothing, so the count ends where it began.
  DeleteCurveArray(b);
  EXPECT_EQ(LiveCurveArrays(), live);
}
