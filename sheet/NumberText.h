// Number texts in the local signs.
#pragma once

#include <cstddef>

// Unless the signs are '.' and ',', turns every '.' into the decimal sign and
// every ',' into the thousands sign, in one pass (so the two may swap).
void LocalizeNumberTextIn(char* text, size_t size, char decimal_sign, char thousands_sign);
// Inserts thousands signs into the integer part of a number text; false (text
// unchanged) when the result would not fit in `size` bytes.
bool InsertThousandsSeparatorsIn(char* text, size_t size, char decimal_sign, char thousands_sign);
