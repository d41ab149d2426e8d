/*
 * Moves bytes between callers and a file or a bounded memory block, or merely accepts them when a
 * writer is counting. The mode flags of each call pick the branch, while the position lives in the
 * DocStream's cursor or in the file handle, so successive calls continue where the last one ended.
 * Failed transfers show their message here, and callers need only pass the 0 on.
 */
#include "docio/DocStream.h"

#include <cstring>

#include "res/misc.h"
#include "base/MessageBox.h"
#include "win/kernel.h"

namespace docio::testing {
StreamCallCounts& StreamCalls() {
  static StreamCallCounts counts;
  return counts;
}
}  // namespace docio::testing

namespace {

using docio::testing::StreamCalls;

// Returns 0 so that a reader can warn and fail in one statement. The stream may be null; the
// warning then has no name.
int ShortRead(const DocStream* stream) {
  WarningIdNamed(IDS_UNEXPECTED_EOF, stream ? stream->name : nullptr);
  return 0;
}

// A partial transfer counts as failure; the file position has then still moved.
bool ReadFile(HFILE file, void* buffer, int32_t count) {
  if (count > kStreamSmallRead) {
    ++StreamCalls().hread;
    return _hread(file, buffer, count) == count;
  }
  ++StreamCalls().lread;
  return _lread(file, buffer, static_cast<UINT>(count)) == static_cast<UINT>(count);
}

bool WriteFile(HFILE file, const void* buffer, int32_t count) {
  if (count >= kStreamHugeWrite) {
    ++StreamCalls().hwrite;
    return _hwrite(file, buffer, count) == count;
  }
  ++StreamCalls().lwrite;
  return _lwrite(file, buffer, static_cast<UINT>(count)) == static_cast<UINT>(count);
}

}  // namespace

int32_t MemStreamRead(MemCursor* cursor, void* buffer, int32_t count) {
  // Compares with the space left instead of advancing the pointer first, so a large count cannot
  // carry it past the end. On refusal nothing is copied and the cursor stays.
  if (!cursor || count <= 0 || !cursor->next || count > cursor->end - cursor->next) return 0;
  std::memcpy(buffer, cursor->next, static_cast<size_t>(count));
  cursor->next += count;
  return count;
}

int32_t MemStreamWrite(MemCursor* cursor, const void* buffer, int32_t count) {
  if (!cursor || count <= 0 || !cursor->next || count > cursor->end - cursor->next) return 0;
  std::memcpy(cursor->next, buffer, static_cast<size_t>(count));
  cursor->next += count;
  return count;
}

int StreamRead(DocStream* stream, void* buffer, int32_t count, int flags) {
  if (!stream || count < 0) return 0;
  if (count == 0) return 1;
  if (flags & kStreamMemory) {
    if (MemStreamRead(&stream->memory, buffer, count) != count) return ShortRead(stream);
    return 1;
  }
  // An unopened handle fails without a message, unlike a read that comes up short.
  if (stream->file == HFILE() || stream->file == HFILE_ERROR) return 0;
  if (!ReadFile(stream->file, buffer, count)) return ShortRead(stream);
  return 1;
}

int StreamWrite(DocStream* stream, const void* buffer, int32_t count, int flags) {
  if (count < 0) return 0;
  if (count == 0) return 1;
  if (flags & kStreamMemory) {
    // Counting needs no stream, so null is refused just in the modes that use one.
    if (!stream) return 0;
    // The block was sized by a counting pass of the same writer.
    MemStreamWrite(&stream->memory, buffer, count);
    return 1;
  }
  if (flags & kStreamFile) {
    if (!stream || stream->file == HFILE() || stream->file == HFILE_ERROR) return 0;
    if (!WriteFile(stream->file, buffer, count)) {
      WarningId(IDS_NO_DISK_SPACE);
      return 0;
    }
  }
  return 1;
}

int StreamSeek(DocStream* stream, int32_t count, int flags) {
  if (count < 0) return 0;
  if (count == 0) return 1;
  if (!stream) return 0;
  if (flags & kStreamMemory) {
    MemCursor& m = stream->memory;
    if (!m.next || count > m.end - m.next) return ShortRead(stream);
    m.next += count;
    return 1;
  }
  _llseek(stream->file, count, 1);
  return 1;
}

int64_t StreamRemaining(const DocStream* stream, int flags) {
  if (!stream) return 0;
  if (flags & kStreamMemory) return stream->memory.next ? stream->memory.end - stream->memory.next : 0;
  LONG at = _llseek(stream->file, 0, 1);
  LONG end = _llseek(stream->file, 0, 2);
  // Finding the end moved the file pointer; this puts it back for the next read.
  _llseek(stream->file, at, 0);
  return at < 0 || end < at ? 0 : end - at;
}

int DocStreamWriter(void* stream, const void* buffer, long count, int flags) {
  // The pool writers count in long, which may be wider than the 32 bits StreamWrite takes.
  if (count > INT32_MAX) return 0;
  return StreamWrite(static_cast<DocStream*>(stream), buffer, static_cast<int32_t>(count), flags);
}
