// Editing on a chart page: with the mouse, in the running program (headless),
// one step of dragging 1,000 selected objects (the XOR outlines erased and
// drawn again) and one step of turning a text object over a window filling
// the screen (the press-time picture put back, the turned frame and the
// object drawn); and page undo on a page of many objects, each iteration
// undoing and redoing a Clear, a Movement or an Ordering of n objects, the
// time per object staying flat as n grows; and Explore Data's pick of the
// point nearest a click on a curve of 10^4 and 10^5 points.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/MessageWindows.h"
#include "bench/InProgram.h"
#include "chart/ChartDoc.h"
#include "chart/DocView.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/Selection.h"
#include "docio/ObjectRecords.h"
#include "gfx/ViewMapping.h"
#include "res/graphdlg.h"
#include "sheet/Worksheet.h"
#include "shell/Application.h"
#include "shell/GraphCommands.h"
#include "shell/MouseTracking.h"
#include "shell/PagePlacements.h"
#include "shell/PageWindow.h"
#include "shell/PointEdit.h"
#include "shell/RotationTracker.h"
#include "win/test/Harness.h"

namespace {

// Runs `body` on the untitled chart of a headless run of the program, at
// 100 %, its window filling the frame.
void OnChart(benchmark::State& state, std::function<void(HWND chart, ChartDoc* doc)> body) {
  RunInProgram(state, "[Settings]\nQuickStart=0\ndrawingtools=0\n", [&] {
    HWND chart = GetWindow(AppMdiClient(), GW_CHILD);
    ChartDoc* doc = PageWindowDoc(chart);
    if (!doc) return state.SkipWithError("no chart window");
    ShowWindow(chart, SW_MAXIMIZE);
    NoteCurrentChart(chart);
    ApplyPageZoom(4);
    win::test::PumpUntilIdle();
    UpdatePickTolerance(chart);
    body(chart, doc);
    DocSetModified(doc, 0);
  });
}

void BM_DragStepOfSelectedObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  OnChart(state, [&](HWND chart, ChartDoc*) {
    HWND draw = PageDrawWindow(chart);
    for (int i = 0; i < n; ++i) {
      const int x = 20 + (i % 40) * 20, y = 20 + (i / 40) * 20;
      InsertFrameObject(chart, RECT{x, y, x + 12, y + 12});
    }
    SelectInRect(draw, nullptr);
    StartMove(chart, POINT{400, 300});
    int k = 0;
    for (auto _ : state) {
      ++k;
      MoveStep(chart, POINT{400 + (k & 1 ? 3 : -3), 300 + (k & 1 ? 2 : -2)});
    }
    FinishMove(chart);
    state.SetItemsProcessed(state.iterations() * n);
  });
}
BENCHMARK(BM_DragStepOfSelectedObjects)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RotationStepFullScreen(benchmark::State& state) {
  OnChart(state, [&](HWND chart, ChartDoc* doc) {
    HWND draw = PageDrawWindow(chart);
    RECT client;
    GetClientRect(draw, &client);
    for (int i = 0; i < 50; ++i) {
      const int x = 20 + (i % 10) * 90, y = 20 + (i / 10) * 90;
      InsertFrameObject(chart, RECT{x, y, x + 60, y + 60});
    }
    HGLOBAL text = DocNewObject(doc, OBJ_TEXT, 0, 0, 0);
    ViewParams v{};
    PageObjGetViewParams(text, &v);
    POINT16 c{static_cast<int16_t>(client.right / 2), static_cast<int16_t>(client.bottom / 2)};
    DevicePointsToPage(doc, &c, 1);
    v.originX = c.x, v.originY = c.y, v.scaleX = 3000, v.scaleY = 900;
    PageObjSetViewParams(text, v);
    ClearSelection(chart);
    AddToSelection(draw, text);
    const int cx = client.right / 2, cy = client.bottom / 2;
    CRotationTracker* tracker = NewRotationTracker(text, draw, POINT{cx + 200, cy});
    if (!tracker) return state.SkipWithError("no tracker");
    state.counters["width"] = client.right;
    state.counters["height"] = client.bottom;
    int k = 0;
    for (auto _ : state) {
      ++k;
      RotationTrackerMove(POINT{cx + 200, cy + (k & 1 ? 150 : -150)}, tracker);
    }
    delete tracker;
  });
}
BENCHMARK(BM_RotationStepFullScreen)->Unit(benchmark::kMillisecond);

// Explore Data on a line chart of n points (10 series of n / 10): one click
// picking the nearest point, the marks moved and the texts shown.
void BM_PickNearestPoint(benchmark::State& state) {
  OnChart(state, [&](HWND chart, ChartDoc* doc) {
    const int n = static_cast<int>(state.range(0)), series = 10, rows = n / series;
    int index = 0;
    Worksheet* sheet = WorksheetCreate(nullptr, kNoDataFile, 1);
    DocAddWorksheet(doc, &index, sheet, "Data");
    for (int c = 1; c <= series; ++c) WorksheetSetText(sheet, 0, 0, c, "series");
    for (int r = 1; r <= rows; ++r) {
      WorksheetSetNumber(sheet, 0, r, 0, r);
      for (int c = 1; c <= series; ++c) WorksheetSetNumber(sheet, 0, r, c, (r * 7919 + c * 104729) % 1000);
    }
    HGLOBAL list = HGLOBAL();
    if (CreateGraphFromSheet({-1, -1, &list, sheet, IDS_STYLE_LINE_CHART, doc}) != 1)
      return state.SkipWithError("no graph");
    HGLOBAL graph = HandleListItem(list);
    HandleListRemove(&list, HGLOBAL());
    HWND draw = PageDrawWindow(chart);
    ClearSelection(chart);
    AddToSelection(draw, graph);
    if (!BeginPointEdit(chart)) return state.SkipWithError("no point editing");
    RECT client;
    GetClientRect(draw, &client);
    int k = 0;
    for (auto _ : state) {
      ++k;
      PickNearestPoint(POINT{client.right / 2 + (k & 1 ? 40 : -40), client.bottom / 2});
    }
    state.counters["points"] = n;
    state.SetItemsProcessed(state.iterations() * n);
    EndPointEdit();
  });
}
BENCHMARK(BM_PickNearestPoint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A bare window that passes for the document's chart window.
HWND ChartWindowFor(ChartDoc* doc) {
  win::test::StartHeadless([](const std::string&) {});
  RegisterObjectRecords();  // undo copies go through the object's file record
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.cbWndExtra = 16;
  wc.lpszClassName = "BenchChart";
  RegisterClass(&wc);
  HWND window = CreateWindow("BenchChart", "", 0, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
  SetWindowLong(window, CHILD_LONG_KIND, KIND_CHART);
  SetWindowLong(window, CHILD_LONG_OBJECT, reinterpret_cast<LONG_PTR>(doc));
  doc->window = window;
  return window;
}

struct Page {
  ChartDoc* doc;
  HWND window;
  std::vector<HGLOBAL> objects;
};

// n frames on the first page, each 150 twips square.
Page PageOf(int n) {
  Page p{NewChartDoc(nullptr, 0), HWND(), {}};
  p.window = ChartWindowFor(p.doc);
  for (int i = 0; i < n; ++i) {
    HGLOBAL o = DocNewObject(p.doc, OBJ_FRAME, 0, 0, 0);
    const int32_t x = (i % 100) * 200, y = -(i / 100) * 200;
    const int32_t box[4] = {x, y, x + 150, y - 150};
    ObjectLock lock(o);
    std::memcpy(lock->frame, box, sizeof box);
    p.objects.push_back(o);
  }
  return p;
}

HGLOBAL ListOf(const std::vector<HGLOBAL>& objects) {
  HGLOBAL list;
  for (HGLOBAL o : objects) HandleListAppend(&list, o);
  return list;
}

void Close(Page& p) {
  DiscardChartUndo();
  HWND window = p.window;
  delete p.doc;
  DestroyWindow(window);
}

void UndoRedo(benchmark::State& state, Page& p, int n) {
  for (auto _ : state) {
    UndoChartChange();
    UndoChartChange();
  }
  state.SetItemsProcessed(state.iterations() * n);  // objects undone and redone
  Close(p);
}

// Every other object of a page of 2n cleared; Undo brings them back at
// their places, Redo hides them again.
void BM_UndoRedoClear(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Page p = PageOf(2 * n);
  std::vector<HGLOBAL> cleared;
  for (int i = 0; i < 2 * n; i += 2) cleared.push_back(p.objects[i]);
  HGLOBAL list = ListOf(cleared);
  RecordChartUndo(p.window, kOperationDeletion, list);
  HandleListRemove(&list, HGLOBAL());
  for (HGLOBAL o : cleared) DocDeleteObjectAt(p.doc, DocObjectIndex(p.doc, o));
  UndoRedo(state, p, n);
}
BENCHMARK(BM_UndoRedoClear)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// n objects moved: Undo and Redo exchange them with their copies.
void BM_UndoRedoMovement(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Page p = PageOf(n);
  HGLOBAL list = ListOf(p.objects);
  RecordChartUndo(p.window, kOperationMovement, list);
  HandleListRemove(&list, HGLOBAL());
  for (HGLOBAL o : p.objects) {
    ObjectLock lock(o);
    lock->frame[0] += 144;
  }
  UndoRedo(state, p, n);
}
BENCHMARK(BM_UndoRedoMovement)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A page of n objects reversed: Undo and Redo give each order back.
void BM_UndoRedoOrdering(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Page p = PageOf(n);
  HGLOBAL list = ListOf(p.objects);
  RecordChartUndo(p.window, kOperationOrdering, list);
  HandleListRemove(&list, HGLOBAL());
  for (int i = 0; i < n / 2; ++i) {
    CPageObjEntry* a = p.doc->objects->At(i);
    CPageObjEntry* b = p.doc->objects->At(n - 1 - i);
    std::swap(a->object, b->object);
  }
  UndoRedo(state, p, n);
}
BENCHMARK(BM_UndoRedoOrdering)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
