// The in-place editor in the running program, as the editor's tests reach
// it: a caption opened by the caption tool, its story, keys through the
// program's accelerators, and the clipboard.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "chart/TextObjectText.h"
#include "shell/PageWindow.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "tests/shell_app/MouseScript.h"
#include "text/StoryEdit.h"
#include "text/TextStory.h"
#include "text/editor/TextEditor.h"
#include "win/user/Clipboard.h"

class TextEditorTest : public ChartEditTest {};

namespace text_editor_test {

using win::test::kCtrl;
using win::test::kShift;

inline CTextStory* StoryOf(HWND editor) { return reinterpret_cast<CTextStory*>(GetWindowLong(editor, 0)); }

inline std::string StoryText(HWND editor) {
  CTextStory* s = StoryOf(editor);
  std::string out;
  for (int i = 0; s && i < ParagraphCount(s); ++i) {
    const Paragraph* p = StoryParagraph(i, s);
    out.append(p->Text(), p->length);
  }
  return out;
}

inline std::string ObjectText(HGLOBAL object) {
  char text[256] = "";
  GetTextObjectText(object, text, sizeof text);
  return text;
}

// Keys go through the accelerator table the program has made current.
inline void Key(UINT vk, unsigned mods = win::test::kNone) {
  win::test::SetAccelerators(AppFrame(), CurrentAccelTable());
  win::test::Press(vk, mods);
  win::test::SetAccelerators(AppFrame(), HACCEL());
}

inline std::vector<HGLOBAL> TextObjects(ChartDoc* doc) {
  std::vector<HGLOBAL> out;
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (!PageObjIsUndoCopy(o) && PageObjGetKind(o) == OBJ_TEXT) out.push_back(o);
  }
  return out;
}

// An editor opened by the caption tool at the point, focused.
inline HWND OpenCaption(HWND chart, POINT at) {
  HWND draw = PageDrawWindow(chart);
  SetCurrentTool(IDM_DRAW_CAPTION);
  Mouse{draw}.Click(at);
  return GetDlgItem(draw, IDC_TEXT_EDITOR);
}

inline int32_t Caret(HWND editor) { return StoryOf(editor)->caret; }

// Puts the bytes on the open clipboard in the format.
inline void PutOnClipboard(UINT format, const std::string& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  SetClipboardData(format, h);
}

// The weight of the first paragraph's font at the offset.
inline int16_t WeightAt(HWND editor, int32_t offset) {
  CTextStory* s = StoryOf(editor);
  LOGFONT font{};
  CharFormat chars{};
  GetRunFormat(FindRunBefore(StoryParagraph(0, s), static_cast<uint32_t>(offset)), &font, &chars, s);
  return font.lfWeight;
}

}  // namespace text_editor_test
