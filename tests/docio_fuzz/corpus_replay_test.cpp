// Files that once crashed a reader, hung it or made it take gigabytes, kept
// in data/ with what reading each must now answer (data/expected): the
// result, the boxes it shows, and no more than a bounded time and memory.
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ImportFuzz.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "dialogs/ElementAttrs.h"
#include "docio/DocumentFile.h"
#include "docio/SheetImport.h"
#include "win/kernel/Memory.h"
#include "win/test/Watchdog.h"

namespace {

struct Expected {
  std::string file;
  int result;
  std::vector<std::string> boxes;  // the first words of each, in order
};

// "a | b" as {"a", "b"}; "-" as none.
std::vector<std::string> BoxList(const std::string& field) {
  std::vector<std::string> boxes;
  if (field == "-") return boxes;
  for (size_t from = 0;;) {
    const size_t bar = field.find(" | ", from);
    boxes.push_back(field.substr(from, bar - from));
    if (bar == std::string::npos) return boxes;
    from = bar + 3;
  }
}

std::vector<Expected> ReadExpected() {
  std::ifstream in(std::string(QDV_TEST_DATA) + "/expected");
  std::vector<Expected> all;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Expected e;
    std::string boxes;
    fields >> e.file >> e.result;
    std::getline(fields >> std::ws, boxes);
    e.boxes = BoxList(boxes);
    all.push_back(e);
  }
  return all;
}

long PeakResidentKb() {
  rusage use{};
  ::getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss;
}

class CorpusReplayTest : public DocioTest {
 protected:
  void SetUp() override {
    DocioTest::SetUp();
    RegisterCurveRoles();
    RegisterElementOverrides();
  }
  // The file through the reader its extension names.
  int Read(const std::string& file) {
    std::ifstream in(std::string(QDV_TEST_DATA) + "/" + file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = Put(file, bytes);
    const std::string ext = std::filesystem::path(file).extension().string();
    if (ext == ".qdx") {
      ChartDoc* doc = NewChartDoc(nullptr, 0);
      DocDeleteContents(doc);
      const int result = ReadDocument(doc, path.c_str());
      DocDeleteContents(doc);
      delete doc;
      return result;
    }
    Worksheet* sheet = WorksheetCreate("", kNoDataFile, 1);
    int result = -1;
    if (ext == ".wk1" || ext == ".wk3") result = ImportLotusFile(path.c_str(), sheet);
    if (ext == ".xls") result = ImportExcelFile(path.c_str(), sheet);
    if (ext == ".dif") result = ImportDifFile(path.c_str(), sheet);
    WorksheetDelete(sheet);
    return result;
  }
};

TEST_F(CorpusReplayTest, EveryReproducerReadsWithItsBoxesInBoundedTimeAndMemory) {
  const std::vector<Expected> expected = ReadExpected();
  ASSERT_FALSE(expected.empty());
  // Every file of the folder has its line.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QDV_TEST_DATA)) {
    if (entry.path().filename() == "expected") continue;
    ++files;
    bool listed = false;
    for (const Expected& e : expected) listed = listed || e.file == entry.path().filename();
    EXPECT_TRUE(listed) << entry.path().filename() << " has no line in data/expected";
  }
  EXPECT_EQ(files, expected.size());
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    const size_t blocks = win::GlobalBlockCount();
    const long peak = PeakResidentKb();
    win::test::Watchdog dog(60);
    BoxLog boxes;
    EXPECT_EQ(Read(e.file), e.result);
    const std::vector<std::string> texts = boxes.Texts();
    std::string shown;
    for (const std::string& text : texts) shown += text + " | ";
    EXPECT_EQ(texts.size(), e.boxes.size()) << shown;
    for (size_t i = 0; i < texts.size() && i < e.boxes.size(); ++i)
      EXPECT_EQ(texts[i].rfind(e.boxes[i], 0), 0u) << texts[i];
    // The files hold a few kilobytes of cells at most.
    EXPECT_LT(PeakResidentKb() - peak, 256 * 1024) << "kB more at the peak";
    EXPECT_EQ(win::GlobalBlockCount(), blocks);
  }
}

}  // namespace
