// A curve's processing in the running program: the output worksheet it
// makes and names, the processed side it sets up, re-runs after a data
// change that keep a worksheet typed into, the question before a surface
// fit of other data, and the run into a worksheet of its own.
#include <cstring>
#include <string>
#include <vector>

#include "calc/ProcessingKinds.h"
#include "calc/ProcessingParams.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/KindRecords.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/ProcessingSeam.h"
#include "chart/Selection.h"
#include "res/ssdlg.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "shell/ChartEditing.h"
#include "shell/CurveProcessing.h"
#include "shell/PageWindow.h"
#include "sheet/window/SheetWindow.h"
#include "tests/shell_app/AppFixture.h"
#include "win/kernel/DataLock.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"

namespace {

// Walks the frame's MDI children from the top of the Z order down and returns the first one that
// has a page document, so worksheet windows are passed over. It returns a null handle when no
// chart is open; ProcessedCurve uses the result unchecked, so a test needs the running program to
// have a chart window already.
HWND FirstChart() {
  for (HWND c = GetWindow(AppMdiClient(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (PageWindowDoc(c)) return c;
  return HWND();
}

// An X-Y curve of a rectangular graph reading columns 0 and 1 of "Data".
struct ProcessedCurve {
  // Members are initialised in the order they are declared, and each one here builds on those
  // above it: the window gives the document, and the document gives the worksheet and both
  // objects. Moving one of them up would read a member that is not yet set.
  HWND chart = FirstChart();
  ChartDoc* doc = PageWindowDoc(chart);
  Worksheet* data = DocFindOrAddWorksheet("Data", doc);
  HGLOBAL graph = DocNewObject(doc, OBJ_GRAPH, 0, 0, 0);
  HGLOBAL curve = DocNewObject(doc, OBJ_CURVE, 0, 0, 0);

  // sourceKind goes into curveKind[0], the source side. A test that expects the processed side to
  // inherit the kind compares curveKind[1] with this default of 4.
  explicit ProcessedCurve(int sourceKind = 4) {
    {
      // The braces end the lock as soon as the field is written. The next block does the same, so
      // the calls that take kindData further down do not run inside this function's own lock.
      DataLock<GraphRecord> g(PageObjGetData(graph));
      g->graphType = 1;
    }
    HGLOBAL kindData = PageObjGetData(curve);
    {
      DataLock<CurveRecord> r(kindData);
      r->curveKind[0] = static_cast<uint8_t>(sourceKind);
    }
    int index = 0;
    // The curve refers to its source by the worksheet's index within the document, not by pointer,
    // so the pointer is turned into an index first. Output() goes the other way for the processed
    // side.
    DocWorksheetIndex(doc, data, &index);
    CurveSetSourceSheet(kindData, index);
    BuildCurveRoles(kindData, -1, 0);
    const double y[] = {3, 9, 1, 7};
    // Rows are passed from 1 and columns from 0, so the points (0,3), (1,9), (2,1), (3,7) land in
    // rows 1 to 4. The tests' numbers rest on these values: the largest y is 9, the y sum is 20
    // and the x step is 1.
    for (int r = 0; r < 4; ++r) {
      WorksheetSetNumber(data, 0, r + 1, 0, r);
      WorksheetSetNumber(data, 0, r + 1, 1, y[r]);
    }
  }
  // Returns a copy, so the lock is gone when the caller looks at it and two calls can serve as
  // before and after snapshots.
  CurveRecord Record() const {
    DataLock<const CurveRecord> r(PageObjGetData(curve));
    return *r;
  }
  // Looks the worksheet up again through the curve's stored index on each call, so it follows the
  // curve when a run moves it to another worksheet. Tests assert that the result is not null
  // before they rely on it.
  Worksheet* Output() const { return DocGetWorksheet(doc, CurveGetOutputSheet(PageObjGetData(curve))); }
  std::string Name(const Worksheet* ws) const {
    char name[128] = {};
    // One byte less than the zeroed buffer is offered, so the name stays terminated even if all
    // 127 characters are used.
    WorksheetGetName(ws, name, sizeof name - 1);
    return name;
  }
  // The getter's result is not looked at: a read that stores nothing gives back -1, a value that
  // no check here expects.
  double Number(const Worksheet* ws, int32_t row, int column) const {
    double v = -1;
    WorksheetGetNumber(ws, 0, row, column, &v);
    return v;
  }
  // This flag sits on the page object, apart from processKind in the curve's record. A curve can
  // thus keep its processing while the flag is off, as it does after a change of its data.
  bool Processed() const { return (PageObjGetFlags(curve) & OF_PROCESSED) != 0; }
  // The frame closes without asking to save what the test made.
  ~ProcessedCurve() { DocSetModified(doc, 0); }
};

// A parameter dialog's stand-in for the life of this value.
class DialogStandIn {
 public:
  // Takes a plain function pointer, so only a lambda without captures fits. The previous handler
  // is kept and put back by the destructor, which confines the replacement to the enclosing scope.
  explicit DialogStandIn(int (*run)(UINT, HWND, ProcessingDialogBlock*)) : saved_(AppProcessingDialogs().run) {
    AppProcessingDialogs().run = run;
  }
  ~DialogStandIn() { AppProcessingDialogs().run = saved_; }

 private:
  int (*saved_)(UINT, HWND, ProcessingDialogBlock*);
};

// The buffer starts zeroed, so a control that is missing or empty gives an empty string; text
// beyond 255 characters is cut off.
std::string ItemText(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// Clicks a point 5 pixels in from the control's corner, converted to screen coordinates. On a
// check box this toggles, so its effect depends on the state before the click.
void Press(HWND dialog, int id) { win::test::Click(win::test::OnScreen(GetDlgItem(dialog, id), POINT{5, 5})); }

// Gives null when the frame itself is active, so a scripted step that runs with no dialog up stops
// at its ASSERT_TRUE instead of sending commands to the main window.
HWND ActiveDialog() {
  HWND active = GetActiveWindow();
  return active && active != AppFrame() ? active : HWND();
}

using CurveProcessingTest = AppTest;

// Runs a sort without its dialog and checks each thing a run leaves behind: the named worksheet,
// the curve's record, the processed flag and the sorted rows.
TEST_F(CurveProcessingTest, SortMakesItsNamedOutputAndDrawsItWithTheSourceKind) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ProcessedCurve c;
    ASSERT_TRUE(AppCurveProcessing().setCurveProcessing);
    // Goes through the program's function table, where the other tests call SetCurveProcessing
    // directly, so it also covers that the entry is filled in. The last argument, 0, runs without
    // a dialog; 1 asks first.
    AppCurveProcessing().setCurveProcessing(c.chart, c.curve, kProcSort, 0, 0);
    Worksheet* out = c.Output();
    ASSERT_TRUE(out);
    EXPECT_EQ(c.Name(out), "Sorted_Data1");
    CurveRecord r = c.Record();
    EXPECT_EQ(r.processKind, kProcSort);
    EXPECT_EQ(r.curveKind[1], 4);
    // An exact match: a sort sets the processed side alone, while the regression in the next test
    // also carries CURVE_SIDE_KEEP_SOURCE.
    EXPECT_EQ(r.sideFlags, CURVE_SIDE_PROCESSED);
    EXPECT_TRUE(c.Processed());
    // The rows of the data block by the key column 1, largest first.
    const double y[] = {9, 7, 3, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.Number(out, i + 1, 1), y[i]);
    // The curve was processed a moment ago and its data has not changed since, so a pass over the
    // page's curves is expected to return 0.
    EXPECT_EQ(ProcessPageCurves(c.doc, 0), 0);
  });
}

// The output's number moves on only when the form changes. Form 0 gets Regression_Data1, form 4
// gets Regression_Data2, and form 4 once more stays at 2.
TEST_F(CurveProcessingTest, AnotherRegressionFormMakesTheNextWorksheetAndKeepsTheFirst) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ProcessedCurve c;
    SetCurveProcessing(c.chart, c.curve, kProcRegression, 0, 0);
    Worksheet* first = c.Output();
    ASSERT_TRUE(first);
    EXPECT_EQ(c.Name(first), "Regression_Data1");
    EXPECT_EQ(c.Record().curveKind[1], 30);
    EXPECT_EQ(c.Record().sideFlags, CURVE_SIDE_PROCESSED | CURVE_SIDE_KEEP_SOURCE);
    // Same kind, but the subtype goes from 0 to 4. That difference alone calls for a new
    // worksheet, and the first one must still be found under its name.
    SetCurveProcessing(c.chart, c.curve, kProcRegression, 4, 0);
    EXPECT_EQ(c.Name(c.Output()), "Regression_Data2");
    EXPECT_TRUE(DocFindWorksheet(c.doc, "Regression_Data1"));
    // The same form again re-runs into the same worksheet.
    SetCurveProcessing(c.chart, c.curve, kProcRegression, 4, 0);
    EXPECT_EQ(c.Name(c.Output()), "Regression_Data2");
    EXPECT_FALSE(DocFindWorksheet(c.doc, "Regression_Data3"));
  });
}

// Follows one output through three states: marked as edited and kept, confirmed in the dialog and
// overwritten, then unmarked and following the data again.
TEST_F(CurveProcessingTest, ReRunsKeepAnOutputTypedIntoUntilTheDialogConfirms) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ProcessedCurve c;
    SetCurveProcessing(c.chart, c.curve, kProcSort, 0, 0);
    Worksheet* out = c.Output();
    ASSERT_TRUE(out);
    WorksheetSetNumber(out, 0, 1, 1, 42);
    // The edited mark is set by hand here to take the place of a user's typing into the cell.
    out->calc_flags |= kCalcEdited;
    WorksheetSetNumber(c.data, 0, 1, 1, 100);
    // The source's first y is now 100, which a sort would put in output row 1. Finding 42 there
    // shows that the re-run left the worksheet alone.
    ReprocessSheetCurves(c.doc, c.data);
    EXPECT_EQ(c.Number(out, 1, 1), 42);

    // Confirms only the sort dialog and answers -1 for any other id, so asking for the wrong
    // template cannot pass as an OK.
    DialogStandIn confirm([](UINT id, HWND, ProcessingDialogBlock*) { return id == IDD_PROC_SORT ? IDOK : -1; });
    SetCurveProcessing(c.chart, c.curve, kProcSort, 0, 1);
    // Confirming reuses the same worksheet, overwrites the 42 with the sorted 100 and clears the
    // edited mark, which is what lets the next re-run through.
    EXPECT_EQ(c.Output(), out);
    EXPECT_EQ(c.Number(out, 1, 1), 100);
    EXPECT_FALSE(out->calc_flags & kCalcEdited);

    WorksheetSetNumber(c.data, 0, 2, 1, 200);  // not typed into: re-runs follow the data
    ReprocessSheetCurves(c.doc, c.data);
    EXPECT_EQ(c.Number(out, 1, 1), 200);
  });
}

// A run announces its output as changed: the graph drawing the processed
// side scales again.
TEST_F(CurveProcessingTest, ARunRescalesTheGraphOfItsOutput) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ProcessedCurve c;
    SetCurveProcessing(c.chart, c.curve, kProcSort, 0, 0);
    HGLOBAL graph = DocOwningGraph(c.doc, c.curve);
    ASSERT_TRUE(graph);
    // Sets the flag by hand, as if the graph had already been scaled, so that the check at the end
    // can only pass if the run cleared it.
    PageObjSetFlags(graph, PageObjGetFlags(graph) | OF_SCALED);
    // Replaces the y of 3 in row 1 by 20, which beats the 9 and so must come first in the output.
    // This shows that the run really took place.
    WorksheetSetNumber(c.data, 0, 1, 1, 20);
    SetCurveProcessing(c.chart, c.curve, kProcSort, 0, 0);
    EXPECT_EQ(c.Number(c.Output(), 1, 1), 20);
    EXPECT_FALSE(PageObjGetFlags(graph) & OF_SCALED);
  });
}

// Cancelling the first dialog must leave no trace: no kind in the record, no parameter record on
// the curve and no worksheet made ahead of the answer.
TEST_F(CurveProcessingTest, ACancelledDialogAttachesNothing) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ProcessedCurve c;
    DialogStandIn cancel([](UINT, HWND, ProcessingDialogBlock*) { return IDCANCEL; });
    SetCurveProcessing(c.chart, c.curve, kProcSort, 0, 1);
    EXPECT_EQ(c.Record().processKind, 0);
    EXPECT_FALSE(PageObjGetProcParams(c.curve));
    EXPECT_FALSE(DocFindWorksheet(c.doc, "Sorted_Data1"));
  });
}

// The first run of each pass attaches the fit without any question. Asking for sampling at the
// input values then makes the second run put up its box, and the answer decides whether the record
// changes.
TEST_F(CurveProcessingTest, SurfaceFitOfOtherDataAsksBeforeSamplingUniformly) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    for (int answer : {IDCANCEL, IDOK}) {
      SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
      // Both passes run in one program session and one document, so the second curve's worksheet
      // cannot take the first one's name.
      ProcessedCurve c;
      SetCurveProcessing(c.chart, c.curve, kProcSurfaceRegression, kSurfaceSubtype, 0);
      ASSERT_EQ(c.Record().processKind, kProcSurfaceRegression);
      {
        // The field is written straight into the curve's record, and the lock ends with this
        // block, before the run that reads it.
        DataLock<RegressionParams> p(PageObjGetProcParams(c.curve));
        p->sampling = 1;  // at the input values
      }
      // A new recorder for each pass starts with an empty list, so the count of 1 below speaks for
      // this answer alone.
      win::test::MessageBoxRecorder boxes;
      boxes.Answer(answer);
      SetCurveProcessing(c.chart, c.curve, kProcSurfaceRegression, kSurfaceSubtype, 0);
      ASSERT_EQ(boxes.Boxes().size(), 1u);
      EXPECT_EQ(boxes.Boxes()[0].text,
                "Unable to sample non-surface format\nat input values or show residuals.\n\n"
                "OK to continue with uniform sampling?");
      // Holds for both answers: after Cancel the curve still has the result of its first run.
      EXPECT_TRUE(c.Processed());
      DataLock<const RegressionParams> p(PageObjGetProcParams(c.curve));
      // OK switches the stored sampling to 0, uniform; Cancel leaves the 1 written above.
      EXPECT_EQ(p->sampling, answer == IDOK ? 0 : 1);
      // Compares only the 23 characters of the fixed part, since the number after them differs
      // between the two passes.
      EXPECT_EQ(c.Name(c.Output()).substr(0, 23), "Surface_Regression_Data");
    }
  });
}

// A detached run takes its parameters from a copy and writes to a worksheet of its own. The
// curve's parameter record and its own record are compared byte by byte around the run to show
// that neither was touched.
TEST_F(CurveProcessingTest, ClearedGraphOutputRunsIntoANewWorksheetInItsOwnWindow) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    ProcessedCurve c;
    SetCurveProcessing(c.chart, c.curve, kProcSort, 0, 0);
    HGLOBAL record = PageObjGetProcParams(c.curve);
    std::vector<uint8_t> before(GlobalSize(record));
    std::memcpy(before.data(), DataLock<uint8_t>(record).get(), before.size());
    CurveRecord curveBefore = c.Record();

    // Plays the part of a dialog closed with graph output cleared: it clones the parameter record,
    // leaves the clone in DetachedParams() and returns IDOK. Changing block->record itself would
    // alter the curve's own parameters.
    DialogStandIn detach([](UINT, HWND, ProcessingDialogBlock* block) {
      HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, GlobalSize(block->record));
      std::memcpy(DataLock<uint8_t>(copy).get(), DataLock<uint8_t>(block->record).get(), GlobalSize(copy));
      DetachedParams() = copy;
      return IDOK;
    });
    SetCurveProcessing(c.chart, c.curve, kProcSort, 0, 1);
    // The handle must be gone after the run; one left behind could turn a later run into a
    // detached one.
    EXPECT_FALSE(DetachedParams());

    // Sorted_Data1 still belongs to the curve, so the new worksheet takes the next number.
    Worksheet* fresh = DocFindWorksheet(c.doc, "Sorted_Data2");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(c.Number(fresh, 1, 1), 9);
    bool shown = false;
    for (HWND w = GetWindow(AppMdiClient(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
      // Charts are children of the same MDI client; for a window that is no worksheet the object
      // is expected to be null, and the window is skipped.
      if (CSheetWindow* s = SheetWindowObject(w)) shown = shown || s->worksheet == fresh;
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(c.Name(c.Output()), "Sorted_Data1");
    std::vector<uint8_t> after(GlobalSize(PageObjGetProcParams(c.curve)));
    std::memcpy(after.data(), DataLock<uint8_t>(PageObjGetProcParams(c.curve)).get(), after.size());
    EXPECT_EQ(after, before);
    CurveRecord curveAfter = c.Record();
    EXPECT_EQ(std::memcmp(&curveAfter, &curveBefore, sizeof curveAfter), 0);
  });
}

// "FFT Parameters": labels by direction and format, a range that is no
// reference keeps the dialog open, OK stores what was set and the curve's
// transform follows it.
TEST_F(CurveProcessingTest, FftDialogLabelsChecksAndStoresItsFields) {
  WriteSettings("");
  std::vector<std::string> seen;
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  Run("", SW_SHOWNORMAL, [&] {
    ProcessedCurve c;
    // The step is set up before SetCurveProcessing because that call does not return until the
    // dialog closes; the lambda runs while the dialog is up.
    win::test::ScriptStep(
        [&] {
          HWND d = ActiveDialog();
          ASSERT_TRUE(d);
          char caption[64] = {};
          GetWindowText(d, caption, sizeof caption);
          seen.push_back(caption);
          EXPECT_TRUE(IsDlgButtonChecked(d, IDC_FFT_FORWARD));
          EXPECT_TRUE(IsDlgButtonChecked(d, IDC_FFT_GRAPH_OUTPUT));
          EXPECT_TRUE(IsDlgButtonChecked(d, IDC_FFT_DEGREES));
          // The texts are joined with bars so that one comparison covers them all. A forward
          // transform has no third label, which gives the two bars in a row before the point count
          // of 4.
          seen.push_back(ItemText(d, IDC_FFT_LABEL_1) + "|" + ItemText(d, IDC_FFT_LABEL_2) + "|" +
                         ItemText(d, IDC_FFT_LABEL_3) + "|" + ItemText(d, IDC_FFT_POINT_COUNT));
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_FFT_RANGE_3)));
          Press(d, IDC_FFT_INVERSE);
          seen.push_back(ItemText(d, IDC_FFT_LABEL_1) + "|" + ItemText(d, IDC_FFT_LABEL_2) + "|" +
                         ItemText(d, IDC_FFT_LABEL_3));
          EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_FFT_RANGE_3)));
          Press(d, IDC_FFT_REAL);
          seen.push_back(ItemText(d, IDC_FFT_LABEL_2) + "|" + ItemText(d, IDC_FFT_LABEL_3));
          // Back to forward after the look at the inverse labels, since the direction set last is
          // what OK stores.
          Press(d, IDC_FFT_FORWARD);
          // The valid reference is kept so that it can be put back after the bad one; the second
          // OK needs it to get through.
          std::string range = ItemText(d, IDC_FFT_RANGE_1);
          SetDlgItemText(d, IDC_FFT_RANGE_1, "not a range");
          // SendMessage returns only after the dialog has handled OK, with the recorder answering
          // the error box in between, so the window can be checked right away.
          SendMessage(d, WM_COMMAND, IDOK, 0);
          EXPECT_TRUE(IsWindow(d)) << "a bad range keeps the dialog";
          SetDlgItemText(d, IDC_FFT_RANGE_1, range.c_str());
          SetDlgItemText(d, IDC_FFT_EXTRA_ZEROS, "4");
          // The box was checked when the dialog opened, so this click clears it and the record
          // must hold degrees 0.
          Press(d, IDC_FFT_DEGREES);
          SendMessage(d, WM_COMMAND, IDOK, 0);
        },
        "set the FFT parameters");
    SetCurveProcessing(c.chart, c.curve, kProcFft, 0, 1);
    ASSERT_EQ(c.Record().processKind, kProcFft);
    DataLock<const FftParams> p(PageObjGetProcParams(c.curve));
    EXPECT_EQ(p->extraZeros, 4);
    EXPECT_EQ(p->degrees, 0);
    EXPECT_EQ(p->forward, 1);
    EXPECT_EQ(c.Name(c.Output()), "FFT_Data1");
    EXPECT_NEAR(c.Number(c.Output(), 1, 1), 20, 1e-12);       // the samples' sum times their interval 1
    EXPECT_FALSE(WorksheetIsCellEmpty(c.Output(), 0, 8, 0));  // 4 points and 4 zeros
    EXPECT_TRUE(WorksheetIsCellEmpty(c.Output(), 0, 9, 0));
  });
  // Guards the indexing below. It also fails if the scripted step stopped early, because an ASSERT
  // inside the lambda leaves only the lambda.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "FFT Parameters");
  EXPECT_EQ(seen[1], "&Time:|&Amplitude:||4");
  EXPECT_EQ(seen[2], "&Frequency:|&Magnitude:|&Phase:");
  EXPECT_EQ(seen[3], "R&eal:|&Imag:");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Invalid range specification");
}

// Every parameter dialog keeps to one protocol: a range that is no
// reference keeps it open with "Invalid range specification"; cleared
// "&Graph output" runs once into a new worksheet and leaves the curve's
// record as it was (the box-whisker dialog too).
TEST_F(CurveProcessingTest, ParameterDialogsCheckRangesAndRunDetached) {
  WriteSettings("");
  struct Case {
    int kind, subtype;
    const char* caption;
  } cases[] = {
      {kProcSort, 0, "Sort Parameters"},
      {kProcRegression, 0, "Regression Parameters"},
      {kProcRegression, 4, "Regression Parameters"},
      {kProcRegression, 3, "Cyclical Regression Parameters"},
      {kProcInterpolation, 0, "Interpolation Parameters"},
      {kProcHistogram, 0, "Histogram Parameters"},
      {kProcErrorBars, 0, "Error-Bar Statistics"},
      {kProcBoxWhisker, 0, "Box-Whisker Statistics"},
      {kProcContour, 0, "Contour Parameters"},
      {kProcGridding, 0, "Gridding Interpolation Parameters"},
      {kProcTube, 0, "Tube Parameters"},
  };
  std::vector<std::string> seen;
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  Run("", SW_SHOWNORMAL, [&] {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.caption);
      ProcessedCurve c;
      // A run without a dialog first gives the curve a parameter record and an output, so there is
      // something the detached run could wrongly change.
      SetCurveProcessing(c.chart, c.curve, k.kind, k.subtype, 0);
      ASSERT_EQ(c.Record().processKind, k.kind);
      HGLOBAL record = PageObjGetProcParams(c.curve);
      std::vector<uint8_t> before(GlobalSize(record));
      std::memcpy(before.data(), DataLock<uint8_t>(record).get(), before.size());
      const int sheets = DocWorksheetCount(c.doc);
      // The recorder lives through all the cases, so its count at this point is the index of the
      // first box that the current case puts up.
      const size_t shown = boxes.Boxes().size();
      boxes.Answer(IDOK);
      win::test::ScriptStep(
          [&] {
            HWND d = ActiveDialog();
            ASSERT_TRUE(d);
            char caption[64] = {};
            GetWindowText(d, caption, sizeof caption);
            seen.push_back(caption);
            EXPECT_TRUE(IsDlgButtonChecked(d, IDC_PROC_GRAPH_OUTPUT));
            std::string range = ItemText(d, IDC_PROC_RANGE_1);
            SetDlgItemText(d, IDC_PROC_RANGE_1, "not a range");
            SendMessage(d, WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(IsWindow(d)) << "a bad range keeps the dialog";
            SetDlgItemText(d, IDC_PROC_RANGE_1, range.c_str());
            // The box was found checked, so this click clears it and the OK that follows runs into
            // a new worksheet.
            Press(d, IDC_PROC_GRAPH_OUTPUT);
            SendMessage(d, WM_COMMAND, IDOK, 0);
          },
          "run detached");
      SetCurveProcessing(c.chart, c.curve, k.kind, k.subtype, 1);
      // Exactly one more: the refused OK with the bad range must not have made a worksheet of its
      // own.
      EXPECT_EQ(DocWorksheetCount(c.doc), sheets + 1);
      std::vector<uint8_t> after(GlobalSize(PageObjGetProcParams(c.curve)));
      std::memcpy(after.data(), DataLock<uint8_t>(PageObjGetProcParams(c.curve)).get(), after.size());
      EXPECT_EQ(after, before);
      // Only the first box of the case is fixed; a run that goes on to show further boxes still
      // passes.
      ASSERT_GT(boxes.Boxes().size(), shown);
      EXPECT_EQ(boxes.Boxes()[shown].text, "Invalid range specification");
    }
  });
  std::vector<std::string> captions;
  for (const Case& k : cases) captions.push_back(k.caption);
  // Comparing the whole lists checks the order too, and shows that each case opened its dialog
  // once.
  EXPECT_EQ(seen, captions);
}

// The regression dialog stores its order and sampling; the fit follows them.
TEST_F(CurveProcessingTest, RegressionDialogStoresTheOrderAndSampling) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [&] {
    ProcessedCurve c;
    win::test::ScriptStep(
        [&] {
          HWND d = ActiveDialog();
          ASSERT_TRUE(d);
          // A new record opens with sampling at the input values, which leaves the range fields
          // disabled. The click below turns this off, enables them and takes away the choice of
          // residuals.
          EXPECT_TRUE(IsDlgButtonChecked(d, IDC_REG_SAMPLE_INPUT));
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_REG_X_MIN)));
          Press(d, IDC_REG_SAMPLE_INPUT);  // uniform sampling
          EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_REG_X_MIN)));
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_REG_SHOW_RESIDUALS)));
          SetDlgItemText(d, IDC_REG_ORDER, "2");
          SetDlgItemText(d, IDC_REG_X_MIN, "0");
          SetDlgItemText(d, IDC_REG_X_MAX, "3");
          SetDlgItemText(d, IDC_REG_X_COUNT, "7");
          SendMessage(d, WM_COMMAND, IDOK, 0);
        },
        "a quadratic, sampled at 7 points");
    SetCurveProcessing(c.chart, c.curve, kProcRegression, 4, 1);
    ASSERT_EQ(c.Record().processKind, kProcRegression);
    {
      DataLock<const RegressionParams> p(PageObjGetProcParams(c.curve));
      EXPECT_EQ(p->order, 2);
      EXPECT_EQ(p->sampling, 0);
      EXPECT_EQ(p->xSamples, 7);
    }
    // Seven samples from 0 to 3 lie 0.5 apart, so row 7 holds x = 0 + 6 * 0.5 = 3 and row 8 stays
    // empty.
    EXPECT_EQ(c.Number(c.Output(), 7, 0), 3);
    EXPECT_TRUE(WorksheetIsCellEmpty(c.Output(), 0, 8, 0));
  });
}

// A surface fit of data that is no grid surface can only be sampled
// uniformly; the tube dialog checks its radius and ring points and follows
// typing into the radius range.
TEST_F(CurveProcessingTest, SurfaceAndTubeDialogsKeepToTheirRules) {
  WriteSettings("");
  win::test::MessageBoxRecorder boxes;
  // One answer for each of the two boxes expected from the tube dialog: the missing radius, then
  // too few ring points.
  boxes.Answer(IDOK);
  boxes.Answer(IDOK);
  Run("", SW_SHOWNORMAL, [&] {
    ProcessedCurve c;
    win::test::ScriptStep(
        [&] {
          HWND d = ActiveDialog();
          ASSERT_TRUE(d);
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_REG_SAMPLE_INPUT)));
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_REG_SHOW_RESIDUALS)));
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_REG_SHOW_SOURCE)));
          // Cancelled, so that the tube dialog below starts on a curve with no processing
          // attached.
          SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        },
        "surface of a curve");
    SetCurveProcessing(c.chart, c.curve, kProcSurfaceRegression, kSurfaceSubtype, 1);
    win::test::ScriptStep(
        [&] {
          HWND d = ActiveDialog();
          ASSERT_TRUE(d);
          EXPECT_TRUE(IsDlgButtonChecked(d, IDC_TUBE_CONSTANT));
          // The two refusals come one at a time: an empty radius stops the first OK, and with the
          // radius mended, a ring of 1 point stops the second.
          SetDlgItemText(d, IDC_TUBE_RADIUS, "");
          SendMessage(d, WM_COMMAND, IDOK, 0);
          SetDlgItemText(d, IDC_TUBE_RADIUS, "2.5");
          SetDlgItemText(d, IDC_TUBE_RING_POINTS, "1");
          SendMessage(d, WM_COMMAND, IDOK, 0);
          EXPECT_TRUE(IsWindow(d));
          SetDlgItemText(d, IDC_TUBE_RING_POINTS, "6");
          Press(d, IDC_TUBE_RADII);  // typing into the radius range chooses it
          // Typed as key input into the field that the click gave the focus, and pumped until
          // idle, so the dialog has reacted before its radio button is read.
          win::test::Type("C1:C4");
          win::test::PumpUntilIdle();
          EXPECT_TRUE(IsDlgButtonChecked(d, IDC_TUBE_FROM_RANGE));
          Press(d, IDC_TUBE_CLOSED);
          SendMessage(d, WM_COMMAND, IDOK, 0);
        },
        "tube radii from a range");
    SetCurveProcessing(c.chart, c.curve, kProcTube, 0, 1);
    ASSERT_EQ(c.Record().processKind, kProcTube);
    DataLock<const TubeParams> p(PageObjGetProcParams(c.curve));
    EXPECT_EQ(p->ringPoints, 6);
    EXPECT_EQ(p->flags, 0x05);
    // C1:C4 is column C, which is 2 when columns count from 0.
    EXPECT_EQ(p->radii.first_column, 2);
  });
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, "No radius specified!");
  EXPECT_EQ(boxes.Boxes()[1].text, "Must specified at least 2 radial points!");
}

// The interpolation dialog: a parametric record opens with "&Values" even when
// it asks for point numbers, and the two switches clear each other. Contour
// auto-levels disable the levels, which are then not read; histogram
// auto-binning disables the bins, which are read all the same.
TEST_F(CurveProcessingTest, ProcessingDialogSwitchesEnableAndReadTheirFields) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [&] {
    ProcessedCurve c;
    SetCurveProcessing(c.chart, c.curve, kProcInterpolation, 0, 0);
    {
      DataLock<InterpolationParams> p(PageObjGetProcParams(c.curve));
      // Writes a record whose two fields pull against each other, to see which one the dialog
      // follows when it opens.
      p->xInput = 1;
      p->parametric = 1;
    }
    win::test::ScriptStep(
        [&] {
          HWND d = ActiveDialog();
          ASSERT_TRUE(d);
          EXPECT_TRUE(IsDlgButtonChecked(d, IDC_INTERP_PARAMETRIC));
          EXPECT_TRUE(IsDlgButtonChecked(d, IDC_REG_VALUES));
          EXPECT_FALSE(IsDlgButtonChecked(d, IDC_REG_POINT_NUMBERS));
          // Choosing point numbers clears the parametric switch, and switching parametric back on
          // returns the choice to values.
          Press(d, IDC_REG_POINT_NUMBERS);
          EXPECT_FALSE(IsDlgButtonChecked(d, IDC_INTERP_PARAMETRIC));
          Press(d, IDC_INTERP_PARAMETRIC);
          EXPECT_TRUE(IsDlgButtonChecked(d, IDC_REG_VALUES));
          SendMessage(d, WM_COMMAND, IDCANCEL, 0);
        },
        "parametric interpolation");
    SetCurveProcessing(c.chart, c.curve, kProcInterpolation, 0, 1);

    // Further curves in the same document, reading the same "Data" worksheet; the fixture writes
    // the same four points again, so their input does not differ.
    ProcessedCurve contour;
    SetCurveProcessing(contour.chart, contour.curve, kProcContour, 0, 0);
    const int levels[] = {IDC_REG_X_MIN_LABEL,         IDC_REG_X_MIN,        IDC_REG_X_MAX_LABEL, IDC_REG_X_MAX,
                          IDC_CONTOUR_INCREMENT_LABEL, IDC_CONTOUR_INCREMENT};
    // Copies the value out; the temporary lock ends with this statement, before the dialog works
    // on the record.
    const double lowest = DataLock<const ContourParams>(PageObjGetProcParams(contour.curve))->lowest;
    win::test::ScriptStep(
        [&] {
          HWND d = ActiveDialog();
          ASSERT_TRUE(d);
          ASSERT_TRUE(IsDlgButtonChecked(d, IDC_PROC_AUTO));
          for (int id : levels) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, id))) << id;
          // Text can be set in a disabled field as well. If the dialog read it, the stored lowest
          // level would become 1234 instead of staying at its earlier value.
          SetDlgItemText(d, IDC_REG_X_MIN, "1234");
          SetDlgItemText(d, IDC_PROC_RANGE_3, "H20:J22");  // no numbers: the levels stay as they were
          SendMessage(d, WM_COMMAND, IDOK, 0);
        },
        "automatic levels");
    SetCurveProcessing(contour.chart, contour.curve, kProcContour, 0, 1);
    EXPECT_EQ(DataLock<const ContourParams>(PageObjGetProcParams(contour.curve))->lowest, lowest);
    win::test::ScriptStep(
        [&] {
          HWND d = ActiveDialog();
          ASSERT_TRUE(d);
          Press(d, IDC_PROC_AUTO);
          for (int id : levels) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, id))) << id;
          SetDlgItemText(d, IDC_REG_X_MIN, "1");
          SetDlgItemText(d, IDC_REG_X_MAX, "9");
          SetDlgItemText(d, IDC_CONTOUR_INCREMENT, "2");
          SendMessage(d, WM_COMMAND, IDOK, 0);
        },
        "levels typed in");
    SetCurveProcessing(contour.chart, contour.curve, kProcContour, 0, 1);
    {
      DataLock<const ContourParams> p(PageObjGetProcParams(contour.curve));
      EXPECT_EQ(p->autoLevel, 0);
      EXPECT_EQ(p->lowest, 1);
      EXPECT_EQ(p->highest, 9);
      EXPECT_EQ(p->increment, 2);
    }

    ProcessedCurve histogram;
    const int bins[] = {IDC_HIST_X_MIN, IDC_HIST_X_MAX, IDC_HIST_X_BINS, IDC_HIST_Y_MIN, IDC_HIST_Y_MAX, IDC_HIST_Y_BINS};
    win::test::ScriptStep(
        [&] {
          HWND d = ActiveDialog();
          ASSERT_TRUE(d);
          ASSERT_TRUE(IsDlgButtonChecked(d, IDC_PROC_AUTO));
          for (int id : bins) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, id))) << id;
          // Off and on again: the first click enables all six fields, the second disables them,
          // and the dialog is confirmed with automatic binning on, which the stored 1 confirms.
          Press(d, IDC_PROC_AUTO);
          for (int id : bins) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, id))) << id;
          Press(d, IDC_PROC_AUTO);
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_HIST_Y_BINS)));
          SetDlgItemText(d, IDC_HIST_Y_MIN, "2.5");  // one variable: automatic binning leaves Y alone
          SetDlgItemText(d, IDC_HIST_Y_BINS, "13");
          SendMessage(d, WM_COMMAND, IDOK, 0);
        },
        "automatic bins");
    SetCurveProcessing(histogram.chart, histogram.curve, kProcHistogram, 0, 1);
    ASSERT_EQ(histogram.Record().processKind, kProcHistogram);
    DataLock<const HistogramParams> p(PageObjGetProcParams(histogram.curve));
    EXPECT_EQ(p->autoBinning, 1);
    // Both values were put into disabled fields, so finding them in the record shows that the
    // dialog reads the bins whatever the switch says.
    EXPECT_EQ(p->yMin, 2.5);
    EXPECT_EQ(p->yBins, 13);
  });
}

// A regression fitting nothing has a template without ranges that the
// parameter editing never opens; shown, it stores its fields and keeps the
// record's ranges.
TEST_F(CurveProcessingTest, TheNoFitTemplateIsNeverOpenedAndKeepsItsRanges) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [&] {
    ProcessedCurve c;
    SetCurveProcessing(c.chart, c.curve, kProcRegression, 0, 0);
    HGLOBAL record = PageObjGetProcParams(c.curve);
    EXPECT_EQ(ProcessingDialogOf(kProcRegression, 7), IDD_PROC_REGRESSION_NO_RANGES);
    static int opened;
    opened = 0;
    {
      DialogStandIn count([](UINT, HWND, ProcessingDialogBlock*) { return ++opened, IDOK; });
      EXPECT_EQ(EditProcessingParams(c.chart, c.curve, record, kProcRegression, 7), 0);
    }
    EXPECT_EQ(opened, 0);
    const RegressionParams before = *DataLock<const RegressionParams>(record);
    win::test::ScriptStep(
        [&] {
          HWND d = ActiveDialog();
          ASSERT_TRUE(d);
          char caption[64] = {};
          GetWindowText(d, caption, sizeof caption);
          EXPECT_STREQ(caption, "Regression Parameters");
          EXPECT_FALSE(GetDlgItem(d, IDC_PROC_RANGE_1));
          // Clicks only if the box is checked, so sampling ends up uniform whichever way the
          // dialog opened.
          if (IsDlgButtonChecked(d, IDC_REG_SAMPLE_INPUT)) Press(d, IDC_REG_SAMPLE_INPUT);
          SetDlgItemText(d, IDC_REG_X_COUNT, "9");
          SendMessage(d, WM_COMMAND, IDOK, 0);
        },
        "no-fit template");
    // Runs the template directly with a block built by hand, since EditProcessingParams has just
    // been shown not to open it.
    ProcessingDialogBlock block{c.doc, c.curve, record};
    EXPECT_EQ(RunProcessingDialog(IDD_PROC_REGRESSION_NO_RANGES, AppFrame(), &block), IDOK);
    DataLock<const RegressionParams> p(record);
    EXPECT_EQ(p->xSamples, 9);
    EXPECT_EQ(p->sampling, 0);
    // The template has no range fields to read from, so x and y must match the copy taken before,
    // byte for byte.
    EXPECT_EQ(std::memcmp(&p->x, &before.x, sizeof before.x), 0);
    EXPECT_EQ(std::memcmp(&p->y, &before.y, sizeof before.y), 0);
  });
}

// Drawing the page brings a curve whose data changed up to date only with
// ProcessAutoRecalc on; off, it stays as it was until Recalc Data.
TEST_F(CurveProcessingTest, APageDrawnWithAutoRecalcProcessesChangedCurves) {
  // Runs the whole program once for each setting. The settings are written before Run, and the
  // application is reset after each pass so that the second starts afresh.
  for (bool automatic : {false, true}) {
    SCOPED_TRACE(automatic);
    WriteSettings(automatic ? "ProcessAutoRecalc=1\n" : "");
    Run("", SW_SHOWNORMAL, [automatic] {
      ProcessedCurve c;
      SetCurveProcessing(c.chart, c.curve, kProcSort, 0, 0);
      ASSERT_TRUE(c.Output());
      WorksheetSetNumber(c.data, 0, 1, 1, 100);
      NotifySheetChanged(c.doc, c.data, 0);
      // The change notice turns the processed flag off but does not run the sort; only the drawing
      // below may do that.
      ASSERT_FALSE(c.Processed());
      // UpdateWindow paints before it returns if any part of the window is waiting to be drawn, so
      // the result can be checked straight after it.
      UpdateWindow(PageDrawWindow(c.chart));
      EXPECT_EQ(c.Processed(), automatic);
      // The sort puts the new 100 on top if it ran again; otherwise row 1 still holds the 9 from
      // the first run.
      EXPECT_EQ(c.Number(c.Output(), 1, 1), automatic ? 100 : 9) << "the largest first";
    });
    shell::testing::ResetApplication();
  }
}

}  // namespace
