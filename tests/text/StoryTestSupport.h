// A story made for a test, and readers of its paragraphs and runs.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "base/TaggedRecord.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/TextStory.h"

// Builds a story with InitTextStory, fills it through InsertStoredText and reads its paragraphs
// and runs back as plain values a test can compare. Load passes pointers to the story's own
// default fields, so a test that wants another default font sets it before loading. AddRecord
// appends one tagged record to a byte vector, which Load then takes beside the text. RunsSound
// walks the runs of the whole story and is meant to be asked after a load or an edit.
struct TestStory {
  CTextStory s;
  TestStory() { InitTextStory(&s); }

  int Load(const std::string& text, const std::vector<uint8_t>& records = {}, int32_t position = 0,
           int32_t* count = nullptr) {
    StoredTextDefaults d{&s.defaultFont, &s.defaultChar, &s.defaultLayout, &s.defaultFormat, 2, 0};
    return InsertStoredText(text.data(), static_cast<uint32_t>(text.size()), records.data(),
                            static_cast<uint32_t>(records.size()), d, position, count, &s);
  }
  int Count() { return ParagraphCount(&s); }
  Paragraph* P(int i) { return StoryParagraph(i, &s); }
  std::string Text(int i) { return std::string(P(i)->Text(), P(i)->length); }
  std::string All() {
    std::string t;
    for (int i = 0; i < Count(); ++i) t += Text(i);
    return t;
  }
  // Runs as (start, font, offset).
  std::vector<std::vector<int>> Runs(int i) {
    std::vector<std::vector<int>> out;
    for (BlockNode* n = P(i)->runs; n; n = n->next)
      out.push_back({static_cast<int>(n->As<Run>()->start), n->As<Run>()->font, n->As<Run>()->offset});
    return out;
  }
  // The run invariants: first at 0, increasing, inside the text, no equal neighbours.
  bool RunsSound() {
    for (int i = 0; i < Count(); ++i) {
      Paragraph* p = P(i);
      if (!p->runs || p->runs->As<Run>()->start != 0) return false;
      for (BlockNode* n = p->runs; n->next; n = n->next) {
        const Run* a = n->As<Run>();
        const Run* b = n->next->As<Run>();
        // With a length of 6 the last legal start is 5. A paragraph with one run never gets here,
        // so an empty one may keep its run at 0.
        if (b->start <= a->start || b->start >= p->length) return false;
        if (a->font == b->font && a->offset == b->offset) return false;
      }
    }
    return true;
  }
};

inline void AddRecord(std::vector<uint8_t>& out, uint16_t type, int32_t position, const void* data, size_t n) {
  size_t at = out.size();
  // The vector grows before data() is taken, since growing may move the bytes.
  out.resize(at + kTaggedHeaderSize + n);
  PackTaggedRecord(out.data() + at, static_cast<BYTE>(type), position, data, n);
}

inline LOGFONT TestFont(const char* face, int height = 240, int weight = 400) {
  // Fields not set below stay zero, the tail of the face included.
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWeight = static_cast<int16_t>(weight);
  std::strcpy(lf.lfFaceName, face);
  return lf;
}
