// Page objects in a document file: an 88-byte object header, then a kind
// record of fixed size into which the kind data's stored fields are copied one
// by one (every other byte zero), then the lists and blocks the kind owns:
// text and runs, curve roles, overrides and processing parameters, picture
// data, group members.
#pragma once

#include <cstdint>

#include "docio/DocStream.h"
#include "base/TaggedRecord.h"
#include "win/base.h"

class ChartDoc;

constexpr int32_t kObjectHeaderSize = 88;
// Groups inside groups, at most this deep, in a file as in memory.
constexpr int kMaxStoredGroupDepth = 32;

// The size of a kind's record; 0 for a kind that has none.
int32_t KindRecordSize(int kind);

// Writes (or counts) the header and the kind part with its lists; *size is
// 88 + the kind part. 0 for an object that cannot be stored whole.
int WriteObjectRecord(DocStream* stream, HGLOBAL object, int32_t* size, int flags, int depth = 0);
// Writes (or counts) only the kind part, as gallery files store their graphs.
int WriteObjectKindPart(DocStream* stream, HGLOBAL object, int32_t* size, int flags);
// The kind part's size that the header carries; -1 when it cannot be written.
int32_t ObjectPartSize(HGLOBAL object, int depth = 0);

// Reads one record. A top-level object is inserted into the document's list
// in page order; a group member is only made. 0 after the failure's message.
HGLOBAL ReadPageObject(DocStream* stream, ChartDoc* doc, int topLevel, int flags, int depth = 0);
// A new object of the 88-byte header's kind on that page and layer, its
// frame from the header and its kind part read from the stream; not
// inserted. 0 for an unknown kind or after the failure's message.
HGLOBAL ReadObjectAfterHeader(DocStream* stream, ChartDoc* doc, const uint8_t* header, int page, int layer, int flags,
                              int depth = 0);
// Reads the kind part into a made object of the header's kind.
HGLOBAL ReadObjectRecord(DocStream* stream, ChartDoc* doc, HGLOBAL object, int flags, int depth = 0);

// The OLE side's part of an OLE object's record, filled when its library is
// started. Empty: an OLE object is refused on saving ("Failed to save file.")
// and one in a file is not reconnected ("Failed to reconnect link to server.").
struct OleRecordSlots {
  // Sets the record's OLE fields from the object (its name, the data size);
  // 0 when it cannot be stored.
  int (*prepare)(HGLOBAL object, const uint8_t* data, uint8_t* record) = nullptr;
  // Writes (or counts) the object's data after its record.
  int (*write)(DocStream* stream, HGLOBAL object, const uint8_t* data, int32_t* size, int flags) = nullptr;
  // Loads the object from its record, whose name is ours, and the data after
  // it; 0 after its own message.
  int (*read)(DocStream* stream, ChartDoc* doc, HGLOBAL object, uint8_t* data, const uint8_t* record,
              int flags) = nullptr;
};
OleRecordSlots& AppOleRecordSlots();

// A read (or converted) kind record copied into the kind data: every kind
// but the curve cleared first; fixed texts ended, defaults set.
void CopyRecordIntoKindData(int kind, const uint8_t* record, uint8_t* data);

// The text and run blocks of stored text; counts of 0 are absent blocks.
int WriteTextBlocks(DocStream* stream, const TextData& text, int32_t* size, int flags);
int ReadTextBlocks(DocStream* stream, TextData* text, int flags);

// A copy of the object through its record, in memory: not inserted.
HGLOBAL CloneObjectThroughRecord(ChartDoc* doc, HGLOBAL object);
// Page objects are cloned through their records from now on.
void RegisterObjectRecords();
