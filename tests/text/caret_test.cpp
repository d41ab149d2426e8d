// Hit tests and caret geometry on a laid-out story in the editor's mapping
// (zoom 1024/1024, 96 pixels per inch, origin 90 twips in from the corner).
#include <gtest/gtest.h>

#include "StoryTestSupport.h"
#include "text/StoryCaret.h"
#include "text/StoryLayout.h"

namespace {

struct EditorStory : TestStory {
  EditorStory() {
    s.defaultFont = TestFont("Arial", 240);
    ResetStoryForEditor(&s);
    Load("Hello\rab\tcd");
    LayoutStoryLines(nullptr, &s);
  }
  std::pair<int, int32_t> Hit(int x, int y) {
    int para;
    int32_t offset, outX;
    HitTestStory(x, y, &para, &offset, &outX, &s);
    return {para, offset};
  }
};

TEST(StoryCaret, PixelsAndTwipsConvertBothWays) {
  EditorStory t;
  StoryPoint pt{90 + 1440, -90 - 1440};
  StoryToDevice(&pt, 1, &t.s);
  EXPECT_EQ(pt.x, 96);
  EXPECT_EQ(pt.y, 96);
  DeviceToStory(&pt, 1, &t.s);
  EXPECT_EQ(pt.x, 90 + 1440);
  EXPECT_EQ(pt.y, -90 - 1440);
}

TEST(StoryCaret, ClicksFindCharacterBoundaries) {
  EditorStory t;
  using P = std::pair<int, int32_t>;
  EXPECT_EQ(t.Hit(0, 2), P(0, 0));     // left of the first line
  EXPECT_EQ(t.Hit(200, 2), P(0, 5));   // right of it: before the CR
  EXPECT_EQ(t.Hit(13, 2), P(0, 1));    // just past "H" (12 pixels): after it
  EXPECT_EQ(t.Hit(27, 20), P(1, 2));   // in the blank before the tab-aligned word: the tab
  EXPECT_EQ(t.Hit(0, 500), P(1, 0));   // below the last paragraph: the last one
}

TEST(StoryCaret, TheCaretBeforeATabStandsAtTheEndOfTheTextBeforeIt) {
  EditorStory t;
  CaretPlace c;
  CaretGeometry(6 + 2, false, &c, &t.s);  // paragraph 1, the tab
  EXPECT_EQ(c.x, 90 + 270);               // after "ab", not at the stop (720)
  CaretGeometry(6 + 3, false, &c, &t.s);  // after the tab: at the stop
  EXPECT_EQ(c.x, 90 + 720);
  CaretGeometry(2, false, &c, &t.s);
  EXPECT_EQ(c.x, 90 + 12 * 15 + 9 * 15);  // after "He"
  EXPECT_EQ(c.y, -90);
  EXPECT_EQ(c.height, 255);
  EXPECT_EQ(c.lineTop, -90);
  CaretGeometry(6, true, &c, &t.s);       // a line start stands at the origin
  EXPECT_EQ(c.x, 90);
  EXPECT_EQ(c.lineHeight, 255);
  Paragraph* p = t.P(1);
  EXPECT_EQ(LineOfOffset(p, 4), 0);
  EXPECT_EQ(LineLength(p, 0), 5);
  EXPECT_EQ(LineCount(p), 1);
}

}  // namespace

#include "win/test/Harness.h"
#include "win/user/Caret.h"
#include "win/windows.h"

namespace {

LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(hwnd, msg, wp, lp); }

TEST(StoryCaret, TheEditorCaretIsOnePixelWideAndAsHighAsThePiece) {
  win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
  WNDCLASS wc{};
  if (!GetClassInfo(HINSTANCE(), "StoryCaretTest", &wc)) {
    wc = {};
    wc.lpfnWndProc = EditorProc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "StoryCaretTest";
    ASSERT_TRUE(RegisterClass(&wc));
  }
  HWND window = win::test::StartWindow("StoryCaretTest", "editor", WS_OVERLAPPEDWINDOW, RECT{50, 50, 450, 250});
  EditorStory t;
  SetStoryEditorWindow(&t.s, window);
  CreateStoryCaret(255, &t.s);  // 255 twips: 17 pixels
  auto caret = win::user::QueryCaret();
  EXPECT_EQ(caret.owner, window);
  EXPECT_EQ(caret.size.cx, 1);
  EXPECT_EQ(caret.size.cy, 17);
  EXPECT_EQ(t.s.caretShown, 1);
  SetStoryCaretPos(StoryPoint{90 + 150, -90 - 300}, &t.s);
  caret = win::user::QueryCaret();
  EXPECT_EQ(caret.pos.x, 10);
  EXPECT_EQ(caret.pos.y, 20);
  t.s.caretHidden = 1;
  RecreateStoryCaret(540, &t.s);  // hidden: left alone
  EXPECT_EQ(win::user::QueryCaret().size.cy, 17);
  t.s.caretHidden = 0;
  RecreateStoryCaret(540, &t.s);
  EXPECT_EQ(win::user::QueryCaret().size.cy, 36);
  DestroyCaret();
  DestroyWindow(window);
}

}  // namespace
