/*
 * Keeps one undo step for a story, either a copy of all its paragraphs (undoKind 1) or one saved
 * paragraph block (undoKind 2); 0 means there is none. A snapshot has to be taken before the edit
 * and replaces the earlier one. Undoing exchanges the saved state with the current one, so a
 * second undo brings the edit back. Saved paragraphs own their run lists and carry no layout,
 * which is built again after the exchange.
 */
#include "text/StoryUndo.h"

#include <cstring>
#include <vector>

#include "base/MessageBox.h"
#include "text/StoryEdit.h"
#include "text/StoryInternal.h"
#include "text/StoryLayout.h"

namespace {

// A saved paragraph block: u16 index, u32 size, the element; padded so that
// the element is aligned.
constexpr uint32_t kSavedHeader = 16;

// A copy of a paragraph element with its own run list and no layout lists.
bool CopyParagraph(Paragraph* src, uint32_t size, std::vector<uint8_t>* out) {
  out->assign(reinterpret_cast<uint8_t*>(src), reinterpret_cast<uint8_t*>(src) + size);
  auto* copy = reinterpret_cast<Paragraph*>(out->data());
  // The byte copy also took the list pointers. The runs get their own copy and the layout lists
  // are dropped, so that freeing one paragraph does not free the other's lists.
  copy->runs = src->runs ? BlockListCopy(src->runs, 0, -1) : nullptr;
  copy->pieces = copy->lines = nullptr;
  copy->flags &= ~kParaLayoutBits;
  return !src->runs || copy->runs;
}

void SavePositions(CTextStory* s) {
  // UndoStoryEdit swaps these slots back in the same order.
  s->saved[0] = s->anchor;
  s->saved[1] = s->activeEnd;
  s->saved[2] = s->caret;
  s->saved[3] = s->caretX;
}

// Saves paragraph `index` as a block {u16 index, u32 size, the element}.
HGLOBAL SaveParagraphBlock(int index, CTextStory* s) {
  Paragraph* p = StoryParagraph(index, s);
  if (!p) return HGLOBAL();
  uint32_t size = HugeArrayElementSize(index, s->paragraphs);
  std::vector<uint8_t> copy;
  if (!CopyParagraph(p, size, &copy)) return HGLOBAL();
  HGLOBAL h = GlobalAlloc(GHND, size + kSavedHeader);
  if (!h) {
    // No block has taken over the copied run list yet, so it is freed here.
    BlockListFree(&reinterpret_cast<Paragraph*>(copy.data())->runs);
    return h;
  }
  auto* b = static_cast<uint8_t*>(GlobalLock(h));
  auto i16 = static_cast<uint16_t>(index);
  std::memcpy(b, &i16, 2);
  std::memcpy(b + 4, &size, 4);
  // From here on the block owns the run list; the vector frees only its bytes.
  std::memcpy(b + kSavedHeader, copy.data(), size);
  GlobalUnlock(h);
  return h;
}

// Frees the run list along with the block, so it must not be used once a paragraph has taken that
// list over.
void FreeParagraphBlock(HGLOBAL h) {
  if (!h) return;
  auto* b = static_cast<uint8_t*>(GlobalLock(h));
  FreeParagraphLists(reinterpret_cast<Paragraph*>(b + kSavedHeader));
  GlobalUnlock(h);
  GlobalFree(h);
}

void UndoParagraph(CTextStory* s) {
  HGLOBAL saved = s->undoParagraph;
  auto* b = static_cast<uint8_t*>(GlobalLock(saved));
  uint16_t index;
  uint32_t size;
  std::memcpy(&index, b, 2);
  std::memcpy(&size, b + 4, 4);
  HGLOBAL current = SaveParagraphBlock(index, s);
  // Keeps the list heads of the present paragraph, which the next call overwrites; they are freed
  // once the replacement has succeeded.
  Paragraph old = current ? *StoryParagraph(index, s) : Paragraph{};
  if (!current || !SetHugeArrayElementLong(index, b + kSavedHeader, size, s->paragraphs)) {
    GlobalUnlock(saved);
    FreeParagraphBlock(saved);
    FreeParagraphBlock(current);
    s->undoParagraph = HGLOBAL();
    s->undoKind = 0;
    return;
  }
  FreeParagraphLists(&old);
  GlobalUnlock(saved);
  GlobalFree(saved);  // its run list now belongs to the paragraph
  s->undoParagraph = current;
}

}  // namespace

void FreeStoryUndo(CTextStory* s) {
  if (s->undoParagraphs) FreeStoryParagraphs(s->undoParagraphs);
  FreeParagraphBlock(s->undoParagraph);
  s->undoParagraph = HGLOBAL();
  s->undoKind = 0;
}

int SnapshotStoryForUndo(CTextStory* s) {
  FreeStoryUndo(s);
  // FreeStoryUndo empties the array but leaves the object in place to be filled again.
  if (!s->undoParagraphs) return 0;
  std::vector<uint8_t> copy;
  for (int i = 0; i < ParagraphCount(s); ++i) {
    uint32_t size = HugeArrayElementSize(i, s->paragraphs);
    bool ok = CopyParagraph(StoryParagraph(i, s), size, &copy);
    if (!ok || AddHugeArrayElementLong(copy.data(), size, s->undoParagraphs) < 0) {
      // The copy that failed is not in the array, so its run list is freed separately.
      BlockListFree(&reinterpret_cast<Paragraph*>(copy.data())->runs);
      FreeStoryUndo(s);
      NoMemoryMessage();
      return 0;
    }
  }
  SavePositions(s);
  s->undoKind = 1;
  s->undoToggle = 0;
  return 1;
}

// Fits only edits that leave the paragraph's index unchanged, since the undo puts it back by
// index.
int SnapshotParagraphForUndo(int index, CTextStory* s) {
  FreeStoryUndo(s);
  s->undoParagraph = SaveParagraphBlock(index, s);
  if (!s->undoParagraph) return 0;
  SavePositions(s);
  s->undoKind = 2;
  s->undoToggle = 0;
  return 1;
}

int UndoStoryEdit(CTextStory* s) {
  if (s->undoKind == 1) {
    std::swap(s->paragraphs, s->undoParagraphs);
  } else if (s->undoKind == 2) {
    UndoParagraph(s);
    // UndoParagraph clears the kind when it fails; the positions then stay as they are.
    if (s->undoKind == 0) return 0;
  } else {
    return 0;
  }
  std::swap(s->anchor, s->saved[0]);
  std::swap(s->activeEnd, s->saved[1]);
  std::swap(s->caret, s->saved[2]);
  std::swap(s->caretX, s->saved[3]);
  s->undoToggle = static_cast<int16_t>(!s->undoToggle);
  InvalidateStoryLayout(s);
  if (s->editorWindow) InvalidateRect(s->editorWindow, nullptr, TRUE);
  // Brings the current text attributes in line with the restored caret.
  GetFormatAtPosition(s->caret, s);
  return 1;
}
