#include "docio/ClipboardText.h"

#include <cstring>

#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"

bool GetClipboardText(HGLOBAL* out, uint32_t* length) {
  *out = HGLOBAL();
  *length = 0;
  HGLOBAL data(GetClipboardData(CF_TEXT).value);
  DataLock<char> text{data};
  if (!text) return false;
  const size_t room = GlobalSize(data);
  const char* nul = static_cast<const char*>(std::memchr(text.get(), 0, room));
  const size_t n = nul ? static_cast<size_t>(nul - text.get()) : room;
  HGLOBAL copy = GlobalAlloc(GHND, static_cast<DWORD>(n + 1));
  if (!copy) {
    NoMemoryMessage();
    return false;
  }
  std::memcpy(DataLock<char>{copy}.get(), text.get(), n);
  *out = copy;
  *length = static_cast<uint32_t>(n);
  return true;
}
