// The document name of a chart window, read and written through the window.
#include <gtest/gtest.h>

#include <string>

#include "chart/ChartDoc.h"
#include "win/test/Harness.h"
#include "win/windows.h"

namespace {

class PageWindowName : public ::testing::Test {
 protected:
  void SetUp() override {
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc{};
    if (!GetClassInfo(HINSTANCE(), "TestChild12", &wc)) {
      wc.lpfnWndProc = DefWindowProc;
      // Room for the two values Window stores: the document at offset 0 and the kind at offset 4.
      // SetWindowLong fails on offsets beyond the extra bytes.
      wc.cbWndExtra = 12;
      wc.lpszClassName = "TestChild12";
      ASSERT_TRUE(RegisterClass(&wc));
    }
  }
  // Windows only carry a pointer to the document, so several can share it while the fixture owns
  // it.
  void TearDown() override { delete doc; }

  HWND Window(LONG_PTR kind, ChartDoc* d) {
    HWND w = CreateWindow("TestChild12", "", WS_OVERLAPPED, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    SetWindowLong(w, 0, reinterpret_cast<LONG_PTR>(d));
    SetWindowLong(w, 4, kind);
    return w;
  }
  static std::string Name(HWND w, int* result, int size = 256) {
    // The filler text shows whether the call wrote an empty string on failure. The size passed in
    // must stay within these 300 bytes.
    char buffer[300] = "untouched";
    *result = GetPageWindowName(w, buffer, size);
    return buffer;
  }

  // Created with the fixture object, before SetUp runs, and anew for each test.
  ChartDoc* doc = NewChartDoc(nullptr, 0);
};

TEST_F(PageWindowName, ChartWindowsOnly) {
  HWND chart = Window(900, doc);
  int r;
  EXPECT_EQ(Name(chart, &r), "");
  EXPECT_EQ(r, 0) << "an untitled document has no name";
  EXPECT_EQ(SetPageWindowName(chart, "C:\\CHARTS\\Q1.QDX"), 1);
  EXPECT_EQ(Name(chart, &r), "C:\\CHARTS\\Q1.QDX");
  EXPECT_EQ(r, 1);
  EXPECT_STREQ(doc->title, "C:\\CHARTS\\Q1.QDX");

  // A spreadsheet window, a kind with a high word, a chart window without a
  // document and a destroyed window are not chart documents.
  HWND sheet = Window(901, doc);
  // 900 + 65536 = 66436 has 900 in its low 16 bits, so this fails if only the low word is
  // compared.
  HWND high = Window(900 + (LONG_PTR(1) << 16), doc);
  HWND empty = Window(900, nullptr);
  HWND gone = Window(900, doc);
  DestroyWindow(gone);
  for (HWND w : {sheet, high, empty, gone, HWND()}) {
    EXPECT_EQ(Name(w, &r), "");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(SetPageWindowName(w, "OTHER"), 0);
  }
  // Three of the refused windows share this document, so an unwanted write through them would show
  // here.
  EXPECT_STREQ(doc->title, "C:\\CHARTS\\Q1.QDX");

  // A null name clears the title, and the getter then answers 0 as for an untitled document.
  EXPECT_EQ(SetPageWindowName(chart, nullptr), 1);
  EXPECT_EQ(Name(chart, &r), "");
  EXPECT_EQ(r, 0);
}

TEST_F(PageWindowName, LongNamesAreCut) {
  HWND chart = Window(900, doc);
  std::string longName(400, 'A');
  EXPECT_EQ(SetPageWindowName(chart, longName.c_str()), 1);
  int r;
  EXPECT_EQ(Name(chart, &r), std::string(255, 'A'));
  EXPECT_EQ(Name(chart, &r, 5), "AAAA");
  // A size of 5 leaves four characters and the terminating null, and a name cut short still counts
  // as success.
  EXPECT_EQ(r, 1);
}

}  // namespace
