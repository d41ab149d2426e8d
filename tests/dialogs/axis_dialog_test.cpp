// The Axis dialog driven by clicks and keys on an axis of a small graph:
// what each page shows for the record it opens on and which bytes OK
// stores; Cancel and an OK without edits leave every byte as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "axes/AxisTicks.h"
#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "dialogs/AxisDialog.h"
#include "dialogs/AxisTitle.h"
#include "dialogs/NewAxis.h"
#include "shell/FormatNumbers.h"
#include "tests/dialogs/DialogSteps.h"
#include "ui/TabDialog.h"
#include "win/kernel/DataLock.h"
#include "win/test/Harness.h"
#include "win/user/MessageBox.h"
#include "win/windows.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"
#include "res/ssdlg.h"

namespace {

using win::test::ScriptStep;

// Takes the CTabDialog from the dialog's DWL_USER long, looks the page up by its exact title and
// clicks the middle of that tab's rectangle, so the page changes by the mouse as it would for a
// user. A null pointer or an unknown title ends the loop without a click and fails the test.
void ClickTab(const char* title) {
  auto* tabs = reinterpret_cast<CTabDialog*>(GetWindowLong(Dialog(), DWL_USER));
  for (size_t i = 0; tabs && i < tabs->pages.size(); ++i) {
    if (std::string(tabs->pages[i]->title) != title) continue;
    const RECT r = GetTabPageRect(static_cast<int>(i), tabs);
    win::test::Click(win::test::OnScreen(Dialog(), {(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    return;
  }
  ADD_FAILURE() << "no tab " << title;
}

// The offsets of the bytes that differ, for a message.
template <class T>
std::string Differing(const T& a, const T& b) {
  // Compares the objects byte by byte, padding included, and lists each differing offset followed
  // by a space: differences at 3 and 10 give "3 10 ". Equal objects give an empty string, so a
  // test compares with "" and a failure names the offsets.
  std::string out;
  const auto* x = reinterpret_cast<const uint8_t*>(&a);
  const auto* y = reinterpret_cast<const uint8_t*>(&b);
  for (size_t i = 0; i < sizeof(T); ++i)
    if (x[i] != y[i]) out += std::to_string(i) + " ";
  return out;
}

class AxisDialogTest : public ::testing::Test {
 protected:
  // Gives each test a fresh graph with one axis from 0 to 100, steps of 20 and 5, and no
  // autoscaling. Tests that expect 0, 100 or 20 back rely on these numbers.
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    // The worksheet's Number Format page, as start-up offers it.
    RegisterNumberFormatPage();
    graph = DocNewObject(&doc, OBJ_GRAPH, 0, 0, 0);
    axis = DocNewObject(&doc, OBJ_AXIS, 0, 0, 0);
    PlaceInGraphGroup(&doc, graph, axis);
    DataLock<AxisRecord> a(PageObjGetData(axis));
    a->axisType = 1;
    a->rangeStart = 0, a->rangeEnd = 100, a->majorStep = 20, a->minorStep = 5;
    a->autoscale = 0;
    a->showFlags = 4;
  }
  void TearDown() override { win::script::Clear(); }

  // Runs the dialog with `steps`, then ends it by the button named.
  int Run(const std::function<void()>& steps, int end = IDOK) {
    // The step is queued before the dialog starts because RunAxisDialog returns only when the
    // dialog has ended. With `end` 0 nothing is clicked here and the steps must close the dialog
    // themselves. The null message goes to the thread's queue, not to a window, and gives a
    // waiting message loop something to fetch.
    ScriptStep(
        [&] {
          steps();
          if (end) ClickItem(end);
          PostMessage(HWND(), WM_NULL, 0, 0);
        },
        "the Axis dialog");
    return RunAxisDialog(&doc, PageObjGetData(axis), 0, graph, IDS_AXIS_TAB_STYLE);
  }
  // Returns a copy and drops the lock at the end of the expression, so a record taken before a run
  // can be compared with the one after it.
  AxisRecord Axis() { return *DataLock<AxisRecord>(PageObjGetData(axis)); }
  GraphRecord Graph() { return *DataLock<GraphRecord>(PageObjGetData(graph)); }
  // Holds the lock only while `change` runs; the record is unlocked again before a dialog is
  // opened on it.
  void Edit(const std::function<void(AxisRecord&)>& change) {
    DataLock<AxisRecord> a(PageObjGetData(axis));
    change(*a);
  }

  ChartDoc doc;
  HGLOBAL graph, axis;
};

TEST_F(AxisDialogTest, CancelAndAnOkWithoutEditsLeaveEveryByte) {
  // (An axis that has not noted its other scaling's limits notes them on
  // the first OK.)
  Edit([](AxisRecord& a) { a.otherLimitsHeld = 1; });
  // Taken after Edit, which itself changes a byte of the axis record.
  const AxisRecord axis_before = Axis();
  const GraphRecord graph_before = Graph();
  EXPECT_EQ(Run(
                [] {
                  ClickItem(IDC_AXIS_REVERSE);
                  ClickTab("Limits");
                  TypeInto(IDC_LIMIT_MAX, "7");
                },
                IDCANCEL),
            0);
  // Every page visited, nothing touched.
  EXPECT_EQ(Run([] {
              // Run opens the dialog on Style, so the list goes through the other pages first and
              // comes back to Style before OK.
              for (const char* tab : {"Limits", "Labels", "Grid Lines", "Tick Marks", "Number Format", "Conversions",
                                      "Location", "Style"})
                ClickTab(tab);
            }),
            1);
  EXPECT_EQ(Differing(Axis(), axis_before), "");
  EXPECT_EQ(Differing(Graph(), graph_before), "");
}

// A minimum of 0 has no logarithm, so choosing Log must tick the automatic minimum. Going back to
// Linear must then bring back 0 and 100 rather than limits worked out for the log scale.
TEST_F(AxisDialogTest, EachScalingKeepsItsLimitsWhileTheUserSwitches) {
  // Filled inside the steps and checked after Run, since the controls can be read only while the
  // dialog is up.
  std::string min_back, max_back;
  bool auto_min_on_log = false;
  Run([&] {
    ClickItem(IDC_AXIS_LOG);
    ClickTab("Limits");
    auto_min_on_log = IsChecked(IDC_LOG_AUTO_MIN);
    ClickTab("Style");
    ClickItem(IDC_AXIS_LINEAR);
    ClickTab("Limits");
    min_back = Text(IDC_LIMIT_MIN);
    max_back = Text(IDC_LIMIT_MAX);
  });
  EXPECT_TRUE(auto_min_on_log) << "Log on a minimum of 0 makes the minimum automatic";
  EXPECT_EQ(min_back, "0");
  EXPECT_EQ(max_back, "100");
}

// Category limits lie half a unit outside the first and last category, which the record counts
// from zero. The range -0.5 to 4.5 therefore holds categories 0 to 4, shown as 1 and 5. A typed
// maximum of 7 names category 6 of the record and is stored as 6.5.
TEST_F(AxisDialogTest, CategoriesCountFromOne) {
  Edit([](AxisRecord& a) {
    a.scaleClass = 2;
    a.rangeStart = -0.5, a.rangeEnd = 4.5;
  });
  std::string shown[2];
  Run([&] {
    ClickTab("Limits");
    shown[0] = Text(IDC_LIMIT_MIN), shown[1] = Text(IDC_LIMIT_MAX);
    TypeInto(IDC_LIMIT_MAX, "7");
  });
  EXPECT_EQ(shown[0], "1");
  EXPECT_EQ(shown[1], "5");
  const double max = Axis().rangeEnd;
  EXPECT_EQ(max, 6.5);
}

// Three entries in one run. "1e999" is beyond the range of a double and leaves the maximum at 100;
// a major step of 0 leaves 20; "9 in" is a valid length but too large for its field, so it is
// limited to 255 instead of being dropped.
TEST_F(AxisDialogTest, NumbersThatAreNoFiniteNumberKeepTheField) {
  Run([] {
    ClickTab("Limits");
    TypeInto(IDC_LIMIT_MAX, "1e999");
    TypeInto(IDC_LIMIT_MAJOR, "0");
    ClickTab("Tick Marks");
    TypeInto(IDC_TICK_MAJOR_LENGTH, "9 in");
  });
  const AxisRecord a = Axis();
  const double max = a.rangeEnd, step = a.majorStep;
  EXPECT_EQ(max, 100);
  EXPECT_EQ(step, 20) << "a step of 0 would never move on";
  EXPECT_EQ(a.majorTickLength, 255) << "held to its byte";
}

TEST_F(AxisDialogTest, LocationShowsAndStoresTheOffset) {
  // One row sets the axis type and offset, names the radio that must be ticked on opening, then
  // gives one action and the offset and mode that OK must store.
  struct Case {
    uint8_t axisType;
    double offset;
    int shownRadio;
    int click;          // a radio, or 0
    const char* typed;  // into the offset, or null
    double storedOffset;
    uint8_t storedMode;
  };
  // Offsets are fractions of the graph, so a typed 25 is stored as 0.25, and typing is enough
  // without clicking a radio first. Opposite stores -1 for type 0 but 0 for type 2, which keeps
  // its mode 2. The zero position is mode 1 with offset 0.
  const Case cases[] = {
      {1, 0.0, IDC_PLACE_DEFAULT, 0, "25", 0.25, 0},
      {1, -1.0, IDC_PLACE_OPPOSITE, IDC_PLACE_ZERO, nullptr, 0.0, 1},
      {0, 0.3, IDC_PLACE_OFFSET, IDC_PLACE_OPPOSITE, nullptr, -1.0, 0},
      {2, 0.3, IDC_PLACE_OFFSET, IDC_PLACE_OPPOSITE, nullptr, 0.0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.axisType) + " at " + std::to_string(c.offset));
    Edit([&](AxisRecord& a) {
      a.axisType = c.axisType;
      a.offset = c.offset;
      // Sets the mode in every row, because the rows share one axis and the second leaves mode 1
      // behind.
      a.location = c.axisType == 2 ? 2 : 0;
    });
    bool shown = false;
    Run([&] {
      ClickTab("Location");
      // Read before any click or typing, as those move the radio selection.
      shown = IsChecked(c.shownRadio);
      if (c.click) ClickItem(c.click);
      if (c.typed) TypeInto(IDC_PLACE_PERCENT, c.typed);
    });
    EXPECT_TRUE(shown);
    const AxisRecord a = Axis();
    const double offset = a.offset;
    EXPECT_EQ(offset, c.storedOffset);
    EXPECT_EQ(a.location, c.storedMode);
  }
}

TEST_F(AxisDialogTest, AZeroMultiplierKeepsThePageWithItsMessage) {
  // The recorder is in place before the dialog runs, so the message box raised by OK gets its
  // scripted answer and its text is kept for the checks.
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  bool stayed = false, focused = false;
  Run(
      [&] {
        ClickTab("Conversions");
        TypeInto(IDC_CONVERT_FACTOR, "0");
        // This OK is refused and the dialog stays up, which is why Run is told to end it with
        // Cancel. The window and focus are read in between, while the field still exists.
        ClickItem(IDOK);
        stayed = IsWindow(Item(IDC_CONVERT_FACTOR)) != 0;
        focused = GetFocus() == Item(IDC_CONVERT_FACTOR);
      },
      IDCANCEL);
  // An ASSERT, because the next line indexes the first box and must not run when there is none.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Multiplier must be non-zero value!");
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(focused);
}

// The Number Format page opens on the axis's format; a template typed is
// found in the document's list (or added to it) and stored with its mask
// bit; a template that is not valid keeps the page with its message.
TEST_F(AxisDialogTest, TheNumberFormatPageStoresTheChosenFormat) {
  std::string shown;
  Run([&] {
    ClickTab("Number Format");
    shown = Text(IDC_NF_TEMPLATE);
    TypeInto(IDC_NF_TEMPLATE, "0.00");
  });
  EXPECT_EQ(shown, "General");
  // The record holds an index into the document's format list, not the template text. Index 2 is
  // an entry already there, so "0.00" must be found rather than added again.
  AxisRecord a = Axis();
  EXPECT_EQ(a.attrs.numberFormat, 2) << "the built-in list's third format";
  EXPECT_EQ(a.attrs.mask & kAttrNumberFormat, kAttrNumberFormat);

  Run([&] {
    ClickTab("Number Format");
    shown = Text(IDC_NF_TEMPLATE);
    TypeInto(IDC_NF_TEMPLATE, "0.0000");
  });
  EXPECT_EQ(shown, "0.00");
  // The new template is appended, so its index is the last one, count - 1. It is kept to show
  // after the third run that a refused template leaves the record on this format.
  const int added = Axis().attrs.numberFormat;
  EXPECT_EQ(added, HandleListCount(doc.numberFormats) - 1) << "a new template joins the list";

  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  bool stayed = false, focused = false;
  Run(
      [&] {
        ClickTab("Number Format");
        TypeInto(IDC_NF_TEMPLATE, "[Purplish]0");
        ClickItem(IDOK);
        stayed = IsWindow(Item(IDC_NF_TEMPLATE)) != 0;
        focused = GetFocus() == Item(IDC_NF_TEMPLATE);
      },
      IDCANCEL);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Number format template not valid.");
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(focused);
  EXPECT_EQ(Axis().attrs.numberFormat, added);
}

TEST_F(AxisDialogTest, UntickingShowBorderTakesTheFrameOffARaisedGraph) {
  {
    // The inner block releases the graph's lock before the dialog runs.
    DataLock<GraphRecord> g(PageObjGetData(graph));
    g->attrs.flags = WithFrameStyle(g->attrs.flags, 3);
  }
  Run([] {
    // Ticks the box first if it opened unticked, so the second click is sure to clear it whatever
    // state frame style 3 shows.
    if (!IsChecked(IDC_AXIS_BORDER)) ClickItem(IDC_AXIS_BORDER);
    ClickItem(IDC_AXIS_BORDER);
  });
  EXPECT_EQ(FrameStyleOf(Graph().attrs.flags), 0);
}

TEST_F(AxisDialogTest, WordWrapOnRightOfTickmarkSelectsLeftAndCenterStoresThree) {
  // The label position sits in the top two bits of the byte, so 2 << 6 is 0x80, with the word wrap
  // bit 0x20 still clear.
  Edit([](AxisRecord& a) { a.labelFlags = 2 << 6; });
  // Starts at -2 because CB_GETCURSEL gives -1 when nothing is selected; the two cases stay apart
  // in a failure.
  int chosen_first = -2;
  Run([&] {
    ClickTab("Labels");
    ClickItem(IDC_LABEL_WRAP);
    chosen_first = static_cast<int>(SendMessage(Item(IDC_LABEL_ALIGNMENT), CB_GETCURSEL, 0, 0));
    // Keys go to the control with the focus. Down then moves from Left to the next entry, Center,
    // whose stored value is 3: the record keeps an alignment code, not the list position.
    SetFocus(Item(IDC_LABEL_ALIGNMENT));
    win::test::Press(VK_DOWN);
  });
  EXPECT_EQ(chosen_first, 0) << "Left";
  const AxisRecord a = Axis();
  EXPECT_TRUE(a.labelFlags & 0x20) << "word wrap";
  EXPECT_EQ(a.attrs.paragraph.alignment, 3) << "Center";
}

TEST_F(AxisDialogTest, ADateThatIsNoDateKeepsThePageWithItsMessage) {
  Edit([](AxisRecord& a) {
    a.scaleClass = 3;
    a.rangeStart = 36526, a.rangeEnd = 36891;  // 1/1/00 to 1/1/01
  });
  win::test::MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  std::string shown;
  bool focused = false;
  Run([&] {
    ClickTab("Limits");
    shown = Text(IDC_LIMIT_MIN);
    TypeInto(IDC_LIMIT_MAX, "32/13/1993");
    // The first OK must be refused and put the focus back on the bad field. The valid date typed
    // afterwards lets the OK that Run clicks go through and store it.
    ClickItem(IDOK);
    focused = GetFocus() == Item(IDC_LIMIT_MAX);
    TypeInto(IDC_LIMIT_MAX, "6/30/2000");
  });
  EXPECT_EQ(shown, "1/1/00");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Invalid date.");
  EXPECT_TRUE(focused);
  // Dates are stored as day numbers. From 1/1/2000 at 36526, the 152 days of January to May 2000
  // and 29 more give 36526 + 181 = 36707.
  const double max = Axis().rangeEnd;
  EXPECT_EQ(max, 36707) << "6/30/2000";
}

TEST_F(AxisDialogTest, WhatAnAxisCannotChangeIsGreyed) {
  struct Case {
    uint8_t axisType;
    int usedByCurves;
    bool value, label, linear, reverse;
  };
  // Type 1 can change everything until a curve uses it, which greys only the category choice; type
  // 5 has all four controls greyed even when unused.
  const Case cases[] = {
      {1, 0, true, true, true, true}, {1, 1, true, false, true, true}, {5, 0, false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.axisType) + (c.usedByCurves ? " used" : ""));
    Edit([&](AxisRecord& a) { a.axisType = c.axisType; });
    bool seen[4] = {};
    // Scripts the dialog directly instead of through Run, which always passes 0 for the number of
    // curves using the axis.
    ScriptStep(
        [&] {
          seen[0] = IsWindowEnabled(Item(IDC_AXIS_VALUE));
          seen[1] = IsWindowEnabled(Item(IDC_AXIS_CATEGORY));
          seen[2] = IsWindowEnabled(Item(IDC_AXIS_LOG));
          seen[3] = IsWindowEnabled(Item(IDC_AXIS_REVERSE));
          ClickItem(IDCANCEL);
          PostMessage(HWND(), WM_NULL, 0, 0);
        },
        "the Axis dialog");
    RunAxisDialog(&doc, PageObjGetData(axis), c.usedByCurves, graph, IDS_AXIS_TAB_STYLE);
    EXPECT_EQ(seen[0], c.value);
    EXPECT_EQ(seen[1], c.label);
    EXPECT_EQ(seen[2], c.linear);
    EXPECT_EQ(seen[3], c.reverse);
  }
}

}  // namespace

namespace {

TEST(NewAxisTest, EachNewAxisStepsOutFromTheOthersOfItsType) {
  struct Case {
    int type, n;
    double offset;
  };
  // `n` counts from one. Type 1 alternates between the two sides and moves out by 0.15 for each
  // pair: 0, -1, 0.15, -1.15. For types 0 and 2 the offsets here are 0.15 * (n - 1), all on one
  // side.
  const Case cases[] = {{1, 1, 0.0},  {1, 2, -1.0}, {1, 3, 0.15}, {1, 4, -1.15},
                        {0, 2, 0.15}, {0, 3, 0.30}, {2, 2, 0.15}};
  for (const Case& c : cases) EXPECT_NEAR(NewAxisOffset(c.type, c.n), c.offset, 1e-12) << c.type << " #" << c.n;
}

}  // namespace

namespace {

// Axis records as a file could carry them (every byte of the dialog's
// fields at random: orientation 9, date nibbles of 15, type 7 and so on),
// each page visited, random texts typed into every field, then OK or
// Cancel: nothing is read or written past a list or a record.
TEST_F(AxisDialogTest, RandomRecordsAndTextsAreTakenSafely) {
  // The fixed seed gives the same records and texts each time, so a failing run number can be
  // repeated.
  std::mt19937 random(20261228);
  const char* const kTabs[] = {"Limits",        "Labels",      "Grid Lines", "Tick Marks",
                               "Number Format", "Conversions", "Location",   "Style"};
  const char* const kTexts[] = {"",      "-",           "1e999",  "-1e999", "nan",   "0",
                                "-0",    "99999999999", "1,5",    "3/4/5",  "12:61", "abc",
                                "  7  ", "0.000001",    "2.55in", "-3 pt",  "65536"};
  for (int run = 0; run < 24; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Edit([&](AxisRecord& a) {
      auto* bytes = reinterpret_cast<uint8_t*>(&a);
      for (size_t i = offsetof(AxisRecord, scaleClass); i < offsetof(AxisRecord, titleAttrs); ++i)
        bytes[i] = static_cast<uint8_t>(random());
      // Set after the fill so that the type stays within 0 to 7, whatever the random bytes put
      // there.
      a.axisType = static_cast<uint8_t>(random() % 8);
      a.attrs.lineStyle = static_cast<uint8_t>(random());
      a.attrs.font = static_cast<uint8_t>(random());
      a.attrs.numberFormat = static_cast<uint8_t>(random());
    });
    const bool ok = random() % 2;
    win::test::MessageBoxRecorder boxes;
    // The number of messages depends on the random texts, so any box is answered with OK instead
    // of from a fixed script.
    boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
    Run(
        [&] {
          for (const char* tab : kTabs) {
            ClickTab(tab);
            // Walks the dialog's direct children and types only into edit fields that are visible
            // and enabled. If a page could not be left, its own fields are still the visible ones
            // and get new texts.
            for (HWND c = GetWindow(Dialog(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
              char cls[16] = "";
              GetClassName(c, cls, sizeof cls);
              if (std::string(cls) != "Edit" || !IsWindowVisible(c) || !IsWindowEnabled(c)) continue;
              TypeInto(GetDlgCtrlID(c), kTexts[random() % std::size(kTexts)]);
            }
          }
          // A page that refuses to be left keeps the dialog: Cancel ends it then.
          ClickItem(ok ? IDOK : IDCANCEL);
          if (IsWindow(Dialog()) && Item(IDCANCEL)) ClickItem(IDCANCEL);
        },
        0);
  }
}

}  // namespace

namespace {

// The Axis Title dialog: a title at the beginning reads left on an x axis
// and stays right on a y axis; a distance of 0.25" is kept as 36.
TEST_F(AxisDialogTest, TheTitlesPlacementSetsItsAlignmentByTheAxis) {
  struct Case {
    uint8_t axisType;
    uint8_t alignment;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}}) {
    SCOPED_TRACE("axis type " + std::to_string(c.axisType));
    Edit([&](AxisRecord& a) {
      // Alignment 3 is none of the expected results, so a dialog that stored no alignment would
      // fail each case.
      a.axisType = c.axisType;
      a.attrs.paragraph.alignment = 3;
    });
    ScriptStep(
        [] {
          ClickItem(IDC_TITLE_BEGINNING);
          // The distance is kept in units of 1/144 inch: 0.25 * 144 = 36.
          TypeInto(IDC_TITLE_DISTANCE, "0.25\"");
          ClickItem(IDC_TITLE_PERPENDICULAR);
          ClickItem(IDOK);
          PostMessage(HWND(), WM_NULL, 0, 0);
        },
        "the Axis Title dialog");
    ASSERT_EQ(RunAxisTitleDialog(HWND(), PageObjGetData(axis)), 1);
    const AxisRecord a = Axis();
    EXPECT_EQ(a.titlePosition, 1);
    EXPECT_EQ(a.attrs.paragraph.alignment, c.alignment);
    const int distance = a.titleDistance;
    EXPECT_EQ(distance, 36);
    EXPECT_EQ(a.titlePerpendicular, 1);
    // The record is shared by the cases and the click toggles the setting; without this reset the
    // next case would switch it off.
    Edit([](AxisRecord& r) { r.titlePerpendicular = 0; });
  }
}

}  // namespace
