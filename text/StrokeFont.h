// Stroke fonts of 3-D text: glyphs as pen moves and lines in a small grid,
// read from one of three files chosen by the current font, and drawn through
// the 3-D path so that they are projected and clipped like any 3-D line.
#pragma once

#include <cstdint>

#include "win/gdi.h"

#pragma pack(push, 1)
// An entry of the glyph table; `points` is the block of `count` (x, y,
// command) byte triples.
struct StrokeGlyph {
  int8_t xOffset;
  uint8_t advance;
  uint16_t count;
  uint16_t points;
};
#pragma pack(pop)
static_assert(sizeof(StrokeGlyph) == 6);

constexpr int kStrokeGlyphs = 256;
constexpr int kStrokeGlyphMaxPoints = 209;

// Glyph commands (bits 0-5 of a command byte); bit 6 doubles the point's y,
// else bit 7 negates it.
enum StrokeCommand : uint8_t {
  kStrokeMove = 1,
  kStrokeLine = 2,
  kStrokeDraw = 3,
  kStrokeFill = 4,
  kStrokeNewPath = 14,
  kStrokeClose = 18,
};

// The loaded font: the table block of 256 StrokeGlyph entries, made at first
// use and kept; the file index (-1 before the first load), em size and the
// header's second word.
struct StrokeFontState {
  HGLOBAL table;
  int16_t loaded = -1;
  uint16_t em = 0;
  uint16_t second = 0;
  uint8_t available = 0;  // the loaded file was read
};
StrokeFontState& AppStrokeFont();

// The file a font uses: 0 "SIMPL22.FNT" for fixed pitch, 1 "MODRN22.FNT" for
// the swiss family, 2 "TIMES22.FNT" for the others.
int StrokeFontIndex(const LOGFONT& font);
extern const char* const kStrokeFontFiles[3];

// Loads the file for the drawing state's current font unless it is the one
// loaded; 1 when a font is available. Failures are reported and leave no
// font loaded.
int LoadStrokeFont();
// Frees the points and the table (at exit).
void FreeStrokeFont();

// The world placement of a run: origin, baseline vector and up vector.
struct StrokePlacement {
  double origin[3];
  double u[3];
  double v[3];
};

// One glyph with its em box's top-left corner at pen + v, drawn along u and
// v (points P + (x offset + x) / E u + (E - y) / E v).
void DrawStrokeGlyph(const StrokeGlyph& glyph, const double pen[3], const double u[3], const double v[3]);
// Measures and, with `draw`, draws `count` characters whose line top is at
// the placement's origin; `advance` gets the pen's movement. Symbol text
// takes codes below 128 from the table's upper half.
void StrokeTextRun(const char* text, int count, const StrokePlacement& placement, double advance[3], int draw,
                   int symbol);
