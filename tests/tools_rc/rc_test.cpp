/*
 * Runs the resource compiler as a separate process and checks what it leaves behind: its exit
 * status, what it prints, and the resource bytes in the C++ source it generates. For good input,
 * ParseTables turns that source into a map from type and id or name to bytes, and the tests
 * compare entries with bytes built up by hand or cut from the input files. For bad input, small
 * scripts are written to a temporary directory and the exact message is compared. The fixture
 * makes that directory before a test and removes it after.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A status of -1 means the compiler could not be started or did not exit by itself, so it cannot
// pass for a real exit code.
struct Result {
  int status = -1;
  std::string output;
};

// Runs the compiler in `dir` on `script`, writing `out`.
Result RunCompiler(const fs::path& dir, const std::string& script, const fs::path& out,
                   const std::string& options = "") {
  // The compiler runs inside dir, so messages name the script as it was passed, such as bad.rc:4.
  // The single quotes keep paths with spaces whole, while options stay unquoted and split into
  // words. 2>&1 puts errors and warnings into the same output.
  std::string command =
      "cd '" + dir.string() + "' && '" QDV_RC_PATH "' " + options + " '" + script + "' '" + out.string() + "' 2>&1";
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

Bytes ReadBytes(const fs::path& p) {
  std::string s = ReadText(p);
  return Bytes(s.begin(), s.end());
}

// Reads the tables back out of the generated source: "type/ID" or "type/NAME" -> bytes.
std::map<std::string, Bytes> ParseTables(const std::string& source) {
  std::map<std::string, Bytes> out;
  // The bytes are string literals with three-digit octal escapes, between comments.
  size_t begin = source.find("kBytes[] ="), end = source.find("\"\";", begin);
  Bytes all;
  std::istringstream lines(source.substr(begin, end - begin));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    size_t open = line.find('"');
    // A quote that follows // belongs to a comment. When a line has no //, find gives npos, the
    // largest value, and the line is kept.
    if (open == std::string::npos || line.find("//") < open) continue;
    for (size_t i = open + 1; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\') {
        // Three octal digits make a byte: \351 is 3 * 64 + 5 * 8 + 1 = 233, or 0xE9. The three
        // steps here and the loop's own one pass the backslash and its digits.
        all.push_back(static_cast<uint8_t>(std::stoi(line.substr(i + 1, 3), nullptr, 8)));
        i += 3;
      } else {
        all.push_back(static_cast<uint8_t>(line[i]));
      }
    }
  }
  // The groups are type, id, name or nullptr, the name without its quotes, offset and size. An
  // entry {6, 1, nullptr, 0, 62}, is stored as 6/1, and one named "PLAIN" of type 5 as 5/PLAIN.
  std::regex entry(R"re(\{(\d+), (\d+), (nullptr|"([^"]*)"), (\d+), (\d+)\},)re");
  for (auto it = std::sregex_iterator(source.begin(), source.end(), entry); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    std::string key = m[1].str() + "/" + (m[3].str() == "nullptr" ? m[2].str() : m[4].str());
    size_t offset = std::stoul(m[5].str()), size = std::stoul(m[6].str());
    out[key] = Bytes(all.begin() + static_cast<long>(offset), all.begin() + static_cast<long>(offset + size));
  }
  return out;
}

// Little-endian builder for the expected bytes.
struct B {
  // The calls return the builder itself, so they chain in the order of the bytes. w puts the low
  // byte first: w(0x1234) adds 34 12, and d adds the low word before the high one. s ends a string
  // with a NUL unless told not to.
  Bytes b;
  B& w(unsigned v) { return u8(v & 0xFF).u8(v >> 8); }
  B& d(uint32_t v) { return w(v & 0xFFFF).w(v >> 16); }
  B& u8(unsigned v) { b.push_back(static_cast<uint8_t>(v)); return *this; }
  B& s(const std::string& t, bool nul = true) {
    b.insert(b.end(), t.begin(), t.end());
    if (nul) b.push_back(0);
    return *this;
  }
  B& raw(const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); return *this; }
};

class Compiler : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = fs::temp_directory_path() / ("qdv_rc_test_" + std::to_string(getpid()));
    fs::create_directories(temp_);
  }
  void TearDown() override { fs::remove_all(temp_); }

  std::map<std::string, Bytes> CompileAll() {
    Result r = RunCompiler(QDV_TEST_DATA, "all.rc", temp_ / "all.cpp");
    EXPECT_EQ(r.status, 0) << r.output;
    // The good script has to compile in silence, so a warning fails the test as well.
    EXPECT_EQ(r.output, "");
    return ParseTables(ReadText(temp_ / "all.cpp"));
  }

  fs::path temp_;
};

// A string's block is id / 16 + 1 and its slot id % 16. A block holds sixteen slots, each a length
// byte and the characters with no NUL; an unused slot is a lone 0. Id 35 is thus slot 3 of block
// 3.
TEST_F(Compiler, StringsInBlocksOfSixteenWithEscapesInCp1252) {
  auto t = CompileAll();
  Bytes block1 = B()
                     .u8(0)
                     .u8(38).s("Tab\there \"quoted\" back\\slash \"q\" AB \xE9\x80", false)
                     .u8(8).s("no comma", false)
                     .raw(Bytes(13, 0))
                     .b;
  EXPECT_EQ(t["6/1"], block1);
  B block2;
  block2.u8(9).s("block two", false).raw(Bytes(15, 0));
  EXPECT_EQ(t["6/2"], block2.b);
  // Ids 32-47: 35 from an expression, 40 from a header read only once.
  B block3;
  block3.raw(Bytes(3, 0)).u8(13).s("expression id", false).raw(Bytes(4, 0));
  block3.u8(19).s("from a header, once", false).raw(Bytes(7, 0));
  EXPECT_EQ(t["6/3"], block3.b);
  // A block without strings is not written. count is used because [] would add the key.
  EXPECT_EQ(t.count("6/4"), 0u);
}

TEST_F(Compiler, DialogTemplate) {
  auto t = CompileAll();
  B header;
  // After the style come the item count, the position and size, then menu, class, caption and the
  // font's size and name. The count of 19 must match the items below.
  header.d(0x80C000C0)  // WS_POPUP | WS_CAPTION | DS_MODALFRAME, DS_SETFONT for the FONT
      .u8(19).w(10).w(20).w(200).w(100)
      .u8(0xFF).w(200)  // MENU IDM_MAIN: a number
      .s("QDVAllDlg").s("All controls").w(8).s("Helv");

  struct Item {
    uint16_t id;
    uint32_t style;
    int class_code;        // 0x80.. or 0 for a named class
    const char* class_name;
    const char* text;      // nullptr: an ordinal follows
    uint16_t ordinal;
    int16_t x, y, cx, cy;
  };
  const uint32_t CV = 0x50000000;  // WS_CHILD | WS_VISIBLE
  // The styles add window bits to the class's own low ones: 0x10000 is WS_TABSTOP, 0x20000
  // WS_GROUP, 0x200000 WS_VSCROLL and 0x800000 WS_BORDER. The id 0xFFFF is -1 in 16 bits.
  const Item items[] = {
      {10, CV | 0x10000 | 4, 0, "ZCPButton", "Custom", 0, 1, 2, 3, 4},
      {11, CV | 3, 0x80, nullptr, "", 0, 1, 2, 3, 4},
      {0xFFFF, CV | 0x20000, 0x82, nullptr, "L", 0, 1, 2, 3, 4},
      {13, CV | 0x20000 | 0x80 | 1, 0x82, nullptr, "C", 0, 1, 2, 3, 4},
      {14, CV | 0x20000 | 2, 0x82, nullptr, "R", 0, 1, 2, 3, 4},
      {15, CV | 0x20000, 0x80, nullptr, "P", 0, 1, 2, 3, 4},
      {1, CV | 0x10000 | 1, 0x80, nullptr, "D", 0, 1, 2, 3, 4},
      {16, CV | 0x10000 | 2, 0x80, nullptr, "K", 0, 1, 2, 3, 4},
      {17, CV | 0x10000 | 3, 0x80, nullptr, "A", 0, 1, 2, 3, 4},
      {18, CV | 0x10000 | 4, 0x80, nullptr, "R", 0, 1, 2, 3, 4},
      {19, CV | 0x10000 | 9, 0x80, nullptr, "AR", 0, 1, 2, 3, 4},
      {20, CV | 7, 0x80, nullptr, "G", 0, 1, 2, 3, 4},
      {21, CV | 0x800000 | 0x10000 | 0x80, 0x81, nullptr, "", 0, 1, 2, 3, 4},
      {22, CV | 0x800000 | 0x200000 | 1, 0x83, nullptr, "", 0, 1, 2, 3, 4},
      {23, CV | 0x10000 | 0x200000 | 3, 0x85, nullptr, "", 0, 1, 2, 3, 4},
      {24, CV | 1, 0x84, nullptr, "", 0, 1, 2, 3, 4},
      {25, CV | 3, 0x82, nullptr, "MARK", 0, 1, 2, 0, 0},
      {26, CV | 3, 0x82, nullptr, nullptr, 3, 1, 2, 0, 0},
      {27, CV | 3, 0x82, nullptr, nullptr, 4, 3, -2, 7, 15},
  };
  B expected = header;
  for (const Item& i : items) {
    expected.w(static_cast<uint16_t>(i.x)).w(static_cast<uint16_t>(i.y)).w(static_cast<uint16_t>(i.cx))
        .w(static_cast<uint16_t>(i.cy)).w(i.id).d(i.style);
    // A standard class is one byte from 0x80 up, another class its name. The text is likewise a
    // string, or 0xFF and a number. The 0 at the end says that no extra data follows.
    if (i.class_code) expected.u8(i.class_code);
    else expected.s(i.class_name);
    if (i.text) expected.s(i.text);
    else expected.u8(0xFF).w(i.ordinal);
    expected.u8(0);
  }
  const Bytes& got = t["5/100"];
  ASSERT_EQ(got.size(), expected.b.size());
  for (size_t k = 0; k < got.size(); ++k) ASSERT_EQ(got[k], expected.b[k]) << "byte " << k;

  // No STYLE: WS_POPUP | WS_BORDER | WS_SYSMENU; no menu, class, caption or font.
  EXPECT_EQ(t["5/PLAIN"], B().d(0x80880000).u8(0).w(0).w(0).w(50).w(20).u8(0).u8(0).u8(0).b);
}

TEST_F(Compiler, MenuAcceleratorsAndRcData) {
  auto t = CompileAll();
  B menu;
  // Two zero words open the menu. An item is flags, id and text, but a popup (0x10) has no id and
  // its items follow it. 0x80 marks the last item of a level: &Recent is 0x80 | 0x10 | 0x02, the
  // last in &File.
  menu.w(0).w(0)
      .w(0x10).s("&File")
      .w(0).w(101).s("&New\tCtrl+N")
      .w(0).w(0).s("")
      .w(0x09).w(112).s("E&xit")
      .w(0x92).s("&Recent")
      .w(0xA0).w(170).s("1")
      .w(0x4080).w(749).s("&Help");
  EXPECT_EQ(t["4/200"], menu.b);

  B keys;
  // An entry is a flag byte, a key and a command. 0x01 marks a virtual key, 0x04 Shift, 0x08
  // Control, 0x10 Alt, and 0x80 the last entry, so 0x09 with 'N' is Ctrl+N.
  keys.u8(0x09).w('N').w(101)
      .u8(0x00).w(3).w(203)
      .u8(0x00).w('a').w(300)
      .u8(0x01).w('Z').w(301)
      .u8(0x11).w(8).w(200)
      .u8(0x07).w(0x2E).w(202)
      .u8(0x81).w(0x70).w(749);
  EXPECT_EQ(t["9/1"], keys.b);

  B data;
  // Numbers take 16 bits, and strings follow byte by byte with no padding: 8 * 2 + 4 + 1 = 21
  // bytes.
  data.w(1).w(0xFFFF).w(0xFFFF).w(5).w(8).w(0xFF).w(7).w(0x8000).s("str").s("x", false);
  EXPECT_EQ(t["10/DATA"], data.b);
  EXPECT_EQ(t["10/QUOTED NAME"], B().w(8).b);  // 010 is octal, as in the shared C headers
}

TEST_F(Compiler, BitmapIconAndCursorFiles) {
  auto t = CompileAll();
  fs::path data = QDV_TEST_DATA;
  Bytes bmp = ReadBytes(data / "check.bmp");
  // The resource leaves out the bitmap file header of 14 bytes.
  EXPECT_EQ(t["2/CHECK"], Bytes(bmp.begin() + 14, bmp.end()));

  // The pictures start at 38: a header of 6 bytes and two entries of 16. The first takes 40 + 64 +
  // 128 + 64 = 296 bytes.
  Bytes ico = ReadBytes(data / "mark.ico");
  // 16 x 16 in 16 colours: header, colours, picture, mask; then 32 x 32 in 2 colours.
  Bytes image1(ico.begin() + 38, ico.begin() + 38 + 296), image2(ico.begin() + 38 + 296, ico.end());
  ASSERT_EQ(image2.size(), 304u);
  EXPECT_EQ(t["3/1"], image1);
  EXPECT_EQ(t["3/2"], image2);
  B group;
  // The last word of an entry is the id of the picture, 1 or 2, in place of the file offset, which
  // ties the group to 3/1 and 3/2.
  group.w(0).w(1).w(2)
      .u8(16).u8(16).u8(16).u8(0).w(1).w(4).d(296).w(1)
      .u8(32).u8(32).u8(2).u8(0).w(1).w(1).d(304).w(2);
  EXPECT_EQ(t["14/MARK"], group.b);

  Bytes cur = ReadBytes(data / "cross.cur");
  Bytes image(cur.begin() + 22, cur.end());
  ASSERT_EQ(image.size(), 304u);
  EXPECT_EQ(t["1/1"], B().w(16).w(16).raw(image).b);  // the hot spot first
  // The size of 308 is 304 and the 4 bytes of the hot spot, and the height of 64 counts picture
  // and mask, 32 each.
  EXPECT_EQ(t["12/5"], B().w(0).w(2).w(1).w(32).w(64).w(1).w(1).d(308).w(1).b);
}

TEST_F(Compiler, ErrorsNameFileAndLineAndWriteNothing) {
  std::ofstream(temp_ / "inc.h") << "#define A 1\n#define A 2\n";
  std::ofstream(temp_ / "not.bmp") << "plain text, not a bitmap";
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "bad.rc:4: error: string 1 is already defined at bad.rc:3"},
      {"1 RCDATA BEGIN 1 END\n1 RCDATA BEGIN 2 END\n", "bad.rc:2: error: RCDATA 1 is already defined at bad.rc:1"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 1, 1\nEND\n", "bad.rc:3: error: unknown control 'BUTTONX'"},
      {"1 MENU\nBEGIN\n  MENUITEM \"a\", 1\n", "bad.rc:3: error: unexpected end of file"},
      {"1 MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n  END\nEND\n", "bad.rc:4: error: a POPUP needs at least one item"},
      {"\n1 RCDATA BEGIN NOT_DEFINED END\n", "bad.rc:2: error: 'NOT_DEFINED' is not defined"},
      {"1 RCDATA\nBEGIN\n  1,\n  65536\nEND\n", "bad.rc:4: error: an RCDATA word must be from -32768 to 65535, not 65536"},
      {"STRINGTABLE BEGIN 1 \"abc END\n", "bad.rc:1: error: unterminated string"},
      {"STRINGTABLE BEGIN 1 \"\xE2\x86\x92\" END\n", "bad.rc:1: error: character U+2192 has no cp1252 form"},
      {"STRINGTABLE BEGIN 1 \"\xE9\" END\n", "bad.rc:1: error: invalid UTF-8 in the script"},
      {"STRINGTABLE BEGIN 1 \"a\\q\" END\n", "bad.rc:1: error: unknown escape \\q"},
      {"#include \"inc.h\"\n", "inc.h:2: error: 'A' redefined with a different value"},
      {"#include \"missing.h\"\n", "bad.rc:1: error: cannot find include file \"missing.h\""},
      {"#define F(x) x\n", "bad.rc:1: error: macros with parameters are not supported"},
      {"#ifdef X\n1 RCDATA BEGIN 1 END\n", "bad.rc:1: error: #if without #endif"},
      {"#endif\n", "bad.rc:1: error: #endif without #if"},
      {"#warning x\n", "bad.rc:1: error: unknown directive #warning"},
      {"1 FOO BEGIN END\n", "bad.rc:1: error: unknown resource type 'FOO'"},
      {"1 BITMAP \"nothing.bmp\"\n", "bad.rc:1: error: cannot open \"nothing.bmp\""},
      {"1 BITMAP \"not.bmp\"\n", "bad.rc:1: error: not a BMP file"},
      {"1 ACCELERATORS BEGIN \"^C\", 1, VIRTKEY END\n", "bad.rc:1: error: the ^ form is for ASCII keys, not VIRTKEY"},
      {"1 ACCELERATORS BEGIN \"c\", 1, CONTROL END\n", "bad.rc:1: error: SHIFT and CONTROL need VIRTKEY"},
      {"1 ACCELERATORS BEGIN \"ab\", 1 END\n", "bad.rc:1: error: an accelerator key is one character or ^ and a letter"},
      {"0 RCDATA BEGIN 1 END\n", "bad.rc:1: error: a resource id must be from 1 to 65535, not 0"},
      {"1 DIALOG 0, 0, 40000, 10 BEGIN END\n", "bad.rc:1: error: a dialog coordinate must be from -32768 to 32767, not 40000"},
      {"1 RCDATA BEGIN 0x100000000 END\n", "bad.rc:1: error: number does not fit in 32 bits"},
      {"1 RCDATA BEGIN 1 2 END\n", "bad.rc:1: error: expected ',', found '2'"},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of its statement, so the script is complete before
    // the compiler reads it. The old output is then removed so that the check below tells about
    // this run.
    std::ofstream(temp_ / "bad.rc", std::ios::trunc) << c.script;
    fs::remove(temp_ / "out.cpp");
    Result r = RunCompiler(temp_, "bad.rc", temp_ / "out.cpp");
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_EQ(r.output, std::string(c.message) + "\n") << c.script;
    EXPECT_FALSE(fs::exists(temp_ / "out.cpp")) << c.script;
  }
  // Strings longer than the one-byte length of the table.
  std::ofstream(temp_ / "bad.rc", std::ios::trunc) << "STRINGTABLE BEGIN 7 \"" << std::string(256, 'x') << "\" END\n";
  EXPECT_EQ(RunCompiler(temp_, "bad.rc", temp_ / "out.cpp").output,
            "bad.rc:1: error: string 7 is longer than 255 characters\n");
  std::ofstream(temp_ / "bad.rc", std::ios::trunc) << "STRINGTABLE BEGIN 7 \"" << std::string(255, 'x') << "\" END\n";
  EXPECT_EQ(RunCompiler(temp_, "bad.rc", temp_ / "out.cpp").status, 0);
  // Editors may start a UTF-8 file with a byte-order mark.
  std::ofstream(temp_ / "bom.rc") << "\xEF\xBB\xBFSTRINGTABLE BEGIN 7 \"\xC3\xA9\" END\n";
  ASSERT_EQ(RunCompiler(temp_, "bom.rc", temp_ / "bom.cpp").status, 0);
  // The mark is skipped and C3 A9, one character in UTF-8, becomes the single byte E9. Id 7
  // follows seven empty slots, and eight more fill the block.
  EXPECT_EQ(ParseTables(ReadText(temp_ / "bom.cpp"))["6/1"], B().raw(Bytes(7, 0)).u8(1).u8(0xE9).raw(Bytes(8, 0)).b);
}

// A second name of one kind for a number reaches the first one's resource: the
// compiler says so at the second name, and --werror makes that an error.
TEST_F(Compiler, SecondNameOfOneKindForANumberWarns) {
  // The script is written below one #include line, so a name on its third line is reported at
  // bad.rc:4. The first name is the one the script uses, not the first in the header: IDD_A is
  // defined after IDD_B, yet the warning is for IDD_B.
  struct Case {
    const char* header;
    const char* script;
    const char* warning;  // empty: none
  } cases[] = {
      {"#define IDS_A 5\n#define IDS_B 5\n", "STRINGTABLE\nBEGIN\n  IDS_A, \"a\"\nEND\n",
       "ids.h:2: warning: 'IDS_B' is a second name for string 5, named 'IDS_A' at bad.rc:4\n"},
      {"#define IDD_B 7\n#define IDD_A 7\n", "IDD_A DIALOG 0, 0, 10, 10\nBEGIN\nEND\n",
       "ids.h:1: warning: 'IDD_B' is a second name for DIALOG 7, named 'IDD_A' at bad.rc:2\n"},
      {"#define IDI_A 3\n#define IDI_C 3\n", "IDI_A ICON \"mark.ico\"\n",
       "ids.h:2: warning: 'IDI_C' is a second name for ICON 3, named 'IDI_A' at bad.rc:2\n"},
      // Kinds differ by prefix or by use; an expression names no id.
      {"#define IDS_A 5\n#define IDM_A 5\n", "STRINGTABLE BEGIN IDS_A, \"a\" END\n", ""},
      {"#define IDR_MENU 1\n#define IDR_KEYS 1\n",
       "IDR_MENU MENU BEGIN MENUITEM \"a\", 1 END\nIDR_KEYS ACCELERATORS BEGIN \"a\", 1 END\n", ""},
      {"#define IDS_A 5\n#define IDS_B 6\n", "STRINGTABLE BEGIN IDS_A + 1, \"a\" END\n", ""},
  };
  fs::copy_file(fs::path(QDV_TEST_DATA) / "mark.ico", temp_ / "mark.ico");
  for (const Case& c : cases) {
    std::ofstream(temp_ / "ids.h", std::ios::trunc) << c.header;
    std::ofstream(temp_ / "bad.rc", std::ios::trunc) << "#include \"ids.h\"\n" << c.script;
    Result r = RunCompiler(temp_, "bad.rc", temp_ / "out.cpp");
    EXPECT_EQ(r.status, 0) << c.script;
    EXPECT_EQ(r.output, c.warning) << c.script;
    // Without this, output from the run above would make the check after --werror fail.
    fs::remove(temp_ / "out.cpp");
    r = RunCompiler(temp_, "bad.rc", temp_ / "out.cpp", "--werror");
    if (*c.warning) {
      EXPECT_EQ(r.status, 1) << c.script;
      EXPECT_EQ(r.output, std::string(c.warning) + "bad.rc: error: warnings are errors (--werror)\n");
      EXPECT_FALSE(fs::exists(temp_ / "out.cpp")) << c.script;
    } else {
      EXPECT_EQ(r.status, 0) << r.output;
    }
  }
}

}  // namespace
