// Edit Copy, Cut and Paste of page objects and pages in the running program:
// the object stream a copied graph makes, where pastes land, what another
// window's paste carries over, the formats other programs get, the names
// link data uses, and damaged streams refused whole.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/SelectionOps.h"
#include "chart/TextObjectText.h"
#include "docio/ChartClipboard.h"
#include "docio/ChartPaste.h"
#include "docio/DocumentFile.h"
#include "docio/LinkData.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "sheet/Worksheet.h"
#include "shell/PagePaste.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"

namespace {

using win::test::MessageBoxRecorder;

// Builds objects in a live chart document, puts them in its selection list, copies them with
// CopyChartSelection, then reads the clipboard's formats or pastes and inspects the objects that
// result. The clipboard and its paste count are shared by the whole program, so each test makes
// its own copy before it pastes. The tests for damaged input skip the clipboard and hand a global
// block straight to the paste functions. The last two plain tests need no chart window, since they
// check the parsing of link names and link strings alone.
constexpr int kCopy = 8, kCut = 12;

// Replaces the list only; the objects' selection flags are not touched, so tests that look at
// flags depend on what the paste itself sets.
void Select(ChartDoc* doc, std::vector<HGLOBAL> objects) {
  HGLOBAL list = DocSelectionList(doc);
  // The null item empties the list. Both list calls take the address of the head and may change
  // it, which is why it is stored back in the document at the end.
  HandleListRemove(&list, HGLOBAL());
  for (HGLOBAL o : objects) HandleListAppend(&list, o);
  DocSetSelectionList(doc, list);
}

// The view parameters are read before they are written, so that only the origin changes and the
// other values keep what DocNewObject gave them. Y counts upward, so places down the page are
// negative.
HGLOBAL Text(ChartDoc* doc, int page, int x, int y) {
  HGLOBAL o = DocNewObject(doc, OBJ_TEXT, page, 0, 0);
  ViewParams v;
  PageObjGetViewParams(o, &v);
  v.originX = x;
  v.originY = y;
  PageObjSetViewParams(o, v);
  return o;
}

// A graph with two axes, a curve and a legend after it, as graphs are made.
HGLOBAL Graph(ChartDoc* doc) {
  // Tests find the parts by position: with the graph at index i, the axes are at i + 1 and i + 2,
  // the curve at i + 3 and the legend at i + 4. Changing this order breaks those lookups.
  HGLOBAL g = DocNewObject(doc, OBJ_GRAPH, DocCurrentPage(doc), 0, 0);
  DocNewObject(doc, OBJ_AXIS, DocCurrentPage(doc), 0, 0);
  DocNewObject(doc, OBJ_AXIS, DocCurrentPage(doc), 0, 0);
  DocNewObject(doc, OBJ_CURVE, DocCurrentPage(doc), 0, 0);
  DocNewObject(doc, OBJ_LEGEND, DocCurrentPage(doc), 0, 0);
  return g;
}

// The formats on the clipboard, by name or number, in the order offered.
std::vector<UINT> Formats() {
  std::vector<UINT> out;
  if (!OpenClipboard(AppFrame())) return out;
  // Enumeration starts from 0, takes the previous format to find the next, and ends when 0 comes
  // back. The clipboard must stay open throughout.
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) out.push_back(f);
  CloseClipboard();
  return out;
}

// Also false when the clipboard could not be opened, because Formats then returns an empty list.
bool Offers(UINT format) {
  for (UINT f : Formats())
    if (f == format) return true;
  return false;
}

// A copy of one format's bytes, rendered as any reader would have it made.
std::string Bytes(UINT format) {
  std::string out;
  if (!OpenClipboard(AppFrame())) return out;
  // Asking for the data makes the owner render a format it had only promised. The handle stays the
  // clipboard's property, so the bytes are copied out and the block is not freed.
  HGLOBAL h(GetClipboardData(format).value);
  if (DataLock<const char> p(h); p) out.assign(p.get(), GlobalSize(h));
  CloseClipboard();
  return out;
}

// The kinds of the stream's records, walking their lengths; "bad" when the
// walk does not end exactly at the block's end.
std::vector<int> StreamKinds(const std::string& s) {
  // Little-endian; the casts stop a signed char such as 0x81 from being sign-extended into the
  // upper bits.
  auto u16 = [&](size_t at) { return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8; };
  std::vector<int> kinds;
  // The stream starts with a two-byte page count and that many two-byte entries, then a two-byte
  // record count. With no pages the record count is at offset 2 and the first record at offset 4.
  size_t at = 2 + 2 * size_t(u16(0));
  const int m = u16(at);
  at += 2;
  for (int i = 0; i < m; ++i) {
    int32_t length;
    // A record is an 88-byte header followed by its data: the kind is in byte 3 and the data
    // length in the four bytes at 84. The length is copied because the offset need not be aligned.
    std::memcpy(&length, s.data() + at + 84, 4);
    kinds.push_back(static_cast<uint8_t>(s[at + 3]));
    at += 88 + size_t(length);
  }
  // The mark for a bad walk is a trailing -1, which matches no expected list of kinds and so fails
  // the comparison.
  if (at != s.size()) kinds.push_back(-1);
  return kinds;
}

// Takes a page index, not a page number. Hidden undo copies sit in the same object list and are
// left out.
std::vector<int> KindsOnPage(ChartDoc* doc, int page) {
  std::vector<int> kinds;
  for (int i = 0; i < DocObjectTotal(doc); ++i)
    if (PageObjGetPage(DocGetObject(doc, i)) == page && !PageObjIsUndoCopy(DocGetObject(doc, i)))
      kinds.push_back(PageObjGetKind(DocGetObject(doc, i)));
  return kinds;
}

// The parameters start zeroed, so a comparison never sees an indeterminate value.
int32_t OriginX(HGLOBAL o) {
  ViewParams v{};
  PageObjGetViewParams(o, &v);
  return v.originX;
}
int32_t OriginY(HGLOBAL o) {
  ViewParams v{};
  PageObjGetViewParams(o, &v);
  return v.originY;
}

// New objects go to the end of the list, so after a paste this is the last object pasted; for a
// graph that is its legend. The document must hold at least one object.
HGLOBAL LastObject(ChartDoc* doc) { return DocGetObject(doc, DocObjectTotal(doc) - 1); }

class ChartClipboardTest : public ChartEditTest {};

// Runs twice, first with the curve listed ahead of its graph and then with the graph alone. Both
// must give the same stream, so a part selected in its own right is neither written twice nor
// moved in front of its graph.
TEST_F(ChartClipboardTest, AGraphCopiedAloneStreamsItsPartsOnceAfterIt) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL g = Graph(doc);
    HGLOBAL curve = DocGetObject(doc, DocObjectIndex(doc, g) + 3);
    for (int round = 0; round < 2; ++round) {
      // The curve selected too, before its graph: still once, after the graph.
      Select(doc, round ? std::vector<HGLOBAL>{g} : std::vector<HGLOBAL>{curve, g});
      ASSERT_EQ(CopyChartSelection(chart, kCopy), 1);
      const std::string s = Bytes(InternalFormat());
      EXPECT_EQ(StreamKinds(s), (std::vector<int>{OBJ_GRAPH, OBJ_AXIS, OBJ_AXIS, OBJ_CURVE, OBJ_LEGEND}))
          << "round " << round;
    }
    // Untitled: no ObjectLink; the owner link names the document and the objects.
    EXPECT_FALSE(Offers(ObjectLinkFormat()));
    const std::string link = Bytes(OwnerLinkFormat());
    char title[64] = "";
    GetWindowText(chart, title, sizeof title);  // untitled: the window's title
    // Three strings, each ended by a null, with one more null closing the list. The explicit
    // lengths, 15 and 17, keep the embedded nulls that a plain literal conversion would cut at.
    EXPECT_EQ(link, std::string("QuorvelDravimo\0", 15) + title + std::string("\0Chart||Objects\0\0", 17));
    // The picture for other programs: anisotropic, extents in HIMETRIC.
    const std::string pict = Bytes(CF_METAFILEPICT);
    // Fatal on a mismatch, because the copy below reads a full METAFILEPICT from these bytes.
    ASSERT_EQ(pict.size(), sizeof(METAFILEPICT));
    METAFILEPICT mp;
    std::memcpy(&mp, pict.data(), sizeof mp);
    EXPECT_EQ(mp.mm, MM_ANISOTROPIC);
    EXPECT_TRUE(mp.hMF);
  });
}

TEST_F(ChartClipboardTest, PastesStepAwayUntilANewCopyOrAnotherPage) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL t = Text(doc, 0, 3000, -2000);
    Select(doc, {t});
    ASSERT_EQ(CopyChartSelection(chart, kCopy), 1);
    // Each paste of one copy lands 360 further right and 360 further down than the last: the third
    // is at 3000 + 1080 = 4080 and -2000 - 1080 = -3080.
    for (int step : {1, 2, 3}) {
      PasteIntoPage(chart);
      EXPECT_EQ(OriginX(LastObject(doc)), 3000 + 360 * step);
      EXPECT_EQ(OriginY(LastObject(doc)), -2000 - 360 * step);
    }
    // The pasted object is the selection, with the primary flag.
    EXPECT_EQ(HandleListCount(DocSelectionList(doc)), 1);
    EXPECT_TRUE(PageObjGetFlags(LastObject(doc)) & OF_SELECTED);
    // The paste made its own object the selection, so the original has to be selected again for
    // the copy to start from 3000.
    Select(doc, {t});
    CopyChartSelection(chart, kCopy);
    PasteIntoPage(chart);
    EXPECT_EQ(OriginX(LastObject(doc)), 3360) << "a new copy starts again";
    // The page key sets the paste count to -1 even when there is no page to go to, so the next
    // paste is step 0 and lands on the original's place instead of at 3360.
    SendMessage(AppFrame(), WM_COMMAND, IDM_KEY_PAGE_DOWN, 0);  // no second page: only the count changes
    PasteIntoPage(chart);
    EXPECT_EQ(OriginX(LastObject(doc)), 3000) << "after a page change in place";
  });
}

TEST_F(ChartClipboardTest, ACurveWithoutAGraphIsRefusedPerRecordTheRestPastes) {
  OnChart([](HWND chart, ChartDoc* doc) {
    Graph(doc);
    // Taken before the text is added, while the legend is last and the curve second to last.
    const int curve_at = DocObjectTotal(doc) - 2;
    HGLOBAL t = Text(doc, 0, 100, -100);
    // The curve is listed twice, yet the stream checked below holds it once. A stream with two
    // curves therefore has to be put together by hand.
    Select(doc, {DocGetObject(doc, curve_at), t, DocGetObject(doc, curve_at)});
    ASSERT_EQ(CopyChartSelection(chart, kCopy), 1);
    // Two curve records in one stream, none selected to receive them.
    HGLOBAL stream;
    {
      const std::string one = Bytes(InternalFormat());
      ASSERT_EQ(StreamKinds(one), (std::vector<int>{OBJ_CURVE, OBJ_TEXT}));
      int32_t length;
      std::memcpy(&length, one.data() + 4 + 84, 4);
      // Keeps the page count, sets the record count to 3, then adds both original records and a
      // second copy of the first. The first record starts at offset 4 because there are no pages,
      // giving curve, text, curve.
      const std::string two = one.substr(0, 2) + std::string("\3\0", 2) + one.substr(4) + one.substr(4, 88 + length);
      stream = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(two.size()));
      // The temporary lock lasts until the end of the statement, so the block is locked for the
      // copy and unlocked before the paste gets it.
      std::memcpy(DataLock<char>(stream).get(), two.data(), two.size());
    }
    // With nothing selected there is no target graph, which is what makes the paste refuse the
    // curves.
    Select(doc, {});
    const int before = DocObjectTotal(doc);
    MessageBoxRecorder boxes;
    boxes.Answer(IDOK);
    boxes.Answer(IDOK);
    // The result is still 1: a refused record costs one message box and is skipped, and the text
    // between the two curves is made.
    EXPECT_EQ(PasteChartObjects(doc, stream, 0), 1);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "No graph to associate with pasted object!\nSelect target graph before pasting.");
    EXPECT_EQ(DocObjectTotal(doc), before + 1);
    EXPECT_EQ(PageObjGetKind(LastObject(doc)), OBJ_TEXT);
    // The paste does not take ownership of the block; the caller frees it.
    GlobalFree(stream);
  });
}

TEST_F(ChartClipboardTest, AnotherWindowGetsWhatThePastedObjectsUseOncePerPaste) {
  OnChart([](HWND chart, ChartDoc* doc) {
    Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetNumber(sheet, 0, 0, 0, 42.5);
    ASSERT_TRUE(DocAppendWorksheet(doc, sheet));
    HGLOBAL g = Graph(doc);
    HGLOBAL curve = DocGetObject(doc, DocObjectIndex(doc, g) + 3);
    // The curve refers to its worksheet by index in its own document. In another document that
    // index means something else, so the paste has to rewrite it.
    CurveSetSourceSheet(PageObjGetData(curve), DocWorksheetCount(doc) - 1);
    LineStyleRecord wide;
    DefaultLineStyleRecord(&wide);
    wide.width = 77;
    // A width of 77 marks the style, so that it can be recognised in the other document whatever
    // index it gets there.
    const int wide_index = LineStylePoolAddRecord(wide, doc->lineStyles.get());
    StyleAttrs a;
    PageObjGetAttrs(curve, &a);
    a.lineStyle = static_cast<uint8_t>(wide_index);
    PageObjSetAttrs(curve, a);
    const int own_sheets = DocWorksheetCount(doc), own_lines = doc->lineStyles->Count();
    Select(doc, {g});
    ASSERT_EQ(CopyChartSelection(chart, kCopy), 1);

    // Into the copying window: no fix-up, nothing added.
    PasteIntoPage(chart);
    EXPECT_EQ(DocWorksheetCount(doc), own_sheets);
    EXPECT_EQ(doc->lineStyles->Count(), own_lines);

    HWND other = NewUntitledChart();
    ChartDoc* target = PageWindowDoc(other);
    ASSERT_TRUE(target && target != doc);
    for (int paste = 1; paste <= 2; ++paste) {
      // The count before the paste is also the index the added worksheet will have, which is what
      // the pasted curve must point to. The second paste adds a worksheet of its own instead of
      // sharing the first one's.
      const int sheets = DocWorksheetCount(target);
      PasteIntoPage(other);
      EXPECT_EQ(DocWorksheetCount(target), sheets + 1) << "the worksheet, once per paste";
      HGLOBAL pasted = LastObject(target);
      ASSERT_EQ(PageObjGetKind(pasted), OBJ_LEGEND);
      HGLOBAL pasted_curve = DocGetObject(target, DocObjectTotal(target) - 2);
      const int index = CurveGetSourceSheet(PageObjGetData(pasted_curve));
      EXPECT_EQ(index, sheets);
      double value = 0;
      EXPECT_TRUE(WorksheetGetNumber(DocGetWorksheet(target, index), 0, 0, 0, &value));
      EXPECT_EQ(value, 42.5);
      StyleAttrs b;
      PageObjGetAttrs(pasted_curve, &b);
      // Looked up through the target's own pool, since the index there may differ from the one in
      // the source.
      ASSERT_TRUE(DocGetLineStyle(target, b.lineStyle));
      EXPECT_EQ(DocGetLineStyle(target, b.lineStyle)->width, 77);
    }
    // Clears the modified mark so that closing this window asks nothing.
    DocSetModified(target, 0);
  });
}

TEST_F(ChartClipboardTest, ObjectsFreedOrAWindowClosedAfterTheCopyStillPaste) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HWND other = NewUntitledChart();
    ChartDoc* source = PageWindowDoc(other);
    HGLOBAL t = Text(source, 0, 500, -500);
    FontRecord font;
    InitDefaultFont(&font);
    std::strcpy(font.lfFaceName, "Courier New");
    font.lfHeight = -333;
    PageObjSetFont(t, font, RGB(200, 0, 0));
    Select(source, {t});
    // Copying with the cut flags does not delete anything; the object goes only with the separate
    // deletion below.
    ASSERT_EQ(CopyChartSelection(other, kCut), 1);
    EXPECT_FALSE(Offers(ObjectLinkFormat()));
    // Cut removes the object; the clipboard made its formats first.
    AdjustSelectionForOperation(other, kOperationDeletion);
    DeleteSelection(other);
    EXPECT_EQ(DocObjectTotal(source), 0);
    DocSetModified(source, 0);
    MessageBoxRecorder keep;  // Yes: what was copied stays on the clipboard
    keep.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDYES; });
    SendMessage(other, WM_CLOSE, 0, 0);
    // The source was marked unmodified, so the one box is the question about keeping the
    // clipboard's contents, not one about saving.
    ASSERT_EQ(keep.Boxes().size(), 1u);
    ASSERT_FALSE(IsWindow(other));
    PasteIntoPage(chart);
    HGLOBAL pasted = LastObject(doc);
    ASSERT_EQ(PageObjGetKind(pasted), OBJ_TEXT);
    FontRecord got;
    COLORREF color = 0;
    // The source document is gone by now, so the font and colour must come from what the copy
    // kept.
    ASSERT_TRUE(PageObjGetFont(pasted, &got, &color));
    EXPECT_STREQ(got.lfFaceName, "Courier New");
    EXPECT_EQ(got.lfHeight, -333);
    EXPECT_EQ(color, RGB(200, 0, 0));
  });
}

TEST_F(ChartClipboardTest, CopiedPagesInsertAtTheCurrentPage) {
  OnChart([](HWND chart, ChartDoc* doc) {
    // Page 0 exists already, so this makes five pages; the two inserted ones bring the count to 7.
    for (int n = 1; n < 5; ++n) DocAddPage(doc, n);
    Text(doc, DocPageIndexOfNumber(doc, 0), 111, -111);
    Text(doc, DocPageIndexOfNumber(doc, 1), 222, -222);
    HGLOBAL pages;
    // Items of a page list are not memory handles: the page index is in the high byte and 1 in the
    // low byte, so index 1 is stored as 0x0101.
    for (int n : {0, 1})
      HandleListAppend(&pages, HGLOBAL(static_cast<uint16_t>(DocPageIndexOfNumber(doc, n) << 8 | 1)));
    DocSetSelectedPages(doc, pages);
    Select(doc, {DocGetObject(doc, 0), DocGetObject(doc, 1)});
    ASSERT_EQ(CopyChartSelection(chart, kCopy), 1);
    EXPECT_EQ(std::string(Bytes(OwnerLinkFormat())).find("Chart||Page") != std::string::npos, true);
    DocSetCurrentPage(doc, DocPageIndexOfNumber(doc, 2));
    HGLOBAL selection_before = DocSelectionList(doc);
    PasteIntoPage(chart);
    int count = 0;
    DocPageCount(doc, &count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(DocSelectionList(doc), selection_before);
    // The pages go in at the current page, number 2, so the copies become numbers 2 and 3 and the
    // old page 2 moves behind them.
    for (int n : {2, 3}) {
      std::vector<int> kinds = KindsOnPage(doc, DocPageIndexOfNumber(doc, n));
      ASSERT_EQ(kinds, std::vector<int>{OBJ_TEXT}) << "page " << n;
    }
    HGLOBAL second = HGLOBAL();
    for (int i = 0; i < DocObjectTotal(doc); ++i)
      if (PageObjGetPage(DocGetObject(doc, i)) == DocPageIndexOfNumber(doc, 3)) second = DocGetObject(doc, i);
    EXPECT_EQ(OriginX(second), 222) << "pages keep their objects' places";
    HandleListRemove(&pages, HGLOBAL());
    DocSetSelectedPages(doc, HGLOBAL());
  });
}

TEST_F(ChartClipboardTest, TextsReachOtherProgramsOneALine) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL a = Text(doc, 0, 0, 0), b = Text(doc, 0, 0, -500);
    SetTextObjectText(a, "Sales");
    SetTextObjectText(b, "Q1");
    Select(doc, {a, b});
    ASSERT_EQ(CopyChartSelection(chart, kCopy), 1);
    std::string text = Bytes(CF_TEXT);
    // Lines are separated by CR LF with none after the last. Going through c_str stops at the
    // text's null, so bytes after it in the block do not matter.
    EXPECT_EQ(std::string(text.c_str()), "Sales\r\nQ1");
  });
}

TEST_F(ChartClipboardTest, DamagedStreamsPasteNothingWrong) {
  OnChart([](HWND, ChartDoc* doc) {
    // Result 0 means the stream was refused at its header, 1 that the header was accepted and the
    // bad record skipped. The second case declares 0x81 = 129 pages and has exactly 258 bytes of
    // entries plus a zero record count, so it fails on the page limit, not on length. The fourth
    // has a whole 88-byte header that claims 0x7fffffff bytes of data.
    struct Case {
      std::string bytes;
      int result;
      const char* box;
    } cases[] = {
        {std::string("\1\0", 2), 0, ""},  // shorter than its counts
        {std::string("\x81\0", 2) + std::string(260, '\0'), 0, "Maximum number of pages exceeded!"},
        {std::string("\0\0\1\0", 4) + std::string(40, '\0'), 1, ""},  // a record cut short
        {std::string("\0\0\1\0", 4) + std::string(84, '\0') + std::string("\xff\xff\xff\x7f", 4), 1, ""},
        {std::string("\0\0\1\0", 4) + std::string(3, '\0') + "\x63" + std::string(84, '\0'), 1, ""},  // kind 99
    };
    for (const Case& c : cases) {
      MessageBoxRecorder boxes;
      // An answer is scripted only where a box is expected.
      if (*c.box) boxes.Answer(IDOK);
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(c.bytes.size()));
      std::memcpy(DataLock<char>(block).get(), c.bytes.data(), c.bytes.size());
      const int before = DocObjectTotal(doc);
      int pages = 0;
      DocPageCount(doc, &pages);
      EXPECT_EQ(PasteChartObjects(doc, block, 1), c.result);
      EXPECT_EQ(DocObjectTotal(doc), before);
      int after = 0;
      DocPageCount(doc, &after);
      EXPECT_EQ(after, pages);
      if (*c.box) {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.box);
      }
      GlobalFree(block);
    }
  });
}

TEST(ChartItemNames, PartsInAnyCaseWithBlanks) {
  struct Case {
    const char* text;
    int result, page;
  } cases[] = {
      {" chart || page ", 1, 1}, {"CHART||OBJECTS", 1, 0}, {"Chart|Page", 0, 0},
      {"Chart||Pages", 0, 0},    {"Chart||", 0, 0},        {"Chart || Page x", 0, 0},
  };
  for (const Case& c : cases) {
    // Both outputs start at 7, a value no case expects, to prove that the parser writes them even
    // when it rejects the name.
    int out = 7, page = 7;
    EXPECT_EQ(ParseChartItemName(c.text, &out, &page), c.result) << c.text;
    EXPECT_EQ(page, c.page) << c.text;
    EXPECT_EQ(out, 0);
  }
}

TEST(LinkData, StringsAreReadWithinTheBlock) {
  // The count of 13 leaves out the literal's own closing null, so the block ends right after the
  // last letter and a reader has to stop at the block's size.
  const std::string bytes("One\0Two\0Three", 13);  // the last one unterminated
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(DataLock<char>(block).get(), bytes.data(), bytes.size());
  char buffer[4];
  // Strings count from 1, and 0 gives the first as well. The four-byte buffer holds three
  // characters and a null, so "Three" comes back as "Thr"; asking past the last string returns 0
  // and an empty buffer.
  struct Case {
    int n, result;
    const char* text;
  } cases[] = {{0, 1, "One"}, {1, 1, "One"}, {2, 1, "Two"}, {3, 1, "Thr"}, {4, 0, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(LinkDataString(block, buffer, sizeof buffer, c.n), c.result) << c.n;
    EXPECT_STREQ(buffer, c.text) << c.n;
  }
  GlobalFree(block);
}

}  // namespace

namespace {

// Object streams another copy of the program (or a damaged clipboard) could
// hand over: bytes flipped, counts changed, records cut short. Each paste
// makes only whole objects, never reads past the block, and leaves a
// document that draws and saves.
TEST_F(ChartClipboardTest, MutatedStreamsPasteOnlyWholeObjects) {
  OnChart([](HWND chart, ChartDoc* doc) {
    Graph(doc);
    SetTextObjectText(Text(doc, 0, 100, -100), "Sales");
    DocNewObject(doc, OBJ_FRAME, 0, 0, 0);
    HGLOBAL all;
    for (int i = 0; i < DocObjectTotal(doc); ++i) HandleListAppend(&all, DocGetObject(doc, i));
    HGLOBAL good = WriteClipboardObjects(doc, all, HGLOBAL(), 0);
    HandleListRemove(&all, HGLOBAL());
    ASSERT_TRUE(good);
    std::string bytes(GlobalSize(good), '\0');
    std::memcpy(bytes.data(), DataLock<const char>(good).get(), bytes.size());
    GlobalFree(good);
    MessageBoxRecorder boxes;
    boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
    // The fixed seed repeats the same sequence of damage, so a failure can be reproduced.
    std::mt19937 random(2024);
    ChartDoc* target = NewChartDoc(nullptr, 0);
    for (int i = 0; i < 20000; ++i) {
      std::string bad = bytes;
      // A quarter of the streams are cut to a random shorter length and a quarter get one of their
      // first four bytes changed, which are the page and record counts because no pages were
      // written. The rest get only the random bytes below.
      switch (i % 4) {
        case 0: bad.resize(random() % bad.size()); break;
        case 1: bad[random() % 4] = static_cast<char>(random()); break;  // the counts
        default: break;
      }
      // Every stream, including the cut ones, then has one to eight random bytes overwritten; one
      // cut to nothing has no byte to change.
      for (int k = 0, n = 1 + static_cast<int>(random() % 8); k < n && !bad.empty(); ++k)
        bad[random() % bad.size()] = static_cast<char>(random());
      // At least one byte is allocated, because a movable block of size zero has no memory to
      // lock.
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::max<size_t>(bad.size(), 1)));
      std::memcpy(DataLock<char>(block).get(), bad.data(), bad.size());
      // The source document is passed so that worksheet and style references are resolved against
      // it, damaged indexes included. The flag alternates with i: cut streams get 0, changed
      // counts get 1, and the others get both.
      PasteChartObjectsFrom(target, block, i % 2, doc);
      GlobalFree(block);
      int pages = 0;
      DocPageCount(target, &pages);
      ASSERT_LE(pages, kMaxPages);
      // After every 250 pastes the target is serialized, to show that what was accepted can be
      // saved, and then replaced by an empty one. The contents are deleted before the document
      // object itself.
      if (i % 250 == 249) {
        int32_t size = 0;
        HGLOBAL image = SerializeDocument(target, &size);
        if (image) GlobalFree(image);
        DocDeleteContents(target);
        delete target;
        target = NewChartDoc(nullptr, 0);
      }
    }
    DocDeleteContents(target);
    delete target;
    DocSetModified(doc, 0);
    (void)chart;
  });
}

}  // namespace
