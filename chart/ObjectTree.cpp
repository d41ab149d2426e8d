/*
 * Arranges one page and layer of the document's object list as a tree, with graphs holding their
 * axes, curves and legends, so that siblings can be reordered together with what they contain.
 * Callers build the tree, move or mark nodes, store the order back and free the tree. Nodes only
 * refer to the list's entries and never delete them. The tree remembers list indices and entry
 * pointers, so the list must not change between building and storing.
 */
#include "chart/ObjectTree.h"


#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "base/MessageBox.h"
#include "win/classlib/Exceptions.h"

IMPLEMENT_DYNAMIC(ObjectTreeNode, CObject)
IMPLEMENT_DYNAMIC(CObjectTree, CObject)

ObjectTreeNode::~ObjectTreeNode() {
  // The sibling chain can be as long as the page; walk it instead of recursing.
  delete firstChild;
  ObjectTreeNode* n = next;
  while (n) {
    ObjectTreeNode* after = n->next;
    // Cut off first, or deleting this node would run down the rest of the chain itself and free it
    // twice.
    n->next = nullptr;
    delete n;
    n = after;
  }
}

namespace {

ObjectTreeNode* NewNode(CPageObjEntry* entry) {
  try {
    return new ObjectTreeNode(entry);
  } catch (const CMemoryException&) {
    NoMemoryMessage();
    return nullptr;
  }
}

ObjectTreeNode* ParentOf(ObjectTreeNode* node) {
  // Only the first of a row of siblings carries the parent link, so the search goes back along the
  // row to it.
  for (ObjectTreeNode* n = node; n; n = n->prev)
    if (n->parent) return n->parent;
  return nullptr;
}

// Swaps b with its next sibling c; b's parent link moves to c.
void SwapWithNext(ObjectTreeNode* b) {
  // The caller makes sure that c exists. With neighbours a b c d the result is a c b d; children
  // hang on their own node and travel with it.
  ObjectTreeNode* c = b->next;
  ObjectTreeNode* a = b->prev;
  ObjectTreeNode* d = c->next;
  if (a) a->next = c;
  c->prev = a;
  c->next = b;
  b->prev = c;
  b->next = d;
  if (d) d->prev = b;
  // A parent link marks b as the first sibling. The link and the parent's firstChild have to pass
  // to c together, or the row would be entered at b and c would be lost.
  if (b->parent) {
    c->parent = b->parent;
    b->parent = nullptr;
    c->parent->firstChild = c;
  }
}

int StoreEntry(ObjectTreeNode* node, void* argument) {
  // The argument is a list and the next index to fill; each visited node writes its entry there
  // and moves the index on.
  auto* cursor = static_cast<std::pair<CPageObjList*, int>*>(argument);
  cursor->first->SetAt(cursor->second++, node->entry);
  return 1;
}

}  // namespace

void ObjectTreeNodeInit(CPageObjEntry* entry, ObjectTreeNode* node) {
  node->entry = entry;
  node->prev = node->next = node->firstChild = node->parent = nullptr;
  node->flags = 0;
}

void ObjectTreeNodeDestroy(ObjectTreeNode* node) {
  if (!node) return;
  // Deleting a node also deletes its children and all later siblings, so only the links from the
  // parent and the previous node need to be cleared.
  if (node->parent && node->parent->firstChild == node) node->parent->firstChild = nullptr;
  if (node->prev) node->prev->next = nullptr;
  delete node;
}

// Goes down the chain of first children and attaches below the last one. To become a direct child,
// the entry has to be added to a node that has none yet; later ones are added as siblings.
ObjectTreeNode* ObjectTreeAddChild(CPageObjEntry* entry, ObjectTreeNode* node) {
  while (node->firstChild) node = node->firstChild;
  ObjectTreeNode* n = NewNode(entry);
  if (!n) return nullptr;
  n->parent = node;
  node->firstChild = n;
  return n;
}

// Goes to the end of the row, so any sibling may be passed in and the order of adding is kept.
ObjectTreeNode* ObjectTreeAddSibling(CPageObjEntry* entry, ObjectTreeNode* node) {
  while (node->next) node = node->next;
  ObjectTreeNode* n = NewNode(entry);
  if (!n) return nullptr;
  n->prev = node;
  node->next = n;
  return n;
}

ObjectTreeNode* ObjectTreeFind(const CPageObjEntry* entry, ObjectTreeNode* node) {
  // Siblings are looped over and only children recursed into, so the depth of the calls follows
  // the nesting and not the length of the page.
  for (ObjectTreeNode* n = node; n; n = n->next) {
    if (n->entry == entry) return n;
    if (ObjectTreeNode* found = n->firstChild ? ObjectTreeFind(entry, n->firstChild) : nullptr) return found;
  }
  return nullptr;
}

ObjectTreeNode* ObjectTreeFindNode(const CPageObjEntry* entry, CObjectTree* tree) {
  return ObjectTreeFind(entry, &tree->root);
}

ObjectTreeNode* ObjectTreeFindByHandle(HGLOBAL object, CObjectTree* tree) {
  CPageObjList* list = tree->doc ? tree->doc->objects.get() : nullptr;
  int i = ObjArrayIndexOf(object, list);
  return ObjectTreeFindNode(i < 0 ? nullptr : list->At(i), tree);
}

int ObjectTreeCount(const ObjectTreeNode* node) {
  int n = 0;
  for (const ObjectTreeNode* k = node; k; k = k->next) {
    // Nodes without an entry do not count, but what lies below them does.
    if (k->entry) ++n;
    if (k->firstChild) n += ObjectTreeCount(k->firstChild);
  }
  return n;
}

int ObjectTreeCountNodes(const CObjectTree* tree) { return ObjectTreeCount(&tree->root); }

void ObjectTreeNodeSetMark(int flag, ObjectTreeNode* node) {
  // Only the lowest bit is the mark; the other flag bits are kept.
  node->flags = static_cast<uint8_t>(flag ? node->flags | 1 : node->flags & ~1);
}

// Marks everything below the node but not the node itself.
void ObjectTreeMark(int flag, ObjectTreeNode* node) {
  for (ObjectTreeNode* n = node->firstChild; n; n = n->next) {
    ObjectTreeNodeSetMark(flag, n);
    ObjectTreeMark(flag, n);
  }
}

void ObjectTreeMarkAll(int flag, CObjectTree* tree) { ObjectTreeMark(flag, &tree->root); }

int ObjectTreeVisit(int all, ObjectTreeVisitor visitor, void* argument, ObjectTreeNode* node) {
  for (ObjectTreeNode* n = node; n; n = n->next) {
    // A parent is visited before its children, which is the order of the object list. An unmarked
    // node is skipped without skipping its children, and a 0 from the visitor ends the whole walk.
    if (n->entry && (all || (n->flags & 1)) && !visitor(n, argument)) return 0;
    if (n->firstChild && !ObjectTreeVisit(all, visitor, argument, n->firstChild)) return 0;
  }
  return 1;
}

int ObjectTreeForEach(int all, ObjectTreeVisitor visitor, void* argument, CObjectTree* tree) {
  return ObjectTreeVisit(all, visitor, argument, &tree->root);
}

int ObjectTreeMoveEarlier(ObjectTreeNode* node) {
  if (!node || !node->prev) return 0;
  // Moving a node earlier is the same exchange seen from its predecessor.
  SwapWithNext(node->prev);
  return 1;
}

int ObjectTreeMoveLater(ObjectTreeNode* node) {
  if (!node || !node->next) return 0;
  SwapWithNext(node);
  return 1;
}

ObjectTreeNode* ObjectTreeNodeObject(ObjectTreeNode* node) {
  ObjectTreeNode* p = ParentOf(node);
  // A parent without an entry stands for no object, so the result is then null.
  return p && p->entry ? p : nullptr;
}

CObjectTree* ObjectTreeBuild(ChartDoc* doc, int layer, int page, CObjectTree* tree) {
  tree->doc = doc;
  if (!doc || !doc->objects) return tree;
  CPageObjList* list = doc->objects.get();
  tree->first = static_cast<int16_t>(DocFirstIndexOfPage(doc, layer, page));
  tree->last = static_cast<int16_t>(DocLastIndexOfPage(doc, layer, page));
  ObjectTreeNode* top = nullptr;
  for (int i = tree->first; i <= tree->last;) {
    CPageObjEntry* e = list->At(i++);
    if (!e) break;
    // Undo copies get no node, so the tree can hold fewer nodes than the page has slots.
    if (EntryIsUndoCopy(e)) continue;
    top = top ? ObjectTreeAddSibling(e, top) : ObjectTreeAddChild(e, &tree->root);
    // When memory runs out the tree is returned as far as it was built; the count in
    // ObjectTreeStoreOrder then keeps it from being written back.
    if (!top) return tree;
    if (EntryGetKind(e) != OBJ_GRAPH) continue;
    ObjectTreeNode* child = nullptr;
    // Takes the parts that follow the graph and stops at the first other kind without stepping
    // past it, so the outer loop handles that object. With graph, axis, curve and text at 4 to 7,
    // the axis and curve become children of the graph and 7 its sibling.
    for (; i <= tree->last; ++i) {
      CPageObjEntry* c = list->At(i);
      if (!c) return tree;
      if (EntryIsUndoCopy(c)) continue;
      int k = EntryGetKind(c);
      if (k != OBJ_LEGEND && k != OBJ_AXIS && k != OBJ_CURVE) break;
      child = child ? ObjectTreeAddSibling(c, child) : ObjectTreeAddChild(c, top);
      if (!child) return tree;
    }
  }
  return tree;
}

void ObjectTreeFree(CObjectTree* tree) {
  delete tree->root.firstChild;
  // The root is part of the tree itself and stays; clearing its link makes a second call harmless.
  tree->root.firstChild = nullptr;
}

int ObjectTreeStoreOrder(CObjectTree* tree) {
  if (!tree->doc || !tree->doc->objects) return 0;
  // Storing overwrites slots without deleting anything, so every slot of the range needs exactly
  // one node. If slots 4 to 8 include an undo copy there are four nodes for five slots, and the
  // list is left untouched.
  if (ObjectTreeCountNodes(tree) != tree->last - tree->first + 1) return 0;
  std::pair<CPageObjList*, int> cursor(tree->doc->objects.get(), tree->first);
  // All nodes are visited, marked or not, and their entries fill the slots from the first index
  // on.
  return ObjectTreeForEach(1, StoreEntry, &cursor, tree);
}

void ObjectTreeDump(const ObjectTreeNode* node, std::FILE* trace) {
  // A null trace file prints nothing; each node is followed by its children before its next
  // sibling.
  for (const ObjectTreeNode* n = node; n && trace; n = n->next) {
    std::fprintf(trace, "  Leaf 0x%lx: (%smarked)\n", reinterpret_cast<unsigned long>(n),
                 (n->flags & 1) ? "" : "un");
    std::fprintf(trace, "     type %d\n", n->entry ? EntryGetKind(n->entry) : 0);
    std::fprintf(trace, "     Parent 0x%lx\n", reinterpret_cast<unsigned long>(n->parent));
    std::fprintf(trace, "     Prev 0x%lx\n", reinterpret_cast<unsigned long>(n->prev));
    std::fprintf(trace, "     Next 0x%lx\n", reinterpret_cast<unsigned long>(n->next));
    std::fprintf(trace, "     Child 0x%lx\n", reinterpret_cast<unsigned long>(n->firstChild));
    if (n->firstChild) ObjectTreeDump(n->firstChild, trace);
  }
}
