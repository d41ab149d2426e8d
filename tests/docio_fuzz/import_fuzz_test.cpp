// Every truncation and 2,000 fixed-seed mutants of each reader's fixture.
#include <string>
#include <vector>

#include "ImportFuzz.h"
#include "docio/SheetImport.h"
#include "tests/docio/DifFixtures.h"
#include "tests/docio/ExcelFixtures.h"
#include "tests/docio/LotusFixtures.h"

namespace {

// Runs the DIF, Lotus and Excel importers through FuzzReader. The writer stores every damaged
// input under one file name and hands its DOS path to the importer, and a box whose text starts
// with none of the listed prefixes fails the test.
class ImportFuzzTest : public DocioTest {
 protected:
  std::function<std::string(const std::string&)> Writer(const std::string& name) {
    return [this, name](const std::string& b) { return Put(name, b); };
  }
  const std::vector<std::string> messages = {"Error importing ", "Insufficient memory"};
};

TEST_F(ImportFuzzTest, Dif) { FuzzReader(Writer("FUZZ.DIF"), dif_fixtures::Fixture(), ImportDifFile, messages); }

TEST_F(ImportFuzzTest, Lotus) {
  FuzzReader(Writer("FUZZ.WK1"), lotus_fixtures::Wk1Fixture(), ImportLotusFile, messages);
  FuzzReader(Writer("FUZZ.WK3"), lotus_fixtures::Wk3Fixture(), ImportLotusFile, messages);
}

// Far cells that a file's size does not warrant, cut and scrambled.
TEST_F(ImportFuzzTest, LotusFarCells) {
  FuzzReader(Writer("FAR.WK3"), lotus_fixtures::FarCellsWk3(), ImportLotusFile, messages);
}

TEST_F(ImportFuzzTest, Excel) {
  // The Excel importer may also refuse a file in words of its own, so its list is the shared
  // prefixes plus one; without it such a refusal would count as an unknown message.
  std::vector<std::string> excel = messages;
  excel.push_back("Cannot read Excel 5 file, ");
  FuzzReader(Writer("FUZZ.XLS"), excel_fixtures::Biff4Fixture(), ImportExcelFile, excel);
  FuzzReader(Writer("FUZZ2.XLS"), excel_fixtures::Biff2Fixture(), ImportExcelFile, excel);
}

}  // namespace
