// Block lists: doubly linked lists of records, each node its own global block
// locked for its whole life, so a node is reached by a plain pointer. Nodes
// carry a running index (0, 1, 2 ... along the next links).
#pragma once

#include <cstdint>

#include "win/kernel.h"

struct BlockNode {
  HGLOBAL own;         // the node's block (to unlock and free it)
  int16_t index;       // position in the list
  BlockNode* next;     // null at the end
  BlockNode* previous; // null at the front
  uint32_t size;       // data bytes

  uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(this + 1); }
  template <class T>
  T* As() { return reinterpret_cast<T*>(Data()); }
  template <class T>
  const T* As() const { return reinterpret_cast<const T*>(Data()); }
};

// A list is named by its head: the first node, null when empty.
using BlockListHead = BlockNode*;

BlockNode* BlockNew(const void* data, uint32_t size);
bool BlockSetData(BlockNode* node, const void* data, uint32_t size);
BlockNode* BlockListAppend(BlockListHead* head, const void* data, uint32_t size);
BlockNode* BlockListInsertAfter(BlockListHead* head, BlockNode* node, const void* data, uint32_t size);
BlockNode* BlockListInsertFront(BlockListHead* head, const void* data, uint32_t size);
// Removes a node of this list; answers the node that followed it.
BlockNode* BlockListRemove(BlockListHead* head, BlockNode* node);
BlockNode* BlockFirst(BlockNode* node);
BlockNode* BlockLast(BlockNode* node);
int CountLinkedNodes(const BlockNode* node);
BlockNode* BlockListFind(BlockNode* node, int index);
// Copies of the nodes whose indexes lie in [from, to] (to -1: the end), re-indexed from 0.
BlockNode* BlockListCopy(BlockNode* first, int from, int to);
void BlockListFree(BlockListHead* head);
