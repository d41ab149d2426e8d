// Arrays of pointers that grow: an element count, a capacity and a growth
// step. Setting the element at the index equal to the count appends. The
// array never owns what its elements point to. Growth comes from the class
// library's allocator and throws CMemoryException when memory runs short;
// the array is unchanged then. Indexes outside the array read as null and
// are ignored by the calls that change one element.
#pragma once

#include "win/classlib/Object.h"

namespace win::classlib {

class PointerArray {
 public:
  PointerArray() = default;
  ~PointerArray();
  PointerArray(const PointerArray&) = delete;
  PointerArray& operator=(const PointerArray&) = delete;

  int GetSize() const { return size_; }
  int GetUpperBound() const { return size_ - 1; }
  // New elements are null. A growth step of -1 keeps the current one; 0 or
  // less (the initial state) means size / 8, at least 4 and at most 1,024.
  void SetSize(int size, int grow_by = -1);
  void RemoveAll();
  void* GetAt(int index) const { return index >= 0 && index < size_ ? data_[index] : nullptr; }
  void SetAt(int index, void* p) {
    if (index >= 0 && index < size_) data_[index] = p;
  }
  void*& ElementAt(int index);
  void SetAtGrow(int index, void* p);
  int Add(void* p);  // the new element's index
  void InsertAt(int index, void* p, int count = 1);
  void RemoveAt(int index, int count = 1);
  int GetCapacity() const { return capacity_; }

 private:
  void Reserve(int capacity);
  void** data_ = nullptr;
  void* scratch_ = nullptr;
  int size_ = 0;
  int capacity_ = 0;
  int grow_by_ = 0;
};

}  // namespace win::classlib

class CPtrArray : public CObject {
  DECLARE_DYNAMIC(CPtrArray)

 public:
  int GetSize() const { return a_.GetSize(); }
  int GetUpperBound() const { return a_.GetUpperBound(); }
  void SetSize(int size, int grow_by = -1) { a_.SetSize(size, grow_by); }
  void RemoveAll() { a_.RemoveAll(); }
  void* GetAt(int index) const { return a_.GetAt(index); }
  void SetAt(int index, void* p) { a_.SetAt(index, p); }
  void*& ElementAt(int index) { return a_.ElementAt(index); }
  void* operator[](int index) const { return a_.GetAt(index); }
  void*& operator[](int index) { return a_.ElementAt(index); }
  void SetAtGrow(int index, void* p) { a_.SetAtGrow(index, p); }
  int Add(void* p) { return a_.Add(p); }
  void InsertAt(int index, void* p, int count = 1) { a_.InsertAt(index, p, count); }
  void RemoveAt(int index, int count = 1) { a_.RemoveAt(index, count); }

 private:
  win::classlib::PointerArray a_;
};

class CObArray : public CObject {
  DECLARE_DYNAMIC(CObArray)

 public:
  int GetSize() const { return a_.GetSize(); }
  int GetUpperBound() const { return a_.GetUpperBound(); }
  void SetSize(int size, int grow_by = -1) { a_.SetSize(size, grow_by); }
  void RemoveAll() { a_.RemoveAll(); }
  CObject* GetAt(int index) const { return static_cast<CObject*>(a_.GetAt(index)); }
  void SetAt(int index, CObject* p) { a_.SetAt(index, p); }
  CObject*& ElementAt(int index) { return reinterpret_cast<CObject*&>(a_.ElementAt(index)); }
  CObject* operator[](int index) const { return GetAt(index); }
  CObject*& operator[](int index) { return ElementAt(index); }
  void SetAtGrow(int index, CObject* p) { a_.SetAtGrow(index, p); }
  int Add(CObject* p) { return a_.Add(p); }
  void InsertAt(int index, CObject* p, int count = 1) { a_.InsertAt(index, p, count); }
  void RemoveAt(int index, int count = 1) { a_.RemoveAt(index, count); }

 private:
  win::classlib::PointerArray a_;
};
