// Packed device-independent bitmaps as gallery files carry their previews
// (a 40-byte header, a fixed 16-colour table, 4-bit rows, no file header),
// and the pixel rectangle of a picture turned into page twips.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "win/base.h"
#include "win/gdi.h"

// Size of the header and colour table before the bits.
constexpr int kDibHeaderBytes = 104;

// A bitmap made from the packed DIB at the file's position (1, 4, 8 or 24
// bits, uncompressed; an image size of 0 is computed), or 0 for a short or
// damaged one. The position then stands after the DIB.
HBITMAP ReadDIBFile(HFILE file);
// Writes the bitmap as a 4-bit packed DIB with the fixed colour table, each
// pixel the table's nearest colour; 1 when written.
int WriteDIBFile(HFILE file, HBITMAP bitmap);
// The same in memory: the packed DIB's bytes (empty on failure), and a
// bitmap from bytes, the count used in *used.
std::string PackPreviewDib(HBITMAP bitmap);
HBITMAP BitmapFromPackedBytes(const uint8_t* data, size_t size, size_t* used);
// A picture's rectangle in units per inch as page twips, y up.
RECT PixelRectToTwips(const RECT& rect, int unitsPerInch);
