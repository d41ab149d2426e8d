// Frames and handles of placed objects: the framed and filled rectangles
// drawn in an object's own coordinates, the hit points projected through the
// object's view, and the eight handles of its frame.
#pragma once

#include <cstdint>

#include "chart/FrameSeam.h"
#include "win/gdi.h"

class ChartDoc;
struct StyleAttrs;

// A graph's hit records replaced by the eight handles of a page rectangle.
void AddGraphHandles(HGLOBAL graph, const RECT& frame);

// How far the rotation handle of a text object lies beyond its right edge:
// one inch.
constexpr int kRotationHandleReach = 1440;
// A text object's centre, the middle of its right edge and its rotation
// handle further along the text, in page twips; 0 for other kinds.
int TextObjectRotationHandle(HGLOBAL object, POINT out[3]);
// A frame object: its unit frame, bevel inside, and its handles.
void DrawFrameObject(ChartDoc* doc, HGLOBAL object);
// A picture: its metafile played so that the picture's own frame fills the
// object's frame, and its handles.
void DrawPictureObject(ChartDoc* doc, HGLOBAL object);
