// New objects placed on the current page of a chart window: a frame from a
// dragged rectangle, the page's backdrop, and a picture from a metafile.
#pragma once

#include <cstdint>

#include "win/gdi.h"

class ChartDoc;

// A frame over the device rectangle, drawn at once; the object or 0.
HGLOBAL InsertFrameObject(HWND chart_window, const RECT& device_rect);
// The page's one backdrop: the page area filled blue, no outline.
HGLOBAL InsertBackdrop(HWND chart_window);
// A picture of the metafile, whose own frame is `frame` in units of
// `units_per_inch`, sized to it in twips and centred in the window; the
// object owns the metafile from here on. Source 'c' is the clipboard, which
// keeps no file name.
HGLOBAL InsertPictureObject(ChartDoc* doc, char source, const char* file_name, const RECT& frame, HMETAFILE metafile,
                            int units_per_inch, bool show);
