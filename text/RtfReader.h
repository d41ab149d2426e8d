// Rich Text Format in: the text with its paragraph marks and tabs, and the
// fonts, sizes, styles, colours, offsets, alignment, indents, spacing and tab
// stops it sets, as stored text (TextData). Reads only within the bytes it is
// given; groups nest at most kRtfMaxDepth deep.
#pragma once

#include <cstdint>

#include "base/TaggedRecord.h"

constexpr int kRtfMaxDepth = 256;

// 1 when the bytes were RTF and made a TextData; else 0 and `out` holds
// nothing.
int ReadRtf(TextData* out, uint32_t count, const char* bytes);
// A TextData of the bytes as plain text, without formats; 0 for no bytes and
// when memory runs out (after "Insufficient memory").
int CopyPlainText(const char* bytes, int32_t count, TextData* out);
