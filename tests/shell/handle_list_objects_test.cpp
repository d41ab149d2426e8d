/*
 * Exercises the helpers that join handle lists to page objects: searching a list by object kind,
 * copying a list together with its item blocks, reading an object's paragraph settings and
 * formatting a number by a style record. The tests with page objects build them through a small
 * owner struct that frees them at the end. The copy test uses plain text blocks instead and makes
 * chosen allocations fail, comparing the count of global blocks before and after.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/HandleListObjects.h"
#include "chart/KindRecords.h"
#include "chart/PageObject.h"
#include "sheet/NumberFormat.h"
#include "shell/ObjectText.h"
#include "base/FontRecord.h"
#include "base/HandleList.h"
#include "win/base/Faults.h"
#include "win/kernel.h"
#include "win/user/MessageBox.h"
#include "win/kernel/DataLock.h"

namespace {

// Owns the document, the list nodes and the objects the nodes refer to. The list relies on a
// default HGLOBAL being 0, which means empty.
struct Objects {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  HGLOBAL list;
  ~Objects() {
    // The objects go first, while the nodes that name them still exist. Removing item 0 then frees
    // the nodes alone, and the document goes last.
    for (HGLOBAL n = list; n; n = HandleListNext(n)) PageObjFree(HandleListItem(n));
    HandleListRemove(&list, HGLOBAL());
    delete doc;
  }
  // Objects are appended, so the order of the calls is the order in which searches meet them. A
  // nonzero undo makes an undo copy.
  HGLOBAL Add(int kind, int undo = 0) {
    HGLOBAL o = CreatePageObject(doc, kind, 0, 0, undo);
    HandleListAppend(&list, o);
    return o;
  }
};

}  // namespace

TEST(HandleListObjects, NthOfKindCountsMatchesAndStops) {
  Objects o;
  HGLOBAL t1 = o.Add(OBJ_TEXT);
  HGLOBAL c1 = o.Add(OBJ_CURVE);
  HGLOBAL t2 = o.Add(OBJ_TEXT);
  HGLOBAL u = o.Add(OBJ_TEXT, 1);  // an undo copy: display kind 18
  HGLOBAL c2 = o.Add(OBJ_CURVE);
  // The index counts matches from 0, not nodes: t2 is the third node but text number 1.
  EXPECT_EQ(HandleListNthOfKind(o.list, OBJ_TEXT, 0, HLK_RAW_KIND), t1);
  EXPECT_EQ(HandleListNthOfKind(o.list, OBJ_TEXT, 1, HLK_RAW_KIND), t2);
  EXPECT_EQ(HandleListNthOfKind(o.list, OBJ_TEXT, 2, HLK_RAW_KIND), u);
  // By display kind the undo copy is no longer a text, so only t1 and t2 match and index 2 finds
  // nothing.
  EXPECT_EQ(HandleListNthOfKind(o.list, OBJ_TEXT, 2, HLK_DISPLAY_KIND), 0);
  EXPECT_EQ(HandleListNthOfKind(o.list, DISPLAY_UNDO_COPY, 0, HLK_DISPLAY_KIND), u);
  EXPECT_EQ(HandleListNthOfKind(o.list, OBJ_CURVE, 1, HLK_RAW_KIND), c2);
  // The stop item ends the walk before it.
  EXPECT_EQ(HandleListNthOfKind(o.list, OBJ_CURVE, 1, MAKELONG(HLK_RAW_KIND, c2.Word())), 0);
  // The high word holds the stop item. c1 lies before t2 and is still found, while the line above
  // stops at c2 itself and gives 0.
  EXPECT_EQ(HandleListNthOfKind(o.list, OBJ_CURVE, 0, MAKELONG(HLK_RAW_KIND, t2.Word())), c1);
  EXPECT_EQ(HandleListNthOfKind(o.list, OBJ_TEXT, 0, 0), 0);
  EXPECT_EQ(FirstCurveInList(o.list), c1);
  // The search starts at the node it is given: two steps on is the node of t2, past c1.
  EXPECT_EQ(FirstCurveInList(HandleListNext(HandleListNext(o.list))), c2);
  EXPECT_EQ(FirstCurveInList(HGLOBAL()), 0);
}

TEST(HandleListObjects, DuplicateCopiesItemBlocks) {
  HGLOBAL list;
  const char* texts[] = {"alpha", "beta"};
  for (const char* t : texts) {
    // One byte more than the text, for its terminator.
    HGLOBAL b = GlobalAlloc(GHND, std::strlen(t) + 1);
    std::strcpy(DataLock<char>(b).get(), t);
    HandleListAppend(&list, b);
  }
  HGLOBAL copy = HandleListDuplicate(list);
  ASSERT_EQ(HandleListCount(copy), 2);
  for (int i = 0; i < 2; ++i) {
    HGLOBAL b = HandleListNth(copy, i);
    // The handles must differ while the texts agree, so the copy has blocks of its own and can be
    // freed without touching the source list.
    EXPECT_NE(b, HandleListNth(list, i));
    EXPECT_STREQ(DataLock<const char>(b).get(), texts[i]);
  }
  HandleListFreeAll(&copy);

  // The second copy fails: nothing made so far is left over.
  size_t blocks = win::GlobalBlockCount();
  // Catches the message box that a failed copy raises and answers it, so the test does not wait
  // for a user.
  win::test::MessageBoxRecorder rec;
  rec.Answer(IDOK);
  win::faults::FailNth(win::faults::Kind::Global, 3);  // copy, node, copy
  EXPECT_EQ(HandleListDuplicate(list), 0);
  EXPECT_EQ(win::GlobalBlockCount(), blocks);
  EXPECT_EQ(rec.Boxes().size(), 1u);
  // A node that fails frees its copy too, silently.
  win::faults::FailNth(win::faults::Kind::Global, 4);
  // The fourth allocation is the node for "beta", whose block was already copied but is not yet in
  // the list. The box count stays at 1.
  EXPECT_EQ(HandleListDuplicate(list), 0);
  EXPECT_EQ(win::GlobalBlockCount(), blocks);
  EXPECT_EQ(rec.Boxes().size(), 1u);
  win::faults::Reset();
  HandleListFreeAll(&list);
}

TEST(ObjectParagraph, AttributeBlockOrDefaults) {
  Objects o;
  HGLOBAL text = o.Add(OBJ_TEXT);
  StyleAttrs attrs;
  // The attributes are fetched into a local record, changed there and stored back with
  // PageObjSetAttrs.
  ASSERT_EQ(PageObjGetAttrs(text, &attrs), 1);
  attrs.paragraph.lineSpacing = 480;
  attrs.paragraph.spaceBefore = 120;
  attrs.paragraph.alignment = 3;
  PageObjSetAttrs(text, attrs);
  ParagraphLayout p;
  EXPECT_EQ(GetObjectParagraph(text, &p), 1);
  EXPECT_EQ(p.lineSpacing, 480);
  EXPECT_EQ(p.spaceBefore, 120);
  EXPECT_EQ(p.alignment, 3);

  // No object: the defaults.
  std::memset(&p, 0x55, sizeof p);
  // The 0x55 fill makes sure that a field left unwritten can't pass for a default. The result 0
  // tells that the values are defaults.
  EXPECT_EQ(GetObjectParagraph(HGLOBAL(), &p), 0);
  EXPECT_EQ(p.lineSpacing, 360);
  EXPECT_EQ(p.spaceBefore, 0);
  EXPECT_EQ(p.spaceAfter, 0);
  EXPECT_EQ(p.autoFlag, 1);
  EXPECT_EQ(p.alignment, 0);
}

TEST(StyledNumber, FormatOfTheAttributeRecord) {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  if (!doc->numberFormats) doc->numberFormats = BuildDefaultNumberFormats();
  int two = FindNumberFormat(doc->numberFormats, "0.00");
  ASSERT_GE(two, 0);
  StyleAttrs attrs{};
  // The record holds the format's index in one byte.
  attrs.numberFormat = static_cast<uint8_t>(two);
  char text[128], second[32];
  FormatStyledNumber(doc, text, sizeof text, second, sizeof second, &attrs, 3.14159);
  EXPECT_STREQ(text, "3.14");
  EXPECT_STREQ(second, "");
  // Cut to the buffer.
  FormatStyledNumber(doc, text, 3, second, sizeof second, &attrs, 3.14159);
  // The size of 3 includes the terminator, which leaves room for two characters.
  EXPECT_STREQ(text, "3.");
  // No such format: General.
  attrs.numberFormat = 250;
  FormatStyledNumber(doc, text, sizeof text, second, sizeof second, &attrs, 2.5);
  EXPECT_STREQ(text, "2.5");
  delete doc;
}
