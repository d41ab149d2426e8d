/*
 * Builds small documents object by object and compares the handles at each list index with the
 * order the object list must keep. It then turns such a list into a tree, moves nodes among their
 * siblings and stores the result back. List positions follow from the order of the Add calls, so
 * reordering those calls changes the expected indexes. Lists and trees handed out by the calls are
 * released in the test that asked for them.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/ObjectTree.h"
#include "chart/PageObject.h"
#include "base/HandleList.h"

namespace {

struct Doc {
  ChartDoc* doc = NewChartDoc(nullptr, 0);
  ~Doc() { delete doc; }
  // A plain Add(kind) makes a live object on page 0 of layer 0. The order here is page, then
  // layer, while the index and collect calls take layer before page.
  HGLOBAL Add(int kind, int page = 0, int layer = 0, int undo = 0) {
    return DocNewObject(doc, kind, page, layer, undo);
  }
};

std::vector<HGLOBAL> Objects(ChartDoc* doc) {
  std::vector<HGLOBAL> v;
  for (int i = 0; i < DocObjectTotal(doc); ++i) v.push_back(DocGetObject(doc, i));
  return v;
}

// Layer 1 first, by page within a layer, and one backdrop first in its page.
void ExpectListOrder(ChartDoc* doc) {
  std::vector<HGLOBAL> v = Objects(doc);
  for (size_t i = 1; i < v.size(); ++i) {
    // Layer 1 ranks 0 and any other layer ranks 1, so a rank may only grow along the list. Pages
    // are compared within one rank, since they start again at the layer change.
    int l0 = PageObjGetLayer(v[i - 1]) == 1 ? 0 : 1, l1 = PageObjGetLayer(v[i]) == 1 ? 0 : 1;
    ASSERT_LE(l0, l1) << i;
    if (l0 == l1) {
      ASSERT_LE(PageObjGetPage(v[i - 1]), PageObjGetPage(v[i])) << i;
    }
    // A live backdrop must differ from the object before it in page or layer, which makes it the
    // first of its run. Index 0 needs no check because nothing stands before it.
    if (PageObjGetKind(v[i]) == OBJ_BACKDROP && !PageObjIsUndoCopy(v[i])) {
      ASSERT_TRUE(PageObjGetPage(v[i - 1]) != PageObjGetPage(v[i]) ||
                  PageObjGetLayer(v[i - 1]) != PageObjGetLayer(v[i]))
          << "backdrop not first at " << i;
    }
  }
}

}  // namespace

TEST(ObjectList, NewObjectsKeepTheLayerAndPageOrder) {
  Doc d;
  std::mt19937 rng(7);
  for (int i = 0; i < 400; ++i) {
    // Every ninth object is a backdrop: 45 of the 400, for 12 pairs of page and layer, so live
    // backdrops collide and replace one another. The checks look at order alone and therefore hold
    // in whatever sequence the compiler evaluates the rng calls.
    int kind = (i % 9 == 0) ? OBJ_BACKDROP : (i % 2 ? OBJ_FRAME : OBJ_TEXT);
    d.Add(kind, static_cast<int>(rng() % 6), rng() % 4 == 0 ? 1 : 0, rng() % 7 == 0 ? 1 : 0);
  }
  ExpectListOrder(d.doc);
  // At most one live backdrop per page and layer.
  for (int layer = 0; layer < 2; ++layer)
    for (int page = 0; page < 6; ++page) {
      HGLOBAL found;
      int live = DocCollectObjects(d.doc, layer, page, OBJ_BACKDROP, &found, DCO_RAW_KIND);
      EXPECT_LE(live, 1);
      HandleListRemove(&found, HGLOBAL());
    }
}

// The list ends up as layer 1 frame, page 0 frame, page 0 text, page 2 frame, at indexes 0 to 3.
// Asking for the empty page 1 gives 3 as its first index and 2 as its last, the neighbours on
// either side. With nothing at or after the place asked for, the first index is the total, 4.
TEST(ObjectList, PageRunsSkipEmptyPages) {
  Doc d;
  d.Add(OBJ_FRAME, 0);
  HGLOBAL last0 = d.Add(OBJ_TEXT, 0);
  HGLOBAL first2 = d.Add(OBJ_FRAME, 2);
  d.Add(OBJ_FRAME, 0, 1);  // layer 1 goes before everything
  EXPECT_EQ(DocGetObject(d.doc, 0), Objects(d.doc)[0]);
  EXPECT_EQ(PageObjGetLayer(DocGetObject(d.doc, 0)), 1);
  EXPECT_EQ(DocGetObject(d.doc, DocFirstIndexOfPage(d.doc, 0, 1)), first2);
  EXPECT_EQ(DocGetObject(d.doc, DocLastIndexOfPage(d.doc, 0, 1)), last0);
  EXPECT_EQ(DocFirstIndexOfPage(d.doc, 0, 3), DocObjectTotal(d.doc));
  EXPECT_EQ(DocFirstIndexOfPage(d.doc, 1, 0), 0);
  EXPECT_EQ(DocLastIndexOfPage(d.doc, 1, 0), 0);
  EXPECT_EQ(DocFirstIndexOfPage(d.doc, 5, 0), DocObjectTotal(d.doc));
}

TEST(ObjectList, GraphGroupEndsAtTheFirstObjectThatIsNotItsPart) {
  Doc d;
  HGLOBAL graph = d.Add(OBJ_GRAPH);
  HGLOBAL axis = d.Add(OBJ_AXIS);
  HGLOBAL curve = d.Add(OBJ_CURVE);
  d.Add(OBJ_TEXT);
  HGLOBAL legend = d.Add(OBJ_LEGEND);
  // The end is the index of the last part, not one past it: graph 0, axis 1, curve 2. The text at
  // 3 closes the group, so the legend at 4 is not counted in it, yet its owning graph is still
  // found.
  EXPECT_EQ(DocGroupEnd(d.doc, 0), 2);
  EXPECT_EQ(DocOwningGraph(d.doc, axis), graph);
  EXPECT_EQ(DocOwningGraph(d.doc, legend), graph);
  EXPECT_EQ(DocFirstCurveOfGraph(d.doc, axis), curve);
  EXPECT_EQ(CountGraphLegends(d.doc, graph), 0);
  // An axis type of -1 counts axes of every type. The new axis does not have type 1, so asking for
  // that type gives 0.
  EXPECT_EQ(DocCountGraphAxes(d.doc, graph, -1), 1);
  EXPECT_EQ(DocCountGraphAxes(d.doc, graph, 1), 0);

  // An undo copy of a graph inside the group does not end it; a live graph does.
  Doc e;
  e.Add(OBJ_GRAPH);
  e.Add(OBJ_AXIS);
  e.Add(OBJ_GRAPH, 0, 0, 1);
  e.Add(OBJ_CURVE);
  HGLOBAL second = e.Add(OBJ_GRAPH);
  e.Add(OBJ_LEGEND);
  // The list is graph, axis, graph copy, curve, second graph, legend. The first group runs from 0
  // to 3 and the second from 4 to 5.
  EXPECT_EQ(DocGroupEnd(e.doc, 0), 3);
  EXPECT_EQ(DocGroupEnd(e.doc, 4), 5);
  EXPECT_EQ(DocOwningGraph(e.doc, DocGetObject(e.doc, 3)), DocGetObject(e.doc, 0));
  EXPECT_EQ(DocOwningGraph(e.doc, DocGetObject(e.doc, 5)), second);
  EXPECT_EQ(DocCountRealObjects(e.doc), 5);
  HGLOBAL parts;
  // The graph itself is among its parts: graph, axis and curve make 3, and the undo copy between
  // them makes 4 when copies are asked for.
  EXPECT_EQ(DocCollectGraphParts(DocGetObject(e.doc, 0), 0, &parts, DCO_EVERY), 3);
  HandleListRemove(&parts, HGLOBAL());
  EXPECT_EQ(DocCollectGraphParts(DocGetObject(e.doc, 0), 0, &parts, DCO_EVERY | DCO_UNDO_COPIES), 4);
  HandleListRemove(&parts, HGLOBAL());
}

TEST(ObjectList, PlaceInGraphGroupPutsEachPartAfterItsKind) {
  Doc d;
  HGLOBAL graph = d.Add(OBJ_GRAPH);
  HGLOBAL legend = d.Add(OBJ_LEGEND);
  HGLOBAL curve = d.Add(OBJ_CURVE);
  HGLOBAL axis = d.Add(OBJ_AXIS);
  // The parts were added in the reverse of group order, giving graph, legend, curve, axis. Placing
  // the curve and then the axis must sort them out, and placing the legend, which is already
  // right, must change nothing.
  PlaceInGraphGroup(d.doc, graph, curve);
  PlaceInGraphGroup(d.doc, graph, axis);
  EXPECT_EQ(Objects(d.doc), (std::vector<HGLOBAL>{graph, axis, curve, legend}));
  PlaceInGraphGroup(d.doc, graph, legend);
  EXPECT_EQ(Objects(d.doc), (std::vector<HGLOBAL>{graph, axis, curve, legend}));
}

TEST(ObjectList, SecondBackdropReplacesTheFirst) {
  Doc d;
  d.Add(OBJ_FRAME);
  HGLOBAL first = d.Add(OBJ_BACKDROP);
  // The backdrop is selected before it is replaced, because a selection that kept its handle would
  // point to a freed block.
  HandleListAppend(&d.doc->session.selection, first);
  HGLOBAL second = d.Add(OBJ_BACKDROP);
  ASSERT_TRUE(second);
  EXPECT_EQ(DocObjectTotal(d.doc), 2);
  EXPECT_EQ(DocGetObject(d.doc, 0), second);
  EXPECT_EQ(GlobalFlags(first), GMEM_INVALID_HANDLE);
  // The freed backdrop left the selection.
  EXPECT_EQ(HandleListCount(d.doc->session.selection), 0);
  // A backdrop undo copy goes to the end of its page like any other object.
  HGLOBAL copy = d.Add(OBJ_BACKDROP, 0, 0, 1);
  EXPECT_EQ(DocGetObject(d.doc, 2), copy);
  EXPECT_EQ(DocGetObject(d.doc, 0), second);
}

TEST(ObjectTree, GraphsParentTheirPartsAndStoringRefusesUndoCopies) {
  Doc d;
  HGLOBAL graph = d.Add(OBJ_GRAPH);
  HGLOBAL axis = d.Add(OBJ_AXIS);
  HGLOBAL curve = d.Add(OBJ_CURVE);
  HGLOBAL text = d.Add(OBJ_TEXT);
  HGLOBAL legend = d.Add(OBJ_LEGEND);
  CObjectTree tree;
  // The text separates the legend from the graph's group, so the top level is graph, text, legend,
  // and the graph has two children, axis and curve.
  ObjectTreeBuild(d.doc, 0, 0, &tree);
  EXPECT_EQ(ObjectTreeCountNodes(&tree), 5);
  ObjectTreeNode* g = ObjectTreeFindByHandle(graph, &tree);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->firstChild, ObjectTreeFindByHandle(axis, &tree));
  // Only the first child holds the parent link, so the owner of a later child has to be found by
  // way of its siblings.
  EXPECT_EQ(ObjectTreeNodeObject(ObjectTreeFindByHandle(curve, &tree)), g);
  EXPECT_EQ(ObjectTreeNodeObject(ObjectTreeFindByHandle(legend, &tree)), nullptr);
  EXPECT_EQ(ObjectTreeNodeObject(ObjectTreeFindByHandle(text, &tree)), nullptr);

  // The first child moved later: the second becomes first and takes the parent link.
  ObjectTreeNode* a = ObjectTreeFindByHandle(axis, &tree);
  EXPECT_EQ(ObjectTreeMoveEarlier(a), 0);
  ASSERT_EQ(ObjectTreeMoveLater(a), 1);
  ObjectTreeNode* c = ObjectTreeFindByHandle(curve, &tree);
  EXPECT_EQ(g->firstChild, c);
  EXPECT_EQ(c->parent, g);
  EXPECT_EQ(a->parent, nullptr);
  EXPECT_EQ(ObjectTreeNodeObject(a), g);

  // The text moved in front of the graph; the graph's group moves as one.
  ASSERT_EQ(ObjectTreeMoveEarlier(ObjectTreeFindByHandle(text, &tree)), 1);
  // Storing carries the tree's order into the document's list, each graph followed directly by its
  // children.
  ASSERT_EQ(ObjectTreeStoreOrder(&tree), 1);
  EXPECT_EQ(Objects(d.doc), (std::vector<HGLOBAL>{text, graph, curve, axis, legend}));
  ObjectTreeFree(&tree);

  d.Add(OBJ_FRAME, 0, 0, 1);
  CObjectTree withCopy;
  ObjectTreeBuild(d.doc, 0, 0, &withCopy);
  // The list now has six objects, but the copy gets no node. Storing answers 0 rather than write
  // an order that lacks one of them.
  EXPECT_EQ(ObjectTreeCountNodes(&withCopy), 5);
  EXPECT_EQ(ObjectTreeStoreOrder(&withCopy), 0);
  ObjectTreeFree(&withCopy);
}

TEST(ObjectTree, MarksAndVisitsInPreOrder) {
  Doc d;
  d.Add(OBJ_FRAME);
  HGLOBAL graph = d.Add(OBJ_GRAPH);
  d.Add(OBJ_AXIS);
  d.Add(OBJ_CURVE);
  CObjectTree tree;
  ObjectTreeBuild(d.doc, 0, 0, &tree);
  ObjectTreeMark(1, ObjectTreeFindByHandle(graph, &tree));
  std::vector<int> kinds;
  // The lambda captures nothing, so the vector it fills comes in through arg.
  auto collect = [](ObjectTreeNode* n, void* arg) {
    static_cast<std::vector<int>*>(arg)->push_back(EntryGetKind(n->entry));
    return 1;
  };
  // With 0 the walk reaches just what lies below a marked node, not the marked graph itself. With
  // 1 it visits the whole tree, marked or not.
  ObjectTreeForEach(0, collect, &kinds, &tree);
  EXPECT_EQ(kinds, (std::vector<int>{OBJ_AXIS, OBJ_CURVE}));
  kinds.clear();
  ObjectTreeForEach(1, collect, &kinds, &tree);
  EXPECT_EQ(kinds, (std::vector<int>{OBJ_FRAME, OBJ_GRAPH, OBJ_AXIS, OBJ_CURVE}));
  ObjectTreeFree(&tree);
}
