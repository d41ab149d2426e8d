/*
 * Implements the string on top of a std::string, s_. Operations that may lengthen the text run
 * inside Grow, which checks for an injected fault before doing the work and translates the
 * standard library's exceptions. Shortening and changing case work in place and skip Grow.
 */
#include "win/classlib/String.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "win/base/Cp1252.h"
#include "win/classlib/Exceptions.h"

namespace {
// Every change that may allocate passes here, so fault injection reaches it
// and the real allocator's failure becomes the class library's exception.
template <class F>
void Grow(F&& f) {
  win::ThrowIfNewFails();
  try {
    f();
  } catch (const std::bad_alloc&) {
    throw CMemoryException();
  } catch (const std::length_error&) {
    throw CMemoryException();
  }
}
}  // namespace

CString::CString(LPCSTR text) {
  if (text) Grow([&] { s_ = text; });
}

CString::CString(const CString& other) { Grow([&] { s_ = other.s_; }); }

CString& CString::operator=(const CString& other) {
  if (this != &other) Grow([&] { s_ = other.s_; });
  return *this;
}

CString& CString::operator=(LPCSTR text) {
  // The copy is complete before s_ is replaced, so text may point into this very string, and a
  // failure keeps the old contents.
  Grow([&] { s_ = text ? std::string(text) : std::string(); });
  return *this;
}

CString& CString::operator+=(LPCSTR text) {
  if (text) Grow([&] { s_ += text; });
  return *this;
}

CString& CString::operator+=(char c) {
  Grow([&] { s_ += c; });
  return *this;
}

CString operator+(const CString& a, LPCSTR b) {
  CString r(a);
  r += b;
  return r;
}

int CString::Compare(LPCSTR other) const {
  int r = std::strcmp(s_.c_str(), other ? other : "");
  // Reduces the result to exactly -1, 0 or 1, as strcmp promises only the sign. A null argument
  // compares as an empty string.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(LPCSTR other) const {
  int r = win::Cp1252CompareNoCase(s_, other ? other : "");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

CString CString::Left(int count) const { return Mid(0, std::clamp(count, 0, GetLength())); }

CString CString::Mid(int first, int count) const {
  int len = GetLength();
  first = std::clamp(first, 0, len);
  // A negative count means the rest: Mid(2) of "hello" takes 3 characters, "llo". Comparing with
  // len - first avoids overflow in first + count.
  if (count < 0 || count > len - first) count = len - first;
  // Passing through c_str() ends the result at the first NUL inside the range.
  return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)).c_str());
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  // Right(2) of "hello" becomes Mid(3), "lo".
  return Mid(GetLength() - count);
}

int CString::Find(char c) const {
  size_t at = s_.find(c);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR sub) const {
  if (!sub) return -1;
  size_t at = s_.find(sub);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() {
  for (char& c : s_) c = static_cast<char>(win::Cp1252Upper(static_cast<uint8_t>(c)));
}

void CString::MakeLower() {
  for (char& c : s_) c = static_cast<char>(win::Cp1252Lower(static_cast<uint8_t>(c)));
}

LPSTR CString::GetBuffer(int min_length) {
  // The length itself becomes min_length, padded with NULs, until ReleaseBuffer sets it again.
  if (min_length > GetLength()) Grow([&] { s_.resize(static_cast<size_t>(min_length)); });
  return s_.data();
}

void CString::ReleaseBuffer(int length) {
  // A given length is capped at the current size, so this call can only shorten the string and
  // needs no Grow.
  size_t n = length < 0 ? std::strlen(s_.c_str()) : std::min(static_cast<size_t>(length), s_.size());
  s_.resize(n);
}
