// WinHelp records what was asked and which page answers it; headless, no
// viewer is started. A request whose page is missing answers FALSE.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "win/kernel/HostPath.h"
#include "win/windows.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary help folder with three pages and a keyword list. The help file
// itself is never created: only its path is used, to find the folder beside it.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/qdv-help-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root_ = pattern;
    fs::create_directories(root_ / "help");
    // Each stream is a temporary that closes at the end of its statement, so the pages are on disk
    // before WinHelp looks for them.
    for (const char* page : {"index.html", "search.html", "basics.html"}) std::ofstream(root_ / "help" / page) << "<p>";
    // One keyword and its page per line, split by a tab. "Gone" names a page that is not written,
    // for the failing case.
    std::ofstream(root_ / "help" / "keywords.txt") << "Basics\tbasics.html\nGone\tgone.html\n";
    file_ = win::HostPath::ToDos((root_ / "qdravimo.hlp").string());
    win::test::ClearHelpRequests();
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
  std::string file_;
};

TEST_F(HelpTest, EachRequestOpensItsPageFromTheHelpFilesFolder) {
  // Keywords match without regard to case, as "basics" finds "Basics". An unknown or empty keyword
  // falls back to the index, but a known keyword whose page is missing fails.
  const struct {
    UINT command;
    const char* key;
    const char* page;  // "" when the page is missing
  } cases[] = {{HELP_CONTENTS, nullptr, "index.html"},      {HELP_KEY, "basics", "basics.html"},
               {HELP_KEY, "No such keyword", "index.html"}, {HELP_KEY, "", "index.html"},
               {HELP_PARTIALKEY, "", "search.html"},        {HELP_KEY, "Gone", ""}};
  for (const auto& c : cases) {
    const BOOL answer = WinHelp(HWND(), file_.c_str(), c.command, PtrToLParam(c.key));
    // The request is recorded even when the answer is FALSE, with an empty page.
    const auto& r = win::test::HelpRequests().back();
    EXPECT_EQ(answer, c.page[0] != 0) << c.command << " " << (c.key ? c.key : "");
    EXPECT_EQ(r.page, c.page[0] ? (root_ / "help" / c.page).string() : "") << (c.key ? c.key : "");
    EXPECT_EQ(r.key, c.key ? c.key : "");
  }
  EXPECT_TRUE(WinHelp(HWND(), file_.c_str(), HELP_CONTEXT, 1234));
  EXPECT_EQ(win::test::HelpRequests().back().context, 1234u);
  EXPECT_TRUE(WinHelp(HWND(), file_.c_str(), HELP_QUIT, 0));
  EXPECT_EQ(win::test::HelpRequests().back().file, file_);
  // Without the pages beside the help file nothing can open.
  EXPECT_FALSE(WinHelp(HWND(), "C:\\NOWHERE\\QDRAVIMO.HLP", HELP_CONTENTS, 0));
}

}  // namespace
