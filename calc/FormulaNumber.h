// Number literals and names in formula text, and numbers written back.
#pragma once

#include <cstddef>
#include <string>

// 1 and the literal's length when a number literal (optional sign, digits,
// the local decimal sign, exponent) starts the text; 0 otherwise.
int ParseFormulaNumber(const char* text, double* value, size_t* length);

// Digits, '@', letters, '_' and every byte from 0x80.
bool IsFormulaNameChar(unsigned char c);
// 1 when the text starts with a name character that is not a digit; the
// length counts the name characters.
int ScanFormulaName(const char* text, size_t* length);

// The shortest text that reads back as exactly this number, with the local
// decimal sign.
std::string FormatFormulaNumber(double value);
