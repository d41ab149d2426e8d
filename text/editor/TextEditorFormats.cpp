// The tool bar's font switches (Bold, Italic, Underline), its font and
// colour, and alignment: while a data point is edited the point's font takes
// them; else an open text editor's selection; without one, every selected
// object of the page.
#include "text/editor/TextEditorFormats.h"

#include <cstring>

#include "base/FontRecord.h"
#include "chart/PointEdit.h"
#include "chart/TextEdit.h"
#include "dialogs/SelectionTextFormats.h"
#include "res/misc.h"
#include "shell/ChartCommandTargets.h"
#include "text/StoryEdit.h"
#include "text/editor/TextEditor.h"

namespace {

// The record under its mask to the editor when it is open, else to the
// selected objects.
int ApplyFormat(HWND window, UINT command, const void* record, const void* mask, int type) {
  if (HWND editor = GetActiveTextEditor()) {
    const EditorFormatRequest request{record, mask};
    return static_cast<int>(SendMessage(editor, WM_COMMAND, command, PtrToLParam(&request)));
  }
  return ApplyFormatToSelection(window, record, mask, type);
}

void ShowCurrentAttrs() {
  if (auto show = AppChartCommandTargets().showAttrsOnToolbar) show();
}

// The font record with one field set and its mask selecting that field; it
// becomes the current font's too.
template <class T>
int ApplyFontField(HWND window, T LOGFONT::*field, T value) {
  AppCurrentTextAttrs().font.*field = value;
  LOGFONT font{}, mask{};
  font.*field = value;
  std::memset(&(mask.*field), 0xFF, sizeof(T));
  if (AppPointEdit()) return ApplyFontToEditedPoint(&font, &mask, nullptr);
  return ApplyFormat(window, IDM_EDITOR_APPLY_FONT, &font, &mask, kFormatFont);
}

int ApplyWeight(HWND window, int16_t weight) { return ApplyFontField(window, &LOGFONT::lfWeight, weight); }
int ApplyItalic(HWND window, uint8_t italic) { return ApplyFontField(window, &LOGFONT::lfItalic, italic); }
int ApplyUnderline(HWND window, uint8_t underline) { return ApplyFontField(window, &LOGFONT::lfUnderline, underline); }

int ApplyAlignment(HWND window, UINT id) {
  static constexpr uint8_t kAlignment[] = {0, 1, 3, 2};  // left, right, centred, justified
  const uint8_t alignment = kAlignment[id - IDM_ALIGN_LEFT];
  AppCurrentTextAttrs().layout.alignment = alignment;
  if (HWND editor = GetActiveTextEditor()) return static_cast<int>(SendMessage(editor, WM_COMMAND, id, 0));
  ParagraphLayout layout{}, mask{};
  layout.alignment = alignment;
  mask.alignment = 0xFF;
  return ApplyFormatToSelection(window, &layout, &mask, kFormatLayout);
}

}  // namespace

void ApplyTextFormat(const LOGFONT* font, const LOGFONT* mask) {
  if (!font) return;
  ApplyFormat(GetActiveChartWindow(), IDM_EDITOR_APPLY_FONT, font, mask, kFormatFont);
  ShowCurrentAttrs();
}

void ApplyTextColor(COLORREF colour) {
  AppCurrentTextAttrs().charFormat.color = colour;
  if (AppPointEdit()) {
    ApplyFontToEditedPoint(nullptr, nullptr, &colour);
  } else {
    CharFormat format{}, mask{};
    format.color = colour;
    std::memset(&mask.color, 0xFF, sizeof mask.color);
    ApplyFormat(GetActiveChartWindow(), IDM_EDITOR_APPLY_CHAR, &format, &mask, kFormatChar);
  }
  ShowCurrentAttrs();
}

void RegisterTextEditorFormats() {
  ChartCommandTargets& t = AppChartCommandTargets();
  t.applyFontWeight = ApplyWeight;
  t.applyFontItalic = ApplyItalic;
  t.applyFontUnderline = ApplyUnderline;
  t.applyAlignment = ApplyAlignment;
  t.applyTextFormat = ApplyTextFormat;
  t.applyTextColor = ApplyTextColor;
}
