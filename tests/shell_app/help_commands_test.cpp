// The Help commands: what each asks of the help engine, the help file's
// path, the engine told to quit only after it was used; and the pages
// themselves: every keyword has one and every link leads somewhere.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "res/misc.h"
#include "shell/Help.h"
#include "tests/shell_app/AppFixture.h"
#include "win/kernel/HostPath.h"
#include "win/windows.h"

namespace {

namespace fs = std::filesystem;

using HelpCommandsTest = AppTest;

// Runs the Help commands in the live application and compares the requests recorded for the help
// engine with the expected command, key and file; a separate test reads the help folder on disk.
// The application tests share one recorded list, so they clear it before the step they measure.
// ProgramFolder supplies the expected path prefix: the folder of the running executable in DOS
// form with a closing backslash.
std::string ProgramFolder() {
  return win::HostPath::ToDos(fs::read_symlink("/proc/self/exe").parent_path().string()) + "\\";
}

TEST_F(HelpCommandsTest, EachCommandAsksTheEngineForItsPage) {
  WriteSettings("");
  Run("", SW_SHOWNORMAL, [] {
    const struct {
      UINT id, command;
      const char* key;
    } cases[] = {{IDM_HELP_CONTENTS, HELP_CONTENTS, ""},
                 {IDM_HELP_BASICS, HELP_KEY, "Basics"},
                 {IDM_HELP_HOW_DO_I, HELP_KEY, "How Do I ? . . ."},
                 {IDM_HELP_GLOSSARY, HELP_KEY, "Command Glossary"},
                 {IDM_HELP_WINDOW, HELP_KEY, "The Quorvel Dravimo Window"},
                 {IDM_HELP_SEARCH, HELP_PARTIALKEY, ""},
                 {IDM_ABOUT + 1000, HELP_KEY, ""}};
    win::test::ClearHelpRequests();
    for (const auto& c : cases) {
      // The last row's id is no menu command, so it goes straight to ShowHelp, which must still
      // ask by key, with an empty one. Rows with smaller ids travel through the frame's
      // WM_COMMAND.
      if (c.id < IDM_ABOUT + 1000)
        SendMessage(AppFrame(), WM_COMMAND, c.id, 0);
      else
        ShowHelp(AppFrame(), c.id);
      // Must stop here on an empty list, since back() on it is undefined.
      ASSERT_FALSE(win::test::HelpRequests().empty()) << c.id;
      const auto& r = win::test::HelpRequests().back();
      EXPECT_EQ(r.command, c.command) << c.id;
      EXPECT_EQ(r.key, c.key) << c.id;
      EXPECT_EQ(r.file, ProgramFolder() + "qdravimo.hlp");
      EXPECT_FALSE(r.page.empty()) << "no page for " << c.key;
      // Emptied per row so that a command asking for nothing fails instead of matching the
      // previous request; r refers into the list and is dead after this.
      win::test::ClearHelpRequests();
    }
    // Eight bytes cannot hold even the file name, so the call must fail and leave an empty string.
    char small[8];
    EXPECT_FALSE(GetHelpFilePath(small, sizeof small)) << "a path cut short names another file";
    EXPECT_STREQ(small, "");
  });
  // The list was emptied after the last row, so what it holds now was asked later.
  ASSERT_FALSE(win::test::HelpRequests().empty());
  EXPECT_EQ(win::test::HelpRequests().back().command, HELP_QUIT) << "the frame tells the engine to quit";
}

TEST_F(HelpCommandsTest, TheEngineIsNotToldToQuitWhenHelpWasNotUsed) {
  WriteSettings("");
  win::test::ClearHelpRequests();
  Run("", SW_SHOWNORMAL, [] {});
  EXPECT_TRUE(win::test::HelpRequests().empty());
}

// Every keyword of the Help commands maps to a page, and every page's links
// lead to a page that exists and to an anchor it has.
TEST(HelpPages, KeywordsHavePagesAndLinksResolve) {
  const fs::path folder = fs::path(QDV_SOURCE_DIR) / "help";
  std::ifstream keywords(folder / "keywords.txt");
  std::set<std::string> keys;
  std::string line;
  while (std::getline(keywords, line)) {
    const size_t tab = line.find('\t');
    // Without this stop, npos + 1 would wrap to 0 and the whole line would be taken as the page
    // name. A blank line fails too.
    ASSERT_NE(tab, std::string::npos) << line;
    keys.insert(line.substr(0, tab));
    EXPECT_TRUE(fs::is_regular_file(folder / line.substr(tab + 1))) << line;
  }
  for (const char* key : {"Basics", "How Do I ? . . .", "Command Glossary", "The Quorvel Dravimo Window"})
    EXPECT_TRUE(keys.count(key)) << key;
  // Group 1 is the page and group 3 the anchor: a.html#b gives "a.html" and "b", while #b leaves
  // group 1 empty.
  const std::regex href("href=\"([^\"#]*)(#([^\"]*))?\"");
  int links = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    for (std::sregex_iterator it(page.begin(), page.end(), href), end; it != end; ++it, ++links) {
      // An empty page part means the link stays on the page that holds it. Other targets are
      // looked up as files in the help folder, so a web address would fail.
      const fs::path target = folder / ((*it)[1].str().empty() ? entry.path().filename().string() : (*it)[1].str());
      ASSERT_TRUE(fs::is_regular_file(target)) << entry.path().filename() << " -> " << (*it)[0];
      if ((*it)[3].matched) {
        std::ifstream t(target);
        std::stringstream body;
        body << t.rdbuf();
        EXPECT_NE(body.str().find("id=\"" + (*it)[3].str() + "\""), std::string::npos) << (*it)[0];
      }
    }
  }
  // Keeps the test from passing when the folder has no pages or the pattern matches nothing.
  EXPECT_GT(links, 20);
}

}  // namespace
