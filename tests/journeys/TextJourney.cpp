/*
 * Drives the caption editor inside a chart window and reads back what it holds. The chart leads to
 * its drawing window, that to the editor, and the editor to its story, from which paragraphs and
 * character formats are taken; a null at one step is passed on as null or a default result.
 */
#include "tests/journeys/TextJourney.h"

#include "res/misc.h"
#include "text/StoryEdit.h"
#include "text/TextStory.h"

namespace journey {

HWND DrawWindowOf(HWND chart) { return chart ? GetDlgItem(chart, IDC_PAGE_DRAW) : HWND(); }

HWND EditorOf(HWND chart) {
  HWND draw = DrawWindowOf(chart);
  return draw ? GetDlgItem(draw, IDC_TEXT_EDITOR) : HWND();
}

CTextStory* EditorStoryOf(HWND editor) {
  return editor ? reinterpret_cast<CTextStory*>(GetWindowLong(editor, 0)) : nullptr;
}

HWND TypeCaption(HWND chart, POINT at, const std::string& first_line, const std::string& second_line) {
  Menu({"Insert", "Caption"});
  Click(at);
  HWND editor = EditorOf(chart);
  // The failure is recorded without ending the test, so callers must still check for null.
  EXPECT_TRUE(editor) << "the click with the caption tool opened no editor";
  if (!editor) return HWND();
  Type(first_line);
  if (!second_line.empty()) {
    Key(VK_RETURN);
    Type(second_line);
  }
  return editor;
}

const Paragraph* EditorParagraph(HWND editor, int paragraph) {
  CTextStory* s = EditorStoryOf(editor);
  return s ? StoryParagraph(paragraph, s) : nullptr;
}

CharAt EditorCharAt(HWND editor, int paragraph, int offset) {
  CharAt out;
  CTextStory* s = EditorStoryOf(editor);
  Paragraph* p = s ? StoryParagraph(paragraph, s) : nullptr;
  if (p) GetRunFormat(FindRunBefore(p, static_cast<uint32_t>(offset)), &out.font, &out.format, s);
  return out;
}

Ink InkIn(RECT r) {
  Ink ink;
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) {
      if (GetRValue(ScreenPixel({x, y})) >= 64) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      // Rows are scanned downwards, so the first dark one is the top and the latest the bottom;
      // columns need comparing.
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  return ink;
}

}  // namespace journey
