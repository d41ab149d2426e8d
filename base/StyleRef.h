// One reference to an entry of a document's shared tables (fonts, number
// formats, line and fill styles, pictures), handed to a callback that may
// read, count or replace it. Built fresh for each reference.
#pragma once

#include <cstdint>

constexpr uint8_t kRefSet = 0x01;          // the owner's mask sets this field
constexpr uint8_t kRefWriteBack = 0x02;    // set by the callback: store the index back
constexpr uint8_t kRefFillPicture = 0x04;  // a picture reached through a fill style

struct StyleRef {
  uint8_t flags;
  uint8_t index;
  int16_t which;        // which reference of an axis; 0 otherwise
  const void* element;  // the axis's selected-element record it came through, or null
};

// Answers nonzero to go on, 0 to stop the whole visit.
using StyleRefCallback = int (*)(StyleRef* ref, void* context);
