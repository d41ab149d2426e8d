/*
 * Runs the block list through fixed edge cases, a node's data being replaced, and 1500 seeded
 * random operations. The random test makes the same change to the list and to a plain vector, then
 * compares the two through Walk, which also checks links, indexes, lock counts and the closing
 * zero byte. Lists and copies own their nodes, so each is freed by its own head, and the count of
 * global blocks must end where it began.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sheet/BlockList.h"

namespace {

// Checks the list's links and indexes and answers its records' first ints.
std::vector<int> Walk(BlockNode* head) {
  std::vector<int> values;
  BlockNode* previous = nullptr;
  int index = 0;
  for (BlockNode* n = head; n; previous = n, n = n->next, ++index) {
    // EXPECT_EQ takes references, so the unary plus hands it a plain value instead of the field
    // itself.
    EXPECT_EQ(+n->previous, previous);
    EXPECT_EQ(+n->index, index);
    EXPECT_EQ(GlobalFlags(n->own) & GMEM_LOCKCOUNT, 1u) << "every node stays locked";
    EXPECT_EQ(n->Data()[n->size], 0) << "data is followed by a zero byte";
    values.push_back(*n->As<int>());
  }
  return values;
}

TEST(BlockList, EdgeCasesOfInsertRemoveAndCopy) {
  BlockListHead head = nullptr;
  for (int v : {10, 20, 30}) BlockListAppend(&head, &v, sizeof v);
  EXPECT_EQ(Walk(head), (std::vector<int>{10, 20, 30}));
  int v = 15;
  // Inserting behind index 0 gives the new node index 1 and renumbers 20 and 30 to 2 and 3.
  BlockNode* fresh = BlockListInsertAfter(&head, head, &v, sizeof v);
  EXPECT_EQ(fresh->index, 1);
  EXPECT_EQ(Walk(head), (std::vector<int>{10, 15, 20, 30}));

  // Removal answers the follower, already renumbered: 20 leaves index 2 and 30 takes it.
  BlockNode* after = BlockListRemove(&head, BlockListFind(head, 2));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(*after->As<int>(), 30);
  EXPECT_EQ(after->index, 2);

  // An end of -1 means through the last node; the copy counts its indexes from 0 again.
  BlockNode* copy = BlockListCopy(head, 1, -1);
  EXPECT_EQ(Walk(copy), (std::vector<int>{15, 30}));
  EXPECT_EQ(BlockListCopy(head, 5, -1), nullptr) << "an empty range copies nothing";

  // A node of another list is left alone.
  EXPECT_EQ(BlockListRemove(&head, copy), nullptr);
  EXPECT_EQ(Walk(head), (std::vector<int>{10, 15, 30}));
  BlockListFree(&copy);
  BlockListFree(&head);
  EXPECT_EQ(head, nullptr);

  BlockNode* only = BlockListInsertFront(&head, &v, sizeof v);
  EXPECT_EQ(head, only);
  EXPECT_EQ(only->index, 0);
  BlockListFree(&head);
}

TEST(BlockList, SetDataRefusesGrowth) {
  int64_t big = 0x1122334455667788;
  BlockNode* n = BlockNew(&big, sizeof big);
  int small = 7;
  EXPECT_TRUE(BlockSetData(n, &small, sizeof small));
  EXPECT_EQ(+n->size, sizeof small);
  // The limit is the present size of 4, not the 8 bytes the node was made with, and a refusal
  // leaves size and data alone.
  EXPECT_FALSE(BlockSetData(n, &big, sizeof big));
  EXPECT_EQ(+n->size, sizeof small);
  EXPECT_EQ(*n->As<int>(), 7);
  EXPECT_FALSE(BlockSetData(nullptr, &small, sizeof small));
  BlockListHead head = n;
  BlockListFree(&head);
}

TEST(BlockList, RandomOperationsKeepTheInvariants) {
  const size_t blocks_before = win::GlobalBlockCount();
  std::mt19937 rng(7);
  BlockListHead head = nullptr;
  std::vector<int> model;
  for (int step = 0; step < 1500; ++step) {
    int value = step;
    int n = static_cast<int>(model.size());
    switch (rng() % 5) {
      case 0:
        ASSERT_NE(BlockListAppend(&head, &value, sizeof value), nullptr);
        model.push_back(value);
        break;
      case 1:
        ASSERT_NE(BlockListInsertFront(&head, &value, sizeof value), nullptr);
        model.insert(model.begin(), value);
        break;
      case 2: {
        // With an empty list the node is null, and the insertion must still make the first node.
        int at = n ? int(rng() % n) : 0;
        // Found from the far end, so the search runs both ways.
        BlockNode* node = n ? BlockListFind(BlockLast(head), at) : nullptr;
        ASSERT_NE(BlockListInsertAfter(&head, node, &value, sizeof value), nullptr);
        model.insert(n ? model.begin() + at + 1 : model.begin(), value);
        break;
      }
      case 3:
        if (n) {
          int at = int(rng() % n);
          BlockNode* next = BlockListRemove(&head, BlockListFind(head, at));
          model.erase(model.begin() + at);
          if (at < int(model.size())) {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(*next->As<int>(), model[at]);
          } else {
            EXPECT_EQ(next, nullptr);
          }
        }
        break;
      case 4:
        if (n) {
          // Both ends are inclusive: with 5 nodes and from 2, to is -1 or 2 to 4.
          int from = int(rng() % n), to = rng() % 2 ? -1 : from + int(rng() % (n - from));
          BlockNode* copy = BlockListCopy(head, from, to);
          std::vector<int> want(model.begin() + from, to == -1 ? model.end() : model.begin() + to + 1);
          EXPECT_EQ(Walk(copy), want);
          EXPECT_EQ(CountLinkedNodes(copy), int(want.size()));
          BlockListFree(&copy);
        }
        break;
    }
    ASSERT_EQ(Walk(head), model) << "step " << step;
    // For an empty list this also requires both calls to pass null through.
    ASSERT_EQ(BlockFirst(BlockLast(head)), head);
  }
  BlockListFree(&head);
  EXPECT_EQ(win::GlobalBlockCount(), blocks_before);
}

}  // namespace
