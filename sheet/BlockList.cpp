/*
 * Keeps doubly linked lists of data records, each in a locked global block of its own. BlockNew
 * makes a loose node with index 0; the append, insert and copy functions link it and number it.
 * Inserting before other nodes or removing one shifts the indexes that follow, because
 * BlockListFind and BlockListCopy rely on ascending order. A node lives until BlockListRemove or
 * BlockListFree gives its block back.
 */
#include "sheet/BlockList.h"

#include <cstring>

namespace {

void Renumber(BlockNode* from, int delta) {
  for (BlockNode* n = from; n; n = n->next) n->index = static_cast<int16_t>(n->index + delta);
}

// The handle lies inside the block being freed, so it is read first; the one unlock matches the
// one lock in BlockNew.
void FreeNode(BlockNode* node) {
  HGLOBAL own = node->own;
  GlobalUnlock(own);
  GlobalFree(own);
}

}  // namespace

BlockNode* BlockNew(const void* data, uint32_t size) {
  // Header, data and one terminating zero byte.
  uint64_t bytes = uint64_t(sizeof(BlockNode)) + size + 1;
  // Summed in 64 bits, since a size near 4 GB would otherwise wrap to a small block that the copy
  // overruns.
  if (bytes > 0xFFFFFFFFu) return nullptr;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes));
  if (!h) return nullptr;
  auto* node = static_cast<BlockNode*>(GlobalLock(h));
  if (!node) {
    GlobalFree(h);
    return nullptr;
  }
  node->own = h;
  node->index = 0;
  node->next = nullptr;
  node->previous = nullptr;
  node->size = size;
  if (data && size) std::memcpy(node->Data(), data, size);
  return node;
}

// The stored size is the limit and shrinks with the data: a node cut from 10 bytes to 4 refuses 6
// afterwards.
bool BlockSetData(BlockNode* node, const void* data, uint32_t size) {
  if (!node || size > node->size) return false;
  if (data && size) std::memmove(node->Data(), data, size);
  node->Data()[size] = 0;
  node->size = size;
  return true;
}

BlockNode* BlockListAppend(BlockListHead* head, const void* data, uint32_t size) {
  BlockNode* node = BlockNew(data, size);
  if (!node) return nullptr;
  if (!*head) {
    *head = node;
    return node;
  }
  BlockNode* last = BlockLast(*head);
  last->next = node;
  node->previous = last;
  node->index = static_cast<int16_t>(last->index + 1);
  return node;
}

BlockNode* BlockListInsertFront(BlockListHead* head, const void* data, uint32_t size) {
  BlockNode* node = BlockNew(data, size);
  if (!node) return nullptr;
  node->next = *head;
  if (*head) {
    (*head)->previous = node;
    Renumber(*head, 1);
  }
  *head = node;
  return node;
}

BlockNode* BlockListInsertAfter(BlockListHead* head, BlockNode* node, const void* data, uint32_t size) {
  if (!*head || !node) return BlockListInsertFront(head, data, size);
  BlockNode* fresh = BlockNew(data, size);
  if (!fresh) return nullptr;
  if (!node->next) {
    // After the last node: linked in place, without a walk from the head.
    node->next = fresh;
    fresh->previous = node;
    fresh->index = static_cast<int16_t>(node->index + 1);
    return fresh;
  }
  BlockNode* after = node->next;
  fresh->previous = node;
  fresh->next = after;
  node->next = fresh;
  after->previous = fresh;
  fresh->index = static_cast<int16_t>(node->index + 1);
  // Inserting after index 1 of 0, 1, 2 gives the new node 2 and moves the old 2 to 3.
  Renumber(after, 1);
  return fresh;
}

BlockNode* BlockListRemove(BlockListHead* head, BlockNode* node) {
  // The walk back to the first node proves membership; unlinking another list's first node would
  // overwrite this head. Null means refused or nothing followed.
  if (!head || !*head || !node || BlockFirst(node) != *head) return nullptr;
  BlockNode* after = node->next;
  if (node->previous)
    node->previous->next = after;
  else
    *head = after;
  if (after) {
    after->previous = node->previous;
    Renumber(after, -1);
  }
  FreeNode(node);
  return after;
}

BlockNode* BlockFirst(BlockNode* node) {
  if (!node) return nullptr;
  while (node->previous) node = node->previous;
  return node;
}

BlockNode* BlockLast(BlockNode* node) {
  if (!node) return nullptr;
  while (node->next) node = node->next;
  return node;
}

int CountLinkedNodes(const BlockNode* node) {
  int n = 0;
  for (; node; node = node->next) ++n;
  return n;
}

// May start at any node: walks forward, then back, and gives null when it runs off an end.
BlockNode* BlockListFind(BlockNode* node, int index) {
  while (node && node->index < index) node = node->next;
  while (node && node->index > index) node = node->previous;
  return node && node->index == index ? node : nullptr;
}

BlockNode* BlockListCopy(BlockNode* first, int from, int to) {
  BlockListHead copy = nullptr;
  BlockNode* last = nullptr;
  for (BlockNode* n = first; n; n = n->next) {
    if (n->index < from) continue;
    if (to != -1 && n->index > to) break;
    BlockNode* fresh = BlockNew(n->Data(), n->size);
    // Null stands both for a failed allocation, after the partial copy is freed, and for no node
    // in the interval.
    if (!fresh) {
      BlockListFree(&copy);
      return nullptr;
    }
    if (last) {
      last->next = fresh;
      fresh->previous = last;
      fresh->index = static_cast<int16_t>(last->index + 1);
    } else {
      copy = fresh;
    }
    last = fresh;
  }
  return copy;
}

void BlockListFree(BlockListHead* head) {
  if (!head) return;
  BlockNode* n = *head;
  while (n) {
    BlockNode* after = n->next;
    FreeNode(n);
    n = after;
  }
  *head = nullptr;
}
