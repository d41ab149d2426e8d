// The Graph Gallery dialog: the gallery's graphs by category and 2-D or 3-D
// as their previews, their information, Edit Info and Delete, and OK (or a
// double click) putting the chosen graph on a chart page.
#pragma once

#include "win/base.h"

// On OK the chosen graph goes onto the page window (the active chart when
// none is given, else a new one), reading `worksheet` when given; the new
// graph's handle value, or 0.
int GraphGalleryDialog(HWND owner, HWND page_window, void* worksheet, int category, int three_d);
void RegisterGraphGallery();
