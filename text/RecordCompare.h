// Comparisons of format records that report which bytes differ, and the merge
// of masked changes. A mask has the layout of the compared record: 0xFF marks
// an equal byte, 0 a different one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/FontRecord.h"

bool CompareBytesMask(const void* a, const void* b, uint8_t* mask, size_t count);
bool FontRecordsEqual(const LOGFONT* a, const LOGFONT* b, LOGFONT* mask);
bool CharFormatsEqual(const CharFormat* a, const CharFormat* b, CharFormat* mask);
bool ParagraphLayoutsEqual(const ParagraphLayout* a, const ParagraphLayout* b, ParagraphLayout* mask);
bool ParagraphFormatsEqual(const ParagraphFormat* a, const ParagraphFormat* b, ParagraphFormat* mask);
// Every destination byte whose mask byte is non-zero takes the source byte.
void MergeBytesUnderMask(void* dest, const void* source, const void* mask, size_t count);
