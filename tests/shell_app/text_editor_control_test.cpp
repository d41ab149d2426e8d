// What other windows ask of an open editor (EditControl), the ruler's and
// the symbol picker's commands, and the View switches closing clears.
#include <cstring>
#include <string>

#include "res/misc.h"
#include "tests/shell_app/TextEditorFixture.h"
#include "text/StoredText.h"
#include "text/StoryTransfer.h"

namespace {

using namespace text_editor_test;

// Takes over the block: the text is copied out while it is locked, then the block is freed, so a
// handle may be passed here only once. The text must end in a NUL.
std::string BlockText(HGLOBAL block) {
  std::string out = static_cast<const char*>(GlobalLock(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return out;
}

// 841 puts one Symbol character at the caret at the size and weight round
// it; 262 changes only the left indent, 293 only the tab stops; 834 hands
// out the selected text; closing clears the editor's View switches.
TEST_F(TextEditorTest, RulerAndPickerCommands) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND editor = OpenCaption(chart, {150, 150});
    ASSERT_TRUE(editor);
    win::test::Type("abc");
    CTextStory* s = StoryOf(editor);
    // The low byte of 0x161 is 0x61, 'a', which is the character that turns "abc" into "abca".
    EXPECT_EQ(SendMessage(editor, WM_COMMAND, IDM_EDITOR_SYMBOL, 0x161), 1);
    EXPECT_EQ(StoryText(editor), "abca");
    EXPECT_EQ(Caret(editor), 4);
    LOGFONT before{}, symbol{};
    CharFormat chars;
    // Offset 0 reads the typed text and offset 3 the new symbol, so height and weight can be
    // compared across the two runs.
    GetRunFormat(FindRunBefore(StoryParagraph(0, s), 0), &before, &chars, s);
    GetRunFormat(FindRunBefore(StoryParagraph(0, s), 3), &symbol, &chars, s);
    EXPECT_STREQ(symbol.lfFaceName, "Symbol");
    EXPECT_EQ(symbol.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(symbol.lfHeight, before.lfHeight);
    EXPECT_EQ(symbol.lfWeight, before.lfWeight);
    // One undo takes back the symbol alone; the typing before it stays.
    Key(UINT{'Z'}, kCtrl);
    EXPECT_EQ(StoryText(editor), "abc");

    // Every field set here differs from the paragraph's own, so a command that copied more than
    // its share would show: the first one may take 720 but not 360 or the tab stop.
    ParagraphFormat f{};
    f.leftIndent = 720;
    f.firstIndent = 360;
    f.tabCount = 1;
    f.tabKind[0] = 1;
    f.tabPos[0] = 1008;
    SendMessage(editor, WM_COMMAND, IDM_EDITOR_LEFT_INDENT, PtrToLParam(&f));
    // A reference to the live paragraph, not a copy: the checks after the tabs command read its
    // new state through it.
    const ParagraphFormat& now = StoryParagraph(0, s)->format;
    EXPECT_EQ(now.leftIndent, 720);
    EXPECT_EQ(now.firstIndent, 0);
    EXPECT_EQ(now.tabCount, 0);
    SendMessage(editor, WM_COMMAND, IDM_EDITOR_TABS, PtrToLParam(&f));
    EXPECT_EQ(now.tabCount, 1);
    EXPECT_EQ(now.tabKind[0], 1);
    EXPECT_EQ(now.tabPos[0], 1008);
    EXPECT_EQ(now.firstIndent, 0);

    // The answer carries a 16-bit global handle in its low word. With nothing selected a block
    // still comes back, holding an empty string.
    EXPECT_EQ(BlockText(HGLOBAL(static_cast<uint16_t>(SendMessage(editor, WM_COMMAND, IDM_EDITOR_SELECTED_TEXT, 0)))),
              "");
    Key(VK_LEFT, kShift);
    Key(VK_LEFT, kShift);
    EXPECT_EQ(BlockText(HGLOBAL(static_cast<uint16_t>(SendMessage(editor, WM_COMMAND, IDM_EDITOR_SELECTED_TEXT, 0)))),
              "bc");

    AppEditorViewFlags().textRuler = AppEditorViewFlags().greekSymbols = 1;
    SendMessage(editor, WM_CLOSE, 0, 0);
    EXPECT_EQ(AppEditorViewFlags().textRuler + AppEditorViewFlags().greekSymbols, 0);
  });
}

// The requests other windows send: the selection, its emptiness, the text
// measured and read out, the shared formats, the whole text replaced, the
// defaults; unknown codes and missing records answer 0.
TEST_F(TextEditorTest, EditControlRequests) {
  OnChart([](HWND chart, ChartDoc*) {
    HWND editor = OpenCaption(chart, {150, 150});
    ASSERT_TRUE(editor);
    win::test::Type("ab");
    Key(VK_RETURN);
    win::test::Type("cd");
    // The record's type is deduced from the argument, so a bare nullptr won't compile and the null
    // calls cast theirs.
    auto control = [&](WPARAM code, auto* record) {
      return SendMessage(editor, kEditControl, code, PtrToLParam(record));
    };
    EXPECT_EQ(control(kControlEmpty, static_cast<int*>(nullptr)), 1);
    Key(VK_LEFT, kShift);
    Key(VK_LEFT, kShift);
    Key(VK_LEFT, kShift);
    EXPECT_EQ(control(kControlEmpty, static_cast<int*>(nullptr)), 0);
    StorySelection sel{};
    EXPECT_EQ(control(kControlSelection, &sel), 1);
    EXPECT_EQ(sel.start, 2);
    // The end is the last selected character, not the one after it: in "ab\rcd" the break is 2, c
    // is 3 and d is 4, three characters in all.
    EXPECT_EQ(sel.end, 4);
    EXPECT_EQ(sel.startPara, 0);
    EXPECT_EQ(sel.endPara, 1);

    int32_t sizes[2] = {};
    EXPECT_EQ(control(kControlMeasure, sizes), 1);
    EXPECT_EQ(sizes[0], 5);
    EXPECT_EQ(sizes[1], 2 * 106 + 2 * 82);
    EXPECT_EQ(control(kControlMeasureSelection, sizes), 1);
    EXPECT_EQ(sizes[0], 3);

    char text[16] = {};
    uint8_t records[512];
    // The 100 reaches far past the five characters; the export stops where the text does.
    TextExportRequest r{0, 100, text, records, sizeof text, sizeof records, 0, 0, 0, 1};
    EXPECT_EQ(control(kControlExport, &r), 1);
    EXPECT_STREQ(text, "ab\rcd");
    EXPECT_EQ(r.recordWritten, sizes[1] = 2 * 106 + 2 * 82);

    TextFormatQuery q;
    EXPECT_EQ(control(kControlFormats, &q), 1);
    // All bits set in a signed 16-bit weight read as -1, hence the cast.
    EXPECT_EQ(q.fontMask.lfWeight, static_cast<int16_t>(0xFFFF));

    const StoredTextSource source{"xyz", nullptr, 3, 0};
    // The whole text goes, not just the three characters still selected.
    EXPECT_EQ(control(kControlReplace, &source), 1);
    EXPECT_EQ(StoryText(editor), "xyz");
    EXPECT_EQ(GetWindowWord(editor, 4), 0);
    EXPECT_EQ(Caret(editor), 0);

    LOGFONT font{};
    std::strcpy(font.lfFaceName, "Courier New");
    // Cleared first, so the 1 below can only come from the request.
    StoryOf(editor)->defaultsPresent = 0;
    EXPECT_EQ(control(kControlDefaultFont, &font), 1);
    EXPECT_EQ(StoryOf(editor)->defaultsPresent, 1);
    EXPECT_STREQ(StoryOf(editor)->defaultFont.lfFaceName, "Courier New");

    // Null is refused where a record has to be filled; kControlEmpty above answered 1 without one.
    EXPECT_EQ(control(kControlSelection, static_cast<StorySelection*>(nullptr)), 0);
    EXPECT_EQ(control(kControlFormats, static_cast<TextFormatQuery*>(nullptr)), 0);
    EXPECT_EQ(control(14, static_cast<int*>(nullptr)), 0);
    EXPECT_EQ(control(99, static_cast<int*>(nullptr)), 0);
    SendMessage(editor, WM_CLOSE, 0, 0);
  });
}

}  // namespace
