// The picture of copied objects or of a page as a memory metafile, as the
// clipboard's CF_METAFILEPICT and picture export hand it on: the objects
// completed to their graphs' groups, drawn at 100 % with the picture's
// top left at the metafile's origin.
#pragma once

#include "chart/ChartDoc.h"
#include "win/base.h"

// A new HandleList of the listed objects, each legend, axis or curve with
// the graph it belongs to, in the order the page holds them; 0 when none.
HGLOBAL CollectCopiedGroups(ChartDoc* doc, HGLOBAL list);

// A METAFILEPICT block (MM_ANISOTROPIC, extents in HIMETRIC) of the page of
// that number (pages) or of the listed objects; 0 when there is nothing to
// draw or memory fails. The picture's rectangle in page twips goes to `frame`
// when given (left, top, width, height).
HGLOBAL RenderChartMetafile(ChartDoc* doc, HGLOBAL list, int pageNumber, int pages, RECT* frame = nullptr);
