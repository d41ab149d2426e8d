// A scoped lock of a global block: GlobalLock when made, GlobalUnlock when it
// goes out of scope, so that no path out of a function leaves a block locked.
#pragma once

#include "win/kernel/Memory.h"

// Locks a block as a record of type T (null when it cannot be locked).
template <class T>
class DataLock {
 public:
  explicit DataLock(HGLOBAL block) : block_(block), p_(nullptr) {
    if (block_) p_ = static_cast<T*>(GlobalLock(block_));
  }
  ~DataLock() {
    if (p_) GlobalUnlock(block_);
  }
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;
  explicit operator bool() const { return p_ != nullptr; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  T* get() const { return p_; }

 private:
  HGLOBAL block_;
  T* p_;
};
