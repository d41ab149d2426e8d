// The chart document behind one chart window: pages sharing one page setup,
// the object list, the selection, up to 128 worksheets, the style pools, the
// font, picture and number-format lists and the view state.
#pragma once

#include <cstdint>
#include <memory>

#include "chart/KindRecords.h"
#include "gfx/StylePools.h"
#include "win/base.h"

class CPageObjList;
class LineStylePool;
class FillStylePool;
class Worksheet;
class CObject;
class CObList;

constexpr int kMaxPages = 128;
constexpr int kMaxWorksheets = 128;
constexpr int kMaxDefaultColors = 16;
// The ten colours a new document (and the colour scheme) starts with.
constexpr int kInitialColorCount = 10;
extern const COLORREF kDefaultColors[kInitialColorCount];

// Option bits.
constexpr uint8_t DOC_SHEETS_PORTRAIT = 0x01;
constexpr uint8_t DOC_PAGES_PORTRAIT = 0x02;
constexpr uint8_t DOC_NO_PRINTER = 0x08;
constexpr uint8_t DOC_GUIDES = 0x10;
constexpr uint8_t DOC_SNAP = 0x20;

// A page in twips: size and margins.
struct PrintSetup {
  int32_t width, height;
  int32_t left, right, top, bottom;
};

struct PrinterNames {
  char driver[32];
  char device[32];
  char port[24];
};

// What a document has only while it is open: its selection, its flags and
// the lists its windows and OLE items keep. The document file holds none of
// it; its reader and writer never touch it.
struct DocSession {
  uint16_t stateFlags = 0;  // bit 0 modified
  HGLOBAL selection;        // HandleList of selected objects
  HGLOBAL pageSelection;    // HandleList, page index in the high byte
  HGLOBAL gradientRamps;    // HandleList
  uint8_t windowBits = 0;   // bit 0 vertical bar, bit 1 horizontal bar, bit 2 embedded
  HGLOBAL oleItems;         // HandleList, each block locked while it lives
  uint16_t worksheetError = 0;
};

class ChartDoc {
 public:
  ChartDoc();
  virtual ~ChartDoc();
  ChartDoc(const ChartDoc&) = delete;
  ChartDoc& operator=(const ChartDoc&) = delete;

  // The id under which page objects and groups name this document.
  uint32_t id = 0;

  HWND window;
  char title[256] = {};
  char path[256] = {};
  uint8_t options = DOC_SHEETS_PORTRAIT;
  PrintSetup sheetSetup{12240, 15840, 1440, 1440, 1440, 1440};
  PrintSetup pageSetup{15840, 12240, 0, 0, 0, 0};
  PrinterNames sheetPrinter = {};
  PrinterNames pagePrinter = {};
  uint16_t pageCount = 0;
  uint8_t pageNumbers[kMaxPages];
  uint16_t worksheetCount = 0;
  Worksheet* worksheets[kMaxWorksheets] = {};
  uint16_t currentPage = 0;
  uint8_t currentLayer = 0;
  uint8_t zoomMode = 0;
  int32_t originX = 0, originY = 0;
  uint16_t zoomNum = 1024, zoomDen = 1024;
  uint16_t fileWords[2] = {1024, 2048};
  int32_t guideX = 288, guideY = 288;
  int32_t snapStep = 144;
  uint8_t fileBytes[4] = {1, 0, 1, 3};
  HGLOBAL pictures;        // HandleList of PictureRecord blocks
  HGLOBAL fonts;           // HandleList of FontEntry blocks
  HGLOBAL numberFormats;
  HGLOBAL windowRecords;  // HandleList
  std::unique_ptr<LineStylePool> lineStyles;
  std::unique_ptr<FillStylePool> fillStyles;
  std::unique_ptr<CPageObjList> objects;
  std::unique_ptr<CObList> functionPlots;  // CFunctionPlot definitions, deleted with the document
  CObject* view = nullptr;                 // the drawing window's view object, deleted with the document
  uint8_t defaultColorCount = 10;
  COLORREF defaultColors[kMaxDefaultColors] = {};
  uint16_t paperSize = 0;
  DocSession session;
};

// The "No printer" choice last made in Page Setup; new documents copy it.
extern bool g_pageSetupNoPrinter;

ChartDoc* NewChartDoc(const char* name, int oleFlag);
void DocDeleteContents(ChartDoc* doc);

// ---- Pages and view ---------------------------------------------------------------
int DocPageCount(ChartDoc* doc, int* count);
int DocCurrentPage(ChartDoc* doc);
void DocSetCurrentPage(ChartDoc* doc, int page);
int DocCurrentPageNumber(ChartDoc* doc);
int DocPageNumberOf(ChartDoc* doc, int page);
int DocPageIndexOfNumber(ChartDoc* doc, int number);
int DocCurrentLayer(ChartDoc* doc);
int DocQueryCurrentLayer(ChartDoc* doc, uint8_t* layer);
void DocSetCurrentLayer(ChartDoc* doc, int layer);
// Adds a page bearing `number`; pages numbered at or above it move up one.
int DocAddPage(ChartDoc* doc, int number);
int DocAddPageAndShow(ChartDoc* doc, int number);

// ---- Lists and flags --------------------------------------------------------------
HGLOBAL DocSelectionList(ChartDoc* doc);
void DocSetSelectionList(ChartDoc* doc, HGLOBAL list);
HGLOBAL DocPageSelection(ChartDoc* doc);
void DocSetSelectedPages(ChartDoc* doc, HGLOBAL list);
void DocSetModified(ChartDoc* doc, int flag);
int DocIsModified(ChartDoc* doc);
int DocIsEmbedded(ChartDoc* doc);
void DocSetOleEmbedded(ChartDoc* doc, int flag);
HWND DocGetWindow(ChartDoc* doc);
void DocSetDefaultColors(ChartDoc* doc, const COLORREF* colors, int count);

// ---- The document of a chart window ------------------------------------------------
// The document a chart window shows (window long 4 exactly 900); null for any
// other window.
ChartDoc* DocOfChartWindow(HWND window);
// The title of the document shown by a chart window, cut to `size` - 1
// characters; 1 when it is not empty. Any other window gives an empty text and 0.
int GetPageWindowName(HWND window, char* buffer, int size = 256);
// Names the document a chart window shows; 0 for any other window.
int SetPageWindowName(HWND window, const char* name);

// ---- Worksheets -------------------------------------------------------------------
// The application's default worksheet, which a negative index gives.
Worksheet* AppDefaultWorksheet();
void SetAppDefaultWorksheet(Worksheet* sheet);
Worksheet* DocGetWorksheet(ChartDoc* doc, int index);
Worksheet* WorksheetListGet(int index, ChartDoc* doc);
int DocWorksheetCount(ChartDoc* doc);
int WorksheetListCount(ChartDoc* doc);
int DocWorksheetName(ChartDoc* doc, int index, char* buffer, int size);
int DocFindWorksheetName(ChartDoc* doc, const char* name, int* index);
int DocWorksheetIndex(ChartDoc* doc, const Worksheet* sheet, int* index);
Worksheet* DocFindWorksheet(ChartDoc* doc, const char* name);
Worksheet* WorksheetListFind(const char* name, ChartDoc* doc);
void DocRenameWorksheet(ChartDoc* doc, int index, const char* name);
// Adds `sheet` under `name`. When a worksheet of that name exists its slot
// takes the new one and the old worksheet is handed back through `replaced`
// (the caller closes what shows it and deletes it); with no `replaced` the
// old worksheet is deleted here.
int DocAddWorksheet(ChartDoc* doc, int* index, Worksheet* sheet, const char* name,
                    Worksheet** replaced = nullptr);
Worksheet* DocFindOrAddWorksheet(const char* name, ChartDoc* doc);
// Puts `sheet` last in the list as it is named; 0 when the list is full.
int DocAppendWorksheet(ChartDoc* doc, Worksheet* sheet);
// The document whose worksheet list holds `sheet`; null for none.
ChartDoc* FindDocOfWorksheet(const Worksheet* sheet);
void DocDeleteWorksheet(ChartDoc* doc, int index);
// The first "Spreadsheet%d", from 1, that no worksheet of the document bears.
void MakeWorksheetName(ChartDoc* doc, char* buffer, int size);
// The same with another base name ("%s%d").
void MakeNumberedWorksheetName(ChartDoc* doc, const char* base, char* buffer, int size);

// ---- Styles ---------------------------------------------------------------------------
class LineStyle;
class FillStyle;
// Null for a null document or an index outside the pool.
LineStyle* DocGetLineStyle(ChartDoc* doc, int index);
FillStyle* DocGetFillStyle(ChartDoc* doc, int index);
// The pool index of fill style `index` (the default fill when absent) with
// its first colour replaced; added when missing; -1 on failure.
int DocFillStyleWithColor(ChartDoc* doc, int index, COLORREF color);
// 1 for a graph whose first curve shows a table.
int GraphIsTable(HGLOBAL object);
// FindOrAddNumberFormatIn in the document's list of number formats; a
// document without a list gets the built-in formats first, so that index 0
// stays "General". -1 for a null document.
int FindOrAddNumberFormat(ChartDoc* doc, int kind, int decimals, int flags, const char* prefix, const char* suffix);

// ---- Pictures, fonts ----------------------------------------------------------
// The document's pools as the drawing layer takes them; a null document lends none.
StylePools DocStylePools(ChartDoc* doc);
int DocGetPicture(ChartDoc* doc, int index, PictureRecord* out);
// `picture` is the filters' 12-byte block: u16 metafile, four i16, u16 units per inch.
int DocAddPicture(ChartDoc* doc, uint8_t* index, HGLOBAL picture);
// A copy of a picture block with a metafile of its own; 0 when out of memory.
HGLOBAL ClonePictureRecord(HGLOBAL record);
int DocGetFont(ChartDoc* doc, int index, FontRecord* font, COLORREF* color);
// 1 with the index of an equal or new entry in `index`; 0 (index 0) on failure.
int DocFindOrAddFont(ChartDoc* doc, uint8_t* index, const FontRecord& font, COLORREF color);
