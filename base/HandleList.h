// A doubly linked list of 16-bit global handles kept in movable 6-byte global
// nodes. A list is the handle of its first node (0: empty); operations that
// may change the first node take a pointer to that variable. Nodes are
// locked only for each access, so a list never pins memory.
#pragma once

#include <cstdint>

#include "win/base.h"

#pragma pack(push, 1)
struct HandleListNode {
  uint16_t item;
  uint16_t next;
  uint16_t prev;
};
#pragma pack(pop)
static_assert(sizeof(HandleListNode) == 6);

// HandleListSelect flags.
constexpr UINT HLS_ADD = 1;     // append the item
constexpr UINT HLS_EMPTY = 2;   // empty the list first (items kept)
constexpr UINT HLS_REMOVE = 4;  // remove the item (ignored with HLS_ADD)

// The new node, or 0 when it cannot be allocated (the list is unchanged).
HGLOBAL HandleListAppend(HGLOBAL* head, HGLOBAL item);
// Removes the first node holding `item` and answers the first node after the
// removal (0 when empty or not found). Item 0 frees every node, not the items.
HGLOBAL HandleListRemove(HGLOBAL* head, HGLOBAL item);
// The selection-set update: see the flags above.
HGLOBAL HandleListSelect(HGLOBAL* head, HGLOBAL item, UINT flags);
// Frees every item's block, then every node. Answers 0.
HGLOBAL HandleListFreeAll(HGLOBAL* head);
// Appends every item from `source` on to `dest`. 0 after "Insufficient
// memory" when a node cannot be made; the items appended before stay.
int HandleListAppendAll(HGLOBAL* dest, HGLOBAL source);

HGLOBAL HandleListNext(HGLOBAL node);
HGLOBAL HandleListPrev(HGLOBAL node);
HGLOBAL HandleListItem(HGLOBAL node);
int HandleListSetItem(HGLOBAL node, HGLOBAL item);
// The first node from `node` on holding the item, or 0.
HGLOBAL HandleListFind(HGLOBAL node, HGLOBAL item);
HGLOBAL HandleListLast(HGLOBAL node);
int HandleListCount(HGLOBAL node);
// The item of the nth node (from 0), 0 past the end.
HGLOBAL HandleListNth(HGLOBAL node, int n);
// Position of the first node holding the item; the node count when absent
// (an empty list answers 1 for a non-zero item and 0 for item 0).
int HandleListIndexOf(HGLOBAL node, HGLOBAL item);
// The item after the first node holding `item`; item 0 gives the first item.
HGLOBAL HandleListItemAfter(const HGLOBAL* head, HGLOBAL item);
