/*
 * Puts a graph from a gallery file on the page of an open chart document. The file is first read
 * into a temporary document, so a damaged one fails before the target is touched. Its curves are
 * then cut loose from their old worksheets, and a worksheet is settled on: the caller's, or a new
 * one filled from the entry's sample data. Last, the objects are carried over, the graph is
 * centred and the curves are tied to that worksheet. The temporary document is deleted on every
 * way out.
 */
#include "docio/GalleryApply.h"

#include <cstring>
#include <memory>
#include <vector>

#include "base/HandleList.h"
#include "base/LittleEndian.h"
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/CurveRoles.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "docio/ChartPaste.h"
#include "docio/DibFiles.h"
#include "docio/DocumentFile.h"
#include "docio/GalleryFiles.h"
#include "docio/GalleryIndex.h"
#include "docio/ObjectRecords.h"
#include "docio/WorksheetSection.h"
#include "sheet/Worksheet.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr long kLegendsFrom = 300001;  // legends and tables stored from this version
constexpr long kStoredRolesFrom = 200000, kStoredOutputRolesFrom = 101000;
// Block offsets of the counts.
constexpr int kAxes = 1412, kCurves = 1414, kLegends = 1416, kPictures = 1420, kFonts = 1422, kFormats = 1424,
              kLines = 1426, kFills = 1428;

struct DocDeleter {
  void operator()(ChartDoc* d) const { delete d; }
};
using OwnDoc = std::unique_ptr<ChartDoc, DocDeleter>;

// The graph and its parts read into a document of their own, with the
// tables they use; null after the failure's message.
OwnDoc ReadGalleryDocument(const GalleryFile& file, const char* path) {
  const uint8_t* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
  const size_t size = file.bytes.size();
  const uint8_t* b = file.block;
  const bool current = file.version >= kGalleryFirstCurrentVersion;
  // The preview's place depends on the layout: a fixed offset in current files, straight after the
  // smaller block in older ones.
  const size_t preview_at = current ? kGalleryPreviewAt : kGalleryInfoAt + kOldGalleryBlockSize;
  const int axes = GetU16(b + kAxes), curves = GetU16(b + kCurves);
  const int legends = file.version >= kLegendsFrom ? GetU16(b + kLegends) : 0;
  size_t used = 0;
  // The bitmap is built just to check it and to learn its packed length; the objects begin `used`
  // bytes after its start, so it can be deleted at once.
  HBITMAP preview = size > preview_at ? BitmapFromPackedBytes(data + preview_at, size - preview_at, &used) : HBITMAP();
  if (preview) DeleteObject(preview);
  // The counts come from the file and size the list of kinds below, so they are checked before
  // anything is allocated from them.
  if (!preview || axes > kMaxGalleryAxes || curves > kMaxGalleryCurves || legends > 1) {
    WarningIdNamed(IDS_UNEXPECTED_EOF, path);
    return nullptr;
  }
  OwnDoc doc(NewChartDoc(nullptr, 0));
  if (!doc) return nullptr;
  DocDeleteContents(doc.get());
  DocStream s;
  // The stream reads straight from file.bytes, from the end of the preview to the end of the file,
  // so the buffer must stay unchanged until the tables are read.
  s.memory = {const_cast<uint8_t*>(data) + preview_at + used, const_cast<uint8_t*>(data) + size};
  s.version = file.version;
  s.name = path;
  // The objects' order in the file: the graph, then axes, curves and legend. Two axes, three
  // curves and a legend make 1 + 2 + 3 + 1 = 7 reads.
  std::vector<int> kinds{OBJ_GRAPH};
  kinds.insert(kinds.end(), static_cast<size_t>(axes), OBJ_AXIS);
  kinds.insert(kinds.end(), static_cast<size_t>(curves), OBJ_CURVE);
  kinds.insert(kinds.end(), static_cast<size_t>(legends), OBJ_LEGEND);
  for (int kind : kinds) {
    // The objects are stored without headers here, so a zeroed one is made up with just the kind
    // in byte 3.
    uint8_t header[kObjectHeaderSize] = {};
    header[3] = static_cast<uint8_t>(kind);
    HGLOBAL o = ReadObjectAfterHeader(&s, doc.get(), header, 0, 0, kStreamMemory);
    if (!o || !DocInsertObject(doc.get(), o)) return nullptr;
  }
  if (file.version >= kLegendsFrom) {
    const DocTableCounts counts{GetU16(b + kPictures), GetU16(b + kFonts), GetU16(b + kFormats), GetU16(b + kLines),
                                GetU16(b + kFills)};
    // Reading the objects has moved next past them, and the tables follow directly.
    const size_t left = static_cast<size_t>(s.memory.end - s.memory.next);
    // A failed read matters only if some count is non-zero; a graph that uses no tables is still
    // accepted.
    if (!ReadDocTables(doc.get(), s.memory.next, left, counts) &&
        (counts.pictures || counts.fonts || counts.formats || counts.lines || counts.fills)) {
      WarningIdNamed(IDS_UNEXPECTED_EOF, path);
      return nullptr;
    }
  }
  return doc;
}

// The curves read the page's worksheet once they are there; older files'
// roles are made again for it.
void DetachCurves(ChartDoc* doc, long version) {
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL o = DocGetObject(doc, i);
    if (PageObjGetKind(o) != OBJ_CURVE) continue;
    HGLOBAL data = PageObjGetData(o);
    CurveSetSideSheet(data, 0, -1);
    CurveSetSideSheet(data, 1, -1);
    // The processed side would need a worksheet of its own made for it.
    CurveSetProcessKind(data, 0);
    // A version of 150000 has the first set rebuilt and keeps its stored second set; one of 100000
    // has both rebuilt.
    if (version < kStoredRolesFrom) BuildCurveRoles(data, -1, 1);
    if (version < kStoredOutputRolesFrom) BuildCurveRoles(data, -1, 0);
  }
}

// The sample data file read into a new worksheet of the document, no longer
// tied to the file; its index, or -1.
int SampleWorksheet(ChartDoc* doc, const std::string& sample) {
  // Created as a linked native data file because ReloadLinkedData works from the worksheet's link;
  // the link is cut after loading.
  Worksheet* ws = WorksheetCreate(sample.c_str(), kDataFileNative, 1);
  if (!ws) return NoMemoryMessage(), -1;
  char name[128] = "";
  MakeWorksheetName(doc, name, sizeof name);
  int index = -1;
  // Until DocAddWorksheet succeeds the worksheet belongs to this function, so either failure has
  // to delete it.
  if (!ReloadLinkedData(ws) || !DocAddWorksheet(doc, &index, ws, name)) {
    WorksheetDelete(ws);
    return -1;
  }
  ws->file_type = kNoDataFile;
  std::snprintf(ws->path, sizeof ws->path, "%s", name);
  return index;
}

// Sets the origin to the middle of the area inside the margins. A width of 8500 with margins of
// 1000 left and 500 right gives 1000 + 7000 / 2 = 4500. The vertical origin is the same sum from
// the top, negated. A graph without view parameters stays where it is.
void CentreOnPage(ChartDoc* doc, HGLOBAL graph) {
  ViewParams v;
  if (!PageObjGetViewParams(graph, &v)) return;
  const PrintSetup& p = doc->pageSetup;
  v.originX = p.left + (p.width - p.left - p.right) / 2;
  v.originY = -(p.top + (p.height - p.top - p.bottom) / 2);
  PageObjSetViewParams(graph, v);
}

}  // namespace

int ApplyGalleryGraph(HWND window, const GalleryEntry& entry, int source, Worksheet* sheet, HGLOBAL* objects) {
  // Cleared first, so the caller finds a null list after any failure.
  if (objects) *objects = HGLOBAL();
  ChartDoc* doc = DocOfChartWindow(window);
  // A missing sheet is accepted for sample data alone; a sheet that is passed gets used whatever
  // the source.
  if (!doc || (!sheet && source != kGallerySampleData)) return 0;
  GalleryFile file;
  if (!ReadGalleryBlock(entry.path.c_str(), &file)) return 0;
  OwnDoc own = ReadGalleryDocument(file, entry.path.c_str());
  if (!own) return 0;
  DetachCurves(own.get(), file.version);
  int sheet_index = -1;
  if (sheet && !DocWorksheetIndex(doc, sheet, &sheet_index)) return 0;
  // The sample worksheet is added to the target document, so this waits until the graph has been
  // read successfully.
  if (!sheet && (sheet_index = SampleWorksheet(doc, entry.sample)) < 0) return 0;
  HGLOBAL list;
  for (int i = 0; i < DocObjectTotal(own.get()); ++i) HandleListAppend(&list, DocGetObject(own.get(), i));
  HGLOBAL made = CarryObjectsOver(own.get(), doc, list);
  HandleListRemove(&list, HGLOBAL());
  if (!made) return 0;
  for (HGLOBAL node = made; node; node = HandleListNext(node)) {
    HGLOBAL o = HandleListItem(node);
    if (PageObjGetKind(o) == OBJ_GRAPH) CentreOnPage(doc, o);
    // sheet_index counts in the target document, so curves are bound after the carry-over, through
    // the handles in the new list.
    if (PageObjGetKind(o) == OBJ_CURVE) CurveSetSourceSheet(PageObjGetData(o), sheet_index);
  }
  DocSetModified(doc, 1);
  // A caller that asks for the list takes it over and has to release it.
  if (objects)
    *objects = made;
  else
    HandleListRemove(&made, HGLOBAL());
  return 1;
}
