// The window records a document is saved with: one for its chart window,
// one for each spreadsheet window of one of its worksheets; each begins with
// its own size, its kind and the window's placement.
#include <cstring>
#include <string>

#include "chart/ChartDoc.h"
#include "docio/DocumentFile.h"
#include "docio/SectionBytes.h"
#include "sheet/SheetWindow.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user/Window.h"

namespace {

// Panes are recorded with ids 10 to 13, in the order of the panes array.
constexpr int kFirstPaneId = 10;

// The whole record starts as zeros, so any byte the two builders leave unset is stored as 0.
// Coordinates are cut to 16 bits, which keeps small negative ones: -1 is stored as 0xFFFF.
std::string PlacementRecord(int size, int kind, const WINDOWPLACEMENT& wp) {
  std::string r(static_cast<size_t>(size), '\0');
  SetU16(&r, 0, static_cast<uint16_t>(size));
  r[2] = static_cast<char>(kind);
  SetU16(&r, 6, wp.showCmd);
  SetU16(&r, 8, static_cast<uint16_t>(wp.ptMinPosition.x));
  SetU16(&r, 10, static_cast<uint16_t>(wp.ptMinPosition.y));
  SetU16(&r, 12, static_cast<uint16_t>(wp.ptMaxPosition.x));
  SetU16(&r, 14, static_cast<uint16_t>(wp.ptMaxPosition.y));
  SetU16(&r, 16, static_cast<uint16_t>(wp.rcNormalPosition.left));
  SetU16(&r, 18, static_cast<uint16_t>(wp.rcNormalPosition.top));
  SetU16(&r, 20, static_cast<uint16_t>(wp.rcNormalPosition.right));
  SetU16(&r, 22, static_cast<uint16_t>(wp.rcNormalPosition.bottom));
  return r;
}

// The caller owns the block returned; when the allocation fails, the copy is skipped and the
// handle is 0.
HGLOBAL RecordBlock(const std::string& r) {
  HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(r.size()));
  if (DataLock<uint8_t> w(b); w) std::memcpy(w.get(), r.data(), r.size());
  return b;
}

}  // namespace

// Kind 1. The fields after the placement start at byte 24, and the two option bits are spread into
// a byte each, 1 or 0.
HGLOBAL BuildChartWindowRecord(const ChartDoc* d, const WINDOWPLACEMENT& wp) {
  std::string r = PlacementRecord(kChartWindowRecordSize, 1, wp);
  r[24] = static_cast<char>(d->currentPage);
  r[26] = static_cast<char>(d->currentLayer);
  r[27] = static_cast<char>(d->zoomMode);
  SetU16(&r, 28, static_cast<uint16_t>(d->originX));
  SetU16(&r, 30, static_cast<uint16_t>(d->originY));
  SetU16(&r, 32, d->zoomNum);
  SetU16(&r, 34, d->zoomDen);
  SetU16(&r, 36, d->fileWords[0]);
  SetU16(&r, 38, d->fileWords[1]);
  r[40] = (d->options & DOC_GUIDES) ? 1 : 0;
  r[41] = (d->options & DOC_SNAP) ? 1 : 0;
  SetU16(&r, 42, static_cast<uint16_t>(d->snapStep));
  SetU16(&r, 44, static_cast<uint16_t>(d->guideX));
  SetU16(&r, 46, static_cast<uint16_t>(d->guideY));
  return RecordBlock(r);
}

// Kind 2. The selection is copied as its raw bytes from 30, so a change to the layout of its type
// changes the record.
HGLOBAL BuildSheetWindowRecord(const WINDOWPLACEMENT& wp, int index, const CSheetWindow& object,
                               const SheetPane* const panes[4]) {
  std::string r = PlacementRecord(kSheetWindowRecordSize, 2, wp);
  SetU16(&r, 26, static_cast<uint16_t>(index));
  r[29] = static_cast<char>(object.currentTable);
  std::memcpy(&r[30], &object.selection, sizeof object.selection);
  SetU16(&r, 44, 4);
  SetU16(&r, 46, object.options);
  SetU16(&r, 48, static_cast<uint16_t>(object.verticalSplit));
  SetU16(&r, 50, static_cast<uint16_t>(object.horizontalSplit));
  for (int i = 0; i < 4; ++i) {
    // Each pane has 16 bytes: pane 2 starts at 84, with its first row at 86 and its first column
    // at 90.
    const int at = 52 + 16 * i;
    SetU16(&r, at, static_cast<uint16_t>(kFirstPaneId + i));
    // A pane that does not exist keeps its slot, with its id and a zero position, so later panes
    // don't move up.
    if (!panes[i]) continue;
    SetI32(&r, at + 2, panes[i]->firstRow);
    SetU16(&r, at + 6, static_cast<uint16_t>(panes[i]->firstColumn));
  }
  return RecordBlock(r);
}
