// Page undo in the running program: the Undo item's texts, each kind's undo
// and redo restoring the page exactly, the exchange by liveness, failures
// while copying, and a fixed-seed run of edits each undone and redone.
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "docio/DocumentFile.h"
#include "res/misc.h"
#include "shell/ChartCommands.h"
#include "shell/PageWindow.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "tests/shell_app/ChartEditFixture.h"
#include "win/base/Faults.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/HostPath.h"
#include "win/test/Harness.h"
#include "win/user/Menu.h"
#include "win/windows.h"

namespace {

HGLOBAL AddFrame(ChartDoc* doc, int kind, int left, int top, int page = 0) {
  HGLOBAL o = DocNewObject(doc, kind, page, 0, 0);
  ObjectLock h(o);
  h->frame[0] = left;
  h->frame[1] = top;
  h->frame[2] = left + 1000;
  h->frame[3] = top - 500;
  return o;
}

HGLOBAL ListOf(std::initializer_list<HGLOBAL> objects) {
  HGLOBAL list;
  for (HGLOBAL o : objects) HandleListAppend(&list, o);
  return list;
}

void FreeList(HGLOBAL list) { HandleListRemove(&list, HGLOBAL()); }

// What the page shows and saves: every live object in list order with its
// place, frame and kind data bytes (for the kinds whose data hold no handles
// or ids, which a copy has of its own). Undo copies are left out; links too.
std::string PageImage(ChartDoc* doc) {
  std::string out;
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjIsUndoCopy(o)) continue;
    {
      ObjectLock h(o);
      out += std::to_string(h->kind) + "/" + std::to_string(h->page) + "/" + std::to_string(h->layer) + ":";
      int32_t frame[4];
      std::memcpy(frame, h->frame, sizeof frame);  // packed: unaligned
      for (int32_t v : frame) out += std::to_string(v) + ",";
    }
    if (IsGraphPart(PageObjGetKind(o)) || PageObjGetKind(o) == OBJ_TEXT) continue;
    HGLOBAL data = PageObjGetData(o);
    DataLock<const char> bytes(data);
    if (bytes) out.append(bytes.get(), GlobalSize(data));
    out += ";";
  }
  return out;
}

int UndoCopies(ChartDoc* doc) {
  int n = 0;
  for (int i = 0; i < DocObjectTotal(doc); ++i) n += PageObjIsUndoCopy(DocGetObject(doc, i));
  return n;
}

std::string UndoItem() {
  HMENU menu = GetMenu(AppFrame());
  SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
  char text[128] = "";
  UINT id = GetMenuState(menu, IDM_UNDO, MF_BYCOMMAND) != static_cast<UINT>(-1) ? IDM_UNDO : IDM_REDO;
  GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
  return std::to_string(id) + " " + text;
}

bool UndoGreyed() {
  HMENU menu = GetMenu(AppFrame());
  SendMessage(AppFrame(), WM_INITMENU, menu.value, 0);
  return (GetMenuState(menu, IDM_UNDO, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

void Undo(HWND chart) { HandleChartCommand(chart, IDM_UNDO, 0, 0); }

// A new object, Undo, Redo, Undo: hidden, shown, hidden, and the item
// follows; with nothing recorded it is greyed.
TEST_F(ChartEditTest, UndoNewObjectTogglesWithTheItemText) {
  OnChart([](HWND chart, ChartDoc* doc) {
    EXPECT_TRUE(UndoGreyed());
    AddFrame(doc, OBJ_FRAME, 1000, -1000);
    HGLOBAL text = AddFrame(doc, OBJ_TEXT, 3000, -1000);
    HGLOBAL list = ListOf({text});
    EXPECT_EQ(RecordChartUndo(chart, kOperationNewObject, list), 1);
    FreeList(list);
    EXPECT_FALSE(UndoGreyed());
    EXPECT_EQ(UndoItem(), "200 &Undo New Object\tAlt+Bksp");
    Undo(chart);
    EXPECT_TRUE(PageObjIsUndoCopy(text));
    EXPECT_EQ(UndoItem(), "235 &Redo New Object\tAlt+Bksp");
    HandleChartCommand(chart, IDM_REDO, 0, 0);
    EXPECT_FALSE(PageObjIsUndoCopy(text));
    EXPECT_EQ(DocObjectIndex(doc, text), 1);
    EXPECT_EQ(UndoItem(), "200 &Undo New Object\tAlt+Bksp");
    Undo(chart);
    EXPECT_EQ(UndoItem(), "235 &Redo New Object\tAlt+Bksp");
    // Something new recorded while Redo is offered turns the item back.
    HGLOBAL again = ListOf({DocGetObject(doc, 0)});
    RecordChartUndo(chart, kOperationMovement, again);
    FreeList(again);
    EXPECT_EQ(UndoItem(), "200 &Undo Movement\tAlt+Bksp");
    EXPECT_EQ(DocObjectTotal(doc), 2) << "the hidden text went with the old snapshot, a copy came";
    DiscardChartUndo();
    EXPECT_EQ(DocObjectTotal(doc), 1);
    EXPECT_TRUE(UndoGreyed());
  });
}

// Clear of a graph group and a frame between other objects: Undo brings each
// back at its place in the list, byte for byte; Redo hides them again.
TEST_F(ChartEditTest, UndoClearUndoneAndRedone) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL a = AddFrame(doc, OBJ_FRAME, 500, -500);
    HGLOBAL graph = AddFrame(doc, OBJ_GRAPH, 2000, -2000);
    HGLOBAL axis = AddFrame(doc, OBJ_AXIS, 2000, -2000);
    AddFrame(doc, OBJ_CURVE, 2100, -2100);
    HGLOBAL arrow = AddFrame(doc, OBJ_ARROW, 5000, -500);
    AddFrame(doc, OBJ_ARC, 6000, -500);
    { DataLock<ArrowRecord>(PageObjGetData(arrow))->headSize = 9; }
    const std::string before = PageImage(doc);
    HWND draw = PageDrawWindow(chart);
    AddToSelection(draw, graph);
    AddToSelection(draw, arrow);
    HandleChartCommand(chart, IDM_CLEAR, 0, 0);
    ASSERT_EQ(DocCountRealObjects(doc), 2);
    EXPECT_EQ(UndoItem(), "200 &Undo Deletion\tAlt+Bksp");
    const std::string cleared = PageImage(doc);
    Undo(chart);
    EXPECT_EQ(PageImage(doc), before);
    EXPECT_EQ(UndoCopies(doc), 0);
    EXPECT_EQ(DocGetObject(doc, 0), a);
    EXPECT_EQ(PageObjGetKind(DocGetObject(doc, 2)), OBJ_AXIS) << "the group stays together";
    EXPECT_NE(DocGetObject(doc, 2), axis) << "the revived copy stands in for the freed axis";
    EXPECT_EQ(UndoItem(), "235 &Redo Deletion\tAlt+Bksp");
    HandleChartCommand(chart, IDM_REDO, 0, 0);
    EXPECT_EQ(PageImage(doc), cleared);
    EXPECT_EQ(UndoItem(), "200 &Undo Deletion\tAlt+Bksp");
    Undo(chart);
    EXPECT_EQ(PageImage(doc), before);
    // Saving drops the snapshot with its copies: Undo is greyed.
    HandleChartCommand(chart, IDM_REDO, 0, 0);
    DiscardChartUndo();
    EXPECT_EQ(UndoCopies(doc), 0);
    EXPECT_EQ(PageImage(doc), cleared);
  });
}

// Saving the document drops the snapshot with its copies: Undo is greyed
// and the hidden object is gone.
TEST_F(ChartEditTest, SavingDropsTheSnapshot) {
  OnChart([](HWND chart, ChartDoc* doc) {
    AddFrame(doc, OBJ_FRAME, 1000, -1000);
    HGLOBAL text = AddFrame(doc, OBJ_TEXT, 3000, -1000);
    HGLOBAL list = ListOf({text});
    ASSERT_EQ(RecordChartUndo(chart, kOperationNewObject, list), 1);
    FreeList(list);
    Undo(chart);
    ASSERT_EQ(UndoItem(), "235 &Redo New Object\tAlt+Bksp");
    const std::string path = win::HostPath::ToDos(std::filesystem::current_path().string() + "/Saved.qdx");
    ASSERT_EQ(SaveDocumentFile(doc, path.c_str()), 1);
    EXPECT_TRUE(UndoGreyed());
    EXPECT_EQ(UndoCopies(doc), 0);
    EXPECT_EQ(DocObjectTotal(doc), 1);
  });
}

// Movement: the copy and the moved object exchange places and states; each
// Undo and Redo gives the other picture.
TEST_F(ChartEditTest, UndoExchangeRestoresEitherState) {
  OnChart([](HWND chart, ChartDoc* doc) {
    HGLOBAL a = AddFrame(doc, OBJ_FRAME, 500, -500);
    HGLOBAL b = AddFrame(doc, OBJ_ARC, 2500, -500);
    const std::string before = PageImage(doc);
    HGLOBAL list = ListOf({a, b});
    ASSERT_EQ(RecordChartUndo(chart, kOperationMovement, list), 1);
    FreeList(list);
    EXPECT_EQ(UndoCopies(doc), 2);
    for (HGLOBAL o : {a, b}) {
      ObjectLock h(o);
      h->frame[0] += 144;
      h->frame[2] += 144;
    }
    PageObjSetFlags(b, OF_VISIBLE | OF_SCALED);
    const std::string moved = PageImage(doc);
    Undo(chart);
    EXPECT_EQ(PageImage(doc), before);
    EXPECT_TRUE(PageObjIsUndoCopy(a) && PageObjIsUndoCopy(b));
    EXPECT_EQ(PageObjGetFlags(DocGetObject(doc, 1)), OF_VISIBLE | OF_SCALED) << "flags go with the places";
    EXPECT_EQ(UndoItem(), "235 &Redo Movement\tAlt+Bksp");
    Undo(chart);
    EXPECT_EQ(PageImage(doc), moved);
    EXPECT_EQ(DocGetObject(doc, 0), a);
    EXPECT_EQ(DocGetObject(doc, 1), b);
  });
}

// An object without a counterpart is hidden when live and shown when hidden,
// wherever it stands: also at the first place of the list.
TEST_F(ChartEditTest, UndoExchangeWithoutCounterpartGoesByLiveness) {
  OnChart([](HWND, ChartDoc* doc) {
    HGLOBAL first = AddFrame(doc, OBJ_FRAME, 500, -500);
    AddFrame(doc, OBJ_ARC, 2500, -500);
    EXPECT_EQ(SwapUndoCopy(doc, first), first);
    EXPECT_TRUE(PageObjIsUndoCopy(first));
    EXPECT_EQ(DocObjectIndex(doc, first), 0);
    EXPECT_EQ(SwapUndoCopy(doc, first), first);
    EXPECT_FALSE(PageObjIsUndoCopy(first));
  });
}

// Undo from another chart window goes to the snapshot's window, shows the
// page the change was on and undoes it there; the other chart is untouched.
TEST_F(ChartEditTest, UndoGoesToTheSnapshotsWindowAndPage) {
  OnChart([](HWND chart, ChartDoc* doc) {
    ASSERT_EQ(DocAddPage(doc, 2), 1);
    HGLOBAL a = AddFrame(doc, OBJ_FRAME, 500, -500, 1);
    const std::string before = PageImage(doc);
    HGLOBAL list = ListOf({a});
    ASSERT_EQ(RecordChartUndo(chart, kOperationMovement, list), 1);
    FreeList(list);
    {
      ObjectLock h(a);
      h->frame[0] += 144;
    }
    DocSetCurrentPage(doc, 0);
    SendMessage(AppFrame(), WM_COMMAND, IDM_NEW_CHART, 0);
    win::test::PumpUntilIdle();
    HWND other = HWND(SendMessage(AppMdiClient(), WM_MDIGETACTIVE, 0, 0));
    ASSERT_TRUE(other && other != chart);
    ChartDoc* otherDoc = PageWindowDoc(other);
    AddFrame(otherDoc, OBJ_FRAME, 500, -500);
    InvalidateRect(other, nullptr, TRUE);
    win::test::PumpUntilIdle();  // drawn once: frames take their drawn extents
    const std::string untouched = PageImage(otherDoc);
    Undo(other);
    EXPECT_EQ(PageImage(doc), before);  // before its page is painted again
    EXPECT_EQ(PageImage(otherDoc), untouched);
    win::test::PumpUntilIdle();
    EXPECT_EQ(HWND(SendMessage(AppMdiClient(), WM_MDIGETACTIVE, 0, 0)), chart);
    EXPECT_EQ(DocCurrentPage(doc), 1);
    DocSetModified(otherDoc, 0);
    SendMessage(AppMdiClient(), WM_MDIDESTROY, other.value, 0);
  });
}

// Each allocation of recording in turn fails: recording keeps what it made
// so far, the page is untouched, and discarding leaves no block behind.
TEST_F(ChartEditTest, UndoFailedCopiesLeaveThePageWhole) {
  OnChart([](HWND chart, ChartDoc* doc) {
    std::vector<HGLOBAL> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(AddFrame(doc, OBJ_ARROW, 500 + 1500 * i, -500));
    const std::string before = PageImage(doc);
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(nth);
      HGLOBAL list = ListOf({objects[0], objects[1], objects[2]});
      size_t blocks = win::GlobalBlockCount();
      win::test::MessageBoxRecorder boxes;
      boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
      win::faults::FailNth(win::faults::Kind::Global, nth);
      RecordChartUndo(chart, kOperationMovement, list);
      win::faults::Reset();
      int recorded = HandleListCount(AppChartUndo().objects);
      EXPECT_EQ(UndoCopies(doc), recorded);
      EXPECT_EQ(PageImage(doc), before);
      DiscardChartUndo();
      EXPECT_EQ(win::GlobalBlockCount(), blocks);
      FreeList(list);
      if (recorded == 3) break;
      ASSERT_FALSE(boxes.Boxes().empty());
      EXPECT_EQ(boxes.Boxes()[0].text, "Insufficient memory");
    }
    // An exchange needs no memory of its own: with the next allocation
    // failing, Undo still exchanges every object and offers Redo.
    HGLOBAL list = ListOf({objects[0], objects[1]});
    RecordChartUndo(chart, kOperationMovement, list);
    FreeList(list);
    win::test::MessageBoxRecorder boxes;
    boxes.OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
    win::faults::FailNth(win::faults::Kind::Global, 1);
    const size_t blocks = win::GlobalBlockCount();
    Undo(chart);
    win::faults::Reset();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(win::GlobalBlockCount(), blocks);
    EXPECT_EQ(PageImage(doc), before);
    EXPECT_TRUE(PageObjIsUndoCopy(objects[0]) && PageObjIsUndoCopy(objects[1]));
    EXPECT_EQ(UndoItem(), "235 &Redo Movement\tAlt+Bksp");
    DiscardChartUndo();
  });
}

// A fixed-seed run of edits (moves, clears, reorders, new objects), each
// recorded, then undone, redone and undone again: the page returns to the
// exact picture before and after each edit, and nothing is left over.
TEST_F(ChartEditTest, UndoRandomEditsUndoExactly) {
  OnChart([](HWND chart, ChartDoc* doc) {
    // The document's font entry that new objects add stays with the document.
    DocDeleteObjectAt(doc, DocObjectIndex(doc, AddFrame(doc, OBJ_FRAME, 0, 0)));
    UpdateWindow(PageDrawWindow(chart));
    const size_t blocks = win::GlobalBlockCount();
    std::mt19937 rng(22);
    const int kinds[] = {OBJ_FRAME, OBJ_ARROW, OBJ_ARC, OBJ_POLYGON};
    for (int i = 0; i < 12; ++i) AddFrame(doc, kinds[i % 4], 300 * i, -200 * (i % 5), i % 2);
    HWND draw = PageDrawWindow(chart);
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE(step);
      int page = static_cast<int>(rng() % 2);
      DocSetCurrentPage(doc, page);
      const std::string before = PageImage(doc);
      HGLOBAL chosen;
      for (int i = 0; i < DocObjectTotal(doc); ++i) {
        HGLOBAL o = DocGetObject(doc, i);
        if (PageObjGetPage(o) == page && !PageObjIsUndoCopy(o) && rng() % 3 == 0) HandleListAppend(&chosen, o);
      }
      switch (rng() % 4) {
        case 0:
          RecordChartUndo(chart, kOperationMovement, chosen);
          for (HGLOBAL n = chosen; n; n = HandleListNext(n)) {
            ObjectLock h(HandleListItem(n));
            h->frame[1] -= static_cast<int32_t>(rng() % 700);
          }
          break;
        case 1:
          for (HGLOBAL n = chosen; n; n = HandleListNext(n)) AddToSelection(draw, HandleListItem(n));
          HandleChartCommand(chart, IDM_CLEAR, 0, 0);
          break;
        case 2: {
          HGLOBAL all;
          DocCollectObjects(doc, 0, page, 0, &all, DCO_EVERY);
          RecordChartUndo(chart, kOperationOrdering, all);
          FreeList(all);
          int first = DocFirstIndexOfPage(doc, 0, page), last = DocLastIndexOfPage(doc, 0, page);
          if (last > first) ObjArrayMove(doc, first + static_cast<int>(rng() % (last - first + 1)), first);
          break;
        }
        default: {
          HGLOBAL made = ListOf({AddFrame(doc, kinds[rng() % 4], static_cast<int>(rng() % 9000), -100, page)});
          RecordChartUndo(chart, kOperationNewObject, made);
          FreeList(made);
          break;
        }
      }
      FreeList(chosen);
      const std::string after = PageImage(doc);
      if (!AppChartUndo().objects) continue;
      for (int round = 0; round < 2; ++round) {
        Undo(chart);
        EXPECT_EQ(PageImage(doc), before);
        Undo(chart);
        EXPECT_EQ(PageImage(doc), after);
      }
    }
    DiscardChartUndo();
    ClearSelection(chart);
    while (DocObjectTotal(doc) > 0) DocDeleteObjectAt(doc, 0);
    UpdateWindow(PageDrawWindow(chart));
    EXPECT_EQ(win::GlobalBlockCount(), blocks);
  });
}

}  // namespace
