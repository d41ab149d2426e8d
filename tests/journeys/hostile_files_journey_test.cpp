// Files that are not what they seem: a picture named as a chart is refused
// with a message and the program goes on; a chart saved through a symbolic
// link lands in the link's target and the link stays.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/journeys/Journey.h"

namespace {

using namespace journey;
namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Esc closes QuickStart; then the File menu's item by its underlined letter.
bool FileMenuItem(UINT letter, const char* item) {
  if (!WaitFor("QuickStart", [] { return static_cast<bool>(WindowShowing("Create a new graph...")); })) return false;
  Key(VK_ESCAPE);
  Key('F', kAlt);
  if (!MenuShown(item)) return ADD_FAILURE() << "the File menu shows no " << item, false;
  Key(letter);
  return true;
}

TEST_F(Journey, OpeningAPictureNamedAsAChartSaysSoAndTheProgramGoesOn) {
  // The files are made once the program runs: a first run in the process
  // starts in a folder of its own.
  Run([this] {
    WriteFile(StartDir() + "/photo.qdx", "\x89PNG\r\n\x1a\n" + std::string(1 << 16, 'z'));
    if (!FileMenuItem('O', "Open...")) return ExitProgram();
    if (!WaitFor("the Open dialog", [] { return static_cast<bool>(WindowShowing("File Name:")); }))
      return ExitProgram();
    Key('N', kAlt);  // File Name
    Type("photo.qdx");
    Key(VK_RETURN);
    HWND box = nullptr;
    if (!WaitFor("the message", [&] { return static_cast<bool>(box = ShownBox()); })) return ExitProgram();
    EXPECT_EQ(BoxText(box).substr(0, BoxText(box).find('\n')), "Unknown file format.");
    Shot("unknown format");
    AnswerBox("OK");
    EXPECT_FALSE(ShownBox());
    EXPECT_TRUE(ChildByText(Frame(), "UNTITLED1")) << "the untitled chart went";
    Key('F', kAlt);
    EXPECT_TRUE(MenuShown("New...")) << "the program takes no keys after the message";
    Key(VK_ESCAPE), Key(VK_ESCAPE);
    Shot("goes on");
    ExitProgram();
  });
}

TEST_F(Journey, SaveAsThroughALinkSavesIntoItsTargetAndKeepsTheLink) {
  Run([this] {
    fs::create_directories(StartDir() + "/store");
    WriteFile(StartDir() + "/store/chart.qdx", "an old chart");
    fs::create_symlink("store/chart.qdx", StartDir() + "/link.qdx");
    if (!FileMenuItem('A', "Save As...")) return ExitProgram();
    if (!WaitFor("the Save As dialog", [] { return static_cast<bool>(Window("Save As")); })) return ExitProgram();
    Key('N', kAlt);
    Type("link.qdx");
    Key(VK_RETURN);
    // Replacing the file asks first.
    if (HWND box = ShownBox()) {
      Shot("replace");
      if (!AnswerBox("Yes")) AnswerBox("OK");
    }
    Settle();
    Shot("saved");
    ExitProgram();
  });
  const std::string dir = StartDir();
  EXPECT_TRUE(fs::is_symlink(dir + "/link.qdx")) << "the link was replaced by a file";
  const std::string saved = ReadFile(dir + "/store/chart.qdx");
  EXPECT_NE(saved, "an old chart") << "the link's target was not saved into";
  EXPECT_GT(saved.size(), 1000u);
}

}  // namespace
