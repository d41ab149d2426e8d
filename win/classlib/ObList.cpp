/*
 * Keeps the list as linked nodes carved out of blocks, with unused nodes chained through their
 * next field as a free list. Adding takes a node from NewNode before any link of the list changes,
 * so an exception there leaves the chain intact. Single removals go through RemoveAt, which
 * unlinks the node and hands it to FreeNode. Blocks are released only when the list becomes empty
 * or is destroyed, so a position stays valid until its own element is removed.
 */
#include "win/classlib/ObList.h"

#include "win/classlib/Exceptions.h"

IMPLEMENT_DYNAMIC(CObList, CObject)

CObList::CObList(int block_size) : block_size_(block_size > 0 ? block_size : 10) {}

CObList::~CObList() {
  for (void* b : blocks_) win::Deallocate(b);
}

CObList::Node* CObList::NewNode(Node* prev, Node* next, CObject* p) {
  if (!free_) {
    blocks_.reserve(blocks_.size() + 1);  // may throw before the block exists
    auto* block = static_cast<Node*>(win::AllocateOrThrow(sizeof(Node) * static_cast<size_t>(block_size_)));
    blocks_.push_back(block);
    // Chained from the back so that nodes are handed out in address order: with a block size of 3
    // the free list runs block[0], block[1], block[2], null.
    for (int i = block_size_ - 1; i >= 0; --i) {
      block[i].next = free_;
      free_ = &block[i];
    }
  }
  Node* n = free_;
  // The free list must move on first, because the next line overwrites n->next.
  free_ = n->next;
  *n = Node{next, prev, p};
  ++count_;
  return n;
}

void CObList::FreeNode(Node* n) {
  n->next = free_;
  n->prev = nullptr;
  n->data = nullptr;
  free_ = n;
  // At zero no node is in use, and RemoveAt has already set head_ and tail_ to null, so nothing
  // points into the blocks any more.
  if (--count_ == 0) {
    // Back to nothing: the blocks go too.
    for (void* b : blocks_) win::Deallocate(b);
    blocks_.clear();
    free_ = nullptr;
  }
}

CObject* CObList::GetHead() const { return head_ ? head_->data : nullptr; }
CObject* CObList::GetTail() const { return tail_ ? tail_->data : nullptr; }

POSITION CObList::AddHead(CObject* p) {
  Node* n = NewNode(nullptr, head_, p);
  if (head_)
    head_->prev = n;
  else
    tail_ = n;
  head_ = n;
  return P(n);
}

POSITION CObList::AddTail(CObject* p) {
  Node* n = NewNode(tail_, nullptr, p);
  if (tail_)
    tail_->next = n;
  else
    head_ = n;
  tail_ = n;
  return P(n);
}

CObject* CObList::RemoveHead() {
  if (!head_) return nullptr;
  // The pointer is read first, since RemoveAt clears the node and may release its block.
  CObject* p = head_->data;
  RemoveAt(P(head_));
  return p;
}

CObject* CObList::RemoveTail() {
  if (!tail_) return nullptr;
  CObject* p = tail_->data;
  RemoveAt(P(tail_));
  return p;
}

void CObList::RemoveAll() {
  for (void* b : blocks_) win::Deallocate(b);
  blocks_.clear();
  head_ = tail_ = free_ = nullptr;
  count_ = 0;
}

POSITION CObList::GetHeadPosition() const { return P(head_); }
POSITION CObList::GetTailPosition() const { return P(tail_); }

CObject* CObList::GetNext(POSITION& pos) const {
  Node* n = N(pos);
  if (!n) return nullptr;
  // pos has moved on before the element is returned, so the caller may remove that element and
  // keep walking.
  pos = P(n->next);
  return n->data;
}

CObject* CObList::GetPrev(POSITION& pos) const {
  Node* n = N(pos);
  if (!n) return nullptr;
  pos = P(n->prev);
  return n->data;
}

CObject* CObList::GetAt(POSITION pos) const { return pos ? N(pos)->data : nullptr; }

void CObList::SetAt(POSITION pos, CObject* p) {
  if (pos) N(pos)->data = p;
}

void CObList::RemoveAt(POSITION pos) {
  Node* n = N(pos);
  if (!n) return;
  if (n->prev)
    n->prev->next = n->next;
  else
    head_ = n->next;
  if (n->next)
    n->next->prev = n->prev;
  else
    tail_ = n->prev;
  // This comes last: FreeNode overwrites the links read above and may release the memory that
  // holds n.
  FreeNode(n);
}

POSITION CObList::InsertBefore(POSITION pos, CObject* p) {
  Node* at = N(pos);
  if (!at) return AddHead(p);
  Node* n = NewNode(at->prev, at, p);
  if (at->prev)
    at->prev->next = n;
  else
    head_ = n;
  at->prev = n;
  return P(n);
}

POSITION CObList::InsertAfter(POSITION pos, CObject* p) {
  Node* at = N(pos);
  if (!at) return AddTail(p);
  Node* n = NewNode(at, at->next, p);
  if (at->next)
    at->next->prev = n;
  else
    tail_ = n;
  at->next = n;
  return P(n);
}

// The search begins after start_after, so passing the previous result back finds the next
// duplicate; a null start begins at the head.
POSITION CObList::Find(const CObject* p, POSITION start_after) const {
  for (Node* n = start_after ? N(start_after)->next : head_; n; n = n->next)
    if (n->data == p) return P(n);
  return nullptr;
}

// Walks from the head, so the cost grows with index; the first element is 0, and an index equal to
// the count answers null.
POSITION CObList::FindIndex(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  Node* n = head_;
  while (index--) n = n->next;
  return P(n);
}
