// Texts of page objects: numbers in the document's number formats and the
// paragraph layout an object carries.
#pragma once

#include "win/base.h"

struct ParagraphLayout;
struct StyleAttrs;
class ChartDoc;

// Formats `value` with the document's number format named by the attribute
// record and copies the main text and the second text (a power-of-ten
// exponent) it gives, each cut to its buffer. No such format: General.
void FormatStyledNumber(ChartDoc* doc, char* text, int text_size, char* second, int second_size,
                        const StyleAttrs* attrs, double value);

// The paragraph layout of an object whose kind carries an attribute block:
// 1. Otherwise the defaults (360, 0 and 0 twips, auto-spacing, left) and 0.
// Fills the legend collector's document slots: style pools and number formats.
void RegisterLegendServices();

int GetObjectParagraph(HGLOBAL object, ParagraphLayout* out);
