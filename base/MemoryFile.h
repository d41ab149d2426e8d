// A file read whole into one zero-filled global block (one byte longer than
// the file, so the contents end in a NUL) and read back like a stream.
#pragma once

#include <cstdint>

#include "win/base.h"
#include "win/classlib/Object.h"

class CMemoryFile : public CObject {
  DECLARE_DYNAMIC(CMemoryFile)

 public:
  // Reads `path` (nothing when null), showing status string `status_id`
  // meanwhile when it is not 0. Failures show their message and leave
  // failed() true.
  explicit CMemoryFile(const char* path = nullptr, UINT status_id = 0);
  ~CMemoryFile() override;
  CMemoryFile(const CMemoryFile&) = delete;
  CMemoryFile& operator=(const CMemoryFile&) = delete;

  // Copies `count` bytes from the position and advances it: 1, or 0 (nothing
  // copied) when fewer remain.
  int MemoryFileRead(void* dest, DWORD count);
  // 1 for a position up to the size; a negative one sets 0, a larger one the
  // size, and both answer 0.
  int MemoryFileSeek(int32_t position);
  // Advances to the next occurrence of `text` (ASCII case ignored) from the
  // position; the size when there is none. Answers the position.
  DWORD MemoryFileFind(const char* text, int length);

  DWORD position() const { return position_; }
  DWORD size() const { return size_; }
  HGLOBAL handle() const { return handle_; }
  const uint8_t* data() const { return data_; }
  bool failed() const { return failed_; }

 private:
  void MemoryFileLoad(const char* path, UINT status_id);
  void MemoryFileFree();

  DWORD position_ = 0;
  DWORD size_ = 0;
  HGLOBAL handle_;
  uint8_t* data_ = nullptr;
  bool failed_ = true;
};
