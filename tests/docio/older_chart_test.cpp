// The older chart program's files: one page of graphs, texts, arrows and
// boxes, curves on shared data-file worksheets, the conversions of views,
// colours, pens, axes and curve kinds, the moved data file's question and
// the bounds every field read is kept within.
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "DocioTest.h"
#include "OlderChartFixtures.h"
#include "calc/DataVariable.h"
#include "chart/ChartDoc.h"
#include "chart/CurveData.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/TextObjectText.h"
#include "curves/RoleVariables.h"
#include "docio/DocumentFile.h"
#include "docio/OlderChart.h"
#include "gfx/LineStyle.h"
#include "gfx/LineStylePool.h"
#include "shell/CurveProcessing.h"
#include "win/commdlg.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

using namespace older_fixtures;

// Keeps one document for the length of a test. Open reads a file's bytes into it, and Objects and
// Data then take out what the reader made, so a test that opens several files has to empty the
// document between them.
class OlderChartTest : public DocioTest {
 protected:
  // The base class goes first, since the start folder is used right after it. The working
  // directory is set so that each test begins in the same place, and the three registrations come
  // before any file is opened, because the tests look at processed output, worksheet data and
  // roles.
  void SetUp() override {
    DocioTest::SetUp();
    std::filesystem::current_path(StartDir());
    RegisterCurveProcessing();
    RegisterCurveData();
    RegisterCurveRoles();
    doc = NewChartDoc(nullptr, 0);
  }
  void TearDown() override {
    // The contents are released while the document still exists, and both go before the base class
    // is taken down.
    DocDeleteContents(doc);
    delete doc;
    DocioTest::TearDown();
  }
  // Writes the bytes to a file and reads that file, so the path under test includes opening by
  // name. The result is 1 for success and 0 for failure. What the document held before is not
  // removed here.
  int Open(const std::string& bytes, const std::string& name = "OLD.CHT") {
    return ReadDocument(doc, Put(name, bytes).c_str());
  }
  // The handles come in the order of the document's list and still belong to the document;
  // emptying it makes them stale. A kind that does not occur gives an empty vector, so check the
  // size before indexing.
  std::vector<HGLOBAL> Objects(int kind) const {
    std::vector<HGLOBAL> out;
    for (int i = 0; i < DocObjectTotal(doc); ++i)
      if (PageObjGetKind(DocGetObject(doc, i)) == kind) out.push_back(DocGetObject(doc, i));
    return out;
  }
  // Returns a copy made while the lock is held, so it can be used freely afterwards, but changes
  // to it do not reach the object. The caller must name the record type that fits the object's
  // kind.
  template <typename Record>
  Record Data(HGLOBAL object) const {
    DataLock<Record> r(PageObjGetData(object));
    return *r;
  }
  ChartDoc* doc = nullptr;
};

std::string Upper(std::string s) {
  // The cast to unsigned char matters because toupper is undefined for negative values other than
  // EOF, which a signed char can hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Puts a range into one comparable text, table:row,column+rowsxcolumns. For example "1:0,2+-1x1"
// is table 1, row 0, column 2, with a row count of -1 and a column count of 1.
std::string RangeText(const CellRange& r) {
  return std::to_string(r.first_table) + ":" + std::to_string(r.first_row) + "," + std::to_string(r.first_column) +
         "+" + std::to_string(r.row_count) + "x" + std::to_string(r.column_count);
}

// A v3.0 file of every object type opens as one page; the graph of type 4
// is a 3-D graph with three axes, and both curves (the file named in two
// cases) read one worksheet on the data file as the folder spells it.
TEST_F(OlderChartTest, EveryObjectTypeOpensAsOnePage) {
  // The data file is written in mixed case on purpose: the worksheet's path is later compared with
  // this spelling and not with the one the curves use.
  Put("Sales.dat", SalesData());
  BoxLog boxes;
  ASSERT_EQ(Open(Fixture()), 1);
  EXPECT_TRUE(boxes.Texts().empty());
  ASSERT_EQ(Objects(OBJ_GRAPH).size(), 1u);
  EXPECT_EQ(Objects(OBJ_AXIS).size(), 3u);
  ASSERT_EQ(Objects(OBJ_CURVE).size(), 2u);
  EXPECT_EQ(Objects(OBJ_LEGEND).size(), 1u);
  EXPECT_EQ(Objects(OBJ_TEXT).size(), 1u);
  EXPECT_EQ(Objects(OBJ_ARROW).size(), 1u);
  EXPECT_EQ(Objects(OBJ_FRAME).size(), 1u);
  for (int i = 0; i < DocObjectTotal(doc); ++i) EXPECT_EQ(PageObjGetPage(DocGetObject(doc, i)), 0);
  // Type 4 becomes 8 here; the same type with grouped curves becomes 9, as the conversions test
  // shows.
  EXPECT_EQ(Data<GraphRecord>(Objects(OBJ_GRAPH)[0]).graphType, 8);
  // The data file's worksheet and the histogram output of the two curves.
  int linked = 0;
  for (int i = 0; i < DocWorksheetCount(doc); ++i)
    if (DocGetWorksheet(doc, i)->file_type == 0) {
      ++linked;
      EXPECT_EQ(std::string(DocGetWorksheet(doc, i)->path), Dos("Sales.dat"));
      double v = 0;
      // A cell away from the first one shows that the data was really loaded and split into its
      // fields, not just that the path was noted.
      EXPECT_TRUE(WorksheetGetNumber(DocGetWorksheet(doc, i), 0, 2, 4, &v));
      EXPECT_EQ(v, 15);
    }
  EXPECT_EQ(linked, 1);
  for (HGLOBAL c : Objects(OBJ_CURVE)) {
    CurveRecord r = Data<CurveRecord>(c);
    EXPECT_EQ(r.curveKind[0], 13);
    // A curve's sheet numbers start at 1, while DocGetWorksheet counts from 0, hence the
    // subtraction.
    ASSERT_EQ(DocGetWorksheet(doc, r.sheet[0] - 1)->file_type, 0);
    CurvePtrArray* roles = SideRoles(PageObjGetData(c), 0);
    std::vector<std::string> ranges;
    for (int slot : {0, 1}) {
      int at = FindById(slot, RoleKey::RoleId, roles);
      // The lookup gives an index, negative when the role is missing, so it is checked before the
      // role is used.
      ASSERT_GE(at, 0);
      ranges.push_back(RangeText(RoleAt(roles, at)->given));
    }
    EXPECT_EQ(ranges, (std::vector<std::string>{"1:0,2+-1x1", "1:0,4+-1x1"}));
  }
  char text[64];
  GetTextObjectText(Objects(OBJ_TEXT)[0], text, sizeof text);
  // Each line of the older text ends in a carriage return, the last one included.
  EXPECT_STREQ(text, "Quarterly\rsales\r");
}

// A file of an earlier version is refused before any record is read.
TEST_F(OlderChartTest, EarlierVersionsAreRefused) {
  BoxLog boxes;
  EXPECT_EQ(Open(File({BoxObject()}, 2.2)), 0);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0].substr(0, boxes.Texts()[0].find('\n')), "Incompatible file version.");
  // The file does contain a box, so an empty document shows that the refusal left nothing of it
  // behind.
  EXPECT_EQ(DocObjectTotal(doc), 0);
}

// The conversions, each from a small file or a table entry: the view, the
// arrow's length, colours, pens, logarithmic and probability axes, and the
// curve kinds of two graph types (the histogram one processed).
TEST_F(OlderChartTest, Conversions) {
  Put("Sales.dat", SalesData());
  // Five lengths followed by a 3 by 3 identity matrix, which stands for no rotation; that is why
  // the angles and the 3-D flag are expected to be 0.
  const double block[14] = {1000, 1000, 1000, 1000, 1000, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  const ViewParams v = ConvertOlderView(block);
  auto graphOf = [&](int type, int scale0, int scale1) {
    Graph g;
    g.type = type;
    // On a logarithmic axis the ends are powers of ten: 0 and 3 become 10^0 = 1 and 10^3 = 1000.
    // No range is set for the second axis, whose probability scale is expected to run from 0.0001
    // to 0.9999.
    g.axes[0].scale = scale0, g.axes[0].start = 0, g.axes[0].end = 3;
    g.axes[1].scale = scale1;
    return File({GraphObject(g)});
  };
  // Empties the shared document before each file, so a row does not see the objects of the row
  // before it. The box log lives for the length of the call and takes any message; failure reaches
  // the row through the result.
  auto reopen = [&](const std::string& bytes) {
    DocDeleteContents(doc);
    BoxLog boxes;
    return Open(bytes);
  };
  auto axis = [&](int i) {
    AxisRecord a = Data<AxisRecord>(Objects(OBJ_AXIS)[static_cast<size_t>(i)]);
    char text[64];
    std::snprintf(text, sizeof text, "%g..%g", a.rangeStart, a.rangeEnd);
    return std::string(text);
  };
  auto sheetNames = [&] {
    std::string names;
    for (int i = 0; i < DocWorksheetCount(doc); ++i) {
      char name[300];
      DocWorksheetName(doc, i, name, sizeof name);
      // Worksheets linked to a data file are passed over, so the names left are those of output
      // sheets. That is how a histogram is told from a graph without processing.
      if (DocGetWorksheet(doc, i)->file_type != 0) names += std::string(name) + ";";
    }
    return names;
  };
  struct Row {
    const char* what;
    // Stored as a function so that each file is opened when the loop at the end reaches its row,
    // not while the table is being built.
    std::function<std::string()> seen;
    std::string expected;
  };
  const Row rows[] = {
      {"origin", [&] { return std::to_string(v.originX) + "," + std::to_string(v.originY); }, "1922,-428"},
      {"scales", [&] { return std::to_string(v.scaleX) + "," + std::to_string(v.scaleZ); }, "428,428"},
      {"identity angles",
       [&] {
         return std::to_string(v.angleX) + std::to_string(v.angleY) + std::to_string(v.angleZ) +
                std::to_string(v.flags & VP_3D);
       },
       "0000"},
      {"arrow",
       [&] {
         if (!reopen(File({ArrowObject(0, 0, 3, 4)}))) return std::string("not opened");
         ArrowRecord a = Data<ArrowRecord>(Objects(OBJ_ARROW)[0]);
         // The ends (0, 0) and (3, 4) are 5 apart, and 5 * 428 = 2140, with 428 being the scale
         // that the view rows above also arrive at.
         return std::to_string(a.view.scaleX) + " " + std::to_string(a.headSize) + " " + std::to_string(a.unnamed99);
       },
       "2140 9 0"},
      {"colour 20", [] { return std::to_string(OlderColour(20)); }, "0"},
      {"colour 9", [] { return std::to_string(OlderColour(9)); }, std::to_string(0xFF0000)},
      {"pens 0x1234 0x8888",
       [] { return std::to_string(OlderPenStyle(0x1234)) + std::to_string(OlderPenStyle(0x8888)); }, "02"},
      {"log and probability axes", [&] { return reopen(graphOf(2, 1, 2)) ? axis(0) + " " + axis(1) : "not opened"; },
       "1..1000 0.0001..0.9999"},
      {"data-file names",
       [] {
         std::string all;
         // A name without an extension gets .DAT, and an existing extension is kept. A bare name
         // goes into the given folder, a name with a drive is left alone, and one with a folder
         // but no drive is placed at the root of the given folder's drive, so "data\\s" becomes
         // C:\data\s.DAT and not a path under C:\WORK.
         for (const char* f : {"sales", "D:\\x\\a.prn", "\\data\\s", "data\\s", "s.txt"})
           all += OlderDataFileName(f, "C:\\WORK") + " ";
         return all;
       },
       "C:\\WORK\\sales.DAT D:\\x\\a.prn C:\\data\\s.DAT C:\\data\\s.DAT C:\\WORK\\s.txt "},
      {"curve kinds by graph type",
       [] {
         std::string all;
         // The first fourteen numbers are for graph types 0 to 13 in order. Type 1 gives 11 and
         // type 3 gives 12, the same values the last two rows find in real files. The three
         // numbers after them vary the other arguments for type 0.
         for (int t = 0; t <= 13; ++t) all += std::to_string(OlderCurveKind(t, 0, 0)) + " ";
         return all + std::to_string(OlderCurveKind(0, 13, 0)) + " " + std::to_string(OlderCurveKind(0, 16, 0)) +
                " " + std::to_string(OlderCurveKind(0, 0, 0xFF00));
       },
       "10 11 4 12 13 4 2 1 3 4 4 4 16 4 21 9 4"},
      {"text and box frames",
       [&] {
         if (!reopen(File({TextObject({"T"}, 1, 11), BoxObject(2, 4, 10, 0xFF00)}))) return std::string("not opened");
         // Writes the frame style, an f when the filled flag is set or a dash when it is not, and
         // then the second colour, so one text covers the three.
         auto frame = [](const StyleAttrs& a) {
           return std::to_string(FrameStyleOf(a.flags)) + (a.flags & SA_FILLED ? "f" : "-") +
                  std::to_string(a.secondColor);
         };
         return frame(Data<TextRecord>(Objects(OBJ_TEXT)[0]).attrs) + " " +
                frame(Data<FrameRecord>(Objects(OBJ_FRAME)[0]).attrs);
       },
       "1f" + std::to_string(0xFFFF00) + " 2f" + std::to_string(0x00FF00)},
      {"axis fields",
       [&] {
         Graph g;
         g.type = 7;
         // The offset is stored in hundredths: 150 comes out as 1.5.
         g.axes[1].multiplier = 2, g.axes[1].ticks = 0, g.axes[1].labelForm = 3, g.axes[1].offset = 150;
         if (!reopen(File({GraphObject(g)}))) return std::string("not opened");
         AxisRecord a = Data<AxisRecord>(Objects(OBJ_AXIS)[1]);
         char text[80];
         std::snprintf(text, sizeof text, "type %d class %d flags %d ticks %d labels %d offset %g", a.axisType,
                       a.scaleClass, a.flags & 0x06, a.autoscale & 0x0F, a.labelFlags & 0x07, double(a.offset));
         return std::string(text);
       },
       "type 1 class 2 flags 6 ticks 0 labels 0 offset 1.5"},
      {"grouped curves",
       [&] {
         Graph g;
         g.type = 4;
         // The G part of the specification makes the curves grouped. The graph of type 4 then
         // becomes type 9 with two axes, where the ungrouped one has type 8 and three.
         g.curves[0].spec = "SALES/G/C1/C2";
         if (!reopen(File({GraphObject(g)}))) return std::string("not opened");
         return std::to_string(Data<GraphRecord>(Objects(OBJ_GRAPH)[0]).graphType) + " " +
                std::to_string(Objects(OBJ_AXIS).size());
       },
       "9 2"},
      {"legend of a line graph",
       [&] {
         if (!reopen(graphOf(2, 0, 0))) return std::string("not opened");
         return std::to_string(Data<LegendRecord>(Objects(OBJ_LEGEND)[0]).entryKind);
       },
       "0"},
      {"graph type 1",
       [&] {
         if (!reopen(graphOf(1, 0, 0))) return std::string("not opened");
         return std::to_string(Data<CurveRecord>(Objects(OBJ_CURVE)[0]).curveKind[0]) + " " + sheetNames();
       },
       "11 "},
      {"graph type 3",
       [&] {
         if (!reopen(graphOf(3, 0, 0))) return std::string("not opened");
         return std::to_string(Data<CurveRecord>(Objects(OBJ_CURVE)[0]).curveKind[0]) + " " + sheetNames();
       },
       "12 Histogram_Data1;"},
  };
  // The rows run in table order on one shared document. A row that needs a file opens its own, so
  // rows can be added or moved without affecting the others.
  for (const Row& r : rows) EXPECT_EQ(r.seen(), r.expected) << r.what;
}

// A data file that is not where the curve says: the question names it;
// Yes opens the data files' dialog (its choice read, or no data file when
// it is cancelled), No keeps the curve without data, Cancel fails the open.
TEST_F(OlderChartTest, AMissingDataFileIsAskedFor) {
  // The data exists under another name than the one the curves ask for, so the search fails while
  // there is still a file to choose.
  Put("Moved.dat", SalesData());
  // The data files' dialog, answered with the case's choice (cancelled for
  // none); a dialog nobody scripted starves the run and fails it.
  std::string chosen;
  int asked = 0;
  // Runs as a scripted step while the dialog is up. If the active window is not yet the one titled
  // "Open", it schedules itself again and returns. It refers to itself and to the locals by
  // reference, so they must outlive the scripted run.
  std::function<void()> choose = [&] {
    HWND dialog = GetActiveWindow();
    char caption[32] = "";
    GetWindowText(dialog, caption, sizeof caption);
    if (std::string(caption) != "Open") return win::test::ScriptStep(choose, "wait for the dialog");
    ++asked;
    if (!chosen.empty()) SetDlgItemText(dialog, edt1, chosen.c_str());
    // An empty choice stands for cancelling; otherwise the name put into the edit field is
    // confirmed with OK.
    SendMessage(dialog, WM_COMMAND, chosen.empty() ? IDCANCEL : IDOK, 0);
  };
  // asked is the number of file dialogs expected, apart from the question itself. A fileType of -1
  // marks the case where the open fails and no worksheet is left to look at.
  struct Case {
    int answer;
    std::string choice;
    int result, asked, fileType;
  };
  const Case cases[] = {
      {IDYES, Dos("Moved.dat"), 1, 1, 0},
      {IDYES, "", 1, 1, kNoDataFile},
      {IDNO, "", 1, 0, kNoDataFile},
      {IDCANCEL, "", 0, 0, -1},
  };
  Graph g;
  g.type = 2;
  const std::string bytes = File({GraphObject(g)});
  for (const Case& c : cases) {
    DocDeleteContents(doc);
    chosen = c.choice;
    asked = 0;
    BoxLog boxes;
    boxes.Answer(c.answer);
    // The step is scheduled just for the cases that expect a dialog; in the others it would wait
    // for a window that does not come.
    if (c.asked) win::test::ScriptStep(choose, "choose the moved data file");
    EXPECT_EQ(Open(bytes), c.result) << c.answer;
    EXPECT_EQ(asked, c.asked) << c.answer;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The question shows the full path in upper case, though the curve names the file without a
    // folder.
    EXPECT_EQ(boxes.Boxes()[0].text, "File " + Upper(Dos("SALES.DAT")) + " not found.\nEnter new path spec?");
    EXPECT_EQ(boxes.Boxes()[0].style, UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
    if (c.fileType < 0) {
      EXPECT_EQ(DocObjectTotal(doc), 0);
      EXPECT_EQ(DocWorksheetCount(doc), 0);
      continue;
    }
    ASSERT_EQ(Objects(OBJ_CURVE).size(), 1u);
    ASSERT_EQ(DocWorksheetCount(doc), 1);
    Worksheet* ws = DocGetWorksheet(doc, 0);
    EXPECT_EQ(ws->file_type, c.fileType);
    // Without data the curve still points at a worksheet, number 1, so the rest of the program
    // finds a sheet there and no dangling reference.
    EXPECT_EQ(Data<CurveRecord>(Objects(OBJ_CURVE)[0]).sheet[0], 1);
    double v = 0;
    // Reading a number must succeed for the linked sheet and fail for the empty one, which ties
    // file_type to the actual data.
    EXPECT_EQ(WorksheetGetNumber(ws, 0, 0, 0, &v), c.fileType == 0);
  }
  // Two curves on the one moved file: one question, one worksheet.
  DocDeleteContents(doc);
  BoxLog boxes;
  boxes.Answer(IDNO);
  // One answer is queued for two curves on the same file, so the reader has to remember the first
  // answer instead of asking again.
  EXPECT_EQ(Open(Fixture(2)), 1);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(DocWorksheetCount(doc), 1);
  for (HGLOBAL c : Objects(OBJ_CURVE)) EXPECT_EQ(Data<CurveRecord>(c).sheet[0], 1);
}

// Counts, sizes, texts and doubles of a file are kept within the bytes
// present and the fields they go into.
TEST_F(OlderChartTest, EveryFieldIsBounded) {
  Put("Sales.dat", SalesData());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto graphWith = [](std::vector<Curve> curves) {
    Graph g;
    g.type = 2;
    g.curves = std::move(curves);
    return File({GraphObject(g)});
  };
  Curve longSpec;
  // 11 + 190 = 201 characters, while the plain curve after it has a short specification. If the
  // long text spilled over or was measured wrongly, the fields behind it or the next curve would
  // no longer read as expected.
  longSpec.spec = "SALES/C1/C2" + std::string(190, 'X');
  Curve shortSize, padded;
  shortSize.size = 1;
  padded.padding = "\x05\x05\x05";
  padded.size = 0;
  std::string manyCurves = graphWith({});
  // A graph without curves ends in its two-byte curve count. Setting both bytes to 0xFF claims
  // 65535 curves, and the bytes of a single one are then appended, so the reader must run out of
  // data and report it.
  manyCurves[manyCurves.size() - 2] = '\xFF', manyCurves[manyCurves.size() - 1] = '\xFF';
  manyCurves += CurveBytes(Curve{});
  Bytes wild;
  // Entries of a rotation matrix stay between -1 and 1. The 5 is beyond what an arcsine accepts,
  // and the expected result is an angleY of 90.
  const double matrix[9] = {1, 0, 5, 0, 1, 0, 0, 0, 1};
  // An object of type 3 written field by field, because its values lie outside what a normal box
  // holds: NaN and 1e300 where lengths and positions are expected.
  wild.U16(3).View(nan, 1e300, -1e300, matrix).U16(1).U16(0).U16(0).U16(0xFFFF).U16(0);
  wild.D(nan).D(0).D(1e300).D(1);
  Graph logAxis;
  logAxis.type = 2;
  // The start is an exponent here, and 10^1000000 is far past the largest double, about 1.8e308.
  // The end is NaN. Both must still come out as finite numbers.
  logAxis.axes[0].scale = 1, logAxis.axes[0].start = 1e6, logAxis.axes[0].end = nan;
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    const char* box;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"a curve count past the bytes", manyCurves, 0, "Unexpected end-of-file encountered!", [] {}},
      {"an object type above 3", File({BoxObject(), "\x04\x00" + std::string(200, '\0')}), 0,
       "Unknown object encountered in file.", [] {}},
      {"a heading without its end", std::string("\0\0\0\0\0\0\x08\x40", 8) + std::string(40, 'H'), 0,
       "Unexpected end-of-file encountered!", [] {}},
      {"a long specification", graphWith({longSpec, Curve{}}), 1, nullptr,
       [&] {
         ASSERT_EQ(Objects(OBJ_CURVE).size(), 2u);
         // Both curves are checked: the first shows that its long text did not overwrite other
         // fields, the second that reading went on at the right byte.
         for (HGLOBAL c : Objects(OBJ_CURVE)) EXPECT_EQ(int(Data<CurveRecord>(c).symbolIncrement), 3);
         EXPECT_EQ(DocWorksheetCount(doc), 1);
       }},
      {"record sizes below and above the fields", graphWith({shortSize, padded, Curve{}}), 1, nullptr,
       [&] {
         ASSERT_EQ(Objects(OBJ_CURVE).size(), 3u);
         // The value must be the same in the three curves, so an odd record size neither disturbs
         // the curve's own fields nor shifts the start of the next one.
         for (HGLOBAL c : Objects(OBJ_CURVE)) EXPECT_EQ(Data<CurveRecord>(c).axisProjection, 5);
       }},
      {"doubles past the view's fields", File({wild.b}), 1, nullptr,
       [&] {
         FrameRecord box = Data<FrameRecord>(Objects(OBJ_FRAME)[0]);
         // NaN settles at 0, while values past the 32-bit range stop at its limit, here INT32_MIN.
         EXPECT_EQ(int(box.view.originX), 0);  // NaN
         EXPECT_EQ(int(box.view.originY), INT32_MIN);
         EXPECT_EQ(int(box.view.scaleX), 0);  // NaN length
         EXPECT_EQ(int(box.view.scaleY), INT32_MIN);
         EXPECT_EQ(int(box.view.angleY), 90);
       }},
      {"a power of ten past the doubles", File({GraphObject(logAxis)}), 1, nullptr,
       [&] {
         AxisRecord a = Data<AxisRecord>(Objects(OBJ_AXIS)[0]);
         const double start = a.rangeStart, end = a.rangeEnd;
         EXPECT_TRUE(std::isfinite(start) && std::isfinite(end));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocDeleteContents(doc);
    BoxLog boxes;
    EXPECT_EQ(Open(c.bytes), c.result);
    if (c.box) {
      ASSERT_EQ(boxes.Texts().size(), 1u);
      EXPECT_EQ(boxes.Texts()[0].substr(0, boxes.Texts()[0].find('\n')), c.box);
      // This holds also when a good object came first, as in the case with a box before the
      // unknown type: a failed open takes back what it had already read.
      EXPECT_EQ(DocObjectTotal(doc), 0);
    } else {
      EXPECT_TRUE(boxes.Texts().empty());
      c.check();
    }
  }
}

}  // namespace
