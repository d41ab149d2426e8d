// The class library's string: one byte per character (cp1252), always
// terminated. Growing it takes memory from the class library's allocator
// and throws CMemoryException when that fails, leaving the string as it was.
#pragma once

#include <string>

#include "win/base.h"

class CString {
 public:
  CString() = default;
  CString(LPCSTR text);  // null is empty
  CString(const CString& other);
  CString& operator=(const CString& other);
  CString& operator=(LPCSTR text);

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  operator LPCSTR() const { return s_.c_str(); }
  char GetAt(int index) const { return index >= 0 && index < GetLength() ? s_[index] : '\0'; }
  char operator[](int index) const { return GetAt(index); }

  CString& operator+=(LPCSTR text);
  CString& operator+=(char c);
  friend CString operator+(const CString& a, LPCSTR b);

  int Compare(LPCSTR other) const;         // byte order
  int CompareNoCase(LPCSTR other) const;   // without regard to case (cp1252)
  friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
  friend bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }

  // Counts are clamped to the string.
  CString Left(int count) const;
  CString Mid(int first, int count = -1) const;
  CString Right(int count) const;
  int Find(char c) const;  // -1 when absent
  int Find(LPCSTR sub) const;
  void MakeUpper();
  void MakeLower();

  // A buffer of at least min_length bytes (and the NUL) holding the text, to
  // write into; ReleaseBuffer takes the new length (-1: up to the first NUL).
  LPSTR GetBuffer(int min_length);
  void ReleaseBuffer(int length = -1);

 private:
  std::string s_;
};
