// Every truncation and 2,000 fixed-seed mutants of an older chart file
// through the document reader: each answers, a failure shows one of the
// system's own messages and empties its document, an open document's image
// stays byte for byte, and no handle is left behind.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ImportFuzz.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "docio/DocumentFile.h"
#include "shell/CurveProcessing.h"
#include "tests/docio/DocumentImage.h"
#include "tests/docio/OlderChartFixtures.h"
#include "win/base/Census.h"
#include "win/kernel/DataLock.h"

namespace {

class OlderChartFuzzTest : public DocioTest {};

TEST_F(OlderChartFuzzTest, OlderChart) {
  std::filesystem::current_path(StartDir());
  RegisterCurveProcessing();
  RegisterCurveData();
  RegisterCurveRoles();
  Put("Sales.dat", older_fixtures::SalesData());
  // A graph type without histogram processing: the reading is what is fuzzed.
  const std::string fixture = older_fixtures::Fixture(2);
  const std::vector<std::string> messages = {
      "Unexpected end-of-file encountered!", "Unknown object encountered", "Insufficient memory",
      "Incompatible file version.",          "Unknown file format.",       "File "};
  const auto before = win::CensusSnapshot();
  ChartDoc* open = NewChartDoc(nullptr, 0);
  ASSERT_EQ(ReadDocument(open, Put("OPEN.CHT", fixture).c_str()), 1);
  const std::string openImage = DocumentImage(open);
  std::mt19937 rng(20261228);
  auto run = [&](const std::string& bytes) {
    const std::string path = Put("FUZZ.CHT", bytes);
    ChartDoc* doc = NewChartDoc(nullptr, 0);
    win::test::MessageBoxRecorder boxes;
    // A moved data file is kept without data.
    boxes.OnUnscripted([](const win::test::RecordedBox& b, const std::string&) {
      return (b.style & MB_TYPEMASK) == MB_YESNOCANCEL ? IDNO : IDOK;
    });
    const int result = ReadDocument(doc, path.c_str());
    if (result == 0) {
      EXPECT_FALSE(boxes.Boxes().empty()) << "a failure without a message, " << bytes.size() << " bytes";
      EXPECT_EQ(DocObjectTotal(doc), 0);
      EXPECT_EQ(DocWorksheetCount(doc), 0);
    }
    for (const auto& b : boxes.Boxes()) {
      bool known = false;
      for (const std::string& m : messages) known = known || b.text.rfind(m, 0) == 0;
      EXPECT_TRUE(known) << b.text;
    }
    DocDeleteContents(doc);
    delete doc;
  };
  for (size_t n = 0; n < fixture.size(); ++n) run(fixture.substr(0, n));
  for (int i = 0; i < 2000; ++i) run(Mutate(fixture, &rng));
  EXPECT_TRUE(DocumentImage(open) == openImage);
  DocDeleteContents(open);
  delete open;
  auto after = win::CensusSnapshot();
  for (const char* kind : {"global", "gdi", "window"})
    EXPECT_EQ(after[kind], before.count(kind) ? before.at(kind) : 0) << kind;
}

}  // namespace
