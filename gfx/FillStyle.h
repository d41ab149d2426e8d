// Fill styles: kind, pattern or picture, colours and the picture placement flags.
#pragma once

#include <cstdint>

#include "gfx/StylePools.h"
#include "gfx/StyleRecords.h"
#include "win/base.h"
#include "win/classlib/Object.h"

class FillStyle : public CObject {
 public:
  FillStyle() = default;
  ~FillStyle() override;
  FillStyle(const FillStyle&) = delete;
  FillStyle& operator=(const FillStyle&) = delete;

  uint8_t kind = 0;     // 0 solid, 1 none, 16 picture, else a pattern
  uint8_t pattern = 0;  // fill pattern, or the picture index for kind 16
  uint8_t flags = 1;    // 0 style flag, 1-3 picture placement, 4-5 kept
  COLORREF color = 0;
  COLORREF secondColor = RGB(255, 255, 255);
  int32_t sizeX = 1440, sizeY = 1440;
  int16_t resX = 96, resY = 96;
  uint8_t toolsValid = 0;
  HGDIOBJ gdiObject;
  PictureRecord picture{};
};

void FillStyleInit(int kind, int pattern, COLORREF color, COLORREF secondColor, int styleFlag, FillStyle* style);
void FillStyleFromRecord(const FillStyleRecord& record, FillStyle* style);
// The record fields of `from`; not its picture nor its GDI object.
void FillStyleCopy(const FillStyle& from, FillStyle* style);
void FillStyleToRecord(FillStyleRecord* out, const FillStyle* style);
int FillStyleSetKind(FillStyle* style, int kind);
int FillStyleSetPattern(FillStyle* style, int pattern);
COLORREF FillStyleSetColor(FillStyle* style, COLORREF color);

void FillStyleRecordFromDialog(const uint8_t dialog[34], FillStyleRecord* out);
void FillStyleRecordToDialog(const FillStyleRecord& record, uint8_t dialog[34]);

FillStyle* NewFillStyle();
