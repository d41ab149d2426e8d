// Dense columns: with many more columns than pixels across the plot, dozens
// of columns one device pixel wide fall in each pixel column, one after the
// other. Such a column drawn with a solid flat-ended hairline paints its
// pixel column from its top row to its bottom row in the line's colour, and
// nothing else (its box has no inside). A column that the ones drawn just before it, with
// the same attributes, have already painted over its whole height changes no
// pixel: it is left out, with the abort poll and the drawn extents its
// drawing would have made, so that everything else stays as it was.
#pragma once

#include "chart/KindRecords.h"
#include "win/base.h"

class BarColumnCover {
 public:
  // A bar's page rectangle as DrawFrameRect draws it, and its pixels.
  struct Bar {
    bool valid = false;  // drawn as a page rectangle on a raster device
    bool oneColumn = false;
    int left = 0, top = 0, right = 0, bottom = 0;  // page units, y up
    int column = 0, topRow = 0, bottomRow = 0;     // device pixels, topRow <= bottomRow
  };

  // Takes the output device and view as they are for this pass.
  BarColumnCover();

  // The bar of world rectangle (x1, y1) - (x2, y2); true when drawing it
  // would change no pixel.
  bool Covers(const StyleAttrs& attrs, double x1, double y1, double x2, double y2, Bar* bar) const;
  // What drawing the covered bar would have done besides its pixels: its
  // extents, its abort poll and where it leaves the current position.
  void Skip(const Bar& bar) const;
  // After a bar was drawn with DrawFrameRect.
  void Drawn(const StyleAttrs& attrs, const Bar& bar);

 private:
  bool OneColourHairline(bool* styled) const;

  bool raster_ = false;
  bool run_ = false;  // the bars drawn since the column began paint only the line colour
  bool styledLine_ = false;
  int column_ = 0;
  int top_ = 1, bottom_ = 0;  // device rows all painted in that colour (none when top_ > bottom_)
  StyleAttrs attrs_{};
};
