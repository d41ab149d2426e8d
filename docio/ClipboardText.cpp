/*
 * Copies CF_TEXT out of the open clipboard into a block of its own, with ClipboardBlockText
 * bounding the search for the end by the block's size.
 */
#include "docio/ClipboardText.h"

#include <cstring>

#include "base/MessageBox.h"
#include "win/kernel/DataLock.h"
#include "win/user/Clipboard.h"

std::string ClipboardBlockText(HGLOBAL block) {
  DataLock<const char> text{block};
  if (!text) return {};
  const size_t room = GlobalSize(block);
  const char* nul = static_cast<const char*>(std::memchr(text.get(), 0, room));
  return std::string(text.get(), nul ? static_cast<size_t>(nul - text.get()) : room);
}

bool GetClipboardText(HGLOBAL* out, uint32_t* length) {
  *out = HGLOBAL();
  *length = 0;
  HGLOBAL data(GetClipboardData(CF_TEXT).value);
  if (!DataLock<const char>{data}) return false;
  const std::string text = ClipboardBlockText(data);
  // GHND zeroes the block, so the extra byte already is the closing NUL: "abc" takes 4 bytes and
  // reports length 3.
  HGLOBAL copy = GlobalAlloc(GHND, static_cast<DWORD>(text.size() + 1));
  if (!copy) {
    NoMemoryMessage();
    return false;
  }
  std::memcpy(DataLock<char>{copy}.get(), text.data(), text.size());
  *out = copy;
  *length = static_cast<uint32_t>(text.size());
  return true;
}
