/*
 * Loads a whole file into one locked global block when the object is built, then serves reads,
 * seeks and caseless searches from it by moving a single position. Loading clears the failed flag
 * only as its last step, and both the read and the search test that flag before they touch the
 * data. The position stays between 0 and the size, which the subtractions of position from size
 * rely on.
 */
#include "base/MemoryFile.h"

#include <cstring>

#include "res/misc.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "win/kernel.h"
#include "win/user.h"
#include "win/user/MessageBox.h"

namespace {

// Positions are signed 32-bit: a larger file cannot be read whole.
constexpr LONG kMaxFileBytes = 0x7FFFFFFE;

char LowerAscii(uint8_t c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

}  // namespace

IMPLEMENT_DYNAMIC(CMemoryFile, CObject)

CMemoryFile::CMemoryFile(const char* path, UINT status_id) { MemoryFileLoad(path, status_id); }

CMemoryFile::~CMemoryFile() { MemoryFileFree(); }

void CMemoryFile::MemoryFileLoad(const char* path, UINT status_id) {
  if (!path) return;
  HWND frame = AppMessageWindows().frame;
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) {
    MessageBoxId(frame, MB_ICONWARNING, IDS_CANNOT_OPEN, path);
    return;
  }
  // Origin 2 seeks to the end, which yields the length; the second seek must land on 0 so that the
  // read starts at the first byte.
  LONG length = _llseek(file, 0, 2);
  if (length < 0 || length > kMaxFileBytes || _llseek(file, 0, 0) != 0) {
    _lclose(file);
    MessageBoxId(frame, MB_ICONWARNING, IDS_CANNOT_OPEN, path);
    return;
  }
  // A 10-byte file takes 11 zeroed bytes, so data_[10] stays 0; an empty file still gets a block
  // of one byte.
  HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(length) + 1);
  if (!block) {
    _lclose(file);
    NoMemoryMessage();
    return;
  }
  handle_ = block;
  data_ = static_cast<uint8_t*>(GlobalLock(block));
  size_ = static_cast<DWORD>(length);
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  if (status_id) ShowStatusId(status_id);
  LONG got = _hread(file, data_, length);
  _lclose(file);
  SetCursor(old);
  if (got != length) {
    MessageBoxId(frame, MB_ICONWARNING, IDS_UNEXPECTED_EOF);
    return;
  }
  ShowStatusId(0);
  failed_ = false;
}

void CMemoryFile::MemoryFileFree() {
  if (!handle_) return;
  GlobalUnlock(handle_);
  GlobalFree(handle_);
  handle_ = HGLOBAL();
  data_ = nullptr;
}

int CMemoryFile::MemoryFileRead(void* dest, DWORD count) {
  // Compared as what remains, so that a huge count cannot wrap.
  if (failed_ || count > size_ - position_) return 0;
  if (count) std::memcpy(dest, data_ + position_, count);
  position_ += count;
  return 1;
}

int CMemoryFile::MemoryFileSeek(int32_t position) {
  if (position < 0) {
    position_ = 0;
    return 0;
  }
  if (static_cast<DWORD>(position) > size_) {
    position_ = size_;
    return 0;
  }
  position_ = static_cast<DWORD>(position);
  return 1;
}

// A match at the current position counts, so a repeated search must first move past the last hit.
DWORD CMemoryFile::MemoryFileFind(const char* text, int length) {
  if (length <= 0 || failed_) return position_;
  const auto n = static_cast<DWORD>(length);
  const char first = LowerAscii(static_cast<uint8_t>(text[0]));
  for (; position_ < size_; ++position_) {
    // With 3 bytes left and n = 5 no match fits, and comparing would run past the data. The loop
    // still goes on to the size, the answer for no match.
    if (LowerAscii(data_[position_]) != first || size_ - position_ < n) continue;
    DWORD i = 1;
    while (i < n && LowerAscii(data_[position_ + i]) == LowerAscii(static_cast<uint8_t>(text[i]))) ++i;
    if (i == n) break;
  }
  return position_;
}
