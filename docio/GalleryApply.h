// A gallery graph put on a chart page: its graph, axes, curves and legend
// made on the current page with the tables they use, the curves reading
// the given worksheet or a new one filled from the graph's sample data.
#pragma once

#include "win/base.h"

struct GalleryEntry;
class Worksheet;

constexpr int kGallerySampleData = 0;
constexpr int kMaxGalleryCurves = 255;

// With no worksheet the source must be kGallerySampleData. 1 with the new
// objects (graph first) in *objects when given (the caller frees the
// list); 0 after the failure's message with the page unchanged.
int ApplyGalleryGraph(HWND window, const GalleryEntry& entry, int source, Worksheet* sheet, HGLOBAL* objects);
