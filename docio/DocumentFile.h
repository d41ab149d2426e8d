// The native chart document (.QDX): a signature, the version tag, a
// 1390-byte header whose counts size every list, the window records, the
// worksheet sections, pictures, fonts, line and fill styles, number formats,
// function plots and page objects. Saved whole through a temporary file.
#pragma once

#include <cstdint>

#include "docio/DocStream.h"
#include "win/base.h"

class ChartDoc;
class CSheetWindow;
struct SheetPane;
struct WINDOWPLACEMENT;

constexpr int32_t kDocSignatureSize = 16;
constexpr int32_t kDocVersionSize = 8;
constexpr int32_t kDocHeaderSize = 1390;
constexpr int32_t kChartWindowRecordSize = 64;

// File types the detector tells apart.
constexpr int kFileTypeUnknown = 0;
constexpr int kFileTypePresentation = 5;
constexpr int kFileTypeOldChart = 6;
constexpr int kFileTypePredecessorGallery = 12;
constexpr int kFileTypeGallery = 13;
constexpr int kFileTypeDocument = 14;

// Writes (or counts) the whole document; 0 at the first failure. A document
// holding what cannot be stored yet (OLE objects) is refused whole rather
// than saved without it. Worksheets linked to a data file keep their cells
// only with `include_linked`; the files the user saves leave them out.
int WriteDocument(DocStream* stream, ChartDoc* doc, int32_t* size, int flags, bool include_linked = false);
// The image in a new movable block (the caller frees it); 0 on failure.
HGLOBAL SerializeDocument(ChartDoc* doc, int32_t* size, bool include_linked = false);
// Measures, checks the free space, and replaces the file; 1 when saved. The
// document's window records are written as they stand: the window owner
// rebuilds them from the windows that show the document first.
int SaveDocumentFile(ChartDoc* doc, const char* path);
// Whether the drive of `path` holds `size` bytes more (the old file's length
// counts as free): 512 bytes of room on A: and B:, 8192 on other drives.
int HasRoomForFile(const char* path, int32_t size);
// The bytes kept free beyond the file on the drive of `path`.
int FreeSpaceMargin(const char* path);

// The type of the file by its first bytes, the file's version in *version.
// The older chart program's files are recognised only in a file's bytes.
int DetectFileType(const uint8_t* data, size_t size, long* version, bool from_file = false);
// Reads a document image into an empty document by its type: the current
// native form, or the predecessor's presentation in that form without its
// objects off layer 0. 0 after the failure's message.
int ReadNativeDocument(ChartDoc* doc, const uint8_t* data, size_t size, const char* name, bool from_file = false);
// Reads a file into the document by its type: 1, or 0 after one message with
// the document emptied.
int ReadDocument(ChartDoc* doc, const char* path);
// Opens the file at `path` into the document ("Cannot open %s" when it cannot
// be read, or is longer than 255 characters). On success the document's name
// is the path with the native extension (".QDX") in place of its own, in the
// path's own case; `title`, when given (256 bytes), is upper-cased and gets
// the extension too, for showing.
int OpenDocumentFile(const char* path, char* title, ChartDoc* doc);
// Deletes every object that is not on layer 0.
void DropLayerObjects(ChartDoc* doc);
// Versions of the predecessor's files that are read.
bool IsPredecessorVersion(long version);
// A new unnamed document read from the image of this one (worksheets whole);
// null after the failure's message.
ChartDoc* CloneChartDoc(ChartDoc* doc);

// A 64-byte chart-window record of the document's view in `placement`, in a
// new block; 0 when memory fails.
HGLOBAL BuildChartWindowRecord(const ChartDoc* doc, const WINDOWPLACEMENT& placement);
// A 132-byte spreadsheet-window record: the worksheet's index in the
// document, the window's table, selection, display byte and splits, and the
// first row and column of each of its four panes (null: none).
constexpr int32_t kSheetWindowRecordSize = 132;
HGLOBAL BuildSheetWindowRecord(const WINDOWPLACEMENT& placement, int index, const CSheetWindow& object,
                               const SheetPane* const panes[4]);

// The shared tables a gallery graph carries with it: pictures, fonts,
// number formats, line and fill styles, each stored as in the document file.
struct DocTableCounts {
  int pictures = 0, fonts = 0, formats = 0, lines = 0, fills = 0;
};
DocTableCounts CountDocTables(ChartDoc* doc);
// Writes (or counts) them in that order; 0 at the first failure.
int WriteDocTables(DocStream* stream, ChartDoc* doc, int32_t* size, int flags);
// Reads them into a document with empty tables and renumbers its objects'
// references to the pool entries the records became; the bytes used, or 0
// for a damaged or short table.
size_t ReadDocTables(ChartDoc* doc, const uint8_t* data, size_t size, const DocTableCounts& counts);

struct DocumentFileSlots {
  // The links side's refresh of a document's linked ranges once it has been
  // opened from a file. Empty: the ranges keep the cells the file gave them.
  void (*update_document_links)(ChartDoc* doc) = nullptr;
};
DocumentFileSlots& AppDocumentFileSlots();
