// Measurement texts: page lengths are kept in twips (1440 to the inch) and
// shown and typed as points, inches, centimetres, millimetres or lines; line
// widths in points; paragraph spacings in lines or points. Numbers carry the
// local decimal and thousands signs.
#pragma once

#include <cstdint>

#include "base/IntlSettings.h"  // ParseLocalDouble

// Room for every text the Format routines make (40 characters and the NUL).
constexpr int kMeasureTextSize = 41;

// The leading number of `text` in twips by the unit found in it ('"' or IN,
// PT, LI, TW, MM, CM); without a unit the number itself and *found = false.
int32_t ParseMeasureUnits(const char* text, bool* found, const CIntlSettings& settings);
// Twips clamped to -32767..32767; a bare number is in centimetres when the
// measurement system is metric, else in inches.
int ParseMeasure(const char* text);
// Twips clamped the same way; a bare number is in points.
int ParseLineWidth(const char* text);
// Paragraph spacing in twips; a bare number is in lines.
int ParseSpacing(const char* text);

void FormatMeasure(char* buffer, int size, int twips);
void FormatLineWidth(char* buffer, int size, int twips);
void FormatSpacing(char* buffer, int size, int twips);

// Formats with `format` ("%lg" when null) and gives it the local signs.
char* FormatLocalDouble(char* buffer, int size, const char* format, double value,
                        const CIntlSettings& settings);
void CopyLocalizedNumber(const char* source, char* buffer, int size, const CIntlSettings& settings);
// '.' becomes the decimal sign and ',' the thousands sign, unless those are
// the local signs already.
void LocalizeNumberText(char* text, int size, const CIntlSettings& settings);
// Groups the integer digits by three; 0 when the result would not fit.
int InsertThousandsSeparators(char* text, int size, const CIntlSettings& settings);
