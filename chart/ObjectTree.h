// A tree over one page's run of the object list: the page's objects are the
// children of a root, each graph the parent of the axes, curves and legends
// that follow it. Reordering commands move nodes among their siblings and
// write the order back, so a graph always moves with its group.
#pragma once

#include <cstdint>
#include <cstdio>

#include "win/base.h"
#include "win/classlib/Object.h"

class ChartDoc;
class CPageObjEntry;

class ObjectTreeNode : public CObject {
  DECLARE_DYNAMIC(ObjectTreeNode)

 public:
  CPageObjEntry* entry = nullptr;  // null for the root
  ObjectTreeNode* prev = nullptr;
  ObjectTreeNode* next = nullptr;
  ObjectTreeNode* firstChild = nullptr;
  ObjectTreeNode* parent = nullptr;  // set on a first child only
  uint8_t flags = 0;                 // bit 0 marked

  ObjectTreeNode() = default;
  explicit ObjectTreeNode(CPageObjEntry* e) : entry(e) {}
  // Deletes the first child and the next sibling with everything below them.
  ~ObjectTreeNode() override;
  ObjectTreeNode(const ObjectTreeNode&) = delete;
  ObjectTreeNode& operator=(const ObjectTreeNode&) = delete;
};

class CObjectTree : public CObject {
  DECLARE_DYNAMIC(CObjectTree)

 public:
  CObjectTree() = default;
  ~CObjectTree() override = default;
  CObjectTree(const CObjectTree&) = delete;
  CObjectTree& operator=(const CObjectTree&) = delete;

  ObjectTreeNode root;
  ChartDoc* doc = nullptr;
  int16_t first = 0, last = -1;  // the list range it covers
};

CObjectTree* ObjectTreeBuild(ChartDoc* doc, int layer, int page, CObjectTree* tree);
void ObjectTreeFree(CObjectTree* tree);
void ObjectTreeNodeInit(CPageObjEntry* entry, ObjectTreeNode* node);
// Unlinks the node from its parent and previous sibling, then deletes it with
// its first child and next sibling.
void ObjectTreeNodeDestroy(ObjectTreeNode* node);
ObjectTreeNode* ObjectTreeAddChild(CPageObjEntry* entry, ObjectTreeNode* node);
ObjectTreeNode* ObjectTreeAddSibling(CPageObjEntry* entry, ObjectTreeNode* node);
ObjectTreeNode* ObjectTreeFind(const CPageObjEntry* entry, ObjectTreeNode* node);
ObjectTreeNode* ObjectTreeFindNode(const CPageObjEntry* entry, CObjectTree* tree);
ObjectTreeNode* ObjectTreeFindByHandle(HGLOBAL object, CObjectTree* tree);
int ObjectTreeCount(const ObjectTreeNode* node);
int ObjectTreeCountNodes(const CObjectTree* tree);
void ObjectTreeNodeSetMark(int flag, ObjectTreeNode* node);
void ObjectTreeMark(int flag, ObjectTreeNode* node);
void ObjectTreeMarkAll(int flag, CObjectTree* tree);
using ObjectTreeVisitor = int (*)(ObjectTreeNode* node, void* argument);
int ObjectTreeVisit(int all, ObjectTreeVisitor visitor, void* argument, ObjectTreeNode* node);
int ObjectTreeForEach(int all, ObjectTreeVisitor visitor, void* argument, CObjectTree* tree);
int ObjectTreeMoveEarlier(ObjectTreeNode* node);
int ObjectTreeMoveLater(ObjectTreeNode* node);
// The parent of a node; 0 for the objects at the top of the page.
ObjectTreeNode* ObjectTreeNodeObject(ObjectTreeNode* node);
int ObjectTreeStoreOrder(CObjectTree* tree);
// Writes the node, its first child and next sibling to the trace.
void ObjectTreeDump(const ObjectTreeNode* node, std::FILE* trace);
