// What the in-place editor does with keys, typed characters and the editing
// commands: caret moves and keyboard selection, typing with its undo
// snapshots, the clipboard, and the paragraph formats of the selection.
#include <algorithm>
#include <cstring>

#include "base/MessageWindows.h"
#include "base/WaitCursor.h"
#include "docio/ClipboardText.h"
#include "res/misc.h"
#include "text/RtfReader.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/StoryLayout.h"
#include "text/StoryUndo.h"
#include "text/StoryWords.h"
#include "text/editor/TextEditor.h"
#include "text/editor/TextEditorParts.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"

namespace {

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kEscape = 27;
constexpr char kRtfFormatName[] = "Rich Text Format";

// Characters of the paragraph before its closing CR.
int32_t TextLength(CTextStory* s, int index) {
  const Paragraph* p = StoryParagraph(index, s);
  if (!p) return 0;
  // The length is tested first so that an empty paragraph does not read the byte before its text.
  // "ab" and a CR give 2; a paragraph without a CR counts in full.
  return p->length && p->Text()[p->length - 1] == kCR ? static_cast<int32_t>(p->length) - 1
                                                      : static_cast<int32_t>(p->length);
}

// Walks from the paragraph in steps of 1 or -1, passing over hidden ones, so the caret does not
// come to rest in text that is not shown. -1 means there is none in that direction.
int NextShown(CTextStory* s, int index, int step) {
  for (int i = index + step; i >= 0 && i < ParagraphCount(s); i += step)
    if (!(StoryParagraph(i, s)->flags & kParaHidden)) return i;
  return -1;
}

// ---- Keys ------------------------------------------------------------------------------

struct CaretMove {
  int index;
  int32_t offset;
  bool keepX;  // vertical moves keep the remembered x
};

// The offset on a line of the paragraph at the remembered x.
int32_t OffsetOnLine(CTextStory* s, int index, int line) {
  int32_t top, height, first;
  LineGeometry(StoryParagraph(index, s), line, &top, &height, &first);
  // y falls going down the text, so half the height is subtracted to aim at the middle of the
  // line: top -240 and height 20 give -250. At least 1 is taken off, to get below the top edge of
  // a very low line.
  return OffsetAtPoint(index, s->caretX, top - std::max(1, height / 2), s);
}

// Up and Down: the line before or after the caret's, scrolled into view by
// its height. False when there is none.
bool MoveLine(CTextStory* s, CaretMove* m, int step) {
  const Paragraph* p = StoryParagraph(m->index, s);
  int line = LineOfOffset(p, m->offset) + step, index = m->index;
  // Leaving the paragraph upwards lands on the last line of the shown paragraph before it, and
  // downwards on the first line of the next one.
  if (line < 0 || line >= LineCount(p)) {
    index = NextShown(s, m->index, step);
    if (index < 0) return false;
    line = step < 0 ? LineCount(StoryParagraph(index, s)) - 1 : 0;
  }
  int32_t top, height, first;
  LineGeometry(StoryParagraph(index, s), line, &top, &height, &first);
  // y is the line's top relative to the view: above 0 it sticks out at the top, and a bottom below
  // -availHeight sticks out underneath. With availHeight 100, y -90 and height 20 the bottom is
  // -110, so the view moves down by 20. The sums are made in 64 bits so that they cannot overflow
  // before SetEditorScroll gets them.
  const int32_t y = top - s->originY;
  if (step < 0 && y > 0 && s->firstLineOffset != 0) SetEditorScroll(s, int64_t{s->firstLineOffset} - height);
  if (step > 0 && y - height < -s->availHeight && s->firstLineOffset < s->scrollMax)
    SetEditorScroll(s, int64_t{s->firstLineOffset} + height);
  m->index = index;
  m->offset = OffsetOnLine(s, index, line);
  return true;
}

// Page Up and Down: the point a view's height above or below the caret, in
// the paragraph there; the view follows by as much as the caret moved.
void MovePage(CTextStory* s, CaretMove* m, int step) {
  CaretPlace c;
  CaretGeometry(s->caret, false, &c, s);
  const int32_t target = c.y + (step < 0 ? s->availHeight : -s->availHeight);
  // Takes the first shown paragraph whose bottom lies below the target. If the target is past the
  // end of the text, the last shown paragraph serves instead; with none shown the caret stays.
  int hit = -1, last = -1;
  for (int i = 0; i < ParagraphCount(s) && hit < 0; ++i) {
    const Paragraph* p = StoryParagraph(i, s);
    if (p->flags & kParaHidden) continue;
    last = i;
    if (p->y - p->height < target) hit = i;
  }
  if (hit < 0) hit = last;
  if (hit < 0) return;
  // A target above the paragraph's top, as on Page Up near the start, is brought down to that top
  // so that the point lies in the paragraph.
  const int32_t y = std::min(target, StoryParagraph(hit, s)->y);
  m->index = hit;
  m->offset = OffsetAtPoint(hit, s->caretX, y, s);
  const int32_t moved = ParagraphStartPosition(hit, s) + m->offset;
  if (moved == s->caret) return;
  CaretPlace n;
  CaretGeometry(moved, false, &n, s);
  // Going down makes y smaller, so the difference is subtracted: from -100 to -400 the scroll
  // offset grows by 300.
  SetEditorScroll(s, int64_t{s->firstLineOffset} - (int64_t{n.y} - c.y));
}

// Works out the new place in m without moving the caret; EditorKeyDown stores it. False means the
// key is not a caret key or there is nowhere to go, and the key then has no effect.
bool MoveCaret(CTextStory* s, UINT key, bool ctrl, CaretMove* m) {
  const Paragraph* p = StoryParagraph(m->index, s);
  const int32_t length = TextLength(s, m->index);
  switch (key) {
    case VK_LEFT:
      if (s->caret <= 0) return false;
      if (m->offset > 0) {
        m->offset = ctrl ? PreviousWordStart(p->Text(), length, m->offset) : m->offset - 1;
      } else {
        const int prev = NextShown(s, m->index, -1);
        if (prev < 0) return false;
        m->index = prev;
        // The caret goes in front of the previous paragraph's CR, so crossing the boundary takes
        // one key press.
        m->offset = TextLength(s, prev);
      }
      return true;
    case VK_RIGHT:
      if (m->offset < length) {
        m->offset = ctrl ? NextWordStart(p->Text(), length, m->offset) : m->offset + 1;
      } else if (const int next = NextShown(s, m->index, 1); next >= 0) {
        m->index = next;
        m->offset = 0;
      } else {
        m->offset = length;
      }
      return true;
    case VK_HOME: m->offset = LineStartOffset(p, LineOfOffset(p, m->offset)); return true;
    case VK_END: {
      const int line = LineOfOffset(p, m->offset);
      // Start plus length is already the first offset of the next line, so the caret steps back by
      // one to stay on this one: a line from 10 with 8 characters gives 17, not 18. Only the last
      // shown line of the story has nothing after it and keeps the full value.
      m->offset = LineStartOffset(p, line) + LineLength(p, line);
      const bool very_last = line == LineCount(p) - 1 && NextShown(s, m->index, 1) < 0;
      if (!very_last && m->offset > 0) --m->offset;
      return true;
    }
    case VK_UP:
    case VK_DOWN: m->keepX = true; return MoveLine(s, m, key == VK_UP ? -1 : 1);
    case VK_PRIOR:
    case VK_NEXT:
      m->keepX = true;
      MovePage(s, m, key == VK_PRIOR ? -1 : 1);
      return true;
    default: return false;
  }
}

// ---- Typing ----------------------------------------------------------------------------------

void SnapshotBeforeChar(CTextStory* s, unsigned char code) {
  int index;
  int32_t offset;
  CaretParagraph(s, &index, &offset);
  // Ordinary characters take no snapshot, so one undo can take back a run of typing. A backspace
  // at offset 0 joins two paragraphs and a CR splits one, so these need the whole story; a space
  // or a backspace inside a paragraph needs only that paragraph.
  if (code == kBackspace)
    offset == 0 ? SnapshotStoryForUndo(s) : SnapshotParagraphForUndo(index, s);
  else if (code == ' ')
    SnapshotParagraphForUndo(index, s);
  else if (code == kCR)
    SnapshotStoryForUndo(s);
}

// The range goes to sel.start, not to the caret, because the caret may stand at either end of the
// selection. Returns false, with nothing changed, when the selection is empty.
bool DeleteSelection(CTextStory* s) {
  StorySelection sel;
  GetStorySelection(&sel, s);
  if (!(sel.flags & 1)) return false;
  DeleteStoryRange(sel.startPara, sel.startOffset, sel.endPara, sel.endOffset, s);
  s->caret = s->anchor = s->activeEnd = sel.start;
  return true;
}

void TypeOne(CTextStory* s, unsigned char code) {
  int index;
  int32_t offset;
  CaretParagraph(s, &index, &offset);
  if (code == kBackspace) {
    if (s->caret <= 0) return;
    // The position is looked up again because at offset 0 the character before the caret belongs
    // to the previous paragraph. If this one starts at 12, position 11 is the CR before it, and
    // deleting that joins the two.
    const int32_t at = ParagraphStartPosition(index, s) + offset - 1;
    int i;
    int32_t o;
    PositionToParagraph(at, &i, &o, s);
    if (DeleteStoryRange(i, o, i, o, s)) s->caret = at;
    return;
  }
  const char c = static_cast<char>(code);
  // A CR must go through InsertPlainText, which can start a new paragraph; other characters stay
  // within this one. The caret advances only on success, so that repeated characters follow one
  // another.
  const bool ok = code == kCR ? InsertPlainText(index, offset, &c, 1, s) : InsertParagraphText(index, offset, &c, 1, s);
  if (ok) ++s->caret;
}

// After every change of the text: the caret stays in view, the parent hears.
void TextChanged(HWND editor, CTextStory* s) {
  // Callers set the caret first: the selection collapses onto it here, and the scrolling below
  // works from it.
  s->takeCaretX = s->bringIntoView = 1;
  s->wholeLines = 0;
  s->anchor = s->activeEnd = s->caret;
  RepaintEditor(editor);
  SetWindowWord(editor, 4, 1);
  NotifyEditorParent(editor, kEditorTextChanged);
  ScrollCaretIntoView(editor, s);
  UpdateWindow(editor);
}

// ---- Commands --------------------------------------------------------------------------------

void CopySelection(HWND editor, CTextStory* s) {
  StorySelection sel;
  GetStorySelection(&sel, s);
  if (!(sel.flags & 1)) return;
  // The text is fetched before the clipboard is opened and emptied, so a failure here leaves the
  // clipboard's old contents in place.
  HGLOBAL text = GetStoryTextRange(sel.startPara, sel.startOffset, sel.endPara, sel.endOffset, s);
  if (!text) return;
  HWND owner = AppFrame() ? AppFrame() : editor;
  if (!OpenClipboard(owner)) {
    GlobalFree(text);
    return;
  }
  EmptyClipboard();
  // Once SetClipboardData succeeds the system owns the block and it must not be freed; only after
  // a failure is it still ours.
  if (!SetClipboardData(CF_TEXT, text)) GlobalFree(text);
  CloseClipboard();
}

// The clipboard's text at the caret; the caret moves past what was added
// (a CR LF pair is one mark).
bool PasteText(HWND editor, CTextStory* s) {
  if (!OpenClipboard(AppFrame() ? AppFrame() : editor)) return false;
  HGLOBAL copy;
  uint32_t length;
  const bool got = GetClipboardText(&copy, &length);
  CloseClipboard();
  if (!got) return false;
  bool pasted = false;
  if (DataLock<char> text{copy}) {
    int index;
    int32_t offset;
    CaretParagraph(s, &index, &offset);
    const int32_t before = StoryTextLength(s);
    const auto n = static_cast<int32_t>(std::min<uint32_t>(length, INT32_MAX));
    pasted = n > 0 && InsertPlainText(index, offset, text.get(), n, s);
    // The caret moves by the growth of the story, not by the bytes pasted: "ab", CR LF, "c" is 5
    // bytes but adds 4 characters.
    s->caret += StoryTextLength(s) - before;
  }
  GlobalFree(copy);
  return pasted;
}

// Registering the same name again gives the same number, so this can be called each time the
// format is needed.
UINT RtfFormat() { return RegisterClipboardFormat(kRtfFormatName); }

// The clipboard's RTF at the caret; nothing when it does not read.
bool PasteRtf(HWND editor, CTextStory* s) {
  if (!OpenClipboard(AppFrame() ? AppFrame() : editor)) return false;
  TextData text{};
  bool read = false;
  HGLOBAL data(GetClipboardData(RtfFormat()).value);
  // The handle belongs to the clipboard, so it is read before CloseClipboard and is not freed.
  // What was read is kept in text, which is freed after the insertion.
  if (DataLock<char> bytes{data}) read = ReadRtf(&text, GlobalSize(data), bytes.get()) != 0;
  CloseClipboard();
  if (!read) return false;
  s->caret += InsertTextDataAt(s->caret, &text, s);
  FreeTextData(&text);
  return true;
}

// The text and its formats in place of the selection.
void InsertTextCommand(HWND editor, CTextStory* s, const TextData* text) {
  // One snapshot before the deletion lets a single undo bring back the old selection and remove
  // the new text. A null text still deletes the selection.
  SnapshotStoryForUndo(s);
  DeleteSelection(s);
  if (text) s->caret += InsertTextDataAt(s->caret, text, s);
  s->anchor = s->activeEnd = s->caret;
  s->takeCaretX = s->bringIntoView = 1;
  RepaintEditor(editor);
  RefreshEditorFormats(editor, true, true);
}

void PasteCommand(HWND editor, CTextStory* s) {
  // The format is settled first, so that with nothing to paste neither the undo snapshot nor the
  // selection is touched.
  const UINT format = EditorPasteFormat();
  if (!format) return;
  SnapshotStoryForUndo(s);
  DeleteSelection(s);
  WaitCursor wait;
  if (format == CF_TEXT)
    PasteText(editor, s);
  else
    PasteRtf(editor, s);
  s->anchor = s->activeEnd = s->caret;
  s->takeCaretX = s->bringIntoView = 1;
  RepaintEditor(editor);
  RefreshEditorFormats(editor, true, true);
}

void ClearCommand(HWND editor, CTextStory* s) {
  SnapshotStoryForUndo(s);
  StorySelection sel;
  GetStorySelection(&sel, s);
  // There is no test for an empty selection, unlike in DeleteSelection: the range then covers the
  // character at the caret, which is how the Delete key removes a single character.
  DeleteStoryRange(sel.startPara, sel.startOffset, sel.endPara, sel.endOffset, s);
  s->caret = s->anchor = s->activeEnd = sel.start;
  s->takeCaretX = 1;
  RepaintEditor(editor);
  RefreshEditorFormats(editor, true, true);
  ScrollCaretIntoView(editor, s);
}

void AlignCommand(HWND editor, CTextStory* s, UINT id) {
  static constexpr uint8_t kAlignment[] = {0, 1, 3, 2};  // left, right, centred, justified
  SnapshotStoryForUndo(s);
  StorySelection sel;
  GetStorySelection(&sel, s);
  ParagraphLayout layout{}, mask{};
  // The id's distance from IDM_ALIGN_LEFT is the index, so the four ids must be consecutive and in
  // the table's order; a distance of 2 gives the value 3.
  layout.alignment = kAlignment[id - IDM_ALIGN_LEFT];
  std::memset(&mask.alignment, 0xFF, sizeof mask.alignment);
  ApplyParagraphFormatToRange(sel.startPara, sel.endPara, &layout, &mask, kFormatLayout, s);
  s->takeCaretX = 1;
  RepaintEditor(editor);
  RefreshEditorFormats(editor, true, false);
}

// A record under its mask on the selected paragraphs (layout, format) or
// characters (font, CharFormat); no snapshot of its own.
void ApplyFormatCommand(HWND editor, CTextStory* s, UINT id, const EditorFormatRequest* request) {
  if (!request || !request->format || !request->mask) return;
  StorySelection sel;
  GetStorySelection(&sel, s);
  // The command ids and the kFormat constants must run in the same order for this subtraction to
  // give the right type.
  const int type = static_cast<int>(id - IDM_EDITOR_APPLY_LAYOUT) + kFormatLayout;
  if (type == kFormatLayout || type == kFormatPara)
    ApplyParagraphFormatToRange(sel.startPara, sel.endPara, request->format, request->mask, type, s);
  else if (sel.flags & 1)
    ApplyCharFormatToRange(sel.startPara, sel.startOffset, sel.endPara, sel.endOffset, request->format, request->mask,
                           type, s);
  s->takeCaretX = 1;
  RepaintEditor(editor);
  const bool paragraph = type == kFormatLayout || type == kFormatPara;
  RefreshEditorFormats(editor, paragraph, !paragraph);
}

}  // namespace

void EditorKeyDown(HWND editor, CTextStory* s, UINT key) {
  if (ParagraphCount(s) == 0) return;
  if (key == VK_DELETE) {
    // Sent as a command so that EditorCommand marks the change and notifies the parent, as it does
    // for the menu's Clear.
    SendMessage(editor, WM_COMMAND, IDM_CLEAR, 0);
    return;
  }
  CaretMove m{};
  CaretParagraph(s, &m.index, &m.offset);
  const int old_index = m.index;
  const int32_t old_anchor = s->anchor;
  if (!MoveCaret(s, key, GetKeyState(VK_CONTROL) < 0, &m)) return;
  s->caret = ParagraphStartPosition(m.index, s) + m.offset;
  // Only horizontal moves set a new x. Up and Down keep the old one, so the caret finds its column
  // again after crossing a short line.
  if (!m.keepX) {
    CaretPlace c;
    CaretGeometry(s->caret, false, &c, s);
    s->caretX = c.x;
  }
  // With Shift the anchor stands still and only the active end follows the caret, which extends
  // the selection. The anchor is then unchanged, so the format refresh below is skipped.
  if (GetKeyState(VK_SHIFT) < 0) {
    s->activeEnd = s->caret;
  } else {
    s->wholeLines = 0;
    s->anchor = s->activeEnd = s->caret;
  }
  PlaceEditorCaret(s);
  ScrollCaretIntoView(editor, s);
  RepaintEditor(editor);
  if (s->anchor != old_anchor) RefreshEditorFormats(editor, m.index != old_index, true);
}

void EditorChar(HWND editor, CTextStory* s, unsigned char code, int repeat) {
  if (s->busy) return;
  // Escape only closes, with the text as it stands.
  if (code == kEscape) {
    PostMessage(editor, WM_CLOSE, 0, 0);
    return;
  }
  // A typed line feed (Ctrl+Enter) is a new paragraph, as it would be read
  // back from the stored text.
  if (code == kLF) code = kCR;
  if (ParagraphCount(s) == 0) return;
  const bool replaced = s->anchor != s->activeEnd;
  // Replacing a selection takes one snapshot of the whole story, since the selection may span
  // paragraphs; it covers the typed character too.
  if (replaced) {
    SnapshotStoryForUndo(s);
    DeleteSelection(s);
  } else {
    SnapshotBeforeChar(s, code);
  }
  int index;
  int32_t offset;
  CaretParagraph(s, &index, &offset);
  // A caret behind the closing CR is pulled back in front of it, so that the typing goes into the
  // paragraph.
  s->caret = ParagraphStartPosition(index, s) + BeforeClosingCR(s, index, offset);
  // Backspace over a selection deletes only the selection.
  if (!(replaced && code == kBackspace))
    for (int k = 0; k < repeat; ++k) TypeOne(s, code);
  TextChanged(editor, s);
  RefreshEditorFormats(editor, replaced, replaced);
}

// RTF is preferred because it carries formats as well as text. 0 means that there is nothing the
// editor can paste.
UINT EditorPasteFormat() {
  if (IsClipboardFormatAvailable(RtfFormat())) return RtfFormat();
  if (IsClipboardFormatAvailable(CF_TEXT)) return CF_TEXT;
  return 0;
}

// Cases that break are treated as changes: window word 4 is set to 1, the parent is notified and
// the answer is 1. A command that must not count as a change has to return from its case.
LRESULT EditorCommand(HWND editor, CTextStory* s, UINT id, LPARAM lp) {
  switch (id) {
    case IDM_UNDO:
      // The lParam chooses between two actions: 0 only takes a snapshot of the story, anything
      // else undoes the last edit.
      if (lp == 0) return SnapshotStoryForUndo(s);
      UndoStoryEdit(s);
      s->takeCaretX = s->bringIntoView = 1;
      RepaintEditor(editor);
      RefreshEditorFormats(editor, true, true);
      break;
    case IDM_COPY: CopySelection(editor, s); break;
    case IDM_PASTE: PasteCommand(editor, s); break;
    case IDM_EDITOR_APPLY_LAYOUT:
    case IDM_EDITOR_APPLY_FORMAT:
    case IDM_EDITOR_APPLY_FONT:
    case IDM_EDITOR_APPLY_CHAR: ApplyFormatCommand(editor, s, id, LParamToPtr<const EditorFormatRequest>(lp)); break;
    case IDM_INSERT_TEXT_FILE: InsertTextCommand(editor, s, LParamToPtr<const TextData>(lp)); break;
    case IDM_CLEAR: ClearCommand(editor, s); break;
    case IDM_EDITOR_SELECTED_TEXT:
    case IDM_EDITOR_TAKE_FORMATS: return EditorQueryCommand(s, id);
    case IDM_ALIGN_LEFT:
    case IDM_ALIGN_RIGHT:
    case IDM_ALIGN_CENTRE:
    case IDM_ALIGN_JUSTIFY: AlignCommand(editor, s, id); break;
    default: {
      LRESULT result;
      if (!EditorRulerCommand(editor, s, id, lp, &result)) return 0;
      break;
    }
  }
  SetWindowWord(editor, 4, 1);
  NotifyEditorParent(editor, kEditorTextChanged);
  return 1;
}
