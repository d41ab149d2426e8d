// Files whose far cells or declared sizes would ask for far more memory than
// their data: the tables grow only by what the data warrant, and a read that
// asks for more says "Insufficient memory" once.
#include <sys/resource.h>

#include <cstring>
#include <string>

#include "DocioTest.h"
#include "LotusFixtures.h"
#include "chart/ChartDoc.h"
#include "docio/DocumentFile.h"
#include "docio/SheetImport.h"
#include "tests/docio/DocumentImage.h"
#include "win/test/Watchdog.h"

namespace {

// The slots (cells of the dense arrays) the worksheet's tables hold.
uint64_t TableSlots(const Worksheet* ws) {
  uint64_t slots = 0;
  for (int t = 0; t < WorksheetTableCount(ws); ++t)
    slots += uint64_t(ws->tables[t].row_capacity) * ws->tables[t].stride;
  return slots;
}

// What a read of `bytes` bytes may grow tables by: 2 Mi slots and 16 a byte.
uint64_t Allowance(size_t bytes) { return (uint64_t(1) << 21) + 16 * uint64_t(bytes); }

void ExpectOneNoMemoryBox(const BoxLog& boxes) {
  int no_memory = 0;
  for (const std::string& text : boxes.Texts()) no_memory += text.rfind("Insufficient memory", 0) == 0;
  EXPECT_EQ(no_memory, 1);
}

class HostileSizesTest : public DocioTest {};

TEST_F(HostileSizesTest, FarCellsOnSixLotusSheets) {
  const std::string wk3 = lotus_fixtures::FarCellsWk3();
  BoxLog boxes;
  EXPECT_EQ(ImportLotusFile(Put("FAR.WK3", wk3).c_str(), Sheet()), 0);
  ExpectOneNoMemoryBox(boxes);
  EXPECT_LE(TableSlots(ws), Allowance(wk3.size()));
}

// A document of three numbers, each at row 16,000,000 of its own table.
TEST_F(HostileSizesTest, FarCellsInADocument) {
  ChartDoc* doc = NewChartDoc("far.qdx", 0);
  Worksheet* sheet = DocFindOrAddWorksheet(nullptr, doc);
  WorksheetSetFileType(sheet, kNoDataFile);  // the cells are the document's own
  const double kValues[3] = {4321.5, 4322.5, 4323.5};
  for (int t = 0; t < 3; ++t) ASSERT_TRUE(WorksheetSetNumber(sheet, t, 0, 0, kValues[t]));
  std::string image = DocumentImage(doc);
  // Each number's cell head (table byte, row, column) stands before its value.
  for (double v : kValues) {
    const size_t at = image.find(std::string(reinterpret_cast<const char*>(&v), 8));
    ASSERT_NE(at, std::string::npos);
    const int32_t row = 16000000;
    std::memcpy(&image[at - 8], &row, 4);
  }
  DocDeleteContents(doc);
  BoxLog boxes;
  EXPECT_EQ(ReadDocument(doc, Put("far.qdx", image).c_str()), 0);
  ExpectOneNoMemoryBox(boxes);
  DocDeleteContents(doc);
  delete doc;
}

long PeakResidentKb() {
  rusage use{};
  ::getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss;
}

// As many worksheets as a document holds, each with a column of numbers, a
// text and a number some thousand rows down: the saved document reopens with
// every cell, saves again to the same bytes and takes bounded time and
// memory on the way.
TEST_F(HostileSizesTest, ADocumentOfTheMostWorksheetsSavesAndReopens) {
  win::test::Watchdog dog(60);
  const long peak = PeakResidentKb();
  ChartDoc* doc = NewChartDoc("many.qdx", 0);
  for (int i = 0; i < kMaxWorksheets; ++i) {
    Worksheet* sheet = DocFindOrAddWorksheet(("Sheet" + std::to_string(i + 1)).c_str(), doc);
    ASSERT_TRUE(sheet) << i;
    WorksheetSetFileType(sheet, kNoDataFile);
    for (int32_t r = 0; r < 100; ++r) ASSERT_TRUE(WorksheetSetNumber(sheet, 0, r, 0, i + r / 8.0));
    ASSERT_TRUE(WorksheetSetText(sheet, 0, 0, 1, ("text " + std::to_string(i)).c_str()));
    ASSERT_TRUE(WorksheetSetNumber(sheet, 0, 4000 + i, 3, -i - 0.5));
  }
  ASSERT_EQ(doc->worksheetCount, kMaxWorksheets);
  const std::string path = Dos("many.qdx");
  BoxLog boxes;
  ASSERT_EQ(SaveDocumentFile(doc, path.c_str()), 1);
  const std::string first = DocumentImage(doc);
  DocDeleteContents(doc);
  ASSERT_EQ(ReadDocument(doc, path.c_str()), 1);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
  ASSERT_EQ(doc->worksheetCount, kMaxWorksheets);
  for (int i : {0, 63, kMaxWorksheets - 1}) {
    Worksheet* sheet = DocGetWorksheet(doc, i);
    double v = 0;
    char text[32] = "";
    ASSERT_TRUE(WorksheetGetNumber(sheet, 0, 99, 0, &v));
    EXPECT_EQ(v, i + 99 / 8.0);
    ASSERT_TRUE(WorksheetGetNumber(sheet, 0, 4000 + i, 3, &v));
    EXPECT_EQ(v, -i - 0.5);
    WorksheetGetText(sheet, 0, 0, 1, text, sizeof text - 1);
    EXPECT_EQ(std::string(text), "text " + std::to_string(i));
  }
  EXPECT_TRUE(DocumentImage(doc) == first);
  // 128 x 4,100 rows of cells are a few megabytes.
  EXPECT_LT(PeakResidentKb() - peak, 256 * 1024) << "kB more at the peak";
  DocDeleteContents(doc);
  delete doc;
}

}  // namespace
