/*
 * Exercises the class library: run-time class information, the pointer array, the object list and
 * the string. Small classes declared here count their destructions, and a guard makes a chosen
 * allocation fail so that the tests can see what an exception leaves behind. The containers hold
 * bare pointers and do not delete what these point to, which is why made-up addresses and objects
 * on the stack can be stored in them. Expected contents are compared as whole sequences after each
 * group of edits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win/base/Faults.h"
#include "win/classlib.h"

namespace {

// CShape adds 1 and CCircle adds 10, so the sum tells which destructors ran: deleting a CCircle
// gives 10 + 1 = 11.
int g_destroyed = 0;

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)

 public:
  ~CShape() override { ++g_destroyed; }
  int sides = 0;
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNAMIC(CCircle)

 public:
  ~CCircle() override { g_destroyed += 10; }
  double radius = 1;
};
IMPLEMENT_DYNAMIC(CCircle, CShape)

class FaultGuard {
 public:
  // Makes the nth allocation from here on fail. The destructor clears the fault, so each guard
  // sits in its own block and cannot disturb the code after it.
  explicit FaultGuard(int nth) { win::faults::FailNth(win::faults::Kind::New, nth); }
  ~FaultGuard() { win::faults::Reset(); }
};

std::vector<intptr_t> Contents(const CPtrArray& a) {
  std::vector<intptr_t> v;
  for (int i = 0; i < a.GetSize(); ++i) v.push_back(reinterpret_cast<intptr_t>(a.GetAt(i)));
  return v;
}

// Turns a number into a pointer that is only stored and compared, never followed.
void* P(intptr_t v) { return reinterpret_cast<void*>(v); }

}  // namespace

TEST(ClassLibrary, RunTimeClassesAndVirtualDestruction) {
  const CRuntimeClass* c = RUNTIME_CLASS(CCircle);
  EXPECT_STREQ(c->m_lpszClassName, "CCircle");
  EXPECT_EQ(c->m_nObjectSize, static_cast<int>(sizeof(CCircle)));
  // 0xFFFF is the schema of a class declared dynamic but not serializable.
  EXPECT_EQ(c->m_wSchema, 0xFFFFu);
  EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(CShape));
  EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
  CObject* circle = new CCircle;
  CObject* shape = new CShape;
  EXPECT_EQ(circle->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(shape->IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_FALSE(shape->IsKindOf(RUNTIME_CLASS(CPtrArray)));
  EXPECT_FALSE(shape->IsKindOf(nullptr));
  CMemoryException e;
  EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
  // The counter is shared by the whole program, and shapes in other tests raise it too.
  g_destroyed = 0;
  delete circle;  // through the base: both destructors run
  EXPECT_EQ(g_destroyed, 11);
  delete shape;
  EXPECT_EQ(g_destroyed, 12);
}

TEST(ClassLibrary, PointerArrayGrowsAndEdits) {
  CPtrArray a;
  a.SetAtGrow(0, P(1));  // the index equal to the count appends
  a.SetAtGrow(1, P(2));
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{1, 2}));
  a.SetAtGrow(4, P(5));  // further on: null in between
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{1, 2, 0, 0, 5}));
  EXPECT_EQ(a.Add(P(6)), 5);
  a.InsertAt(1, P(9), 2);
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{1, 9, 9, 2, 0, 0, 5, 6}));
  // Takes out indexes 2, 3 and 4, that is the second 9, the 2 and the first null.
  a.RemoveAt(2, 3);
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{1, 9, 0, 5, 6}));
  a.RemoveAt(3, 100);  // clamped to the end
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{1, 9, 0}));
  a.InsertAt(5, P(7));  // past the end: the array grows to it
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{1, 9, 0, 0, 0, 7}));
  EXPECT_EQ(a.GetUpperBound(), 5);
  // Outside the array: null, and nothing changes.
  for (int bad : {-1, 6, 1000}) {
    // Index 6 equals the count and is already outside. ElementAt must still return something
    // writable, yet what is written there may not show up in the next read.
    EXPECT_EQ(a.GetAt(bad), nullptr);
    a.SetAt(bad, P(42));
    a.RemoveAt(bad);
    a.ElementAt(bad) = P(42);
    EXPECT_EQ(a.ElementAt(bad), nullptr);
  }
  a.SetAtGrow(-1, P(42));
  a.InsertAt(-1, P(42));
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{1, 9, 0, 0, 0, 7}));
  a[0] = P(3);
  EXPECT_EQ(a[0], P(3));
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(ClassLibrary, PointerArrayCapacityFollowsItsGrowthStep) {
  win::classlib::PointerArray a;
  std::vector<int> capacities;
  for (int i = 0; i < 40; ++i) {
    a.Add(nullptr);
    // Notes a capacity only when it changes, so the list shows each reallocation once.
    if (capacities.empty() || capacities.back() != a.GetCapacity()) capacities.push_back(a.GetCapacity());
  }
  // By size / 8, at least 4.
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40}));
  // Emptying the array keeps its 40 slots and sets the step to 100; size 41 then needs one step,
  // 40 + 100 = 140.
  a.SetSize(0, 100);
  a.SetSize(41);
  EXPECT_EQ(a.GetCapacity(), 140) << "a set growth step";
  win::classlib::PointerArray big;
  big.SetSize(16000);
  // 16000 / 8 would be 2000, which the upper limit cuts to 1024.
  big.Add(nullptr);
  EXPECT_EQ(big.GetCapacity(), 16000 + 1024) << "at most 1,024 at a time";
}

TEST(ClassLibrary, OutOfMemoryThrowsAndLeavesThingsAsTheyWere) {
  {
    FaultGuard f(1);
    EXPECT_THROW(new CShape, CMemoryException);
  }
  {
    FaultGuard f(1);
    EXPECT_THROW(new CShape[3], CMemoryException);
  }
  {
    FaultGuard f(1);
    EXPECT_THROW(win::New<std::vector<int>>(3), CMemoryException);
  }
  {
    // A constructor that throws leaves no memory behind (the sanitizer checks).
    struct CFailing : CObject {
      CFailing() { throw CMemoryException(); }
    };
    EXPECT_THROW(new CFailing, CMemoryException);
  }
  CPtrArray a;
  // Four items fill the first capacity of 4, so the next Add has to allocate and meets the fault.
  for (int i = 0; i < 4; ++i) a.Add(P(i + 1));  // exactly full
  {
    FaultGuard f(1);
    EXPECT_THROW(a.Add(P(5)), CMemoryException);
    EXPECT_NO_THROW(a.InsertAt(0, P(5))) << "the fault fires once";
  }
  EXPECT_EQ(Contents(a), (std::vector<intptr_t>{5, 1, 2, 3, 4}));
  {
    FaultGuard f(1);
    // The array has 5 items in 8 slots. Index 8 needs a ninth slot and so an allocation; index 7
    // would have fitted. The size must not change when that fails.
    EXPECT_THROW(a.SetAtGrow(8, P(9)), CMemoryException);
  }
  EXPECT_EQ(a.GetSize(), 5);
  EXPECT_THROW(a.SetSize(0x7FFFFFFF), CMemoryException) << "an absurd size is refused, not attempted";
  EXPECT_EQ(a.GetSize(), 5);
  CString s("abc");
  {
    FaultGuard f(1);
    EXPECT_THROW(s += "def", CMemoryException);
  }
  EXPECT_EQ(s, "abc");
  CObList list;
  CShape shapes[11];
  list.AddTail(&shapes[0]);  // the first block of 10 nodes
  {
    FaultGuard f(1);
    // The fault is armed for the very next allocation, so nine adds without an exception prove
    // that they use nodes from the first block. The eleventh item needs a second block and throws.
    for (int i = 1; i < 10; ++i) list.AddTail(&shapes[i]);  // no allocation
    EXPECT_THROW(list.AddTail(&shapes[10]), CMemoryException);
  }
  EXPECT_EQ(list.GetCount(), 10);
  EXPECT_EQ(list.GetTail(), &shapes[9]);
}

TEST(ClassLibrary, ObjectListWalksAndEdits) {
  CShape s[5];
  CObList list;
  EXPECT_EQ(list.RemoveHead(), nullptr);
  EXPECT_EQ(list.GetHead(), nullptr);
  list.AddTail(&s[1]);
  list.AddHead(&s[0]);
  POSITION p3 = list.AddTail(&s[3]);
  list.InsertBefore(p3, &s[2]);
  list.InsertAfter(p3, &s[4]);
  auto order = [&] {
    std::vector<CObject*> v;
    // GetNext returns the item at pos and then moves pos on, setting it to null after the last
    // one, which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
  };
  EXPECT_EQ(order(), (std::vector<CObject*>{&s[0], &s[1], &s[2], &s[3], &s[4]}));
  std::vector<CObject*> back;
  for (POSITION pos = list.GetTailPosition(); pos;) back.push_back(list.GetPrev(pos));
  EXPECT_EQ(back, (std::vector<CObject*>{&s[4], &s[3], &s[2], &s[1], &s[0]}));
  EXPECT_EQ(list.Find(&s[2]), list.FindIndex(2));
  // The search begins after the given position, so the item at that position is not found again.
  EXPECT_EQ(list.Find(&s[2], list.FindIndex(2)), nullptr);
  EXPECT_EQ(list.FindIndex(5), nullptr);
  list.RemoveAt(list.Find(&s[2]));
  // The list is now s0, s1, s3, s4. The head becomes s4, so s4 is in it twice, and RemoveTail
  // takes only the last one, leaving s4, s1, s3.
  list.SetAt(list.FindIndex(0), &s[4]);
  EXPECT_EQ(list.RemoveTail(), &s[4]);
  EXPECT_EQ(order(), (std::vector<CObject*>{&s[4], &s[1], &s[3]}));
  EXPECT_EQ(list.GetCount(), 3);
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddTail(&s[0]);  // usable again
  EXPECT_EQ(list.GetHead(), &s[0]);
}

TEST(ClassLibrary, Strings) {
  CString s = "Caf\xE9 Noir";
  EXPECT_EQ(s.GetLength(), 9);
  struct Case {
    CString got;
    const char* want;
  } cases[] = {
      {s.Left(4), "Caf\xE9"}, {s.Left(99), "Caf\xE9 Noir"}, {s.Left(-1), ""}, {s.Mid(5), "Noir"},
      {s.Mid(5, 2), "No"},    {s.Mid(20), ""},               {s.Right(4), "Noir"}, {s + "!", "Caf\xE9 Noir!"},
  };
  // Counts and positions out of range are clamped: Left(99) gives the whole string, Left(-1) and
  // Mid(20) an empty one.
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.want);
  EXPECT_EQ(s.Find(' '), 4);
  EXPECT_EQ(s.Find("Noir"), 5);
  EXPECT_EQ(s.Find('z'), -1);
  EXPECT_EQ(s.Find(nullptr), -1);
  EXPECT_EQ(s.GetAt(3), '\xE9');
  EXPECT_EQ(s.GetAt(99), '\0');
  EXPECT_EQ(s.CompareNoCase("CAF\xC9 NOIR"), 0);
  EXPECT_NE(s, "CAF\xC9 NOIR");
  s.MakeUpper();
  EXPECT_EQ(s, "CAF\xC9 NOIR");
  CString t;
  EXPECT_TRUE(t.IsEmpty());
  std::strcpy(t.GetBuffer(16), "written");
  // Without a length the string is measured up to the NUL that strcpy wrote, so the buffer must be
  // terminated by then.
  t.ReleaseBuffer();
  EXPECT_EQ(t, "written");
  // Asking for a smaller buffer keeps the text; releasing it with length 3 cuts "written" to
  // "wri".
  t.GetBuffer(3);
  t.ReleaseBuffer(3);
  EXPECT_EQ(t, "wri");
  t = nullptr;
  EXPECT_EQ(t, "");
}
