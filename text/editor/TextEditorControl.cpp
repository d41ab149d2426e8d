// What other windows ask of an open editor: the EditControl requests (the
// selection, the text in and out by range, the defaults new text takes, the
// scroll bar, the shared formats), the paragraph and symbol commands of the
// ruler and the picker, and the editor's mapping and markers for the ruler.
#include <algorithm>
#include <cstring>

#include "gfx/ViewMapping.h"
#include "res/misc.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/StoryLayout.h"
#include "text/StoryTransfer.h"
#include "text/StoryUndo.h"
#include "text/editor/TextEditor.h"
#include "text/editor/TextEditorParts.h"

namespace {

constexpr int kMarkerRow = 12;  // the ruler's marker row, at its bottom

// Copies the caller's record into the story and sets its bit in defaultsPresent: 1 font, 2
// CharFormat, 4 layout, 8 paragraph format, so font and layout together add 5. A null lParam
// changes nothing and answers 0.
template <class T>
int CopyDefault(T* to, LPARAM lp, uint16_t bit, CTextStory* s) {
  const T* from = LParamToPtr<const T>(lp);
  if (!from) return 0;
  *to = *from;
  s->defaultsPresent |= bit;
  return 1;
}

int MeasureInto(LPARAM lp, int32_t start, int32_t length, CTextStory* s) {
  auto* out = LParamToPtr<int32_t>(lp);
  if (!out) return 0;
  return MeasureStoryRange(start, length, &out[0], &out[1], s);
}

int MeasureSelection(LPARAM lp, CTextStory* s) {
  StorySelection sel;
  GetStorySelection(&sel, s);
  // Both ends of the selection are inclusive, hence the + 1: start 5 and end 8 make 4 characters.
  // With bit 0 of flags clear nothing is selected, and the one character at start is measured.
  const int32_t length = sel.flags & 1 ? sel.end - sel.start + 1 : 1;
  return MeasureInto(lp, sel.start, length, s);
}

// The snapshot has to come before the replacement so that undo holds the old text. Where typing
// sets window word 4 to 1 and notifies the parent, this sets the word to 0 and sends no
// notification itself.
int ReplaceText(HWND editor, LPARAM lp, CTextStory* s) {
  const auto* source = LParamToPtr<const StoredTextSource>(lp);
  if (!source) return 0;
  SnapshotStoryForUndo(s);
  ReplaceStoryText(s, source);
  RepaintEditor(editor);
  RefreshEditorFormats(editor, true, true);
  SetWindowWord(editor, 4, 0);
  return 1;
}

int AttachBar(LPARAM lp, CTextStory* s) {
  const auto* r = LParamToPtr<const EditorScrollBarRequest>(lp);
  if (!r) return 0;
  // children[0] goes with the flag kStoryOwnsChild1. The flag is cleared as well as set, so a
  // second request can take back the ownership an earlier one gave.
  s->children[0] = r->bar;
  if (r->flags & 1)
    s->flags |= kStoryOwnsChild1;
  else
    s->flags &= ~kStoryOwnsChild1;
  return 1;
}

// The selected paragraphs take the fields of the record that the command
// names; the rest of their formats stay.
void ParagraphFieldCommand(HWND editor, CTextStory* s, UINT id, const ParagraphFormat* from) {
  if (!from) return;
  SnapshotStoryForUndo(s);
  // A zero mask keeps all fields; the 0xFF bytes written below select the ones to take from the
  // record.
  ParagraphFormat mask{};
  switch (id) {
    case IDM_EDITOR_LEFT_INDENT: std::memset(&mask.leftIndent, 0xFF, sizeof mask.leftIndent); break;
    case IDM_EDITOR_RIGHT_INDENT: std::memset(&mask.rightIndent, 0xFF, sizeof mask.rightIndent); break;
    case IDM_EDITOR_FIRST_INDENT: std::memset(&mask.firstIndent, 0xFF, sizeof mask.firstIndent); break;
    default:
      // Count, kinds, leaders and positions are replaced together, because the arrays have to
      // match the count.
      mask.tabCount = 0xFF;
      std::memset(mask.tabKind, 0xFF, sizeof mask.tabKind);
      std::memset(mask.tabLeader, 0xFF, sizeof mask.tabLeader);
      std::memset(mask.tabPos, 0xFF, sizeof mask.tabPos);
      break;
  }
  StorySelection sel;
  GetStorySelection(&sel, s);
  ApplyParagraphFormatToRange(sel.startPara, sel.endPara, from, &mask, kFormatPara, s);
  s->takeCaretX = 1;
  RepaintEditor(editor);
  RefreshEditorFormats(editor, true, id != IDM_EDITOR_TABS);
}

// One character at the caret in the Symbol face, at the size and weight of
// the text round it.
void InsertSymbolCommand(HWND editor, CTextStory* s, unsigned char code) {
  if (ParagraphCount(s) == 0) return;
  SnapshotStoryForUndo(s);
  int index;
  int32_t offset;
  CaretParagraph(s, &index, &offset);
  // The symbol must land before the paragraph's closing CR, not after the mark that ends the
  // paragraph.
  offset = BeforeClosingCR(s, index, offset);
  const char c = static_cast<char>(code);
  if (InsertParagraphText(index, offset, &c, 1, s)) {
    LOGFONT symbol, mask{};
    InitSymbolFont(&symbol);
    // Only face, character set and pitch are selected, so height and weight stay as the inserted
    // character got them. The range below names the same offset twice because its end is
    // inclusive.
    std::memset(mask.lfFaceName, 0xFF, sizeof mask.lfFaceName);
    mask.lfCharSet = mask.lfPitchAndFamily = 0xFF;
    ApplyCharFormatToRange(index, offset, index, offset, &symbol, &mask, kFormatFont, s);
    // With the paragraph starting at 20 and offset 3, the caret goes to 24, just after the symbol.
    // When the insertion fails the caret stays where it was.
    s->caret = ParagraphStartPosition(index, s) + offset + 1;
  }
  s->anchor = s->activeEnd = s->caret;
  s->takeCaretX = s->bringIntoView = 1;
  RepaintEditor(editor);
  RefreshEditorFormats(editor, true, true);
}

// A new block with the selected text and a NUL; an empty one for an empty
// selection.
HGLOBAL SelectedTextBlock(CTextStory* s) {
  StorySelection sel;
  GetStorySelection(&sel, s);
  if (sel.flags & 1) return GetStoryTextRange(sel.startPara, sel.startOffset, sel.endPara, sel.endOffset, s);
  // GHND zeroes the block, so its single byte is already the NUL.
  return GlobalAlloc(GHND, 1);
}

}  // namespace

LRESULT EditorControl(HWND editor, CTextStory* s, WPARAM code, LPARAM lp) {
  switch (code) {
    case kControlSelection: {
      auto* out = LParamToPtr<StorySelection>(lp);
      if (!out) return 0;
      GetStorySelection(out, s);
      return 1;
    }
    case kControlReplace: return ReplaceText(editor, lp, s);
    case kControlExport: {
      auto* request = LParamToPtr<TextExportRequest>(lp);
      return request ? ExportStoryRange(request, s) : 0;
    }
    case kControlMeasure: return MeasureInto(lp, 0, StoryTextLength(s), s);
    case kControlDefaultFont: return CopyDefault(&s->defaultFont, lp, 1, s);
    case kControlDefaultChar: return CopyDefault(&s->defaultChar, lp, 2, s);
    case kControlDefaultLayout: return CopyDefault(&s->defaultLayout, lp, 4, s);
    case kControlDefaultFormat: return CopyDefault(&s->defaultFormat, lp, 8, s);
    case kControlScrollBar: return AttachBar(lp, s);
    case kControlSnapshot: return SnapshotStoryForUndo(s) ? 1 : 0;
    case kControlCaretIntoView: return ScrollCaretIntoView(editor, s);
    case kControlFormats: return QuerySelectionFormats(LParamToPtr<TextFormatQuery>(lp), s);
    case kControlEmpty: return s->anchor == s->activeEnd;
    case kControlMeasureSelection: return MeasureSelection(lp, s);
    default: return 0;
  }
}

// False tells EditorCommand that the id is not handled here, and it then answers 0 without marking
// a change.
bool EditorRulerCommand(HWND editor, CTextStory* s, UINT id, LPARAM lp, LRESULT* result) {
  *result = 1;
  switch (id) {
    case IDM_EDITOR_LEFT_INDENT:
    case IDM_EDITOR_RIGHT_INDENT:
    case IDM_EDITOR_FIRST_INDENT:
    case IDM_EDITOR_TABS: ParagraphFieldCommand(editor, s, id, LParamToPtr<const ParagraphFormat>(lp)); return true;
    case IDM_EDITOR_SYMBOL: InsertSymbolCommand(editor, s, static_cast<unsigned char>(lp & 0xFF)); return true;
    default: return false;
  }
}

// EditorCommand returns this result directly, before the step that marks the text changed. The
// handle of the text block travels in the LRESULT, and nothing here keeps or frees it.
LRESULT EditorQueryCommand(CTextStory* s, UINT id) {
  if (id == IDM_EDITOR_SELECTED_TEXT) return static_cast<LRESULT>(SelectedTextBlock(s).value);
  GetFormatAtPosition(s->caret, s);  // IDM_EDITOR_TAKE_FORMATS
  return 1;
}

void InvalidateRulerMarkers(HWND editor) {
  HWND ruler = editor ? GetDlgItem(GetParent(editor), IDC_TEXT_RULER) : HWND();
  if (!ruler) return;
  RECT c;
  GetClientRect(ruler, &c);
  // A ruler 30 pixels high gives the strip from 18 to 30; the max keeps the top at 0 when the
  // ruler is lower than the marker row.
  c.top = std::max<LONG>(0, c.bottom - kMarkerRow);
  InvalidateRect(ruler, &c, FALSE);
}

void UseEditorMapping(HWND editor, uint32_t* zoom, int32_t* originX, int32_t* originY) {
  CTextStory* s = editor ? EditorStory(editor) : nullptr;
  // The outputs stay untouched on this path, so a caller has to give them values beforehand.
  if (!s) return;
  // The story's divisor becomes the view's numerator and its multiplier the denominator. A zero in
  // either counts as 1024, so an unset pair gives 1:1.
  const int16_t num = s->zoomDiv ? s->zoomDiv : 1024, den = s->zoomMul ? s->zoomMul : 1024;
  const int32_t x = s->originX + s->viewOffsetX, y = s->originY + s->viewOffsetY;
  SetCurrentViewValues(num, den, y, x);
  // The casts to uint16_t keep a sign from spreading into the other word; 1024 over 2048 packs as
  // 0x08000400.
  if (zoom) *zoom = static_cast<uint16_t>(num) | (uint32_t{static_cast<uint16_t>(den)} << 16);
  if (originX) *originX = x;
  if (originY) *originY = y;
}
