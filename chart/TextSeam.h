// What rich text reads and writes of page objects and their document: the
// object's kind, document, attribute block and kind data, the document's
// fonts and number formats, and the hit records of drawn labels.
#pragma once

#include <cstdint>

#include "base/FontRecord.h"
#include "win/base.h"

class ChartDoc;
struct StyleAttrs;
struct NumberFormat;

// The kind of text objects (OBJ_TEXT).
constexpr int kTextObjectKind = 2;

int PageObjGetKind(HGLOBAL object);
ChartDoc* PageObjGetDoc(HGLOBAL object);
HGLOBAL PageObjGetData(HGLOBAL object);
int PageObjGetAttrs(HGLOBAL object, StyleAttrs* out);
int AppendHitRecord(HGLOBAL object, int x, int y, int kind, int subKind, int processed, int word, int series,
                    int32_t point);
int DocGetFont(ChartDoc* doc, int index, FontRecord* font, COLORREF* color);
int DocFindOrAddFont(ChartDoc* doc, uint8_t* index, const FontRecord& font, COLORREF color);
// The document's number format `index`; 0 when there is none.
int DocGetNumberFormat(ChartDoc* doc, int index, NumberFormat* out);
