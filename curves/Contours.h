// Contour curves: kind 16 flat, kind 28 on a 3-D graph at its levels, on the
// floor or on the top, with the surface of the source data under or over it.
#pragma once

#include <cstdint>

#include "curves/CurvePoints.h"
#include "win/base.h"

class ChartDoc;
struct CurveRecord;

void DrawContourCurve(HGLOBAL context, int side);
void DrawContoursOnSurface(HGLOBAL context, int side);
// Indexes in the document's line-style pool of the major and minor levels.
int ContourMajorLineStyle(ChartDoc* doc, const CurveRecord* curve, int side);
int ContourMinorLineStyle(ChartDoc* doc, const CurveRecord* curve, int side);
// Places one level label at the middle of a contour line; 0 ends the line's pass.
int32_t DrawContourLabel(CurvePoint* point, void* context);
