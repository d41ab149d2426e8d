// The full-screen preview: the current page of a chart document alone on the
// whole screen until a key that ends it or a click.
#pragma once

#include <cstdint>

#include "win/user.h"

class ChartDoc;
struct PrintSetup;

// Shows the preview and answers 1 once it is closed.
int ShowFullScreenPreview(ChartDoc* doc);
LRESULT CALLBACK PreviewWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Takes messages until a left press or F3, Enter, Esc, Space, PageUp or
// PageDown; other keys are dropped. A quit request ends it and stays posted.
void RunPreviewLoop();

// Where the page's printable area goes on a client of that size: as large
// as fits, centred across the other way. Empty when the area is under a twip.
RECT FitPreviewArea(const PrintSetup& page, int client_width, int client_height, int dpi_x, int dpi_y);

void RegisterPreview();
