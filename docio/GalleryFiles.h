// Gallery graph files (.grf): a signature and version, a 1512-byte block of
// information and counts, a 96 x 72 preview, the kind parts of one graph,
// its axes, curves and legend, then the tables they use. Read whole, written
// whole through a temporary file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/base.h"
#include "win/gdi.h"

class ChartDoc;

constexpr int kGalleryInfoAt = 24;
constexpr int kGalleryBlockSize = 1512;
constexpr int kOldGalleryBlockSize = 1280;
constexpr int kGalleryPreviewAt = 1536;
constexpr int kGalleryPreviewWidth = 96, kGalleryPreviewHeight = 72;
constexpr int kMaxGalleryAxes = 12;
constexpr long kGalleryFirstCurrentVersion = 300000;  // the 1512-byte block from here on

// What the Graph Information dialog edits; texts end in a NUL.
struct GalleryInfo {
  char name[128];
  char usage[256];
  char author[128];
  char comments[512];
  char sample[384];  // the sample data file
  uint8_t category;  // 0 Business, 1 Technical, 2 Statistical, 3 Custom
  uint8_t threeD;
};

// The graph saved and the parts of its group.
struct GalleryGraph {
  HGLOBAL graph;
  std::vector<HGLOBAL> axes, curves;
  HGLOBAL legend;
  HBITMAP preview;
};

// A gallery file read whole: its version, its block in the current layout.
struct GalleryFile {
  std::string bytes;
  long version = 0;
  uint8_t block[kGalleryBlockSize] = {};
};

// The type (13 current, 12 predecessor) and version of a gallery image;
// 0 after "Unknown file format." or "Incompatible file version.".
int OpenGalleryStream(const uint8_t* data, size_t size, int* type, long* version);
// Writes the file and adds it to the gallery index of `settings`; 1, or 0
// after "Cannot open %s" or "Insufficient disk space for file." with no
// file left behind.
int WriteGalleryGraph(ChartDoc* doc, const char* path, const GalleryInfo& info, const GalleryGraph& graph,
                      const char* settings);
// Reads the file and its block; 0 after the file's message (none when not
// `report`, for the lists that show what they can).
int ReadGalleryBlock(const char* path, GalleryFile* out, bool report = true);
int ReadGalleryInfo(GalleryInfo* out, const char* path, bool report = true);
// The information's texts and category written into the file in its own
// layout; 0 after "Cannot open %s".
int RewriteGalleryInfo(const GalleryInfo& info, const char* path);
// The file's preview, or 0 (silently).
HBITMAP ReadGalleryPreview(const char* path);
