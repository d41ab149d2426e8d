// Inside the cell formats: changing styles.
#pragma once

#include "sheet/CellFormat.h"

bool IsDefaultStyle(const CellStyle& style);
void SetStyleProperty(CellStyle* style, int value, int property, const CellStyle* source);
// -1 for the default style; *failed after "Insufficient memory".
int FindOrAddCellStyle(Worksheet* ws, const CellStyle& style, bool* failed);
// Changes the property of a style used once in place; otherwise appends a
// changed copy. Answers the index the record should now use.
int ModifyCellStyle(Worksheet* ws, int index, int value, int property, const CellStyle* source, bool* failed);
BOOL VisitStyleRefs(StyleRefCallback callback, void* context, Worksheet* ws, int property);
