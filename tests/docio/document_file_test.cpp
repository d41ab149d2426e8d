#include "docio/DocumentFile.h"

#include <cstring>
#include <random>
#include <string>

#include "DocioTest.h"
#include "base/HandleList.h"
#include "base/LittleEndian.h"
#include "calc/FormulaError.h"
#include "chart/ChartDoc.h"
#include "chart/FunctionPlots.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/StyleRefs.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "sheet/NumberFormat.h"
#include "win/base/Faults.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Files.h"
#include "win/user/Window.h"

namespace {

class DocumentFileTest : public DocioTest {
 protected:
  void TearDown() override {
    for (ChartDoc* d : docs) {
      DocDeleteContents(d);
      delete d;
    }
    win::test::SetDiskFreeSpace(std::nullopt);
    DocioTest::TearDown();
  }
  ChartDoc* NewDoc() {
    docs.push_back(NewChartDoc("sales.qdx", 0));
    return docs.back();
  }
  // A document without number formats, as an older file may hold: the file
  // layout without that block.
  ChartDoc* BareDoc() {
    ChartDoc* d = NewDoc();
    HandleListFreeAll(&d->numberFormats);
    return d;
  }
  static void AddWindowRecord(ChartDoc* d) {
    WINDOWPLACEMENT wp{};
    wp.showCmd = 1;
    wp.rcNormalPosition = {10, 20, 410, 320};
    HandleListAppend(&d->windowRecords, BuildChartWindowRecord(d, wp));
  }
  static std::string Image(ChartDoc* d) {
    int32_t size = 0;
    HGLOBAL b = SerializeDocument(d, &size);
    if (!b) return "";
    std::string out;
    {
      DataLock<const char> p(b);
      out.assign(p.get(), static_cast<size_t>(size));
    }
    GlobalFree(b);
    return out;
  }
  std::vector<ChartDoc*> docs;
};

void Set16(std::string* b, size_t at, uint16_t v) { std::memcpy(&(*b)[at], &v, 2); }
void Set32(std::string* b, size_t at, uint32_t v) { std::memcpy(&(*b)[at], &v, 4); }

// An empty document in its page window: signature, tag, the header with its
// defaults, and one 64-byte chart-window record.
TEST_F(DocumentFileTest, EmptyDocumentIsExactly1478Bytes) {
  ChartDoc* d = BareDoc();
  AddWindowRecord(d);
  std::string want = std::string("4KRMZCPC-DOCUMNT") + "-V300001" + std::string(1390 + 64, '\0');
  const size_t h = 24;
  const uint32_t setup[12] = {12240, 15840, 1440, 1440, 1440, 1440, 15840, 12240, 0, 0, 0, 0};
  Set16(&want, h + 512, d->options & 0x3F);
  for (int i = 0; i < 12; ++i) Set32(&want, h + 516 + 4 * i, setup[i]);
  std::memcpy(&want[h + 948], d->pageNumbers, 128);
  Set16(&want, h + 1236, 1);  // one page
  Set16(&want, h + 1272, 1024);
  Set16(&want, h + 1274, 1024);
  Set16(&want, h + 1276, 1024);
  Set16(&want, h + 1278, 2048);
  Set32(&want, h + 1280, 288);
  Set32(&want, h + 1284, 288);
  Set32(&want, h + 1288, 144);
  const char view[4] = {1, 0, 1, 3};
  std::memcpy(&want[h + 1292], view, 4);
  want[h + 1296] = 1;
  want[h + 1297] = 10;
  Set16(&want, h + 1298, 64);
  const uint32_t colors[10] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                               0xFF00FF, 0xFFFF00, 0x7F7F7F, 0xC0C0C0, 0xFFFFFF};
  for (int i = 0; i < 10; ++i) Set32(&want, h + 1300 + 4 * i, colors[i]);
  const size_t w = h + 1390;
  Set16(&want, w, 64);
  want[w + 2] = 1;
  Set16(&want, w + 6, 1);
  const uint16_t normal[4] = {10, 20, 410, 320};
  for (int i = 0; i < 4; ++i) Set16(&want, w + 16 + 2 * i, normal[i]);
  Set16(&want, w + 32, 1024);
  Set16(&want, w + 34, 1024);
  Set16(&want, w + 36, 1024);
  Set16(&want, w + 38, 2048);
  Set16(&want, w + 42, 144);
  Set16(&want, w + 44, 288);
  Set16(&want, w + 46, 288);
  ASSERT_EQ(SaveDocumentFile(d, Dos("empty.qdx").c_str()), 1);
  std::string got = Read(Host("empty.qdx"));
  ASSERT_EQ(got.size(), 1478u);
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want[i]) << "byte " << i;
}

TEST_F(DocumentFileTest, SaveOpenSaveGivesTheSameBytes) {
  ChartDoc* d = NewDoc();
  AddWindowRecord(d);
  AddNumberFormat(&d->numberFormats, "0.000", 1, FALSE);
  LineStyleRecord line;
  DefaultLineStyleRecord(&line);
  LineStylePoolAddRecord(line, d->lineStyles.get());
  line.width = 40;
  LineStylePoolAddRecord(line, d->lineStyles.get());
  FillStyleRecord fill{};
  fill.sizeX = fill.sizeY = 1440;
  FillStylePoolAddRecord(fill, d->fillStyles.get());
  HGLOBAL font = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(FontEntry));
  if (DataLock<FontEntry> f(font); f) {
    f->color = 0x0000FF;
    f->font.lfHeight = 480;
    std::strcpy(f->font.lfFaceName, "Face Not Installed");
  }
  HandleListAppend(&d->fonts, font);
  for (int i = 0; i < 2; ++i) {
    Worksheet* s = WorksheetCreate(nullptr, kNoDataFile, 1);
    WorksheetSetText(s, 0, 0, 0, i ? "second" : "first");
    WorksheetSetNumber(s, 0, 1, 0, 0.1 * (i + 1));
    WorksheetSetText(s, 0, 1, 1, "ERR");
    d->worksheets[d->worksheetCount++] = s;
  }
  // Objects that use every style and the uninstalled face: opening keeps
  // only what something uses.
  for (int i = 0; i < 2; ++i) {
    HGLOBAL frame = DocNewObject(d, OBJ_FRAME, 0, 0, 0);
    DataLock<FrameRecord> r(PageObjGetData(frame));
    r->attrs.lineStyle = static_cast<uint8_t>(i);
    r->attrs.fillStyle = 0;
    r->attrs.font = 0;
  }
  PurgeUnusedLineStyles(d);
  PurgeUnusedFillStyles(d);
  ASSERT_EQ(d->lineStyles->Count(), 2);
  ASSERT_EQ(d->fillStyles->Count(), 1);
  const std::string first = Image(d);
  std::string path = Put("Old Sales.qdx", first);
  ChartDoc* back = NewDoc();
  DocDeleteContents(back);
  ASSERT_EQ(ReadDocument(back, path.c_str()), 1);
  EXPECT_TRUE(Image(back) == first);
  EXPECT_EQ(back->worksheetCount, 2);
  FontEntry f{};
  ASSERT_GE(HandleListCount(back->fonts), 1);
  if (DataLock<const FontEntry> e(HandleListItem(back->fonts)); e) f = *e;
  EXPECT_STREQ(f.font.lfFaceName, "Face Not Installed");  // kept, not replaced by an installed face
}

// Signatures and versions the reader does not take, and blocks whose sizes
// do not add up, each with the one box that says why.
TEST_F(DocumentFileTest, SignaturesAndVersions) {
  ChartDoc* d = BareDoc();
  const std::string good = Image(d);
  struct Case { std::string bytes; const char* box; };
  std::string v300000 = good;
  std::memcpy(&v300000[16], "-V300000", 8);
  // The window block says 68 bytes; its one record takes 64 of them.
  ChartDoc* windowed = BareDoc();
  AddWindowRecord(windowed);
  std::string extra_window_bytes = Image(windowed);
  const size_t h = 24;
  Set16(&extra_window_bytes, h + 1298, 68);
  extra_window_bytes.insert(h + 1390 + 64, 4, '\0');
  // One number format of no length at all, not even its terminating zero.
  std::string empty_format = good;
  Set16(&empty_format, h + 1248, 1);
  empty_format += std::string(3, '\0');
  std::string old_chart(64, '\0');
  const double v22 = 2.2;
  std::memcpy(old_chart.data(), &v22, 8);
  std::memcpy(&old_chart[8], "Sales chart", 11);
  // Page set-ups of a width and a margin no page has.
  std::string far_width = good, far_margin = good;
  const int32_t kFar[2] = {INT32_MAX, INT32_MIN};
  std::memcpy(&far_width[h + 516 + 24], &kFar[0], 4);
  std::memcpy(&far_margin[h + 516 + 8], &kFar[1], 4);
  const Case cases[] = {
      {far_width, "Unexpected end-of-file encountered!"},
      {far_margin, "Unexpected end-of-file encountered!"},
      {v300000, "Incompatible file version."},
      {old_chart, "Incompatible file version."},
      {std::string(100, 'z'), "Unknown file format."},
      {good.substr(0, 600), "Unexpected end-of-file encountered!"},
      {extra_window_bytes, "Unexpected end-of-file encountered!"},
      {empty_format, "Unexpected end-of-file encountered!"},
  };
  for (const Case& c : cases) {
    std::string path = Put("v.qdx", c.bytes);
    ChartDoc* back = NewDoc();
    BoxLog boxes;
    EXPECT_EQ(ReadDocument(back, path.c_str()), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text.substr(0, boxes.Boxes()[0].text.find('\n')), c.box);
  }
}

// The margin the free-space check keeps: 512 bytes on A:, 8192 elsewhere.
TEST_F(DocumentFileTest, RoomForFile) {
  EXPECT_EQ(FreeSpaceMargin("A:\\X.QDX"), 512);
  EXPECT_EQ(FreeSpaceMargin("b:\\X.QDX"), 512);
  EXPECT_EQ(FreeSpaceMargin("C:\\X.QDX"), 8192);
  struct Case { const char* path; uint64_t free; int fits; };
  const Case cases[] = {{"C:\\X.QDX", 1000 + 8192, 1}, {"C:\\X.QDX", 1000 + 8191, 0}};
  for (const Case& c : cases) {
    win::test::SetDiskFreeSpace(c.free);
    EXPECT_EQ(HasRoomForFile(c.path, 1000), c.fits) << c.path << " " << c.free;
  }
}

// Another kind of file is refused from its first bytes, before anything
// holds it whole: the first block asked for would have held it.
TEST_F(DocumentFileTest, ANonDocumentIsRefusedBeforeItIsReadWhole) {
  std::string path = Put("photo.qdx", "\x89PNG\r\n\x1a\n" + std::string(1 << 20, 'z'));
  ChartDoc* back = NewDoc();
  BoxLog boxes;
  win::faults::FailNth(win::faults::Kind::Global, 1);
  EXPECT_EQ(ReadDocument(back, path.c_str()), 0);
  win::faults::Reset();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text.substr(0, boxes.Boxes()[0].text.find('\n')), "Unknown file format.");
}

TEST_F(DocumentFileTest, DamagedDocumentsFailWithOneBox) {
  ChartDoc* d = NewDoc();
  AddWindowRecord(d);
  Worksheet* s = WorksheetCreate(nullptr, kNoDataFile, 1);
  WorksheetSetText(s, 0, 0, 0, "cell");
  d->worksheets[d->worksheetCount++] = s;
  const std::string good = Image(d);
  std::mt19937 rng(5);
  for (int i = 0; i < 2000; ++i) {
    std::string b = good;
    if (i < 200) {
      b.resize(rng() % good.size());
    } else {
      for (int e = 0; e < 3; ++e) b[rng() % b.size()] = static_cast<char>(rng());
    }
    ChartDoc* back = new ChartDoc;
    BoxLog boxes;
    int ok = ReadNativeDocument(back, reinterpret_cast<const uint8_t*>(b.data()), b.size(), "X.QDX");
    if (!ok) {
      EXPECT_GE(boxes.Boxes().size(), 1u) << i;
    }
    DocDeleteContents(back);
    delete back;
  }
}

// Function-plot definitions: their count in header 1376, their bytes between
// the number formats and the page objects, read back at that place. A damaged
// definition refuses the file with the reader's message.
TEST_F(DocumentFileTest, FunctionPlotsAreStoredWithTheDocument) {
  ChartDoc* d = NewDoc();
  DocNewObject(d, OBJ_FRAME, 0, 0, 0);
  const char* names[] = {"Curve1", "Surf1"};
  CFormulaError error;
  InitFormulaError(&error, 0, HWND());
  for (const char* name : names) {
    auto* plot = new CFunctionPlot;
    plot->document = d;
    plot->name = name;
    bool compiled = false;
    ASSERT_EQ(AddFunctionFormula("y", "x*x", &compiled, &error, plot), 1);
    ASSERT_TRUE(compiled);
    ASSERT_GE(DocAddFunctionPlot(plot, false, d), 0);
  }
  const std::string image = Image(d);
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(uint8_t(image[24 + 1376]), 2);
  // Each definition: 534 + variables y and x + one code record; then the
  // one page object, a frame of 88 + 98 bytes.
  const size_t at = image.find("Curve1") - 132;
  const uint32_t one = GetU32(reinterpret_cast<const uint8_t*>(image.data()) + at);
  EXPECT_GT(one, 534u + 16 + 2 * 136 + 16);
  EXPECT_EQ(image.size() - at, 2 * one + 88u + 98u);

  ChartDoc* back = NewDoc();
  DocDeleteContents(back);
  ASSERT_EQ(ReadNativeDocument(back, reinterpret_cast<const uint8_t*>(image.data()), image.size(), "P.QDX"), 1);
  ASSERT_EQ(DocFunctionPlotCount(back), 2);
  CFunctionPlot* surf = DocFindFunctionPlot("Surf1", back);
  ASSERT_TRUE(surf);
  EXPECT_EQ(surf->document, back);
  ASSERT_EQ(surf->formulas.size(), 1u);
  EXPECT_EQ(surf->formulas[0]->text, "=x*x");
  EXPECT_EQ(Image(back), image);
  ASSERT_EQ(DocObjectTotal(back), 1);
  EXPECT_EQ(PageObjGetKind(DocGetObject(back, 0)), OBJ_FRAME);

  std::string bad = image;
  SetI32(&bad, at + 466, -1);  // the first definition's formula section
  BoxLog boxes;
  ChartDoc* refused = NewDoc();
  DocDeleteContents(refused);
  EXPECT_EQ(ReadNativeDocument(refused, reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), "P.QDX"), 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0].substr(0, boxes.Texts()[0].find('\n')), "Unexpected end-of-file encountered!");
}

// An opened document's linked ranges are refreshed through the links side's
// slot, once the document has its path and before the caller's title is
// made; a file that cannot be read refreshes nothing.
TEST_F(DocumentFileTest, OpeningRefreshesTheLinksThroughTheirSlot) {
  static std::vector<std::string> refreshed;
  static std::string title_seen;
  static char title[256];
  refreshed.clear();
  ChartDoc* d = NewDoc();
  DocNewObject(d, OBJ_FRAME, 0, 0, 0);
  const std::string path = Put("Links.qdx", Image(d));
  const std::string bad = Put("bad.qdx", "not a chart at all");
  AppDocumentFileSlots().update_document_links = [](ChartDoc* doc) {
    refreshed.push_back(doc->path);
    title_seen = title;
  };
  std::strcpy(title, "Links.qdx");
  ChartDoc* back = NewDoc();
  const int opened = OpenDocumentFile(path.c_str(), title, back);
  {
    BoxLog boxes;
    char other[256] = "bad.qdx";
    EXPECT_EQ(OpenDocumentFile(bad.c_str(), other, NewDoc()), 0);
  }
  AppDocumentFileSlots() = DocumentFileSlots{};
  ASSERT_EQ(opened, 1);
  ASSERT_EQ(refreshed.size(), 1u);
  EXPECT_EQ(refreshed[0], path) << "the path is the document's when the links are refreshed";
  EXPECT_EQ(title_seen, "Links.qdx");
  EXPECT_STREQ(title, "LINKS.QDX");
  EXPECT_EQ(DocObjectTotal(back), 1);
}

// A document copied in memory keeps its linked worksheet's cells as they
// are: its data file is not read again, nor asked for when it is gone.
TEST_F(DocumentFileTest, ACopyInMemoryDoesNotReloadLinkedData) {
  ChartDoc* d = NewDoc();
  Worksheet* s = WorksheetCreate(Dos("gone.dat").c_str(), 0, 1);  // type 0: a .DAT file
  ASSERT_TRUE(s);
  WorksheetSetNumber(s, 0, 0, 0, 2.5);
  d->worksheets[d->worksheetCount++] = s;
  BoxLog boxes;
  ChartDoc* twin = CloneChartDoc(d);
  ASSERT_TRUE(twin);
  docs.push_back(twin);
  EXPECT_TRUE(boxes.Texts().empty());
  double v = 0;
  ASSERT_EQ(DocWorksheetCount(twin), 1);
  EXPECT_TRUE(WorksheetGetNumber(DocGetWorksheet(twin, 0), 0, 0, 0, &v));
  EXPECT_EQ(v, 2.5);
}

}  // namespace
