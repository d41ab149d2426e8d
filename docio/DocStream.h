// The one byte stream every stored form is written to and read from: a file,
// a block of memory, or only a count of the bytes a writer would write. The
// mode travels with every call so that one writer can first measure a form,
// then fill a block of exactly that size.
#pragma once

#include <cstdint>

#include "win/base.h"

// Mode flags of every stream call. Writers test memory first, then file, and
// anything else only counts; readers and seeks take all but memory as a file.
constexpr int kStreamMemory = 1;
constexpr int kStreamFile = 2;
constexpr int kStreamCount = 4;

// A cursor into a locked block, bounded by the block's end.
struct MemCursor {
  uint8_t* next = nullptr;
  uint8_t* end = nullptr;
};

// The version the document files written now carry.
constexpr long kDocVersion = 300001;

struct DocStream {
  HFILE file = HFILE();  // file mode: open, positioned at the next byte
  MemCursor memory;      // memory mode
  const char* name = nullptr;  // the file's name, shown under a read failure
  long version = kDocVersion;  // of the file being read
};

// Reads above this many bytes go through the huge read call.
constexpr int32_t kStreamSmallRead = 30591;
// Writes of this many bytes or more go through the huge write call.
constexpr int32_t kStreamHugeWrite = 32767;

// 1 when all `count` bytes were read; a shortfall shows "Unexpected
// end-of-file encountered!" once, with the stream's name under it.
int StreamRead(DocStream* stream, void* buffer, int32_t count, int flags);
// 1 when all were written (or counted); a short file write shows
// "Insufficient disk space for file.".
int StreamWrite(DocStream* stream, const void* buffer, int32_t count, int flags);
// Skips `count` bytes forward; a negative count fails.
int StreamSeek(DocStream* stream, int32_t count, int flags);

// The bytes left after the position: in a block, to its end; in a file, to
// the file's end (the position stays).
int64_t StreamRemaining(const DocStream* stream, int flags);

// Bytes copied and the cursor advanced; 0 for a count of 0 or a range that
// leaves the block.
int32_t MemStreamRead(MemCursor* cursor, void* buffer, int32_t count);
int32_t MemStreamWrite(MemCursor* cursor, const void* buffer, int32_t count);

// StreamWrite in the form the style pools' writers call.
int DocStreamWriter(void* stream, const void* buffer, long count, int flags);

namespace docio::testing {
// Counts of the platform calls the file mode made since the last reset.
struct StreamCallCounts {
  int lread = 0, hread = 0, lwrite = 0, hwrite = 0;
};
StreamCallCounts& StreamCalls();
}  // namespace docio::testing
