// The spreadsheet window's object: what one window shows of a worksheet, the
// state of an entry being typed, the tab strip's bookkeeping, and the record
// each of its four panes keeps.
#pragma once

#include <cstdint>

#include "sheet/CellRange.h"
#include "win/user.h"

class ChartDoc;
class Worksheet;

class CSheetWindow {
 public:
  CSheetWindow() = default;
  virtual ~CSheetWindow();
  CSheetWindow(const CSheetWindow&) = delete;
  CSheetWindow& operator=(const CSheetWindow&) = delete;

  int16_t verticalSplit = 0;    // x between left and right panes, 0 = not split
  int16_t horizontalSplit = 0;  // y between top and bottom panes, 0 = not split
  uint8_t options = kAutoRecalc;
  uint8_t currentTable = 0;
  SheetSelection selection{};
  uint8_t dataSide = 0;
  uint8_t activePane = 13;
  HWND pageWindow;
  Worksheet* worksheet = nullptr;
  uint16_t boundCurve = 0;
  HGLOBAL curveList;
  HGLOBAL highlightList;
  HDC memoryDc;
  HBITMAP memoryBitmap;
  HBITMAP oldBitmap;
  uint8_t state = 0;
  int16_t rowHeaderWidth = 0;
  HWND cellEdit;
  SheetSelection entryTarget{};
  HGLOBAL savedEntryText;
  int32_t savedEntryCaret = 0;
  int16_t undoKind = 0, undoSpare = 0;
  HGLOBAL undoSnapshot;
  uint32_t undoStamp = 0;  // the worksheet's edit stamp when the snapshot's change was done
  int16_t tabTop = 0, tabButtonWidth = 0, tabHeight = 0;
  int16_t tabCount = 0;
  int16_t tabWidths[256] = {};
  int16_t tabPixelHeight = 0;
  RECT draggedTab{};
  int16_t tabDrag = 0;
  int16_t tabUnderMouse = 0;
  int16_t firstTab = 0;
  HWND mdiWindow;
  ChartDoc* document = nullptr;

  static constexpr uint8_t kAutoRedraw = 1, kAutoRecalc = 2;
  static constexpr uint8_t kEndMode = 1, kModified = 2, kEntryPending = 4, kPointing = 8;
};

// What each pane window keeps in its window long 0, from its creation to its
// destruction.
#pragma pack(push, 1)
// A curve side that reads the window's worksheet: side code 0 the source of a
// curve without processed output, 1 the processed output, 2 the raw data of a
// processed curve.
struct SheetCurveEntry {
  uint16_t graph;
  uint16_t curve;
  uint16_t sideCode;
  char name[128];  // the curve kind's name
};
// A coloured range frame the grid shows (the Range Highlighter's).
struct SheetHighlight {
  uint32_t reserved;
  COLORREF color;
  CellRange range;
};
#pragma pack(pop)
static_assert(sizeof(SheetHighlight) == 24);
static_assert(sizeof(SheetCurveEntry) == 134);

struct SheetPane {
  HWND self;
  HWND pane;
  uint16_t paneId = 0;
  HWND mdiWindow;
  CSheetWindow* object = nullptr;
  int32_t rowExtent = 0;
  int16_t columnExtent = 0;
  int32_t firstRow = 0;
  int16_t firstColumn = 0;
  int16_t scrollRange = 1024;
  int16_t resizing = 0;
  int16_t resizeColumn = 0;
  int32_t resizeRow = 0;
  int16_t dragStart = 0, dragAt = 0;
  RECT tracking{};
  HPEN trackingPen;
};

// False for a null object. Setting the bit leaves the document's own flag to
// the caller, which knows the document.
bool SheetWindowSetModifiedBit(CSheetWindow* object, bool flag);
int SheetWindowIsModified(const CSheetWindow* object);
Worksheet* SheetWindowGetWorksheet(const CSheetWindow* object);
