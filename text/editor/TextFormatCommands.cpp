#include "text/editor/TextFormatCommands.h"

#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/PointEdit.h"
#include "chart/SelectionOps.h"
#include "chart/TextEdit.h"
#include "dialogs/SelectionFormat.h"
#include "dialogs/SelectionTextFormats.h"
#include "res/misc.h"
#include "shell/ChartCommandTargets.h"
#include "text/StoryEdit.h"
#include "text/TextDialogs.h"
#include "text/editor/TextEditor.h"
#include "text/editor/TextEditorFormats.h"

namespace {

template <class T>
void Touch(T* field) {
  std::memset(field, 0xFF, sizeof *field);
}

// The open editor takes the formats at its caret as the current ones.
HWND EditorWithCurrentFormats() {
  HWND editor = GetActiveTextEditor();
  if (editor) SendMessage(editor, kEditRefresh, kRefreshFormats, 0);
  return editor;
}

// The focus goes back to where it was when a dialog is over (the frame's
// activation would otherwise take it from the editor).
class KeepFocus {
 public:
  KeepFocus() : focus_(GetFocus()) {}
  ~KeepFocus() {
    if (focus_ && IsWindow(focus_)) SetFocus(focus_);
  }

 private:
  HWND focus_;
};

void Snapshot(HWND editor) { SendMessage(editor, WM_COMMAND, IDM_UNDO, 0); }

void ApplyInEditor(HWND editor, UINT id, const void* record, const void* mask) {
  const EditorFormatRequest request{record, mask};
  SendMessage(editor, WM_COMMAND, id, PtrToLParam(&request));
}

// The current paragraph alignment (0 left, 1 right, 2 justified, 3 centred)
// as the dialog's code, and back.
int AlignmentToCode(uint8_t alignment) {
  static constexpr int kCodes[] = {kAlignCodeLeft, kAlignCodeRight, kAlignCodeJustified, kAlignCodeCentre};
  return alignment < 4 ? kCodes[alignment] : kAlignGeneral;
}

uint8_t CodeToAlignment(int code) {
  static constexpr uint8_t kAlignments[] = {4 /* general */, 0, 3, 1, 2};
  return code >= 0 && code <= 4 ? kAlignments[code] : 0;
}

// The fields of a font the user may change: with the face still mixed only
// the properties that are not; otherwise all but those still mixed.
void FontMask(uint8_t mixed, FontRecord* mask) {
  std::memset(mask, 0, sizeof *mask);
  if (!(mixed & kMixedFace)) std::memset(mask, 0xFF, sizeof *mask);
  auto set = [&](uint8_t bit, auto... fields) {
    const bool on = !(mixed & bit);
    ((std::memset(&(mask->*fields), on ? 0xFF : 0, sizeof(mask->*fields))), ...);
  };
  set(kMixedSize, &LOGFONT::lfHeight, &LOGFONT::lfWidth);
  set(kMixedStyle, &LOGFONT::lfWeight, &LOGFONT::lfItalic);
  set(kMixedUnderline, &LOGFONT::lfUnderline);
  set(kMixedStrikeOut, &LOGFONT::lfStrikeOut);
}

}  // namespace

// Without an editor: the spacing and alignment of every selected object,
// one undo step.
int ParagraphFormatOfSelection(HWND owner) {
  HWND chart = GetActiveChartWindow();
  CurrentTextAttrs& current = AppCurrentTextAttrs();
  ParagraphLayout layout = current.layout, mask{};
  KeepFocus focus;
  if (!chart || !RunParagraphFormatDialog(owner, &layout, &mask, nullptr, nullptr)) return 0;
  SaveFormattingUndo(chart);
  ApplyFormatToSelection(chart, &layout, &mask, kFormatLayout);
  current.layout = layout;
  return 1;
}

int ParagraphFormatCommand(HWND owner) {
  HWND editor = EditorWithCurrentFormats();
  if (!editor) return ParagraphFormatOfSelection(owner);
  CurrentTextAttrs& current = AppCurrentTextAttrs();
  ParagraphLayout layout = current.layout, layout_mask{};
  ParagraphFormat format = current.format, format_mask{};
  KeepFocus focus;
  if (!RunParagraphFormatDialog(owner, &layout, &layout_mask, &format, &format_mask)) return 0;
  Snapshot(editor);
  ApplyInEditor(editor, IDM_EDITOR_APPLY_LAYOUT, &layout, &layout_mask);
  ApplyInEditor(editor, IDM_EDITOR_APPLY_FORMAT, &format, &format_mask);
  current.layout = layout;
  current.format = format;
  return 1;
}

int AlignmentCommand(HWND page_window) {
  HWND editor = EditorWithCurrentFormats();
  CurrentTextAttrs& current = AppCurrentTextAttrs();
  int code = AlignmentToCode(current.layout.alignment);
  KeepFocus focus;
  if (!RunAlignmentDialog(page_window, &code)) return 0;
  ParagraphLayout layout{}, mask{};
  layout.alignment = CodeToAlignment(code);
  Touch(&mask.alignment);
  if (editor) {
    Snapshot(editor);
    ApplyInEditor(editor, IDM_EDITOR_APPLY_LAYOUT, &layout, &mask);
  } else {
    SaveFormattingUndo(page_window);
    ApplyFormatToSelection(page_window, &layout, &mask, kFormatLayout);
  }
  current.layout.alignment = layout.alignment;
  return 1;
}

int CharacterPositionCommand() {
  HWND editor = EditorWithCurrentFormats();
  if (!editor) return 0;
  CurrentTextAttrs& current = AppCurrentTextAttrs();
  CharFormat format = current.charFormat, mask{};
  KeepFocus focus;
  if (!RunCharacterPositionDialog(GetParent(editor), &format.verticalOffset)) return 0;
  Touch(&mask.verticalOffset);
  Snapshot(editor);
  ApplyInEditor(editor, IDM_EDITOR_APPLY_CHAR, &format, &mask);
  current.charFormat.verticalOffset = format.verticalOffset;
  return 1;
}

namespace {

// The font the dialog opens on: the editor's at its caret, the edited
// point's, or the selected objects' with what differs among them (the
// current font when none has one).
void FontToShow(HWND page_window, bool editor, FontRecord* font, COLORREF* colour, uint8_t* mixed) {
  const CurrentTextAttrs& current = AppCurrentTextAttrs();
  *font = current.font;
  *colour = current.charFormat.color;
  *mixed = 0;
  if (editor) return;
  if (PointEditState* state = AppPointEdit()) {
    StyleAttrs attrs;
    GetEditPointAttrs(state, &attrs);
    DocGetFont(DocOfChartWindow(state->chartWindow), attrs.font, font, colour);
    return;
  }
  if (!GetSelectionFont(page_window, font, colour, mixed)) {
    *font = current.font;
    *colour = current.charFormat.color;
  }
}

// Each property the user left mixed keeps every object's own; the colour
// only when it is not mixed.
void ApplyChosenFont(HWND editor, const FontRecord& font, COLORREF colour, uint8_t mixed) {
  FontRecord mask;
  FontMask(mixed, &mask);
  if (editor) {
    Snapshot(editor);
    if (!(mixed & kMixedColour)) {
      CharFormat format{}, colour_mask{};
      format.color = colour;
      Touch(&colour_mask.color);
      ApplyInEditor(editor, IDM_EDITOR_APPLY_CHAR, &format, &colour_mask);
    }
    ApplyInEditor(editor, IDM_EDITOR_APPLY_FONT, &font, &mask);
    return;
  }
  if (!(mixed & kMixedColour)) ApplyTextColor(colour);
  ApplyTextFormat(&font, &mask);
}

}  // namespace

int CharacterFormatCommand(HWND page_window) {
  HWND editor = EditorWithCurrentFormats();
  FontRecord font;
  COLORREF colour = 0;
  uint8_t mixed = 0;
  FontToShow(page_window, editor != HWND(), &font, &colour, &mixed);
  {
    KeepFocus focus;
    if (!ChooseFontDialog(page_window, &font, &colour, &mixed)) return 0;
  }
  if (!editor) SaveFormattingUndo(page_window);
  if (!editor && AppPointEdit())
    ApplyFontToEditedPoint(&font, nullptr, &colour);
  else
    ApplyChosenFont(editor, font, colour, mixed);
  CurrentTextAttrs& current = AppCurrentTextAttrs();
  current.font = font;
  current.charFormat.color = colour;
  return 1;
}

void RegisterTextFormatCommands() {
  ChartCommandTargets& t = AppChartCommandTargets();
  t.paragraphFormat = ParagraphFormatCommand;
  t.characterFormat = CharacterFormatCommand;
  t.characterPosition = CharacterPositionCommand;
  t.alignment = AlignmentCommand;
}
