// Every truncation and 2,000 fixed-seed mutants of an older chart file of
// each object-header form: the read answers, a failure shows the reader's
// own messages, and every block it took is given back.
#include <random>
#include <string>
#include <vector>

#include "ImportFuzz.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "dialogs/ElementAttrs.h"
#include "docio/DocumentFile.h"
#include "tests/docio/OlderFixtures.h"
#include "win/kernel/Memory.h"

namespace {

// Feeds damaged older charts from memory to ReadNativeDocument, one fixture for each version
// number. SetUp registers the curve roles and element overrides before a read takes place. Fuzz
// then gives each input a new document and box log, checks the messages shown, and compares the
// global block count once the document is gone.
class OlderDocumentFuzzTest : public DocioTest {
 protected:
  void SetUp() override {
    DocioTest::SetUp();
    RegisterCurveRoles();
    RegisterElementOverrides();
  }
  void Fuzz(long version) {
    const std::string fixture = older_fixtures::Chart(version);
    const std::vector<std::string> messages = {"Unexpected end-of-file encountered!", "Unknown object encountered",
                                               "Incompatible file version.", "Unknown file format.",
                                               "Insufficient memory", "Failed to reconnect", "Failed to read OLE",
                                               "Cannot open ", "Number format template not valid."};
    std::mt19937 rng(20261228);
    auto run = [&](const std::string& bytes) {
      // Counted before the document is made, so the check at the end covers the document's own
      // blocks as well as those the read took. Each run counts afresh, so one leak is not reported
      // again for the inputs after it.
      const size_t blocks = win::GlobalBlockCount();
      ChartDoc* doc = NewChartDoc(nullptr, 0);
      DocDeleteContents(doc);
      {
        BoxLog boxes;
        const int ok = ReadNativeDocument(doc, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "OLD.ZGX");
        if (!ok) {
          EXPECT_FALSE(boxes.Texts().empty()) << bytes.size() << " bytes";
        }
        for (const std::string& text : boxes.Texts()) {
          bool known = false;
          // A search from position 0 can match only at the start, so "Cannot open " accepts
          // whatever file name follows it.
          for (const std::string& m : messages) known = known || text.rfind(m, 0) == 0;
          EXPECT_TRUE(known) << text;
        }
      }
      DocDeleteContents(doc);
      delete doc;
      ASSERT_EQ(win::GlobalBlockCount(), blocks) << bytes.size() << " bytes";
    };
    // Lengths 0 to size - 1: the empty input is tried here, the whole fixture is not.
    for (size_t n = 0; n < fixture.size(); ++n) run(fixture.substr(0, n));
    for (int i = 0; i < 2000; ++i) run(Mutate(fixture, &rng));
  }
};

TEST_F(OlderDocumentFuzzTest, FourByteObjectHeaders) { Fuzz(110000); }
TEST_F(OlderDocumentFuzzTest, EightByteObjectHeaders) { Fuzz(200000); }
TEST_F(OlderDocumentFuzzTest, FullObjectHeaders) { Fuzz(200004); }

}  // namespace
