/*
 * Reads and replaces the characters and the bulleted byte in a text object's record, makes a new
 * object from ready rich text, and lays out stored text handed over directly. The record holds
 * just a block handle and a byte count for the characters, which are stored without a terminator.
 * Access to the record goes through one lock type that comes up empty for an unfit object.
 */
#include "chart/TextObjectText.h"

#include <algorithm>
#include <cstring>

#include "chart/ChartDoc.h"
#include "chart/KindRecords.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/TextObjectDraw.h"
#include "base/HandleList.h"
#include "win/kernel/DataLock.h"

namespace {

// The object's text record under a lock; empty for other kinds.
struct TextRecordLock {
  // A block shorter than a TextRecord is refused like another kind, so no field is read past its
  // end.
  explicit TextRecordLock(HGLOBAL object)
      : data(PageObjGetKind(object) == OBJ_TEXT && GlobalSize(PageObjGetData(object)) >= sizeof(TextRecord)
                 ? PageObjGetData(object)
                 : HGLOBAL()) {}
  DataLock<TextRecord> data;
};

// The bytes a stored block really holds, whatever its record says.
uint32_t BytesIn(HGLOBAL block, uint32_t claimed) { return std::min<uint32_t>(claimed, GlobalSize(block)); }

}  // namespace

void SetTextObjectBulleted(HGLOBAL object, int value) {
  TextRecordLock t(object);
  if (t.data) t.data->bulleted = static_cast<uint8_t>(value);
}

int TextObjectIsBulleted(HGLOBAL object) {
  TextRecordLock t(object);
  return t.data ? t.data->bulleted : 0;
}

// The old block is freed before the new one is allocated, so running out of memory leaves the
// object with empty text, not its former text. Null or "" clears the text and returns 1.
int SetTextObjectText(HGLOBAL object, const char* text) {
  TextRecordLock t(object);
  if (!t.data) return 0;
  TextData& d = t.data->textData;
  if (d.length != 0 && d.text) GlobalFree(HGLOBAL(d.text));
  // Cleared before the allocation, so an early return leaves no freed handle in the record.
  d.length = 0;
  d.text = 0;
  size_t n = text ? std::strlen(text) : 0;
  if (n == 0) return 1;
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(n));
  if (!block) return 0;
  {
    DataLock<char> bytes(block);
    std::memcpy(bytes.get(), text, n);
  }
  d.text = block.Word();
  d.length = static_cast<uint32_t>(n);
  return 1;
}

int GetTextObjectText(HGLOBAL object, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return 0;
  buffer[0] = 0;
  TextRecordLock t(object);
  if (!t.data) return 0;
  const TextData& d = t.data->textData;
  HGLOBAL block(d.text);
  // One byte is kept for the terminator: 20 stored bytes and a size of 8 copy 7 and put the 0 at
  // buffer[7].
  uint32_t n = std::min(BytesIn(block, d.length), size - 1);
  if (n > 0) {
    DataLock<const char> bytes(block);
    if (!bytes) return 0;
    std::memcpy(buffer, bytes.get(), n);
  }
  buffer[n] = 0;
  return 1;
}

uint32_t GetTextObjectLength(HGLOBAL object) {
  TextRecordLock t(object);
  return t.data ? t.data->textData.length : 0;
}

// On an early return of 0 the caller still owns the text; after the handles are copied into the
// record, its own copy is emptied so that one owner remains.
HGLOBAL AddTextObject(ChartDoc* doc, TextData* text) {
  if (!doc || !text) return HGLOBAL();
  HGLOBAL object = DocNewObject(doc, OBJ_TEXT, DocCurrentPage(doc), 0, 0);
  if (!object) return HGLOBAL();
  {
    TextRecordLock t(object);
    t.data->bulleted = 1;
    t.data->textData = *text;
  }
  *text = TextData{};
  PageObjSetTextAlign(object, 0);
  if (HWND window = DocGetWindow(doc)) {
    SetPageModified(window);
    SaveObjectUndoState(window, kOperationNewObject, object);
  }
  return object;
}

int LoadTextBlockFromData(ChartDoc* doc, const TextData* text, const RECT* rect, int32_t x, int32_t y,
                          CTextStory* story, StoryRect* box) {
  if (!text || !story || !box) return 0;
  HGLOBAL chars(text->text), runs(text->runs);
  // The source points into these locked blocks, so both locks must last until the layout returns.
  DataLock<const char> t(chars);
  DataLock<const uint8_t> r(runs);
  StoredTextSource source{t.get(), r.get(), t ? BytesIn(chars, text->length) : 0, r ? BytesIn(runs, text->count2) : 0};
  // Set before the layout, which takes the page window from the story's document.
  story->doc = doc;
  return LayoutTextInBox(story, x, y, rect, &source, nullptr, 0, box);
}
