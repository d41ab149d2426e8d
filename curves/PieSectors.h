// Pie slices and whole discs as geometry: lit solids of polygons in a scene
// for 3-D graphs (a plain or a bevelled sector, a disc drawn at once), flat
// sectors and ellipses drawn at once for 2-D graphs. Angles are radians from
// +y (twelve o'clock) towards +x: the point at angle t is
// (x + sin t * rx, y + cos t * ry).
#pragma once

#include <cstdint>

class SceneList;

// Steps per full turn: finer on printers and metafiles than on the screen.
int SectorStepsPerTurn();
// Equal segments of an arc of `sweep`, one more than the step limit needs.
int SectorSegments(double sweep, int stepsPerTurn);

// 1, or 0 when the scene has no owner, memory runs out, a face cannot be
// added or the sweep is not a finite number. `flag` fills the faces and
// culls the back ones; without it every face stays as an outline.
int AddPieSectorSolid(double x, double y, double z, double rx, double ry, double thickness, double start, double sweep,
                      int capFill, int sideFill, int lineStyle, int flag, SceneList* scene);
int AddPieSectorSolidEx(double x, double y, double z, double rx, double ry, double thickness, double start,
                        double sweep, bool apex, int capFill, int sideFill, int lineStyle, int flag, SceneList* scene);
// A full disc solid drawn at once, lit and culled, and taken out again.
int SceneDrawDiscNow(double x, double y, double z, double rx, double ry, double thickness, int capFill, int sideFill,
                     int lineStyle, int flag, SceneList* scene);
// Filled and outlined with the current pen and brush.
void DrawPieSector(double x, double y, double z, double rx, double ry, double start, double sweep);
void DrawEllipse3D(double x, double y, double z, double rx, double ry);
