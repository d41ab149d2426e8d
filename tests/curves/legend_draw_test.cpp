// Legends drawn from the collected entries on the trace page: the size of a
// legend without entries, the order of inverted entries, swatches without an
// outline, the page drawing's legend slot.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chart/LegendDrawer.h"
#include "chart/ObjectList.h"
#include "axes/LegendCollector.h"
#include "axes/LegendDraw.h"
#include "shell/ObjectText.h"
#include "tests/curves/CurveFixture.h"

namespace {

// SetUp creates the legend object and calls LegendBegin before a test adds entries, so a test
// first calls Add and Edit, then Draw, and reads the result from the trace.
class LegendDrawTest : public CurveDrawTest {
 protected:
  void SetUp() override {
    CurveDrawTest::SetUp();
    RegisterLegendServices();
    legend = DocNewObject(doc.doc, OBJ_LEGEND, 0, 0, 0);
    LegendBegin(doc.doc);
  }
  void TearDown() override {
    // The collected entries are dropped while the base fixture is still up, so none carry over
    // into the next test.
    LegendReset();
    CurveDrawTest::TearDown();
  }
  template <class Change>
  void Edit(Change edit) {
    // The lock ends with this helper, so the record is released again before Draw runs.
    DataLock<LegendRecord> l(PageObjGetData(legend));
    edit(l.get());
  }
  void Add(LegendKind kind, const char* text, uint16_t frameFlags = 0) {
    ElementAttrs attrs{};
    attrs.attrs.flags = frameFlags;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_GE(AddLegendEntry(doc.doc, attrs, kind, text), 0);
  }
  void Draw() { DrawLegendObject(doc.doc, doc.graph, legend); }
  std::string Texts() const {
    std::string out;
    // The bar ends each text, so one string comparison checks both order and count.
    for (const auto& e : trace.Calls("TextOut")) out += e.text + "|";
    return out;
  }
  Doc doc;
  HGLOBAL legend;
};

TEST_F(LegendDrawTest, WithoutEntriesOrTitleItIsItsMarginsAlone) {
  Edit([](LegendRecord* l) { l->title[0] = 0; });
  Draw();
  DataLock<LegendRecord> l(PageObjGetData(legend));
  EXPECT_EQ(int32_t{l->view.scaleX}, 180);
  EXPECT_EQ(int32_t{l->view.scaleY}, 180);
  EXPECT_EQ(PageObjHitCount(legend), 8);  // the frame's handles
}

TEST_F(LegendDrawTest, InvertedOrderPutsTheLastEntryFirst) {
  Add(LegendKind::Fill, "North");
  Add(LegendKind::Fill, "South");
  Add(LegendKind::Fill, "East");
  Edit([](LegendRecord* l) {
    // With the title emptied, the TextOut calls come from the entries alone.
    l->title[0] = 0;
    l->orderFlags = 0x02;
  });
  Draw();
  EXPECT_EQ(Texts(), "East|South|North|");
}

TEST_F(LegendDrawTest, OneRowGivesEachEntryItsColumn) {
  Add(LegendKind::Fill, "North");
  Add(LegendKind::Fill, "South");
  Edit([](LegendRecord* l) {
    l->title[0] = 0;
    l->layout = 1;
  });
  Draw();
  const auto texts = trace.Calls("TextOut");
  ASSERT_EQ(texts.size(), 2u);
  // The second argument of TextOut is y and the first is x, so equal y with growing x means side
  // by side.
  EXPECT_EQ(texts[0].args[1], texts[1].args[1]);  // one row
  EXPECT_LT(texts[0].args[0], texts[1].args[0]);
}

TEST_F(LegendDrawTest, ASwatchWithoutAFrameStyleHasNoOutline) {
  Add(LegendKind::Fill, "plain");
  Add(LegendKind::Fill, "framed", 1 << SA_FRAME_STYLE_SHIFT);
  Edit([](LegendRecord* l) { l->title[0] = 0; });
  Draw();
  // The two swatches come last.
  const auto polygons = trace.Calls("Polygon");
  // Other polygons may come earlier, so the swatches are counted from the end: n - 2 is "plain", n
  // - 1 is "framed".
  ASSERT_GE(polygons.size(), 2u);
  const size_t n = polygons.size();
  EXPECT_EQ(polygons[n - 2].pen.lopnStyle, static_cast<UINT>(PS_NULL));
  EXPECT_NE(polygons[n - 1].pen.lopnStyle, static_cast<UINT>(PS_NULL));
}

}  // namespace
