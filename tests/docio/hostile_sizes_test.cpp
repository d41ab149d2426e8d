// Files whose far cells or declared sizes would ask for far more memory than
// their data: the tables grow only by what the data warrant, and a read that
// asks for more says "Insufficient memory" once.
#include <cstring>
#include <string>

#include "DocioTest.h"
#include "LotusFixtures.h"
#include "chart/ChartDoc.h"
#include "docio/DocumentFile.h"
#include "docio/SheetImport.h"
#include "tests/docio/DocumentImage.h"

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

}  // namespace
