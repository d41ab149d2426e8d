// Inside the page-object records: the pieces that follow a kind record (text
// blocks, curve lists, picture data, group members, OLE data) and the fields
// of the record that count them.
#pragma once

#include <cstdint>

#include "docio/DocStream.h"
#include "win/base.h"

class ChartDoc;

struct KindPieces {
  // Sets the record's own counts and sizes from the object; 0 when the object
  // cannot be stored.
  int (*prepare)(HGLOBAL object, const uint8_t* data, uint8_t* record);
  // Writes what follows the record.
  int (*write)(DocStream* stream, HGLOBAL object, const uint8_t* data, int32_t* size, int flags, int depth);
  // Reads it back into the object, after the record's fields.
  int (*read)(DocStream* stream, ChartDoc* doc, HGLOBAL object, uint8_t* data, const uint8_t* record, int flags,
              int depth);
};
// The pieces of a kind; null members for a kind with none.
const KindPieces& PiecesOfKind(int kind);

// A new zero-filled block of `count` bytes read from the stream; 0 after the
// failure's message.
HGLOBAL ReadBlock(DocStream* stream, int32_t count, int flags);
// Bounds a count read from a file by the bytes left: 0 shows the end-of-file
// box.
int FitsInStream(DocStream* stream, int64_t bytes, int flags);
