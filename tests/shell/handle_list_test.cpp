/*
 * Tests a list linked both ways, whose nodes are global memory blocks that each carry one handle
 * as item. A list is named by its head node, and 0 is the empty list, so calls that can change the
 * head take the address of the variable. The fixture compares the number of global blocks before
 * and after each test, so a node left behind fails it. Most items are plain numbers, because apart
 * from HandleListFreeAll the calls tested here only store and compare them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/HandleList.h"
#include "win/base/Faults.h"
#include "win/kernel.h"

namespace {

// Makes an item from a bare number. No block stands behind it, so such an item must not reach
// HandleListFreeAll.
HGLOBAL H(uint16_t v) { return HGLOBAL(v); }

// Stops at the end of the links and not at an item of 0, so it also shows nodes that
// HandleListCount does not reach.
std::vector<uint16_t> Items(HGLOBAL head) {
  std::vector<uint16_t> out;
  for (HGLOBAL n = head; n; n = HandleListNext(n)) out.push_back(HandleListItem(n).Word());
  return out;
}

// The back links mirror the forward ones.
std::vector<uint16_t> ItemsBackwards(HGLOBAL head) {
  // Walks from the tail and inserts at the front, so the result compares directly with Items.
  std::vector<uint16_t> out;
  for (HGLOBAL n = HandleListLast(head); n; n = HandleListPrev(n)) out.insert(out.begin(), HandleListItem(n).Word());
  return out;
}

class HandleListTest : public ::testing::Test {
 protected:
  void SetUp() override { blocks_ = win::GlobalBlockCount(); }
  void TearDown() override {
    // Item 0 removes all the nodes and leaves the items alone. This must come before the block
    // count is compared.
    HandleListRemove(&list_, HGLOBAL());
    // Disarms a failure that did not fire, which would otherwise hit the next test.
    win::faults::Reset();
    EXPECT_EQ(win::GlobalBlockCount(), blocks_) << "nodes leaked";
  }
  void Fill(std::initializer_list<uint16_t> items) {
    for (uint16_t i : items) ASSERT_TRUE(HandleListAppend(&list_, H(i)));
  }
  HGLOBAL list_;
  size_t blocks_ = 0;
};

}  // namespace

TEST_F(HandleListTest, AppendKeepsOrderAndLinksBothWays) {
  Fill({7, 8, 9, 8});
  EXPECT_EQ(Items(list_), (std::vector<uint16_t>{7, 8, 9, 8}));
  EXPECT_EQ(ItemsBackwards(list_), Items(list_));
  EXPECT_EQ(HandleListPrev(list_), 0);
  EXPECT_EQ(HandleListCount(list_), 4);
  // Six bytes are three 16-bit words: the two links and the item.
  EXPECT_EQ(GlobalSize(list_), 6u);
}

TEST_F(HandleListTest, RemoveTakesFirstOccurrenceAndRelinks) {
  Fill({7, 8, 9, 8});
  // The result is the head after the removal, here the unchanged one. Only the first 8 goes; the
  // one at the end stays.
  EXPECT_EQ(HandleListRemove(&list_, H(8)), list_);
  EXPECT_EQ(Items(list_), (std::vector<uint16_t>{7, 9, 8}));
  EXPECT_EQ(ItemsBackwards(list_), Items(list_));
  // The first node: its successor becomes the head.
  HGLOBAL second = HandleListNext(list_);
  EXPECT_EQ(HandleListRemove(&list_, H(7)), second);
  EXPECT_EQ(list_, second);
  EXPECT_EQ(HandleListPrev(list_), 0);
  // Absent: nothing changes.
  EXPECT_EQ(HandleListRemove(&list_, H(42)), 0);
  EXPECT_EQ(Items(list_), (std::vector<uint16_t>{9, 8}));
  // The last one empties the list.
  HandleListRemove(&list_, H(9));
  // Emptying the list gives 0, the same result as for an absent item.
  EXPECT_EQ(HandleListRemove(&list_, H(8)), 0);
  EXPECT_EQ(list_, 0);
}

TEST_F(HandleListTest, RemoveItemZeroFreesNodesNotItems) {
  HGLOBAL block = GlobalAlloc(GHND, 10);
  // One item is a real block, so the test can see that it outlives its node. The caller still has
  // to free it.
  Fill({block.Word(), 5, 6});
  EXPECT_EQ(HandleListRemove(&list_, HGLOBAL()), 0);
  EXPECT_EQ(list_, 0);
  EXPECT_EQ(GlobalSize(block), 10u);
  GlobalFree(block);
}

TEST_F(HandleListTest, FreeAllFreesItemsAndNodes) {
  // Counted before the item blocks are made, so both items and nodes must be gone for the numbers
  // to agree.
  size_t before = win::GlobalBlockCount();
  for (int i = 0; i < 3; ++i) HandleListAppend(&list_, GlobalAlloc(GHND, 16));
  EXPECT_EQ(HandleListFreeAll(&list_), 0);
  EXPECT_EQ(list_, 0);
  EXPECT_EQ(win::GlobalBlockCount(), before);
}

TEST_F(HandleListTest, SelectFlags) {
  // HLS_EMPTY clears the list before HLS_ADD appends, and HLS_ADD wins over HLS_REMOVE, even for
  // an item already present. Adding returns the item. A removal returns the item of the head that
  // is left, so taking 3 from {1, 2, 3} gives 1 and not its neighbour 2; it returns 0 when the
  // item is absent or the list becomes empty.
  struct Case {
    std::vector<uint16_t> start;
    uint16_t item;
    UINT flags;
    uint16_t want;
    std::vector<uint16_t> after;
  };
  const Case cases[] = {
      {{}, 5, 0, 0, {}},
      {{}, 5, HLS_REMOVE, 0, {}},
      {{}, 5, HLS_EMPTY, 0, {}},
      {{}, 5, HLS_ADD, 5, {5}},
      {{1, 2, 3}, 5, HLS_ADD | HLS_EMPTY, 5, {5}},
      {{1, 2, 3}, 5, HLS_EMPTY, 0, {}},
      {{1, 2, 3}, 2, HLS_ADD | HLS_REMOVE, 2, {1, 2, 3, 2}},
      {{1, 2, 3}, 1, HLS_REMOVE, 2, {2, 3}},
      {{1, 2, 3}, 3, HLS_REMOVE, 1, {1, 2}},
      {{1, 2, 3}, 9, HLS_REMOVE, 0, {1, 2, 3}},
      {{4}, 4, HLS_REMOVE, 0, {}},
      {{1, 2, 3}, 2, 0, 0, {1, 2, 3}},
  };
  for (const Case& k : cases) {
    // Each case starts from an empty list, as the fixture's list is shared by all of them.
    HandleListRemove(&list_, HGLOBAL());
    for (uint16_t i : k.start) HandleListAppend(&list_, H(i));
    EXPECT_EQ(HandleListSelect(&list_, H(k.item), k.flags).Word(), k.want) << "flags " << k.flags;
    EXPECT_EQ(Items(list_), k.after) << "flags " << k.flags;
  }
}

TEST_F(HandleListTest, QueriesAtTheEdges) {
  EXPECT_EQ(HandleListItem(HGLOBAL()), 0);
  EXPECT_EQ(HandleListSetItem(HGLOBAL(), H(3)), 0);
  EXPECT_EQ(HandleListLast(HGLOBAL()), 0);
  EXPECT_EQ(HandleListCount(HGLOBAL()), 0);
  // A miss is not reported as -1: the empty list gives 1, and the list of three below gives 3, one
  // past its last index.
  EXPECT_EQ(HandleListIndexOf(HGLOBAL(), H(3)), 1);
  EXPECT_EQ(HandleListIndexOf(HGLOBAL(), HGLOBAL()), 0);
  EXPECT_EQ(HandleListItemAfter(&list_, HGLOBAL()), 0);

  Fill({7, 8, 9});
  EXPECT_EQ(HandleListNth(list_, 0), H(7));
  EXPECT_EQ(HandleListNth(list_, 2), H(9));
  EXPECT_EQ(HandleListNth(list_, 3), 0);
  EXPECT_EQ(HandleListIndexOf(list_, H(9)), 2);
  EXPECT_EQ(HandleListIndexOf(list_, H(4)), 3);
  // Item 0 asks for the first item, so a caller can start with 0 and pass each result back in
  // until it gets 0. An absent item also gives 0.
  EXPECT_EQ(HandleListItemAfter(&list_, HGLOBAL()), H(7));
  EXPECT_EQ(HandleListItemAfter(&list_, H(8)), H(9));
  EXPECT_EQ(HandleListItemAfter(&list_, H(9)), 0);
  EXPECT_EQ(HandleListItemAfter(&list_, H(4)), 0);
  HGLOBAL second = HandleListNext(list_);
  EXPECT_EQ(HandleListFind(list_, H(8)), second);
  // Any node can serve as the start; what lies before it is not seen.
  EXPECT_EQ(HandleListFind(HandleListNext(second), H(8)), 0);
  EXPECT_EQ(HandleListCount(second), 2);
}

TEST_F(HandleListTest, WalksStopAtItemZero) {
  Fill({7, 8, 9});
  // An item of 0 ends the walks: the count drops from 3 to 1 and 9 can't be found, though its node
  // is still linked.
  ASSERT_EQ(HandleListSetItem(HandleListNext(list_), HGLOBAL()), 1);
  EXPECT_EQ(HandleListCount(list_), 1);
  EXPECT_EQ(HandleListNth(list_, 1), 0);
  EXPECT_EQ(HandleListFind(list_, H(9)), 0);
  EXPECT_EQ(HandleListIndexOf(list_, H(9)), 1);
  // Appending still goes to the real tail.
  ASSERT_TRUE(HandleListAppend(&list_, H(10)));
  EXPECT_EQ(Items(list_), (std::vector<uint16_t>{7, 0, 9, 10}));
}

TEST_F(HandleListTest, FailedNodeLeavesListUnchanged) {
  Fill({7, 8});
  // Makes the next global allocation fail, which is the one for the new node.
  win::faults::FailNth(win::faults::Kind::Global, 1);
  EXPECT_EQ(HandleListAppend(&list_, H(9)), 0);
  EXPECT_EQ(Items(list_), (std::vector<uint16_t>{7, 8}));
  win::faults::FailNth(win::faults::Kind::Global, 1);
  EXPECT_EQ(HandleListSelect(&list_, H(9), HLS_ADD), 0);
  EXPECT_EQ(Items(list_), (std::vector<uint16_t>{7, 8}));
}

TEST_F(HandleListTest, InterleavedListsAndRemovalsAppendAtTheRightTail) {
  // Appending by turns to two lists, with removals between, shows that the tail is right for the
  // list given. A tail remembered from the other list, or from before 3 was removed, would put 4
  // or 104 in the wrong place.
  HGLOBAL other;
  for (uint16_t i = 1; i <= 3; ++i) {
    HandleListAppend(&list_, H(i));
    HandleListAppend(&other, H(100 + i));
  }
  HandleListRemove(&list_, H(3));  // the tail goes
  HandleListAppend(&list_, H(4));
  HandleListAppend(&other, H(104));
  HandleListRemove(&other, HGLOBAL());
  // The nodes of this list were just freed, so 105 must start a new one.
  HandleListAppend(&other, H(105));
  EXPECT_EQ(Items(list_), (std::vector<uint16_t>{1, 2, 4}));
  EXPECT_EQ(ItemsBackwards(list_), Items(list_));
  EXPECT_EQ(Items(other), (std::vector<uint16_t>{105}));
  // This list does not belong to the fixture, so its nodes must go before TearDown counts the
  // blocks.
  HandleListRemove(&other, HGLOBAL());
}
