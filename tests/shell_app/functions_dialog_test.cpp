// The Spreadsheet Functions dialog: the listed functions in order, what the
// selected one does and how it is called, its call pattern handed back, and
// a table row left unlisted in the middle.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "calc/dialogs/FunctionsDialog.h"
#include "res/ssdlg.h"
#include "tests/shell_app/AppFixture.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

using FunctionsDialogTest = AppTest;

std::string Text(HWND d, int id) {
  char text[256] = "";
  GetDlgItemText(d, id, text, sizeof text);
  return text;
}

std::vector<std::string> Items(HWND d) {
  HWND list = GetDlgItem(d, IDC_FN_LIST);
  std::vector<std::string> items;
  for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
    char text[64];
    // LB_GETTEXT takes no length, so this buffer must hold the longest item with its terminator.
    SendMessage(list, LB_GETTEXT, i, PtrToLParam(text));
    items.push_back(text);
  }
  return items;
}

void Select(HWND d, const char* item) {
  HWND list = GetDlgItem(d, IDC_FN_LIST);
  // Starting at -1 searches from the top, and the match is by prefix without regard to case. A
  // selection made by message sends no notification, so LBN_SELCHANGE goes to the dialog by hand;
  // otherwise its description and usage would stay on the previous item.
  SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), PtrToLParam(item));
  SendMessage(d, WM_COMMAND, IDC_FN_LIST, MAKELPARAM(list.value, LBN_SELCHANGE));
}

// Steps fed while the dialog waits, each given the dialog.
void WhileShown(std::vector<std::function<void(HWND)>> steps) {
  // Steps have to be queued before the dialog opens, since the modal call returns only once it is
  // closed; the last step must therefore close it. Each step is copied into its closure, so the
  // vector may be gone by the time it runs.
  for (auto& step : steps)
    win::test::ScriptStep(
        [step] {
          HWND d = FindWindow(nullptr, "Spreadsheet Functions");
          ASSERT_TRUE(d);
          step(d);
        },
        "a step in Spreadsheet Functions");
}

// Names carry their opening parenthesis, and the pattern adds the arguments and the closing one.
// The Chi2Prob row has a '|' within its text and uses ';' around its arguments, so the '|' stays
// in the description. A row with one separator, or none, gives an empty argument list.
TEST(FunctionPatterns, TheArgumentListLiesBetweenTheFirstTwoSeparators) {
  const struct {
    const char* name;
    const char* description;
    const char* pattern;
    const char* what;
  } cases[] = {{"perm(", "Number of permutations|int,int|", "perm(int,int)", "Number of permutations"},
               {"pi(", "Constant, pi||", "pi()", "Constant, pi"},
               {"Chi2Prob(", "Chi-square probability function, P(x2|n);x2,n;", "Chi2Prob(x2,n)",
                "Chi-square probability function, P(x2|n)"},
               {"odd(", "No list|", "odd()", "No list"},
               {"bare(", "", "bare()", ""}};
  for (const auto& c : cases) {
    char pattern[64], what[64];
    FunctionCallPattern(c.name, c.description, pattern, sizeof pattern);
    FunctionDescriptionText(c.description, what, sizeof what);
    EXPECT_STREQ(pattern, c.pattern) << c.name;
    EXPECT_STREQ(what, c.what) << c.name;
  }
  // Six bytes take five characters and the terminator, exactly "perm(".
  char small[6];
  FunctionCallPattern("perm(", "Number of permutations|int,int|", small, sizeof small);
  EXPECT_STREQ(small, "perm(") << "cut to the buffer";
}

TEST_F(FunctionsDialogTest, TheListedFunctionsShowWhatTheyDoAndADoubleClickChoosesOne) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    WhileShown({[](HWND d) {
                  const auto items = Items(d);
                  // Listing or unlisting a function in the table changes this count.
                  EXPECT_EQ(items.size(), 69u);
                  EXPECT_TRUE(std::is_sorted(
                      items.begin(), items.end(),
                      [](const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; }));
                  Select(d, "perm()");
                },
                [](HWND d) {
                  EXPECT_EQ(Text(d, IDC_FN_DESCRIPTION), "Description: Number of permutations");
                  EXPECT_EQ(Text(d, IDC_FN_USAGE), "perm(int,int)");
                  if (const char* folder = std::getenv("QDV_JOURNEY_PNG"))
                    win::test::WindowPng(d, std::string(folder) + "/spreadsheet_functions.png");
                  Select(d, "Chi2Prob()");
                },
                [](HWND d) {
                  EXPECT_EQ(Text(d, IDC_FN_USAGE), "Chi2Prob(x2,n)");
                  HWND list = GetDlgItem(d, IDC_FN_LIST);
                  SendMessage(d, WM_COMMAND, IDC_FN_LIST, MAKELPARAM(list.value, LBN_DBLCLK));
                }});
    char pattern[80];
    EXPECT_TRUE(ChooseSpreadsheetFunction(pattern, sizeof pattern));
    EXPECT_STREQ(pattern, "Chi2Prob(x2,n)");

    WhileShown({[](HWND d) {
      // -1 clears the selection. The buffer still holds "Chi2Prob(x2,n)" from the first call, so
      // the empty string below shows that a refusal overwrites it.
      SendDlgItemMessage(d, IDC_FN_LIST, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      SendMessage(d, WM_COMMAND, IDOK, 0);
    }});
    EXPECT_FALSE(ChooseSpreadsheetFunction(pattern, sizeof pattern)) << "OK with nothing selected chooses nothing";
    EXPECT_STREQ(pattern, "");
  });
}

TEST_F(FunctionsDialogTest, AnUnlistedRowLeavesTheRowsAfterItListed) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    FunctionTable table;
    ASSERT_TRUE(table.ok());
    std::vector<FunctionEntry> rows;
    // Three listed rows are taken so that the middle one can be unlisted with a neighbour on
    // either side.
    for (size_t i = 0; i < table.size() && rows.size() < 3; ++i)
      if (table.row(i).listed) rows.push_back(table.row(i));
    ASSERT_EQ(rows.size(), 3u);
    rows[1].listed = 0;
    rows.push_back(FunctionEntry{});
    WhileShown({[&](HWND d) {
      const auto items = Items(d);
      ASSERT_EQ(items.size(), 2u);
      // Names end in "(", so adding ")" gives the item's text. Finding rows[2] in second place
      // proves that the listing went past the unlisted row instead of stopping there.
      EXPECT_EQ(items[1], std::string(table.Name(rows[2])) + ")");
      SendMessage(d, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_FALSE(ChooseFunctionFromRows(rows.data(), rows.size(), nullptr, 0));
  });
}

}  // namespace
