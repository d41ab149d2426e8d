/*
 * Sets up, copies and edits fill styles and converts them to and from the fixed records used for
 * storage and dialogs. A style gets its values from FillStyleInit, FillStyleFromRecord or
 * FillStyleCopy; the last two share AssignRecord and differ in where the resolution comes from.
 * Loading, or a setter that changes a value, clears toolsValid, which marks tools made from the
 * old values as stale.
 */
#include "gfx/FillStyle.h"

#include <cstring>

#include "gfx/DisplayIC.h"
#include "base/MessageBox.h"
#include "win/classlib/Exceptions.h"

FillStyle::~FillStyle() {
  if (gdiObject) DeleteObject(gdiObject);
}

// Running out of memory shows a message and gives null, so callers must test the result before
// filling the style in.
FillStyle* NewFillStyle() {
  try {
    return new FillStyle;
  } catch (const CMemoryException&) {
    NoMemoryMessage();
    return nullptr;
  }
}

namespace {

void DisplayResolutionOf(FillStyle* s) {
  int x, y;
  DisplayLogPixels(&x, &y);
  s->resX = static_cast<int16_t>(x);
  s->resY = static_cast<int16_t>(y);
}

}  // namespace

void FillStyleInit(int kind, int pattern, COLORREF color, COLORREF secondColor, int styleFlag, FillStyle* s) {
  s->kind = static_cast<uint8_t>(kind);
  s->pattern = static_cast<uint8_t>(pattern);
  s->flags = static_cast<uint8_t>(styleFlag & 1);
  s->color = color;
  s->secondColor = secondColor;
  s->sizeX = s->sizeY = 1440;
  DisplayResolutionOf(s);
  s->picture = PictureRecord{};
  s->toolsValid = 0;
}

namespace {

// The record's fields, the resolution left to the caller.
void AssignRecord(const FillStyleRecord& r, FillStyle* s) {
  s->kind = r.kind;
  s->pattern = r.pattern;
  // Six flag bits survive, here and in FillStyleToRecord: 0xFF is kept as 0x3F.
  s->flags = r.flags & 0x3F;
  s->color = r.color;
  s->secondColor = r.secondColor;
  s->sizeX = r.sizeX;
  s->sizeY = r.sizeY;
  // The record carries no picture, so one the style had before is dropped.
  s->picture = PictureRecord{};
  s->toolsValid = 0;
}

}  // namespace

void FillStyleFromRecord(const FillStyleRecord& r, FillStyle* s) {
  AssignRecord(r, s);
  DisplayResolutionOf(s);
}

// A copy keeps the original's resolution, so the display is not asked.
void FillStyleCopy(const FillStyle& from, FillStyle* s) {
  FillStyleRecord r;
  FillStyleToRecord(&r, &from);
  AssignRecord(r, s);
  s->resX = from.resX;
  s->resY = from.resY;
}

void FillStyleToRecord(FillStyleRecord* out, const FillStyle* s) {
  // Clears the whole record first, so bytes not assigned below are stored as zero. Resolution and
  // picture are not written.
  std::memset(out, 0, sizeof *out);
  out->kind = s->kind;
  out->pattern = s->pattern;
  out->flags = s->flags & 0x3F;
  out->color = s->color;
  out->secondColor = s->secondColor;
  out->sizeX = s->sizeX;
  out->sizeY = s->sizeY;
}

// Returns the old kind so a caller can put it back; setting the same kind again leaves toolsValid
// alone.
int FillStyleSetKind(FillStyle* s, int kind) {
  int old = s->kind;
  if (old != kind) {
    s->kind = static_cast<uint8_t>(kind);
    s->toolsValid = 0;
  }
  return old;
}

int FillStyleSetPattern(FillStyle* s, int pattern) {
  int old = s->pattern;
  if (old != pattern) {
    s->pattern = static_cast<uint8_t>(pattern);
    s->toolsValid = 0;
  }
  return old;
}

COLORREF FillStyleSetColor(FillStyle* s, COLORREF color) {
  COLORREF old = s->color;
  if (old != color) {
    s->color = color;
    s->toolsValid = 0;
  }
  return old;
}

// The record sits behind two leading bytes in the dialog block, so it must fit in the remaining
// 32.
void FillStyleRecordFromDialog(const uint8_t dialog[34], FillStyleRecord* out) {
  std::memcpy(out, dialog + 2, sizeof *out);
}

void FillStyleRecordToDialog(const FillStyleRecord& record, uint8_t dialog[34]) {
  dialog[0] = dialog[1] = 0;
  std::memcpy(dialog + 2, &record, sizeof record);
}
