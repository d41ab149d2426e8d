// An RCDATA table of the program's resources, locked while this value lives;
// its rows are read only within its size.
#pragma once

#include <cstddef>

#include "win/kernel.h"
#include "win/user.h"

class LockedResource {
 public:
  explicit LockedResource(int id) {
    HRSRC found = FindResource(HINSTANCE(), MAKEINTRESOURCE(id), RT_RCDATA);
    if (!found) return;
    size_ = SizeofResource(HINSTANCE(), found);
    handle_ = LoadResource(HINSTANCE(), found);
    if (handle_) bytes_ = LockResource(handle_);
  }
  ~LockedResource() {
    if (!handle_) return;
    if (bytes_) UnlockResource(handle_);
    FreeResource(handle_);
  }
  LockedResource(const LockedResource&) = delete;
  LockedResource& operator=(const LockedResource&) = delete;
  explicit operator bool() const { return bytes_ != nullptr; }
  template <typename T>
  const T* Rows() const {
    return static_cast<const T*>(bytes_);
  }
  template <typename T>
  size_t Count() const {
    return bytes_ ? size_ / sizeof(T) : 0;
  }

 private:
  HGLOBAL handle_{};
  const void* bytes_ = nullptr;
  size_t size_ = 0;
};
