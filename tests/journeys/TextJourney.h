// Steps of the text journeys: the chart window's drawing window and its
// in-place editor, a caption typed with the Caption tool, and what the
// editor's story holds, read after the fact for what the screen shows.
#pragma once

#include <string>

#include "base/FontRecord.h"
#include "tests/journeys/Journey.h"

class CTextStory;
struct Paragraph;

namespace journey {

HWND DrawWindowOf(HWND chart);
HWND EditorOf(HWND chart);
CTextStory* EditorStoryOf(HWND editor);
// Insert > Caption, a click at `at` (screen) and the lines typed, Enter
// between them; the editor, or 0 with a failure.
HWND TypeCaption(HWND chart, POINT at, const std::string& first_line, const std::string& second_line = "");

// The format of the character at the offset of a paragraph of the editor.
struct CharAt {
  LOGFONT font{};
  CharFormat format{};
};
CharAt EditorCharAt(HWND editor, int paragraph, int offset);
const Paragraph* EditorParagraph(HWND editor, int paragraph);

// Where dark pixels (text) lie in a screen rectangle: the extreme columns
// and rows, -1 when there are none.
struct Ink {
  LONG left = -1, right = -1, top = -1, bottom = -1;
};
Ink InkIn(RECT screen);

}  // namespace journey
