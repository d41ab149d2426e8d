// Tools > Options: the categories and their pages, edits kept across
// categories, Cancel and OK against the settings file, the Auto-space rules,
// the spins, and values held to what new elements can be made with.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "res/misc.h"
#include "shell/AppOptions.h"
#include "tests/shell_app/AppFixture.h"
#include "ui/DialogFields.h"
#include "ui/SpinControl.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

// Drives the Options dialog as a user would and checks what it shows, what reaches the settings
// file and what ends up in g_appOptions. WithOptions queues the steps as scripted callbacks and
// then sends the menu command, which stays inside the dialog until a step presses OK or Cancel.
// The helpers below work through window messages to the dialog, so its own handlers do the work.
// Tests inspect results in a later step, in the after callback, or once WithOptions has returned.
class OptionsDialogTest : public AppTest {
 protected:
  std::string Ini() const { return StartDir() + "/qdravimo.ini"; }
  // Runs the program, opens Options and feeds the steps, each while the
  // dialog waits, the last one pressing a button.
  void WithOptions(std::vector<std::function<void(HWND)>> steps, std::function<void()> after = {}) {
    WriteSettings("");
    Run("", SW_SHOWNORMAL, [steps, after] {
      // Steps are queued before the command is sent, because SendMessage does not return while the
      // dialog is open. Each callback holds its own copy of the step.
      for (const auto& step : steps)
        win::test::ScriptStep(
            [step] {
              HWND d = FindWindow(nullptr, "Options");
              ASSERT_TRUE(d);
              step(d);
            },
            "a step in Options");
      SendMessage(AppFrame(), WM_COMMAND, IDM_OPTIONS, 0);
      EXPECT_FALSE(FindWindow(nullptr, "Options"));
      if (after) after();
    });
  }
};

std::string Text(HWND d, int id) {
  // Starts empty, so a control that is not on the current page reads as "". Text beyond 127
  // characters is cut.
  char text[128] = "";
  GetDlgItemText(d, id, text, sizeof text);
  return text;
}

void Choose(HWND d, const char* category) {
  HWND list = GetDlgItem(d, IDC_OPT_CATEGORIES);
  // A start index of -1 searches from the top. The match is by prefix, so callers pass the full
  // name to tell "Axis labels" from "Axis line".
  SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), PtrToLParam(category));
  // Selecting by message does not raise LBN_SELCHANGE, so the notification is sent by hand;
  // without it the dialog would not learn of the new category.
  SendMessage(d, WM_COMMAND, IDC_OPT_CATEGORIES, MAKELPARAM(list.value, LBN_SELCHANGE));
}

// Sends only the click notification and leaves a check box's own state alone, so callers set that
// first with SetChecked.
void Press(HWND d, int id) { SendMessage(d, WM_COMMAND, id, MAKELPARAM(GetDlgItem(d, id).value, BN_CLICKED)); }

void Spin(HWND d, int spin, int code) {
  HWND s = GetDlgItem(d, spin);
  // The spin's own move comes with the message, as the spin sends it.
  const int pos = SpinGetRange(s).minimum;
  // The position sent is the bottom of the spin's range whatever the field holds, so a step from
  // 24 to 25 has to come from the field's text.
  SendMessage(d, WM_VSCROLL, code, MAKELPARAM(pos, s.value));
}

TEST_F(OptionsDialogTest, TheCategoriesAreListedInOrderWithAxisLabelsFirst) {
  WithOptions({[](HWND d) {
    HWND list = GetDlgItem(d, IDC_OPT_CATEGORIES);
    std::vector<std::string> items;
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[64];
      // LB_GETTEXT takes no buffer size, so the buffer has to be larger than the longest category
      // name.
      SendMessage(list, LB_GETTEXT, i, PtrToLParam(text));
      items.push_back(text);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Axis labels", "Axis line", "Axis title", "Caption", "Data",
                                               "General defaults", "Graph frame", "Legend"}));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    // No category has been chosen yet, so the font page has to come up with the initial selection.
    EXPECT_TRUE(GetDlgItem(d, IDC_OPT_FACE));
    // Pictures are written only when the variable names a folder; the checks are the same either
    // way.
    if (const char* folder = std::getenv("QDV_JOURNEY_PNG"))
      win::test::WindowPng(d, std::string(folder) + "/options_text.png");
    Press(d, IDCANCEL);
  }});
}

TEST_F(OptionsDialogTest, EditsSurviveCategoryChangesAndCancelLeavesTheFile) {
  // Filled in by the first step and captured by reference, so that later steps and the final check
  // can compare against them.
  std::string before;
  HWND face_before{};
  WithOptions({[&](HWND d) {
                 before = Read(Ini());
                 face_before = GetDlgItem(d, IDC_OPT_FACE);
                 // Typed without a unit; the last step expects it back as "30 pts", which shows
                 // the value was parsed and formatted again and not just left in the control.
                 SetDlgItemText(d, IDC_OPT_SIZE, "30");
                 Choose(d, "Caption");
               },
               [&](HWND d) {
                 EXPECT_EQ(GetDlgItem(d, IDC_OPT_FACE), face_before) << "the same page keeps its controls";
                 // Caption shares the controls with Axis labels but must show its own size, not
                 // the one just typed.
                 EXPECT_NE(Text(d, IDC_OPT_SIZE), "30 pts");
                 Choose(d, "Axis line");
               },
               [](HWND d) {
                 EXPECT_FALSE(GetDlgItem(d, IDC_OPT_FACE));
                 EXPECT_TRUE(GetDlgItem(d, IDC_OPT_TICK_LENGTH));
                 if (const char* folder = std::getenv("QDV_JOURNEY_PNG"))
                   win::test::WindowPng(d, std::string(folder) + "/options_axis.png");
                 Choose(d, "Graph frame");
               },
               [](HWND d) {
                 if (const char* folder = std::getenv("QDV_JOURNEY_PNG"))
                   win::test::WindowPng(d, std::string(folder) + "/options_graph.png");
                 Choose(d, "General defaults");
               },
               [](HWND d) {
                 if (const char* folder = std::getenv("QDV_JOURNEY_PNG"))
                   win::test::WindowPng(d, std::string(folder) + "/options_general.png");
                 Choose(d, "Axis labels");
               },
               [](HWND d) {
                 // Four other categories have been shown since the edit, including pages without
                 // this field.
                 EXPECT_EQ(Text(d, IDC_OPT_SIZE), "30 pts");
                 Press(d, IDCANCEL);
               }},
              [&] { EXPECT_EQ(Read(Ini()), before); });
}

TEST_F(OptionsDialogTest, OkWritesAnInstalledFaceAndKeepsTheFontForAnotherFace) {
  WithOptions({[](HWND d) { Choose(d, "Caption"); },
               [](HWND d) {
                 SetDlgItemText(d, IDC_OPT_FACE, "liberation sans");
                 // Clearing the selection also empties the combo's edit field, so the name is set
                 // again afterwards. That leaves a typed name with no list selection behind it.
                 SendDlgItemMessage(d, IDC_OPT_FACE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                 SetDlgItemText(d, IDC_OPT_FACE, "Liberation Sans");
                 Choose(d, "Legend");
               },
               [](HWND d) {
                 SendDlgItemMessage(d, IDC_OPT_FACE, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                 SetDlgItemText(d, IDC_OPT_FACE, "No Such Face");
                 Press(d, IDOK);
               }});
  const std::string ini = Read(Ini());
  EXPECT_NE(ini.find("[CaptionDefs]"), std::string::npos);
  const size_t caption = ini.find("[CaptionDefs]");
  // The search starts at the section header, so a TypeFace line in an earlier section cannot
  // satisfy it.
  EXPECT_NE(ini.find("TypeFace=Liberation Sans", caption), std::string::npos) << ini;
  EXPECT_EQ(ini.find("No Such Face"), std::string::npos);
}

TEST_F(OptionsDialogTest, AutoSpaceFillsTheLineAndTypingThereUnchecksIt) {
  WithOptions({[](HWND d) {
    SetChecked(d, IDC_OPT_AUTO_SPACE, true);
    // The line field is blanked first, so any text found after the press was put there by the
    // dialog.
    SetDlgItemText(d, IDC_OPT_LINE, "");
    SetChecked(d, IDC_OPT_AUTO_SPACE, false);
    Press(d, IDC_OPT_AUTO_SPACE);
    EXPECT_NE(Text(d, IDC_OPT_LINE), "");
    SetChecked(d, IDC_OPT_AUTO_SPACE, true);
    // Gives the field the focus, as it would have during typing; setting the text then raises the
    // edit's change notification.
    SetFocus(GetDlgItem(d, IDC_OPT_LINE));
    SetDlgItemText(d, IDC_OPT_LINE, "2");
    EXPECT_FALSE(Checked(d, IDC_OPT_AUTO_SPACE));
    Press(d, IDCANCEL);
  }});
}

TEST_F(OptionsDialogTest, TheSpinsStepFromTheirFieldWithinTheRange) {
  WithOptions({[](HWND d) {
                 // Each row gives the field's text, the spin direction and the text expected
                 // afterwards. The last two test the limits: 1 less 1 stays at 1, and 300 plus 1
                 // comes down to 96. The unit is singular for 1.
                 const struct {
                   const char* text;
                   int code;
                   const char* shown;
                 } cases[] = {{"24 pts", SB_LINEUP, "25 pts"},
                              {"24 pts", SB_LINEDOWN, "23 pts"},
                              {"1 pt", SB_LINEDOWN, "1 pt"},
                              {"300", SB_LINEUP, "96 pts"}};
                 for (const auto& c : cases) {
                   SetDlgItemText(d, IDC_OPT_SIZE, c.text);
                   Spin(d, IDC_OPT_SIZE_SPIN, c.code);
                   EXPECT_EQ(Text(d, IDC_OPT_SIZE), c.shown) << c.text;
                 }
                 Choose(d, "Axis line");
               },
               [](HWND d) {
                 // Unlike the font size, the grid weight may be zero, and one step up from there
                 // gives 1.
                 SetDlgItemText(d, IDC_OPT_GRID, "0 pts");
                 HWND spin = GetDlgItem(d, IDC_OPT_GRID_SPIN);
                 SendMessage(d, WM_VSCROLL, SB_LINEUP, MAKELPARAM(1, spin.value));
                 EXPECT_EQ(Text(d, IDC_OPT_GRID), "1 pt");
                 Press(d, IDCANCEL);
               }});
}

TEST_F(OptionsDialogTest, ValuesAreHeldToWhatNewElementsCanBeMadeWith) {
  WithOptions({[](HWND d) { Choose(d, "Graph frame"); },
               [](HWND d) {
                 SetDlgItemText(d, IDC_OPT_WIDTH, "-3 in");
                 SetDlgItemText(d, IDC_OPT_WEIGHT, "-5 pts");
                 // Leaves the colour list with index -1, which must not be taken for a colour.
                 SendDlgItemMessage(d, IDC_OPT_LINE_COLOR, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                 Choose(d, "Axis line");
               },
               [](HWND d) {
                 // Far beyond what an int can hold, so it has to be limited before conversion to
                 // give the 255 expected below.
                 SetDlgItemText(d, IDC_OPT_TICK_LENGTH, "1e30");
                 Press(d, IDOK);
               }});
  ASSERT_TRUE(g_appOptions);
  EXPECT_EQ(g_appOptions->graphWidth, 20) << "a point, which the settings file keeps";
  EXPECT_EQ(g_appOptions->graphLineWeight, 0);
  EXPECT_EQ(g_appOptions->tickLength, 255);
  // A fresh set of defaults supplies the expected colour, so the test does not repeat its value.
  AppOptions defaults{};
  SetDefaultOptions(&defaults);
  EXPECT_EQ(g_appOptions->graphLineColor, defaults.graphLineColor) << "no selection keeps the colour";
}

}  // namespace

namespace {

// Fixed-seed random sessions: categories, texts in every field, spins, OK or
// Cancel. The settings read back afterwards stay within what new elements
// can be made with.
TEST_F(OptionsDialogTest, RandomSessionsLeaveSettingsWithinTheirRanges) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    uint32_t seed = 777;
    // The multiplication wraps at 32 bits, and the division drops the low 16 bits, which vary
    // least in such a generator. The result lies in 0 to n - 1. The first draw from 777 gives
    // 41700, and 41700 % 3 is 0, so the first step chooses a category.
    auto next = [&seed](uint32_t n) { return (seed = seed * 1103515245u + 12345u) / 65536u % n; };
    const char* categories[] = {"Axis labels", "Axis line",        "Axis title",  "Caption",
                                "Data",        "General defaults", "Graph frame", "Legend"};
    const char* texts[] = {"-5 pts", "1e30", "99999", "", "abc", "0", "3 in", "300 pts", "-2 in"};
    const int fields[] = {IDC_OPT_SIZE,   IDC_OPT_LINE,   IDC_OPT_BEFORE, IDC_OPT_AFTER,       IDC_OPT_WIDTH,
                          IDC_OPT_HEIGHT, IDC_OPT_WEIGHT, IDC_OPT_GRID,   IDC_OPT_TICK_LENGTH, IDC_OPT_FACE};
    const int spins[] = {IDC_OPT_SIZE_SPIN, IDC_OPT_WEIGHT_SPIN, IDC_OPT_GRID_SPIN, IDC_OPT_TICK_SPIN,
                         IDC_OPT_TICK_LENGTH_SPIN};
    for (int session = 0; session < 40; ++session) {
      // The callbacks capture locals by reference. That works because the command sent at the end
      // of the iteration returns only after the dialog has closed, while those locals still exist.
      for (int step = 0; step < 6; ++step)
        win::test::ScriptStep(
            [&] {
              HWND d = FindWindow(nullptr, "Options");
              ASSERT_TRUE(d);
              switch (next(3)) {
                case 0: Choose(d, categories[next(8)]); break;
                case 1:
                  // The spin drawn may belong to another page, in which case the step does
                  // nothing.
                  if (HWND s = GetDlgItem(d, spins[next(5)]))
                    SendMessage(d, WM_VSCROLL, next(2), MAKELPARAM(next(300), s.value));
                  break;
                default: SetDlgItemText(d, fields[next(10)], texts[next(9)]); break;
              }
            },
            "a random step");
      // Queued after the six random steps so that it ends the session. Either button may come up,
      // so edits are sometimes kept for the next session and sometimes dropped.
      win::test::ScriptStep([&] { Press(FindWindow(nullptr, "Options"), next(2) ? IDOK : IDCANCEL); }, "end");
      SendMessage(AppFrame(), WM_COMMAND, IDM_OPTIONS, 0);
    }
    AppOptions* read = LoadSettings();
    ASSERT_TRUE(read);
    for (int k = 0; k < ELEM_NONE; ++k) {
      // At 20 units to the point, the bounds are 1 and 255 points; the "300 pts" among the texts
      // would be 6000 and has to be brought down.
      EXPECT_GE(read->fonts[k].lfHeight, 20) << k;
      EXPECT_LE(read->fonts[k].lfHeight, 5100) << k;
    }
    for (int v : {read->graphLineWeight, read->axisLineWeight, read->gridWeight, read->tickWeight, read->tickLength}) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, 255);
    }
    // Only the lower bound is checked for the graph's size: one point, so that negative entries
    // such as "-2 in" cannot get through.
    EXPECT_GE(read->graphWidth, 20);
    EXPECT_GE(read->graphHeight, 20);
    // The settings returned by LoadSettings are the caller's to release, once the last check has
    // read them.
    FreeSettings(read);
  });
}

}  // namespace
