// The export filters' entries and what they share: the picture played on a
// bitmap, and a file written whole under a temporary name and renamed, so
// that a failed export leaves the file it would replace as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/FilterKit.h"

namespace filters {

// The picture's size in pixels at `dpi`; false when it is empty or too big.
bool PicturePixels(const PictureDescriptor& picture, int dpi, int* width, int* height);
// The metafile played on a white colour bitmap of that size; 0 on failure.
HBITMAP PlayOnBitmap(const PictureDescriptor& picture, int width, int height);
// Writes the bytes as the file: kFilterOk, or 5301 when it cannot be written.
int WriteWholeFile(const FilterFileSpec& file, const std::vector<uint8_t>& bytes);

int InitBmpExport(int mode, int, int, HGLOBAL* preferences, int, int);
int ConvertBmp(const FilterFileSpec* file, const PictureDescriptor* picture, HGLOBAL preferences);
int BmpPreferences(HINSTANCE instance, HWND owner, HGLOBAL preferences, int);

int InitWmfExport(int mode, int, int, HGLOBAL* preferences, int, int);
int ConvertWmf(const FilterFileSpec* file, const PictureDescriptor* picture, HGLOBAL preferences);

// The picture file's bytes; false when it cannot be read or is larger than
// any picture.
bool ReadPictureFile(const FilterFileSpec& file, std::vector<uint8_t>* out);
// The bitmap blitted once onto a metafile of its size: kFilterOk, or 5302.
int PictureFromBitmap(HBITMAP bitmap, PictureDescriptor* picture);

int InitTiffExport(int mode, int, int, HGLOBAL* preferences, int, int);
int ConvertTiff(const FilterFileSpec* file, const PictureDescriptor* picture, HGLOBAL preferences);
int ConvertTiffImport(HDC dc, const FilterFileSpec* file, PictureDescriptor* picture, HGLOBAL preferences);

int ConvertPcxImport(HDC dc, const FilterFileSpec* file, PictureDescriptor* picture, HGLOBAL preferences);

int InitPictureImport(int mode, int, int, HGLOBAL* preferences, int, int);
int ConvertBmpImport(HDC dc, const FilterFileSpec* file, PictureDescriptor* picture, HGLOBAL preferences);
int ConvertWmfImport(HDC dc, const FilterFileSpec* file, PictureDescriptor* picture, HGLOBAL preferences);

}  // namespace filters
