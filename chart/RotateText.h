// Turning a laid-out text block about a centre and shifting it to its anchor.
#pragma once

#include <cstdint>

#include "win/base.h"

class CTextBlock;
class CTextStory;

struct TextBounds {
  int16_t left, top, right, bottom;
};

// Turns the paragraphs and pieces by the angle (tenths of a degree) and
// makes the fonts turned; the bounds become the turned box.
void RotateTextLayout(int32_t cx, int32_t cy, int angle, TextBounds* bounds, CTextStory* story);
// Shifts the paragraphs and the bounds by the anchor codes' shift.
void AlignRotatedText(int hCode, int vCode, TextBounds* bounds, int angle, int gap, CTextBlock* block);
// Lets the next page drawing warn once more about a font that cannot be turned.
void ClearRotateFontWarning();
