// The editor's view of a laid-out story: device pixels to story twips and
// back, the character at a point, the caret rectangle at a position, and the
// story's lines.
#pragma once

#include <cstdint>

#include "text/TextStory.h"

struct StoryPoint {
  int32_t x, y;
};

void DeviceToStory(StoryPoint* points, int count, CTextStory* story);
void StoryToDevice(StoryPoint* points, int count, CTextStory* story);
void HitTestStory(int x, int y, int* paragraph, int32_t* offset, int32_t* outX, CTextStory* story);
int32_t OffsetAtPoint(int paragraph, int32_t x, int32_t y, CTextStory* story);

struct CaretPlace {
  int32_t x, y, height;      // top of the caret and its height
  int32_t lineTop, lineHeight;
};
// The caret at a position; with `lineStartAtOrigin` a caret at the start of a
// line stands at the story's left edge with the height of the line before.
void CaretGeometry(int32_t position, bool lineStartAtOrigin, CaretPlace* out, CTextStory* story);
void SetStoryCaretPos(StoryPoint point, CTextStory* story);
void CreateStoryCaret(int32_t height, CTextStory* story);
void RecreateStoryCaret(int32_t height, CTextStory* story);

int32_t LineStartOffset(const Paragraph* p, int line);
int32_t LineLength(const Paragraph* p, int line);
int LineOfOffset(const Paragraph* p, int32_t offset);
int LineCount(const Paragraph* p);
// Line top (with the paragraph top, clamped), height and first offset.
void LineGeometry(const Paragraph* p, int line, int32_t* top, int32_t* height, int32_t* first);
