// The tool bar's font switches and alignment while a text editor is open:
// they change the editor's selection only.
#include "text/editor/TextEditorFormats.h"

#include <cstring>

#include "base/FontRecord.h"
#include "chart/TextEdit.h"
#include "res/misc.h"
#include "shell/ChartCommandTargets.h"
#include "text/editor/TextEditor.h"

namespace {

// The font record with one field set and its mask selecting that field.
template <class T>
int ApplyFontField(T LOGFONT::*field, T value) {
  HWND editor = GetActiveTextEditor();
  if (!editor) return 0;
  LOGFONT font{}, mask{};
  font.*field = value;
  std::memset(&(mask.*field), 0xFF, sizeof(T));
  const EditorFormatRequest request{&font, &mask};
  return static_cast<int>(SendMessage(editor, WM_COMMAND, IDM_EDITOR_APPLY_FONT, PtrToLParam(&request)));
}

int ApplyWeight(int16_t weight) { return ApplyFontField(&LOGFONT::lfWeight, weight); }
int ApplyItalic(uint8_t italic) { return ApplyFontField(&LOGFONT::lfItalic, italic); }
int ApplyUnderline(uint8_t underline) { return ApplyFontField(&LOGFONT::lfUnderline, underline); }

int ApplyAlignment(UINT id) {
  HWND editor = GetActiveTextEditor();
  return editor ? static_cast<int>(SendMessage(editor, WM_COMMAND, id, 0)) : 0;
}

}  // namespace

void RegisterTextEditorFormats() {
  ChartCommandTargets& t = AppChartCommandTargets();
  t.applyFontWeight = ApplyWeight;
  t.applyFontItalic = ApplyItalic;
  t.applyFontUnderline = ApplyUnderline;
  t.applyAlignment = ApplyAlignment;
}
