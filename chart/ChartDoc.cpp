// Construction and destruction of chart documents, and their flag and list
// accessors.
#include "chart/ChartDoc.h"

#include <cstring>
#include <new>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "chart/DocRegistry.h"
#include "chart/FunctionPlots.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "chart/SheetSeam.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "sheet/NumberFormat.h"
#include "win/classlib/ObList.h"
#include "win/classlib/Object.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

// Read once by the constructor, so a change affects only documents made afterwards.
bool g_pageSetupNoPrinter = false;

// Copied into each new document, whose own table DocSetDefaultColors can then change.
const COLORREF kDefaultColors[kInitialColorCount] = {
    RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 255, 0),     RGB(0, 0, 255),     RGB(255, 255, 0),
    RGB(255, 0, 255), RGB(0, 255, 255), RGB(127, 127, 127), RGB(192, 192, 192), RGB(255, 255, 255),
};

namespace {

// Frees every picture: its metafile first, then the record, then the nodes.
void FreePictureList(HGLOBAL* list) {
  // The nodes stay until the loop is over, so stepping on from a node whose block has been freed
  // is valid. An empty item ends the walk.
  for (HGLOBAL node = *list; node; node = HandleListNext(node)) {
    HGLOBAL block = HandleListItem(node);
    if (!block) break;
    {
      // The inner scope releases the lock before the block itself is freed.
      DataLock<PictureRecord> p(block);
      if (p && p->metafile) GlobalFree(p->metafile);
    }
    GlobalFree(block);
  }
  HandleListRemove(list, HGLOBAL());
}

}  // namespace

ChartDoc::ChartDoc()
    : lineStyles(new LineStylePool),
      fillStyles(new FillStylePool),
      objects(new CPageObjList),
      functionPlots(new CObList) {
  // Page numbers start as the identity: entry 0 holds 0, entry 1 holds 1.
  for (int i = 0; i < kMaxPages; ++i) pageNumbers[i] = static_cast<uint8_t>(i);
  std::memcpy(defaultColors, kDefaultColors, sizeof kDefaultColors);
  if (g_pageSetupNoPrinter) options |= DOC_NO_PRINTER;
  // Each pool gets one default record, so a new document has a line and a fill style to name by
  // index. The fill's colour is set to white first.
  LineStyleRecord line;
  DefaultLineStyleRecord(&line);
  lineStyles->AddRecord(line);
  FillStyleRecord fill;
  DefaultFillStyleRecord(&fill);
  fill.color = RGB(255, 255, 255);
  fillStyles->AddRecord(fill);
  id = RegisterDoc(this);
}

// The view goes first, while the contents still exist, and the id is given up last. Function plots
// and OLE items are freed here because DocDeleteContents leaves them alone.
ChartDoc::~ChartDoc() {
  delete view;
  DocDeleteContents(this);
  DeleteListObjects(functionPlots.get());
  // OLE item blocks stay locked while they live.
  for (HGLOBAL node = session.oleItems; node; node = HandleListNext(node)) {
    HGLOBAL block = HandleListItem(node);
    if (!block) break;
    // Skips handles whose block is already gone.
    if (!(GlobalFlags(block) & GMEM_INVALID_HANDLE)) {
      // Two calls bring a lock count of up to two down to zero before the free; unlocking a block
      // that is not locked merely fails.
      GlobalUnlock(block);
      GlobalUnlock(block);
      GlobalFree(block);
    }
  }
  HandleListRemove(&session.oleItems, HGLOBAL());
  objects.reset();
  UnregisterDoc(id);
}

// Adds what the constructor leaves out: a first page and the built-in number formats. Returns
// null, after a message, when the document cannot be allocated.
ChartDoc* NewChartDoc(const char* name, int /*oleFlag*/) {
  ChartDoc* doc = new (std::nothrow) ChartDoc;
  if (!doc) {
    NoMemoryMessage();
    return nullptr;
  }
  DocAddPageAndShow(doc, 0);
  // Axes and labels name their formats by index into the built-in list.
  doc->numberFormats = BuildDefaultNumberFormats();
  if (name) {
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand
    // and a longer path is cut.
    std::strncpy(doc->path, name, sizeof doc->path - 1);
    doc->path[sizeof doc->path - 1] = 0;
  }
  return doc;
}

// Empties the document but keeps the object, its pools and its object list allocated. The notice
// that objects are going and the dropping of undo come first, while the objects still exist; the
// objects themselves go last. Counts and sheet pointers are reset, so the destructor can run this
// again on an emptied document.
void DocDeleteContents(ChartDoc* doc) {
  if (!doc) return;
  NoteObjectsFreed(doc, HGLOBAL());
  ForgetDocumentUndo(doc);
  HandleListRemove(&doc->session.selection, HGLOBAL());
  HandleListRemove(&doc->session.pageSelection, HGLOBAL());
  for (int i = 0; i < doc->worksheetCount; ++i) {
    DeleteDocWorksheet(doc->worksheets[i]);
    doc->worksheets[i] = nullptr;
  }
  doc->worksheetCount = 0;
  FreePictureList(&doc->pictures);
  HandleListFreeAll(&doc->fonts);
  HandleListFreeAll(&doc->numberFormats);
  HandleListFreeAll(&doc->windowRecords);
  LineStylePoolClear(doc->lineStyles.get());
  FillStylePoolClear(doc->fillStyles.get());
  HandleListFreeAll(&doc->session.gradientRamps);
  ObjArrayDeleteAll(doc->objects.get());
}

// Hands out the document's own list, not a copy. The setter stores the new handle without freeing
// the one it replaces.
HGLOBAL DocSelectionList(ChartDoc* doc) { return doc ? doc->session.selection : HGLOBAL(); }
void DocSetSelectionList(ChartDoc* doc, HGLOBAL list) {
  if (doc) doc->session.selection = list;
}
HGLOBAL DocPageSelection(ChartDoc* doc) { return doc ? doc->session.pageSelection : HGLOBAL(); }
void DocSetSelectedPages(ChartDoc* doc, HGLOBAL list) {
  if (doc) doc->session.pageSelection = list;
}

// Only bit 0 of `flag` counts and the other state bits are kept: 5 with flag 0 becomes 4.
void DocSetModified(ChartDoc* doc, int flag) {
  if (doc) doc->session.stateFlags = static_cast<uint16_t>((doc->session.stateFlags & ~1u) | (flag & 1));
}
int DocIsModified(ChartDoc* doc) { return doc ? doc->session.stateFlags & 1 : 0; }
int DocIsEmbedded(ChartDoc* doc) { return doc && (doc->session.windowBits & 0x04) ? 1 : 0; }
void DocSetOleEmbedded(ChartDoc* doc, int flag) {
  if (doc)
    doc->session.windowBits =
        static_cast<uint8_t>(flag ? doc->session.windowBits | 0x04 : doc->session.windowBits & ~0x04);
}
HWND DocGetWindow(ChartDoc* doc) { return doc ? doc->window : HWND(); }

// A negative count is ignored and a large one cut to the table size. Entries past `count` keep
// their old colours, and `colors` must hold at least as many as are copied.
void DocSetDefaultColors(ChartDoc* doc, const COLORREF* colors, int count) {
  if (!doc || count < 0) return;
  if (count > kMaxDefaultColors) count = kMaxDefaultColors;
  doc->defaultColorCount = static_cast<uint8_t>(count);
  std::memcpy(doc->defaultColors, colors, count * sizeof(COLORREF));
}
