// The gallery index: the gallery files by category and 2-D or 3-D, listed
// as "Graph<n>=<file>,<sample data file>" lines in eight sections of the
// settings file, and the list the Graph Gallery dialog shows of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kGalleryCategories = 4;

struct GalleryEntry {
  uint8_t category = 0;
  uint8_t threeD = 0;
  std::string path, sample;
  std::string name;  // read from the file when first shown
  bool nameLoaded = false;
};
using GalleryList = std::vector<GalleryEntry>;

// "BUSINESS,2D" ... "CUSTOM,3D"; null outside the range.
const char* GallerySectionName(int category, int threeD);
// The entries of the settings file whose gallery file exists, in file
// order; false when the file cannot be read.
bool ReadGalleryIndex(const char* settings, GalleryList* list);
// Rewrites the eight sections' lines from the list, every other line kept;
// false after "Cannot open %s".
bool WriteGalleryIndex(const char* settings, const GalleryList& list);
// Adds a line for the file to its section unless one names it already.
void AddGalleryIndexEntry(const char* settings, int category, int threeD, const char* path, const char* sample);
