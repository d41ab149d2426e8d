// Edit Paste on a chart page: the program's own objects when it owns the
// clipboard, else the first clipboard format the page takes (plain text as a
// caption, bitmaps and metafile pictures as pictures).
#pragma once

#include "win/user.h"

class ChartDoc;

void PasteIntoPage(HWND chart_window);
// One format onto the current page; 1 when it was pasted, 0 when the format
// is not one the page takes or could not be read.
int PasteClipboardFormat(ChartDoc* doc, UINT format);
// Units per inch of a picture's mapping mode.
int MapModeUnitsPerInch(int map_mode);
// The frame of a clipboard picture in its own units: its extents, or a
// 3000-twip square (its aspect ratio kept when the extents suggest one).
// Each side 1 to 32767.
RECT MetafilePictFrame(int map_mode, int x_ext, int y_ext);
