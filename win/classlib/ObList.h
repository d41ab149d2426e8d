// A doubly linked list of object pointers, walked by position. Nodes come
// in blocks (10 by default) from the class library's allocator; adding
// throws CMemoryException when memory runs short, leaving the list as it
// was. The list never owns the objects.
#pragma once

#include <vector>

#include "win/classlib/Object.h"

struct POSITIONTAG;
using POSITION = POSITIONTAG*;

class CObList : public CObject {
  DECLARE_DYNAMIC(CObList)

 public:
  explicit CObList(int block_size = 10);
  ~CObList() override;
  CObList(const CObList&) = delete;
  CObList& operator=(const CObList&) = delete;

  int GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  CObject* GetHead() const;  // null when empty
  CObject* GetTail() const;
  POSITION AddHead(CObject* p);
  POSITION AddTail(CObject* p);
  CObject* RemoveHead();  // null when empty
  CObject* RemoveTail();
  void RemoveAll();

  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  // Answers the element at pos and moves pos on (to null after the last).
  CObject* GetNext(POSITION& pos) const;
  CObject* GetPrev(POSITION& pos) const;
  CObject* GetAt(POSITION pos) const;
  void SetAt(POSITION pos, CObject* p);
  void RemoveAt(POSITION pos);
  POSITION InsertBefore(POSITION pos, CObject* p);  // a null pos adds at the head
  POSITION InsertAfter(POSITION pos, CObject* p);   // a null pos adds at the tail
  POSITION Find(const CObject* p, POSITION start_after = nullptr) const;
  POSITION FindIndex(int index) const;

 private:
  struct Node {
    Node* next;
    Node* prev;
    CObject* data;
  };
  Node* NewNode(Node* prev, Node* next, CObject* p);
  void FreeNode(Node* n);
  static Node* N(POSITION pos) { return reinterpret_cast<Node*>(pos); }
  static POSITION P(Node* n) { return reinterpret_cast<POSITION>(n); }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  Node* free_ = nullptr;
  int count_ = 0;
  int block_size_;
  std::vector<void*> blocks_;
};
