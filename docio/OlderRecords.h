// Chart files written before version 300000: a 2090-byte header converted
// into the current one, object headers of 4 or 8 bytes, and kind records of
// their older sizes with a 100-byte attribute block and a 20-byte view block,
// each converted into the current record before the common copy. Read only.
#pragma once

#include <cstdint>

#include "docio/DocStream.h"
#include "win/base.h"

class ChartDoc;

constexpr long kFirstCurrentVersion = 300000;
constexpr int32_t kOldDocHeaderSize = 2090;
constexpr int32_t kOldSheetNameSize = 136;
constexpr int32_t kOldPictureRecordSize = 16;
constexpr int32_t kOldFontRecordSize = 52;
constexpr int32_t kOldLegacyRecordSize = 1252;

inline bool IsOlderVersion(long version) { return version < kFirstCurrentVersion; }

// The older header (its window-record fields settled first) as a current
// 1390-byte header; every field the older one lacks is zero.
void ConvertOldHeader(uint8_t* old, uint8_t* header);

// The size of an object header of this version: 4, 8 or 88 bytes.
int32_t ObjectHeaderSize(long version);
// The kind record's size in a file of this older version; 0 for a kind the
// version has no record for.
int32_t OlderKindRecordSize(int kind, long version);

// Reads an older kind record and its pieces into a made object: the record
// converted into the current one (fonts, number formats and styles found or
// added in the document), copied into the kind data, then the pieces in
// their older forms. 0 after the failure's message.
int ReadOlderKindPart(DocStream* stream, ChartDoc* doc, HGLOBAL object, int flags, int depth);
