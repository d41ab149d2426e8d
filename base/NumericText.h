// Numbers as people type or paste them in the locale's form: signs, the
// decimal and thousands signs, a currency prefix, a percent suffix and
// parentheses for a negative amount.
#pragma once

#include <cstddef>

// 1 when the text is such a number, else 0.
int IsNumericText(const char* text);
// The value of a text that IsNumericText accepted.
double ParseNumericText(const char* text);
// Copies up to the NUL but at most n characters and always terminates: the
// destination holds n + 1 bytes.
char* CopyStringN(char* destination, const char* source, size_t n);
