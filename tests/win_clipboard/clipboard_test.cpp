/*
 * Tests the clipboard between two windows, a and b, and its exchange of text with the desktop. A
 * window becomes owner by opening and emptying the clipboard, then hands over global blocks or
 * promises a format with a null handle. The window procedure logs the clipboard messages and runs
 * the renderer a test has installed for that window. Log and renderers are static, so the fixture
 * clears them before each test. It also compares the number of global blocks before and after,
 * which catches data the clipboard failed to free.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "win/test/Harness.h"
#include "win/user/Backend.h"
#include "win/windows.h"

namespace {

struct Heard {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
};

std::vector<Heard>& Log() {
  static std::vector<Heard> log;
  return log;
}
// What each window does when asked to render.
std::map<uint16_t, std::function<void(HWND, UINT, WPARAM)>>& Renderers() {
  static std::map<uint16_t, std::function<void(HWND, UINT, WPARAM)>> r;
  return r;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_RENDERFORMAT || msg == WM_RENDERALLFORMATS || msg == WM_DESTROYCLIPBOARD) {
    Log().push_back({hwnd, msg, wp});
    // Looks the window up with find because operator[] would add an empty function, and calling
    // that throws. The log entry comes first, so a request counts even when no renderer answers
    // it. WM_DESTROYCLIPBOARD is only logged.
    if (auto it = Renderers().find(hwnd.value); it != Renderers().end() && msg != WM_DESTROYCLIPBOARD)
      it->second(hwnd, msg, wp);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Makes a block with room for the closing NUL. Once it is given to SetClipboardData the clipboard
// owns it, so no test frees it.
HGLOBAL Text(const char* s) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(std::strlen(s) + 1));
  std::strcpy(static_cast<char*>(GlobalLock(h)), s);
  GlobalUnlock(h);
  return h;
}

std::string Read(HANDLE h) {
  HGLOBAL g(h.value);
  const char* p = static_cast<const char*>(GlobalLock(g));
  // A handle that cannot be locked reads as an empty string, so a failed GetClipboardData shows up
  // as a wrong text instead of a crash.
  std::string s = p ? p : "";
  GlobalUnlock(g);
  return s;
}

class Clip : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc{};
    if (!GetClassInfo(HINSTANCE(), "ClipTest", &wc)) {
      wc = {};
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = "ClipTest";
      ASSERT_TRUE(RegisterClass(&wc));
    }
    a = CreateWindow("ClipTest", "a", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    b = CreateWindow("ClipTest", "b", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    // Nothing left from an earlier test.
    ASSERT_TRUE(OpenClipboard(HWND()));
    EmptyClipboard();
    CloseClipboard();
    // Cleared after the emptying, which may itself send a message to an earlier owner.
    Log().clear();
    Renderers().clear();
    // Counted last, when the clipboard is empty, so that leftovers do not enter the baseline.
    blocks = win::GlobalBlockCount();
  }
  void TearDown() override {
    OpenClipboard(HWND());
    // Emptied before the windows go: an owner destroyed with promises still open would be asked to
    // render them. Some tests have already destroyed a, hence the IsWindow checks.
    EmptyClipboard();
    CloseClipboard();
    if (IsWindow(a)) DestroyWindow(a);
    if (IsWindow(b)) DestroyWindow(b);
    EXPECT_EQ(win::GlobalBlockCount(), blocks) << "the clipboard frees what it was given";
  }
  std::vector<UINT> Formats() {
    std::vector<UINT> v;
    // Zero asks for the first format, each format asks for the one after it, and zero comes back
    // at the end.
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) v.push_back(f);
    return v;
  }
  HWND a, b;
  size_t blocks = 0;
};

TEST_F(Clip, RegisteredNamesRoundTrip) {
  UINT q = RegisterClipboardFormat("QDInternal");
  UINT rtf = RegisterClipboardFormat("Rich Text Format");
  EXPECT_GE(q, 0xC000u);
  EXPECT_NE(q, rtf);
  EXPECT_EQ(RegisterClipboardFormat("qdinternal"), q) << "names compare without case";
  char name[64];
  EXPECT_EQ(GetClipboardFormatName(rtf, name, sizeof name), 16);
  EXPECT_STREQ(name, "Rich Text Format");
  // Five bytes hold four characters and the NUL, so the name is cut to "Rich".
  EXPECT_EQ(GetClipboardFormatName(rtf, name, 5), 4);
  EXPECT_STREQ(name, "Rich");
  EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0) << "standard formats have no name";
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

TEST_F(Clip, HoldsExactlyWhatWasSetInOrder) {
  UINT own = RegisterClipboardFormat("ZGSpreadsheet");
  HGLOBAL text = Text("1\t2\n3\t4");
  HGLOBAL mine = Text("private");
  ASSERT_TRUE(OpenClipboard(a));
  EXPECT_FALSE(OpenClipboard(b)) << "one window has it open at a time";
  // Emptying makes the window that opened the clipboard its owner; opening alone does not.
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(own, mine), HANDLE(mine));
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), HANDLE(text));
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), a);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(CountClipboardFormats(), 2);
  EXPECT_FALSE(GetClipboardData(CF_TEXT)) << "reading needs the clipboard open";
  ASSERT_TRUE(OpenClipboard(b));
  // Formats are listed in the order they were set, so an owner puts its richest format first.
  EXPECT_EQ(Formats(), (std::vector<UINT>{own, CF_TEXT}));
  EXPECT_EQ(GetClipboardData(CF_TEXT), HANDLE(text)) << "the very block";
  EXPECT_EQ(Read(GetClipboardData(own)), "private");
  CloseClipboard();
  // The data was handed over directly, so the owner had nothing to render.
  EXPECT_TRUE(Log().empty());
}

TEST_F(Clip, SettingAFormatAgainFreesTheOldData) {
  HGLOBAL first = Text("first"), second = Text("second");
  OpenClipboard(a);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, first);
  SetClipboardData(CF_TEXT, second);
  // A size of 0 shows that the block has been freed.
  EXPECT_EQ(GlobalSize(first), 0u);
  EXPECT_EQ(CountClipboardFormats(), 1);
  CloseClipboard();
}

TEST_F(Clip, DelayedRenderingAsksTheOwnerOnce) {
  UINT link = RegisterClipboardFormat("Link");
  Renderers()[a.value] = [&](HWND, UINT, WPARAM format) {
    // Answered without opening the clipboard, which b has open.
    SetClipboardData(format, Text(format == CF_TEXT ? "rendered" : "link"));
  };
  OpenClipboard(a);
  EmptyClipboard();
  // A null handle only promises the format, and the call returns null although it has worked.
  EXPECT_FALSE(SetClipboardData(CF_TEXT, HANDLE()));
  SetClipboardData(link, HANDLE());
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(Log().empty()) << "nothing rendered yet";
  OpenClipboard(b);
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "rendered");
  // The first read stored the rendered block, so the second finds it there and the log keeps a
  // single request. The link format is never read and so never asked for.
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "rendered");
  CloseClipboard();
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].hwnd, a);
  EXPECT_EQ(Log()[0].msg, WM_RENDERFORMAT);
  EXPECT_EQ(Log()[0].wp, CF_TEXT);
}

TEST_F(Clip, ADestroyedOwnerRendersAllItOffered) {
  UINT link = RegisterClipboardFormat("Link");
  Renderers()[a.value] = [&](HWND hwnd, UINT msg, WPARAM) {
    // A request for a single format is ignored; this renderer answers only the one sent as its
    // window is destroyed.
    if (msg != WM_RENDERALLFORMATS) return;
    // It renders one of its two formats.
    ASSERT_TRUE(OpenClipboard(hwnd));
    SetClipboardData(CF_TEXT, Text("kept"));
    CloseClipboard();
  };
  OpenClipboard(a);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, HANDLE());
  SetClipboardData(link, HANDLE());
  CloseClipboard();
  DestroyWindow(a);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].msg, WM_RENDERALLFORMATS);
  EXPECT_FALSE(GetClipboardOwner());
  EXPECT_FALSE(IsClipboardFormatAvailable(link)) << "what it did not render is gone";
  OpenClipboard(b);
  // What was rendered belongs to the clipboard and outlives the window that made it.
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "kept");
  CloseClipboard();
}

TEST_F(Clip, AnOwnerDestroyedWhileAnotherReadsStillRenders) {
  Renderers()[a.value] = [&](HWND, UINT msg, WPARAM) {
    if (msg == WM_RENDERALLFORMATS) SetClipboardData(CF_TEXT, Text("late"));
  };
  OpenClipboard(a);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, HANDLE());
  CloseClipboard();
  OpenClipboard(b);
  // With b holding the clipboard open, the renderer could not open it, so it sets its data
  // directly and that has to be accepted.
  DestroyWindow(a);
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "late");
  CloseClipboard();
}

TEST_F(Clip, EmptyingByAnotherOwnerTellsTheOldOneAndFreesItsData) {
  HGLOBAL text = Text("a's");
  HDC mdc = CreateMetaFile(nullptr);
  Rectangle(mdc, 0, 0, 10, 10);
  HGLOBAL pict = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
  // The block holds a handle to the metafile, so freeing the block alone would leave the picture
  // behind. The clipboard has to look inside it for this format.
  METAFILEPICT mp{MM_ANISOTROPIC, 2540, 2540, CloseMetaFile(mdc)};
  std::memcpy(GlobalLock(pict), &mp, sizeof mp);
  GlobalUnlock(pict);
  OpenClipboard(a);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, text);
  SetClipboardData(CF_METAFILEPICT, pict);
  CloseClipboard();
  OpenClipboard(b);
  EmptyClipboard();
  CloseClipboard();
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].hwnd, a);
  EXPECT_EQ(Log()[0].msg, WM_DESTROYCLIPBOARD);
  EXPECT_EQ(GetClipboardOwner(), b);
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(GlobalSize(text), 0u);
  EXPECT_EQ(GlobalSize(mp.hMF), 0u) << "the picture's metafile goes with it";
}

// The desktop's clipboard as a display offers it.
class DesktopClipboard : public win::user::Backend {
 public:
  void Pump() override {}
  void Wait(uint32_t) override {}
  void Present(bool) override {}
  void Dirty(const RECT&) override {}
  bool SetClipboardText(const std::string& utf8) override {
    text = utf8;
    return true;
  }
  bool GetClipboardText(std::string* utf8) override {
    // An empty string stands for a desktop with no text to offer.
    if (text.empty()) return false;
    *utf8 = text;
    return true;
  }
  std::string text;
};

TEST_F(Clip, TextIsSharedWithTheDesktopAsUtf8) {
  DesktopClipboard desktop;
  // The backend keeps the pointer, as later changes to desktop.text are seen through it, so it has
  // to be detached before the object goes out of scope.
  win::user::SetBackend(&desktop);
  OpenClipboard(a);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Text("Caf\xE9 \x80 5"));
  CloseClipboard();
  // Closing the clipboard passes the text on as UTF-8: byte E9 becomes C3 A9, and byte 80, the
  // euro sign, becomes E2 82 AC.
  EXPECT_EQ(desktop.text, "Caf\xC3\xA9 \xE2\x82\xAC 5");
  OpenClipboard(b);
  EXPECT_EQ(GetClipboardOwner(), a) << "our own text coming back changes nothing";
  CloseClipboard();
  // Another program copies.
  desktop.text = "na\xC3\xAFve \xE2\x86\x92";
  OpenClipboard(b);
  // The ï has a 1252 byte, EF, but the arrow has none and turns into a question mark.
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "na\xEFve ?");
  // The foreign text replaces what a had put there, so one format is left and no window owns it.
  EXPECT_EQ(CountClipboardFormats(), 1);
  CloseClipboard();
  EXPECT_FALSE(GetClipboardOwner());
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].msg, WM_DESTROYCLIPBOARD) << "our owner lost the clipboard";
  win::user::SetBackend(nullptr);
}

TEST_F(Clip, DesktopTextIsAvailableBeforeTheClipboardOpens) {
  DesktopClipboard desktop;
  win::user::SetBackend(&desktop);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  desktop.text = "1.5\t2\r\n";
  // The clipboard has not been opened since the desktop text changed, so this query has to ask the
  // desktop itself.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "Paste is offered for another program's copy";
  OpenClipboard(a);
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "1.5\t2\r\n");
  CloseClipboard();
  win::user::SetBackend(nullptr);
}

}  // namespace
