// The tool bar's font switches (Bold, Italic, Underline), its font and text
// colour, and alignment: the edited data point, the open text editor's
// selection or the selected objects take them.
#pragma once

#include "win/gdi/Defs.h"

// The font under its mask (the whole record for a null mask) and the text
// colour (it becomes the current one), on the active chart window; the
// tool bar shows the current attributes afterwards. The colour goes to the
// edited data point's font while points are edited.
void ApplyTextFormat(const LOGFONT* font, const LOGFONT* mask);
void ApplyTextColor(COLORREF colour);

// Fills their slots.
void RegisterTextEditorFormats();
