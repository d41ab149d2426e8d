// Where Ctrl+Left and Ctrl+Right stop in a paragraph's text: at the start of
// a word, of a run of punctuation, and on either side of a tab.
#pragma once

#include <cstdint>

// The offset Ctrl+Left reaches from `offset`; 0 at the start.
int32_t PreviousWordStart(const char* text, int32_t length, int32_t offset);
// The offset Ctrl+Right reaches from `offset`; at most `length`.
int32_t NextWordStart(const char* text, int32_t length, int32_t offset);
