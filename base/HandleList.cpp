// The node walks of HandleList. Every walk ends at the list's end or at the
// first node whose item is 0.
#include "base/HandleList.h"

#include <cstring>

#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Hands out a copy, so no lock is held while the caller follows a link or frees the node. The
// false answer for handle 0 is what ends the walks below.
bool ReadNode(HGLOBAL node, HandleListNode* out) {
  DataLock<const HandleListNode> p(node);
  if (!p) return false;
  std::memcpy(out, p.get(), sizeof *out);
  return true;
}

bool WriteNode(HGLOBAL node, const HandleListNode& in) {
  DataLock<HandleListNode> p(node);
  if (!p) return false;
  std::memcpy(p.get(), &in, sizeof in);
  return true;
}

// Changes a copy and writes it back whole; the node is locked once for reading and once for
// writing, not while change runs.
template <class F>
bool UpdateNode(HGLOBAL node, F&& change) {
  HandleListNode n;
  if (!ReadNode(node, &n)) return false;
  change(n);
  return WriteNode(node, n);
}

// The node that really ends the chain, whatever its items.
HGLOBAL TailNode(HGLOBAL node) {
  HandleListNode n;
  while (ReadNode(node, &n) && n.next) node = HGLOBAL(n.next);
  return node;
}

// The tail of the list appended to last, so that building a list is linear.
// Any removal forgets it; it is checked before use.
struct TailCache {
  // Names the list that the cached tail belongs to by its first node; appending to another list
  // replaces the entry.
  uint16_t head = 0;
  uint16_t tail = 0;
} g_tail;

HGLOBAL CachedTail(HGLOBAL head) {
  HandleListNode n;
  // The cached tail counts only when it belongs to this list, can still be read and has no next
  // node. Otherwise the chain is walked from its head.
  if (g_tail.head == head.Word() && ReadNode(HGLOBAL(g_tail.tail), &n) && !n.next) return HGLOBAL(g_tail.tail);
  return head ? TailNode(head) : HGLOBAL();
}

// Takes n as read before the change, so both neighbours are known while they are joined to each
// other. The node is freed last, and the cache is dropped because it may name this node as head or
// tail.
void Unlink(HGLOBAL* head, HGLOBAL node, const HandleListNode& n) {
  if (n.prev) UpdateNode(HGLOBAL(n.prev), [&](HandleListNode& p) { p.next = n.next; });
  if (n.next) UpdateNode(HGLOBAL(n.next), [&](HandleListNode& p) { p.prev = n.prev; });
  if (*head == node) *head = HGLOBAL(n.next);
  g_tail = {};
  GlobalFree(node);
}

}  // namespace

HGLOBAL HandleListAppend(HGLOBAL* head, HGLOBAL item) {
  HGLOBAL node = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(HandleListNode));
  if (!node) return HGLOBAL();
  HGLOBAL last = CachedTail(*head);
  // The previous link is written before anything points to the node, so after a failed write
  // freeing the node is enough to leave the list as it was.
  if (!WriteNode(node, {item.Word(), 0, last.Word()})) {
    GlobalFree(node);
    return HGLOBAL();
  }
  if (last)
    UpdateNode(last, [&](HandleListNode& n) { n.next = node.Word(); });
  else
    *head = node;
  // Set after *head, because a first node is both the head and the tail.
  g_tail = {head->Word(), node.Word()};
  return node;
}

HGLOBAL HandleListRemove(HGLOBAL* head, HGLOBAL item) {
  if (!item) {
    // Backwards from the tail along the previous links.
    HGLOBAL node = *head ? TailNode(*head) : HGLOBAL();
    g_tail = {};
    HandleListNode n;
    // The previous link is already in n when the block is freed, so the walk does not read a freed
    // node. Starting at the real tail also reaches nodes behind a zero item.
    while (ReadNode(node, &n)) {
      GlobalFree(node);
      node = HGLOBAL(n.prev);
    }
    *head = HGLOBAL();
    return HGLOBAL();
  }
  HGLOBAL node = HandleListFind(*head, item);
  HandleListNode n;
  if (!ReadNode(node, &n)) return HGLOBAL();
  Unlink(head, node, n);
  return *head;
}

// Emptying comes first, so HLS_EMPTY with HLS_ADD leaves just the new item. HLS_REMOVE answers the
// first item still in the list, or 0 when the item was not found or none is left.
HGLOBAL HandleListSelect(HGLOBAL* head, HGLOBAL item, UINT flags) {
  if (!*head && !(flags & HLS_ADD)) return HGLOBAL();
  if (flags & HLS_EMPTY) {
    HandleListRemove(head, HGLOBAL());
    if (flags == HLS_EMPTY) return HGLOBAL();
  }
  if (flags & HLS_ADD) return HandleListAppend(head, item) ? item : HGLOBAL();
  if (flags & HLS_REMOVE) {
    if (!HandleListFind(*head, item)) return HGLOBAL();
    HandleListRemove(head, item);
    return HandleListItem(*head);
  }
  return HGLOBAL();
}

// The items go first because their handles are read from the nodes. No block may be in the list
// twice, or it would be freed twice.
HGLOBAL HandleListFreeAll(HGLOBAL* head) {
  HandleListNode n;
  for (HGLOBAL node = *head; ReadNode(node, &n) && n.item; node = HGLOBAL(n.next))
    GlobalFree(HGLOBAL(n.item));
  HandleListRemove(head, HGLOBAL());
  return HGLOBAL();
}

HGLOBAL HandleListNext(HGLOBAL node) {
  HandleListNode n;
  return ReadNode(node, &n) ? HGLOBAL(n.next) : HGLOBAL();
}

HGLOBAL HandleListPrev(HGLOBAL node) {
  HandleListNode n;
  return ReadNode(node, &n) ? HGLOBAL(n.prev) : HGLOBAL();
}

HGLOBAL HandleListItem(HGLOBAL node) {
  HandleListNode n;
  return ReadNode(node, &n) ? HGLOBAL(n.item) : HGLOBAL();
}

int HandleListSetItem(HGLOBAL node, HGLOBAL item) {
  return UpdateNode(node, [&](HandleListNode& n) { n.item = item.Word(); }) ? 1 : 0;
}

HGLOBAL HandleListFind(HGLOBAL node, HGLOBAL item) {
  HandleListNode n;
  for (; ReadNode(node, &n) && n.item; node = HGLOBAL(n.next))
    if (n.item == item.Word()) return node;
  return HGLOBAL();
}

HGLOBAL HandleListLast(HGLOBAL node) { return node ? TailNode(node) : HGLOBAL(); }

int HandleListCount(HGLOBAL node) {
  int count = 0;
  HandleListNode n;
  for (; ReadNode(node, &n) && n.item; node = HGLOBAL(n.next)) ++count;
  return count;
}

HGLOBAL HandleListNth(HGLOBAL node, int n) {
  if (n < 0) return HGLOBAL();
  HandleListNode rec;
  // n drops by one per node: starting from 2, the third node finds it at 0 and gives its item.
  for (; ReadNode(node, &rec) && rec.item; node = HGLOBAL(rec.next))
    if (n-- == 0) return HGLOBAL(rec.item);
  return HGLOBAL();
}

int HandleListIndexOf(HGLOBAL node, HGLOBAL item) {
  // The first node is compared before the walk looks at the end, so an empty
  // list answers 0 for item 0 and 1 for any other.
  int index = 0;
  // For items 5 and 7, looking for 7 gives 1, and looking for 9 passes both nodes and gives 2. A
  // next node with item 0 ends the search for a non-zero item.
  for (;;) {
    HandleListNode n{};
    bool present = ReadNode(node, &n);
    if (n.item == item.Word()) return index;
    ++index;
    if (!present || !n.next) return index;
    node = HGLOBAL(n.next);
    if (item && !HandleListItem(node)) return index;
  }
}

HGLOBAL HandleListItemAfter(const HGLOBAL* head, HGLOBAL item) {
  if (!item) return HandleListItem(*head);
  // An absent item needs no test of its own: the 0 from HandleListFind passes through both outer
  // calls as 0.
  return HandleListItem(HandleListNext(HandleListFind(*head, item)));
}
