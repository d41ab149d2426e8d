// A long chain of single-cell formulas, as a user meets it: the program
// started on a document whose worksheet holds A1 and 60,000 formulas
// "A2=A1+1" ... "A60001=A60000+1", the worksheet shown, its head edited, the
// tail gone to and seen updated.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/RangeFormulas.h"
#include "calc/Recalc.h"
#include "chart/ChartDoc.h"
#include "docio/DocumentFile.h"
#include "sheet/Worksheet.h"
#include "tests/journeys/Journey.h"
#include "tests/journeys/Sheet.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/HostPath.h"

namespace {

using namespace journey;

constexpr int32_t kFormulas = 60000;

CellRange Cell(int32_t row) {
  CellRange r{};
  r.table_count = 1, r.first_row = row, r.row_count = 1, r.column_count = 1;
  return r;
}

std::vector<uint8_t> CodeAt(Worksheet* ws, int32_t row) {
  uint16_t length = 0;
  FormulaPosition at;
  HGLOBAL code = GetCellFormula(ws, 0, row, 0, &at, &length);
  std::vector<uint8_t> out(length);
  if (length) std::memcpy(out.data(), DataLock<const uint8_t>(code).get(), length);
  if (code) GlobalFree(code);
  return out;
}

// The chain written as the program saves it. The parser compiles the first
// two formulas; the rest are the second's code with the row it reads moved
// on (the one place where the first two differ), which is what compiling
// each would give, in a fraction of the time.
bool WriteChain(const std::string& dos_path) {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
  int index = -1;
  bool ok = ws && DocAddWorksheet(doc, &index, ws, "Chain") && WorksheetSetNumber(ws, 0, 0, 0, 1.0) &&
            CompileRangeFormula(ws, nullptr, "A2=A1+1") == 1 && CompileRangeFormula(ws, nullptr, "A3=A2+1") == 1;
  std::vector<uint8_t> first = ok ? CodeAt(ws, 1) : std::vector<uint8_t>(), code = ok ? CodeAt(ws, 2) : first;
  size_t at = 0;
  while (at < code.size() && at < first.size() && code[at] == first[at]) ++at;
  ok = ok && first.size() == code.size() && at + 4 <= code.size();
  for (int32_t row = 3; ok && row <= kFormulas; ++row) {
    const int32_t read = row - 1;
    std::memcpy(code.data() + at, &read, sizeof read);
    ok = DefineRangeFormula(ws, Cell(row), code.data(), static_cast<uint16_t>(code.size())) == 1;
  }
  // Saved with its values, as the program saves a worksheet it has computed.
  ok = ok && RecalcRanges(ws, nullptr) == 1 && SaveDocumentFile(doc, dos_path.c_str()) == 1;
  delete doc;
  return ok;
}

class FormulaChainJourney : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    char pattern[] = "/tmp/qXXXXXX";  // a DOS name: eight letters at most
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    Journey::TearDown();
  }
  std::string dir_;
};

TEST_F(FormulaChainJourney, AnEditAtTheHeadOfSixtyThousandFormulasReachesTheTail) {
  const std::string file = win::HostPath::ToDos(dir_ + "/CHAIN.QDX");
  ASSERT_TRUE(WriteChain(file));
  Run(
      [] {
        ASSERT_TRUE(WaitFor("the chain's chart", [] { return static_cast<bool>(ChildByText(Frame(), "CHAIN.QDX")); }));
        ASSERT_TRUE(Menu({"View", "Spreadsheet..."}));
        HWND chooser = WaitForWindow("Select Spreadsheet Resource", "the spreadsheet list");
        ASSERT_TRUE(chooser);
        Click(Centre(ChildByText(chooser, "Display")));
        HWND sheet = nullptr;
        ASSERT_TRUE(WaitFor("the Chain window", [&] { return static_cast<bool>(sheet = SheetWindow("Chain")); }));
        EXPECT_EQ(ReferenceField(), "T1A1");
        double tail = 0;
        EXPECT_TRUE(CellNumber(sheet, "A60001", &tail));
        EXPECT_EQ(tail, kFormulas + 1);
        Shot("the chain opened");

        Type("100");
        Key(VK_RETURN);
        EXPECT_EQ(EntryText(), "100");
        Key(VK_F5);
        HWND go = WaitForWindow("Go To Cell", "Go To Cell");
        ASSERT_TRUE(go);
        Type("A60001");
        Key(VK_RETURN);
        EXPECT_EQ(ReferenceField(), "T1A60001");
        EXPECT_EQ(EntryText(), "=T1A60000+1");
        EXPECT_TRUE(CellNumber(sheet, "A60001", &tail));
        EXPECT_EQ(tail, kFormulas + 100);
        Shot("the tail after the edit");
        ExitProgram();
      },
      file);
}

}  // namespace
