// A text object's stored text: the bulleted byte, plain text in and out, and
// text objects made from rich text (pasted or imported), and stored text laid
// out in a box.
#pragma once

#include <cstdint>

#include "base/TaggedRecord.h"
#include "win/base.h"

class ChartDoc;
class CTextStory;
struct StoryRect;

// Nothing, or 0, for objects of other kinds.
void SetTextObjectBulleted(HGLOBAL object, int value);
int TextObjectIsBulleted(HGLOBAL object);
// Replaces the stored text (the runs stay); 0 when out of memory.
int SetTextObjectText(HGLOBAL object, const char* text);
// At most size - 1 bytes of the stored text and a terminator; 0 for other
// kinds and for a buffer of no size, which is left untouched.
int GetTextObjectText(HGLOBAL object, char* buffer, uint32_t size);
uint32_t GetTextObjectLength(HGLOBAL object);
// A bulleted text object on the current page holding the rich text, which it
// takes over (`text` is left empty); recorded for undo as a new object.
HGLOBAL AddTextObject(ChartDoc* doc, TextData* text);
// Lays stored text out in the rectangle at (x, y); the laid-out box.
int LoadTextBlockFromData(ChartDoc* doc, const TextData* text, const RECT* rect, int32_t x, int32_t y,
                          CTextStory* story, StoryRect* box);
