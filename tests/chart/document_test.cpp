/*
 * Builds chart documents, changes them through the Doc functions and checks the resulting tables,
 * return values and curve records. Pages, worksheets, fonts and pictures are reached by index, so
 * the tests follow what happens to those indices and to the numbers stored in curves when an entry
 * is added, replaced or deleted. Where a full table raises a warning, a message box recorder must
 * be in place with its answer before the call. Worksheets inside a document are left to it; the
 * tests delete by hand only those that end up outside.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/HandleList.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveArrays.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "res/graphdlg.h"
#include "sheet/NumberFormat.h"
#include "sheet/Worksheet.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"

namespace {

struct Doc {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  ~Doc() { delete doc; }
};

// Copies only the first pageCount entries, in index order, which need not be number order.
std::vector<int> PageNumbers(ChartDoc* doc) {
  return std::vector<int>(doc->pageNumbers, doc->pageNumbers + doc->pageCount);
}

// Writes the worksheet numbers straight into the record, so they may name worksheets the document
// does not have. Side 0 is the source and side 1 the output. The lock ends on return, and the
// caller gets the handle, which stays owned by the document.
HGLOBAL CurveReading(ChartDoc* doc, int source, int output, int processKind) {
  HGLOBAL c = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);
  DataLock<CurveRecord> r(PageObjGetData(c));
  r->sheet[0] = static_cast<uint8_t>(source);
  r->sheet[1] = static_cast<uint8_t>(output);
  r->processKind = static_cast<uint8_t>(processKind);
  return c;
}

int SheetByte(HGLOBAL curve, int side) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  return r->sheet[side];
}

// Reads the first role of a side, so AddRole must have run for that side before.
int RoleNumber(HGLOBAL curve, int side) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  return RoleAt(CurveArrayFromId(r->roles[side]), 0)->sheetNumber;
}

// Always asks for role id 0, so a second call on the same side changes the number of the existing
// role instead of adding another.
void AddRole(HGLOBAL curve, int side, int number) {
  DataLock<CurveRecord> r(PageObjGetData(curve));
  CurvePtrArray* roles = CurveArrayFromId(r->roles[side]);
  RoleAt(roles, GetOrAddCurveRole(0, roles))->sheetNumber = static_cast<uint8_t>(number);
}

}  // namespace

TEST(ChartDocument, NewDocumentHoldsTheDefaults) {
  Worksheet* fallback = WorksheetCreate(nullptr, 0, 1);
  SetAppDefaultWorksheet(fallback);
  Doc d;
  ChartDoc* doc = d.doc;
  EXPECT_EQ(PageNumbers(doc), std::vector<int>{0});
  EXPECT_EQ(DocCurrentPage(doc), 0);
  EXPECT_EQ(doc->zoomNum, 1024);
  EXPECT_EQ(doc->zoomDen, 1024);
  EXPECT_EQ(doc->guideX, 288);
  EXPECT_EQ(doc->guideY, 288);
  EXPECT_EQ(doc->snapStep, 144);
  EXPECT_EQ(doc->pageSetup.width, 15840);
  EXPECT_EQ(doc->pageSetup.height, 12240);
  EXPECT_EQ(doc->sheetSetup.width, 12240);
  EXPECT_EQ(doc->sheetSetup.left, 1440);
  EXPECT_EQ(doc->defaultColorCount, 10);
  EXPECT_EQ(doc->defaultColors[8], RGB(192, 192, 192));
  EXPECT_EQ(doc->lineStyles->Count(), 1);
  // The unary plus hands EXPECT_EQ a plain value instead of a reference to the record's member.
  EXPECT_EQ(+doc->lineStyles->At(0)->width, 20);
  ASSERT_EQ(doc->fillStyles->Count(), 1);
  EXPECT_EQ(+doc->fillStyles->At(0)->kind, 0);
  EXPECT_EQ(+doc->fillStyles->At(0)->color, RGB(255, 255, 255));
  // The built-in number formats, "General" first and the time of day last.
  NumberFormat format;
  ASSERT_TRUE(NumberFormatListGet(doc->numberFormats, 0, &format));
  EXPECT_STREQ(format.template_text, "General");
  ASSERT_TRUE(NumberFormatListGet(doc->numberFormats, HandleListCount(doc->numberFormats) - 1, &format));
  EXPECT_STREQ(format.template_text, "hh:mm:ss");
  EXPECT_EQ(DocObjectTotal(doc), 0);
  EXPECT_EQ(DocWorksheetCount(doc), 0);
  // Index -1 stands for the application's default worksheet, even in a document with none of its
  // own. Indices 0 and 128 have no worksheet and give null.
  EXPECT_EQ(DocGetWorksheet(doc, -1), fallback);
  EXPECT_EQ(DocGetWorksheet(doc, 0), nullptr);
  EXPECT_EQ(DocGetWorksheet(doc, 128), nullptr);
  EXPECT_FALSE(DocIsModified(doc));
  // The default is shared by the whole process, so it is cleared before its worksheet is deleted;
  // otherwise later tests would be left with a dangling pointer.
  SetAppDefaultWorksheet(nullptr);
  WorksheetDelete(fallback);
}

TEST(ChartDocument, AddedPageTakesItsNumberAndLaterPagesMoveUp) {
  Doc d;
  // Pages numbered 0, 1, 3, 4.
  DocAddPage(d.doc, 1);
  DocAddPage(d.doc, 2);
  DocAddPage(d.doc, 3);
  // Writing the numbers directly leaves a gap at 2, so that index and number differ for the later
  // pages.
  d.doc->pageNumbers[2] = 3;
  d.doc->pageNumbers[3] = 4;
  ASSERT_TRUE(DocAddPageAndShow(d.doc, 3));
  // The new page takes number 3 but is appended at index 4. The old pages 3 and 4 keep their
  // places and become 4 and 5.
  EXPECT_EQ(PageNumbers(d.doc), (std::vector<int>{0, 1, 4, 5, 3}));
  EXPECT_EQ(DocCurrentPage(d.doc), 4);
  EXPECT_EQ(DocCurrentPageNumber(d.doc), 3);
  EXPECT_EQ(DocPageIndexOfNumber(d.doc, 4), 2);
  // A number that no page has still gives an index that can be used, here 4, and not -1.
  EXPECT_EQ(DocPageIndexOfNumber(d.doc, 99), 4);
}

TEST(ChartDocument, PageLimitIsRefusedWithItsWarning) {
  Doc d;
  while (d.doc->pageCount < kMaxPages) ASSERT_TRUE(DocAddPage(d.doc, d.doc->pageCount));
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  EXPECT_FALSE(DocAddPage(d.doc, 0));
  EXPECT_EQ(d.doc->pageCount, 128);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Maximum number of pages exceeded!");
  // An added page 0 would have pushed this number up to 1, so the refusal comes before any
  // renumbering.
  EXPECT_EQ(d.doc->pageNumbers[0], 0);
}

TEST(ChartDocument, DeletingAWorksheetRenumbersTheCurvesBehindIt) {
  Doc d;
  for (int i = 0; i < 4; ++i) ASSERT_NE(DocFindOrAddWorksheet(nullptr, d.doc), nullptr);
  char name[64];
  DocWorksheetName(d.doc, 3, name, sizeof name);
  // The name counts from one, so index 3 is "Spreadsheet4".
  EXPECT_STREQ(name, "Spreadsheet4");
  Worksheet* third = DocGetWorksheet(d.doc, 2);
  HGLOBAL first = CurveReading(d.doc, 1, 0, 0);
  HGLOBAL second = CurveReading(d.doc, 2, 4, 0);   // no processing: output left alone
  HGLOBAL later = CurveReading(d.doc, 3, 4, 4);
  HGLOBAL last = CurveReading(d.doc, 4, 3, 4);
  AddRole(later, 0, 3);
  AddRole(later, 1, 4);
  AddRole(second, 1, 4);
  // With index 1 deleted, stored numbers 3 and 4 become 2 and 3, while 1 and 2 stay as they are.
  // Curve bytes and roles move alike, except on the output side of a curve without processing,
  // where 4 stays 4.
  DocDeleteWorksheet(d.doc, 1);
  EXPECT_EQ(RoleNumber(later, 0), 2);
  EXPECT_EQ(RoleNumber(later, 1), 3);
  EXPECT_EQ(RoleNumber(second, 1), 4);
  EXPECT_EQ(DocWorksheetCount(d.doc), 3);
  // The worksheet itself is the same object; only its index went from 2 to 1.
  EXPECT_EQ(DocGetWorksheet(d.doc, 1), third);
  EXPECT_EQ(DocGetWorksheet(d.doc, 3), nullptr);
  EXPECT_EQ(SheetByte(first, 0), 1);
  EXPECT_EQ(SheetByte(second, 0), 2);
  EXPECT_EQ(SheetByte(second, 1), 4);
  EXPECT_EQ(SheetByte(later, 0), 2);
  EXPECT_EQ(SheetByte(later, 1), 3);
  EXPECT_EQ(SheetByte(last, 0), 3);
  EXPECT_EQ(SheetByte(last, 1), 2);
  DocDeleteWorksheet(d.doc, 7);  // out of range: ignored
  EXPECT_EQ(DocWorksheetCount(d.doc), 3);
}

TEST(ChartDocument, WorksheetTableIsFullAtOneHundredTwentyEight) {
  Doc d;
  for (int i = 0; i < kMaxWorksheets; ++i) ASSERT_NE(DocFindOrAddWorksheet(nullptr, d.doc), nullptr);
  EXPECT_EQ(DocFindOrAddWorksheet(nullptr, d.doc), nullptr);
  // This way of adding reports a full table through a null result and an error kept in the
  // session, while DocAddWorksheet below shows a message box.
  EXPECT_EQ(d.doc->session.worksheetError, IDS_TOO_MANY_RESOURCES);
  Worksheet* extra = WorksheetCreate(nullptr, 0, 1);
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  int index = -1;
  EXPECT_FALSE(DocAddWorksheet(d.doc, &index, extra, "Another"));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Max resource count exceeded");
  // The same name replaces that slot; the table does not grow.
  Worksheet* old = nullptr;
  // The refusal left the worksheet with the caller, so it can be offered again. "Spreadsheet5" is
  // index 4, and the worksheet that was there comes back through the last argument for the caller
  // to delete.
  ASSERT_TRUE(DocAddWorksheet(d.doc, &index, extra, "Spreadsheet5", &old));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(DocGetWorksheet(d.doc, 4), extra);
  EXPECT_EQ(DocWorksheetCount(d.doc), 128);
  ASSERT_NE(old, nullptr);
  EXPECT_NE(old, extra);
  WorksheetDelete(old);
  int found = -1;
  EXPECT_TRUE(DocFindWorksheetName(d.doc, "Spreadsheet5", &found));
  EXPECT_EQ(found, 4);
  // Names are compared with case. A miss also overwrites the index, with 128 here, so the result
  // must be tested before the index is used.
  EXPECT_FALSE(DocFindWorksheetName(d.doc, "spreadsheet5", &found));
  EXPECT_EQ(found, 128);
}

// The document holding a worksheet is found whichever way it came into the
// list; one handed back by a replacement, or never added, has none.
TEST(ChartDocument, AWorksheetKnowsTheDocumentHoldingIt) {
  // Two documents are needed to show that the search returns the right holder and not just any
  // document.
  Doc a, b;
  Worksheet* made = DocFindOrAddWorksheet(nullptr, a.doc);
  Worksheet* added = WorksheetCreate(nullptr, 0, 1);
  Worksheet* read = WorksheetCreate(nullptr, 0, 1);
  Worksheet* loose = WorksheetCreate(nullptr, 0, 1);
  int index = -1;
  ASSERT_TRUE(DocAddWorksheet(b.doc, &index, added, "Data"));
  ASSERT_TRUE(DocAppendWorksheet(b.doc, read));
  EXPECT_EQ(FindDocOfWorksheet(made), a.doc);
  EXPECT_EQ(FindDocOfWorksheet(added), b.doc);
  EXPECT_EQ(FindDocOfWorksheet(read), b.doc);
  EXPECT_EQ(FindDocOfWorksheet(loose), nullptr);
  EXPECT_EQ(FindDocOfWorksheet(nullptr), nullptr);
  Worksheet* replaced = nullptr;
  // "Data" already names index 0, so the loose worksheet takes that slot and the earlier one is
  // handed back, no longer held by any document.
  ASSERT_TRUE(DocAddWorksheet(b.doc, &index, loose, "Data", &replaced));
  EXPECT_EQ(replaced, added);
  EXPECT_EQ(FindDocOfWorksheet(added), nullptr);
  EXPECT_EQ(FindDocOfWorksheet(loose), b.doc);
  // Removes the worksheet at index 0, so the appended one moves down from index 1 and must still
  // be found.
  DocDeleteWorksheet(b.doc, 0);
  EXPECT_EQ(FindDocOfWorksheet(read), b.doc);
  WorksheetDelete(added);
}

TEST(ChartDocument, FontsAreSharedAndMissingOnesGiveTheDefault) {
  Doc d;
  FontRecord font;
  InitDefaultFont(&font);
  font.lfHeight = 240;
  uint8_t a = 99, b = 99;
  ASSERT_TRUE(DocFindOrAddFont(d.doc, &a, font, RGB(1, 2, 3)));
  EXPECT_TRUE(DocIsModified(d.doc));
  // Clearing the flag lets the next check show that finding an existing font does not mark the
  // document as modified.
  DocSetModified(d.doc, 0);
  ASSERT_TRUE(DocFindOrAddFont(d.doc, &b, font, RGB(1, 2, 3)));
  EXPECT_EQ(a, b);
  EXPECT_FALSE(DocIsModified(d.doc));
  // The colour is part of what identifies an entry: the same font in another colour gets its own
  // index.
  ASSERT_TRUE(DocFindOrAddFont(d.doc, &b, font, RGB(3, 2, 1)));
  EXPECT_NE(a, b);

  FontRecord got;
  COLORREF color = 7;
  // Index 50 has no entry. The result is 0, yet the font and colour are still filled in, with the
  // bold Arial default in black.
  EXPECT_EQ(DocGetFont(d.doc, 50, &got, &color), 0);
  EXPECT_STREQ(got.lfFaceName, "Arial");
  EXPECT_EQ(got.lfHeight, 480);
  EXPECT_EQ(got.lfWeight, 700);
  EXPECT_EQ(color, 0u);
  ASSERT_EQ(DocGetFont(d.doc, a, &got, &color), 1);
  EXPECT_EQ(got.lfHeight, 240);
  // The value is OUT_TT_PRECIS, the precision a stored font has when read back.
  EXPECT_EQ(got.lfOutPrecision, 4);
  EXPECT_EQ(color, RGB(1, 2, 3));

  // A font read back (TrueType precision) and stored again finds its own
  // entry (the default font's precision is TrueType-only): no copy is added.
  DocSetModified(d.doc, 0);
  const int entries = HandleListCount(d.doc->fonts);
  ASSERT_TRUE(DocFindOrAddFont(d.doc, &b, got, color));
  EXPECT_EQ(b, a);
  EXPECT_EQ(HandleListCount(d.doc->fonts), entries);
  EXPECT_FALSE(DocIsModified(d.doc));
}

TEST(ChartDocument, PicturesKeepTheFilterFrameAndGoWithTheDocument) {
  // Counted outside the inner scope, so the document is already destroyed when the count is
  // compared at the end and any block left behind shows.
  size_t before = win::GlobalBlockCount();
  {
    Doc d;
    HGLOBAL metafile = GlobalAlloc(GHND, 300);
    HGLOBAL filter = GlobalAlloc(GHND, 12);
    {
      DataLock<int16_t> w(filter);
      // The filter's block is six 16-bit words: the metafile's handle first, then the frame and
      // its units.
      w.get()[0] = static_cast<int16_t>(metafile.Word());
      w.get()[1] = -100;  // left
      w.get()[2] = 200;   // top
      w.get()[3] = 300;   // right
      w.get()[4] = -400;  // bottom
      w.get()[5] = 2540;  // units per inch
    }
    uint8_t index = 9;
    ASSERT_TRUE(DocAddPicture(d.doc, &index, filter));
    // Only the filter's own block is freed. The picture keeps the same metafile handle, so the
    // metafile must stay allocated.
    GlobalFree(filter);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(DocIsModified(d.doc));
    PictureRecord p;
    ASSERT_TRUE(DocGetPicture(d.doc, 0, &p));
    EXPECT_EQ(p.metafile, metafile);
    EXPECT_EQ(p.left, -100);
    EXPECT_EQ(p.bottom, -400);
    EXPECT_EQ(p.unitsPerInch, 2540);
    EXPECT_EQ(p.size, 300u);
    EXPECT_FALSE(DocGetPicture(d.doc, 1, &p));

    // The clone has its own metafile as well as its own record, and the document knows neither.
    // Both are freed here, with the metafile handle read out of the record first.
    HGLOBAL copy = ClonePictureRecord(HandleListItem(d.doc->pictures));
    ASSERT_TRUE(copy);
    HMETAFILE copied = DataLock<PictureRecord>(copy)->metafile;
    EXPECT_NE(copied, metafile);
    EXPECT_EQ(GlobalSize(copied), 300u);
    GlobalFree(copied);
    GlobalFree(copy);

    // Objects, fonts and pictures all go with the document.
    DocNewObject(d.doc, OBJ_GRAPH, 0, 0, 0);
    DocNewObject(d.doc, OBJ_CURVE, 0, 0, 0);
    FontRecord font;
    InitDefaultFont(&font);
    // The index pointer may be null when the caller does not need the number.
    DocFindOrAddFont(d.doc, nullptr, font, 0);
  }
  EXPECT_EQ(win::GlobalBlockCount(), before);
}
