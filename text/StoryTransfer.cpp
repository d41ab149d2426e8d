/*
 * Copies a range of a story out as plain text and tagged records, computes the sizes needed, and
 * finds which format fields a selection shares. Export and measuring walk the range through the
 * same two helpers, one cutting it into paragraph parts and the other visiting the runs of each
 * part, so the sizes agree with what is written. The query takes the formats at the start of the
 * selection as reference and compares the selected paragraphs and runs with them. Its masks start
 * full and are only ever cleared.
 */
#include "text/StoryTransfer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/TaggedRecord.h"
#include "text/RecordCompare.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"

namespace {

// The paragraphs of a range, clamped to the story: visit(paragraph, first
// offset, end offset) for each with text in it. False for an empty range.
template <class F>
bool ForEachRangePart(int32_t start, int32_t length, CTextStory* s, F visit) {
  // Start and length are clamped before use, so a negative length counts as empty. With paragraphs
  // of 5 and 8 characters, start 3 and length 6 visit 3 to 5 of the first and 0 to 4 of the
  // second, the end not included.
  const int32_t total = StoryTextLength(s);
  start = std::clamp(start, 0, total);
  length = std::min(length, total - start);
  if (length <= 0) return false;
  int index;
  int32_t offset;
  PositionToParagraph(start, &index, &offset, s);
  for (int32_t left = length; left > 0 && index < ParagraphCount(s); ++index, offset = 0) {
    Paragraph* p = StoryParagraph(index, s);
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(p->length, int64_t{offset} + left));
    if (end <= offset) continue;
    visit(p, offset, end);
    left -= end - offset;
  }
  return true;
}

// The runs that hold text of [from, end): from the one holding `from`.
template <class F>
void ForEachRangeRun(Paragraph* p, int32_t from, int32_t end, F visit) {
  // The first run may start before `from`; a visitor ends the walk by returning false.
  BlockNode* run = FindRunBefore(p, static_cast<uint32_t>(from));
  for (; run && static_cast<int32_t>(run->As<Run>()->start) < end; run = run->next)
    if (!visit(run)) return;
}

uint8_t* PutRecord(uint8_t* at, uint16_t type, int32_t value, const void* data, size_t n) {
  return PackTaggedRecord(at, static_cast<BYTE>(type), value, data, n);
}

// A paragraph's records and its runs' while the room lasts.
void ExportRecords(TextExportRequest* r, Paragraph* p, int32_t from, int32_t end, int32_t value, CTextStory* s) {
  // The two records go in together or not at all. A paragraph needs more room than a run, so once
  // a run did not fit, no later paragraph does either, and the output is an unbroken first part of
  // the full export.
  if (r->recordRoom - r->recordWritten < static_cast<int32_t>(kParagraphRecordBytes)) return;
  uint8_t* at = r->records + r->recordWritten;
  at = PutRecord(at, kRecordLayout, value, &p->layout, sizeof p->layout);
  at = PutRecord(at, kRecordFormat, value, &p->format, sizeof p->format);
  r->recordWritten += kParagraphRecordBytes;
  ForEachRangeRun(p, from, end, [&](BlockNode* run) {
    if (r->recordRoom - r->recordWritten < static_cast<int32_t>(kRunRecordBytes)) return false;
    LOGFONT font{};
    CharFormat chars{};
    GetRunFormat(run, &font, &chars, s);
    // A run that began before the range gets the value of the range's first character: with value
    // 100 and from = 4, runs at 0 and 7 give 100 and 103.
    const int32_t at_value = value + std::max(0, static_cast<int32_t>(run->As<Run>()->start) - from);
    at = PutRecord(at, kRecordFont, at_value, &font, sizeof font);
    at = PutRecord(at, kRecordChar, at_value, &chars, sizeof chars);
    r->recordWritten += kRunRecordBytes;
    return true;
  });
}

void Terminate(TextExportRequest* r) {
  if (!r->text || !r->terminate || r->textRoom <= 0) return;
  // A full buffer gives up its last character for the NUL, which textWritten does not count: 5
  // characters in a room of 5 become 4.
  if (r->textWritten >= r->textRoom) r->textWritten = r->textRoom - 1;
  r->text[r->textWritten] = '\0';
}

// A field of a record, as offset and size.
struct Field {
  size_t at, size;
};
#define QDV_FIELD(T, f) \
  Field { offsetof(T, f), sizeof(T::f) }

// These tables must name each field of their records: the mask of a field left out would never be
// cleared, and it would pass as shared.
constexpr Field kFontFields[] = {
    QDV_FIELD(LOGFONT, lfHeight),         QDV_FIELD(LOGFONT, lfWidth),         QDV_FIELD(LOGFONT, lfEscapement),
    QDV_FIELD(LOGFONT, lfOrientation),    QDV_FIELD(LOGFONT, lfWeight),        QDV_FIELD(LOGFONT, lfItalic),
    QDV_FIELD(LOGFONT, lfUnderline),      QDV_FIELD(LOGFONT, lfStrikeOut),     QDV_FIELD(LOGFONT, lfCharSet),
    QDV_FIELD(LOGFONT, lfOutPrecision),   QDV_FIELD(LOGFONT, lfClipPrecision), QDV_FIELD(LOGFONT, lfQuality),
    QDV_FIELD(LOGFONT, lfPitchAndFamily), QDV_FIELD(LOGFONT, lfFaceName)};
constexpr Field kCharFields[] = {QDV_FIELD(CharFormat, verticalOffset), QDV_FIELD(CharFormat, reserved),
                                 QDV_FIELD(CharFormat, color)};
constexpr Field kLayoutFields[] = {QDV_FIELD(ParagraphLayout, lineSpacing), QDV_FIELD(ParagraphLayout, spaceBefore),
                                   QDV_FIELD(ParagraphLayout, spaceAfter),  QDV_FIELD(ParagraphLayout, autoFlag),
                                   QDV_FIELD(ParagraphLayout, alignment),   QDV_FIELD(ParagraphLayout, reserved)};
constexpr Field kFormatFields[] = {QDV_FIELD(ParagraphFormat, firstIndent), QDV_FIELD(ParagraphFormat, leftIndent),
                                   QDV_FIELD(ParagraphFormat, rightIndent), QDV_FIELD(ParagraphFormat, titleFlag),
                                   QDV_FIELD(ParagraphFormat, defaultFlag), QDV_FIELD(ParagraphFormat, unused),
                                   QDV_FIELD(ParagraphFormat, tabCount),    QDV_FIELD(ParagraphFormat, tabKind),
                                   QDV_FIELD(ParagraphFormat, tabLeader),   QDV_FIELD(ParagraphFormat, tabPos)};
#undef QDV_FIELD

// Clears the mask of every field in which the byte comparison found a
// difference, the whole field.
template <class T, size_t N>
void ClearDiffering(const T& differences, T* mask, const Field (&fields)[N]) {
  // A zero byte in `differences` marks a difference, and one is enough to clear the field: heights
  // 10 and 12 differ in a single byte, yet the whole mask of lfHeight goes to 0.
  const auto* d = reinterpret_cast<const uint8_t*>(&differences);
  auto* m = reinterpret_cast<uint8_t*>(mask);
  for (const Field& f : fields)
    if (std::find(d + f.at, d + f.at + f.size, 0) != d + f.at + f.size) std::memset(m + f.at, 0, f.size);
}

void CompareParagraph(const Paragraph* p, TextFormatQuery* q) {
  ParagraphLayout layout;
  // The difference record is read only when the comparison fails.
  if (!ParagraphLayoutsEqual(&q->layout, &p->layout, &layout)) ClearDiffering(layout, &q->layoutMask, kLayoutFields);
  ParagraphFormat format;
  if (!ParagraphFormatsEqual(&q->format, &p->format, &format)) ClearDiffering(format, &q->formatMask, kFormatFields);
}

void CompareRun(BlockNode* run, TextFormatQuery* q, CTextStory* s) {
  LOGFONT font{}, font_diff;
  CharFormat chars{}, chars_diff;
  // A run without a font entry has nothing to compare and leaves the masks alone.
  if (!GetRunFormat(run, &font, &chars, s)) return;
  if (!FontRecordsEqual(&q->font, &font, &font_diff)) ClearDiffering(font_diff, &q->fontMask, kFontFields);
  if (!CharFormatsEqual(&q->charFormat, &chars, &chars_diff)) ClearDiffering(chars_diff, &q->charMask, kCharFields);
}

}  // namespace

int ExportStoryRange(TextExportRequest* r, CTextStory* s) {
  r->textWritten = r->recordWritten = 0;
  int32_t value = r->valueBase;
  const bool any = ForEachRangePart(r->start, r->length, s, [&](Paragraph* p, int32_t from, int32_t end) {
    const int32_t taken = end - from;
    if (r->text) {
      // Once the room is used up this gives 0, and the walk goes on for the records.
      const int32_t n = std::clamp(r->textRoom - r->textWritten, 0, taken);
      std::memcpy(r->text + r->textWritten, p->Text() + from, static_cast<size_t>(n));
      r->textWritten += n;
    }
    if (r->records) ExportRecords(r, p, from, end, value, s);
    // Advances by the full part even if the text was cut, so the records keep their true
    // positions.
    value += taken;
  });
  if (!any) return 0;
  Terminate(r);
  return 1;
}

// The text size leaves out the closing NUL. Two paragraphs with three runs in all need 2 * 106 + 3
// * 82 = 458 record bytes. An empty range gives two zeros and still returns 1.
int MeasureStoryRange(int32_t start, int32_t length, int32_t* text, int32_t* records, CTextStory* s) {
  int64_t chars = 0, bytes = 0;
  ForEachRangePart(start, length, s, [&](Paragraph* p, int32_t from, int32_t end) {
    chars += end - from;
    bytes += kParagraphRecordBytes;
    ForEachRangeRun(p, from, end, [&](BlockNode*) {
      bytes += kRunRecordBytes;
      return true;
    });
  });
  *text = static_cast<int32_t>(chars);
  *records = static_cast<int32_t>(std::min<int64_t>(bytes, INT32_MAX));
  return 1;
}

int QuerySelectionFormats(TextFormatQuery* q, CTextStory* s) {
  if (!q || ParagraphCount(s) == 0) return 0;
  *q = TextFormatQuery{};
  StorySelection sel;
  GetStorySelection(&sel, s);
  Paragraph* first = StoryParagraph(sel.startPara, s);
  if (!first) return 0;
  q->layout = first->layout;
  q->format = first->format;
  // The run at the start supplies the values that the others are compared with.
  if (BlockNode* run = FindRunBefore(first, static_cast<uint32_t>(sel.startOffset)))
    GetRunFormat(run, &q->font, &q->charFormat, s);
  std::memset(&q->fontMask, 0xFF, sizeof q->fontMask);
  std::memset(&q->charMask, 0xFF, sizeof q->charMask);
  std::memset(&q->layoutMask, 0xFF, sizeof q->layoutMask);
  std::memset(&q->formatMask, 0xFF, sizeof q->formatMask);
  // With only a caret there is nothing to compare, so all fields stay marked as shared.
  if (!(sel.flags & 1)) return 1;
  for (int i = sel.startPara; i <= sel.endPara; ++i) {
    Paragraph* p = StoryParagraph(i, s);
    if (!p) break;
    CompareParagraph(p, q);
    const int32_t from = i == sel.startPara ? sel.startOffset : 0;
    // endOffset is the last selected character, while the run walk wants the offset after it.
    const int32_t end = i == sel.endPara ? sel.endOffset + 1 : static_cast<int32_t>(p->length);
    ForEachRangeRun(p, from, end, [&](BlockNode* run) {
      CompareRun(run, q, s);
      return true;
    });
  }
  return 1;
}
