// Pages: indexes 0 .. count-1, each bearing a page number from the table.
#include <cstring>

#include "chart/ChartDoc.h"
#include "res/graphdlg.h"
#include "base/MessageBox.h"

namespace {
}

int DocPageCount(ChartDoc* doc, int* count) {
  int n = doc ? doc->pageCount : 0;
  if (count) *count = n;
  return n;
}

int DocCurrentPage(ChartDoc* doc) { return doc ? doc->currentPage : 0; }

void DocSetCurrentPage(ChartDoc* doc, int page) {
  // The index is stored without a range check; DocPageNumberOf checks it when the number is read.
  if (doc) doc->currentPage = static_cast<uint16_t>(page);
}

int DocPageNumberOf(ChartDoc* doc, int page) {
  if (!doc || page < 0 || page >= kMaxPages) return 0;
  return doc->pageNumbers[page];
}

int DocCurrentPageNumber(ChartDoc* doc) { return DocPageNumberOf(doc, DocCurrentPage(doc)); }

int DocPageIndexOfNumber(ChartDoc* doc, int number) {
  if (!doc || doc->pageCount == 0) return 0;
  for (int i = 0; i < doc->pageCount; ++i)
    if (doc->pageNumbers[i] == number) return i;
  // An unknown number falls back to the last page, so the result does not tell whether the number
  // was found.
  return doc->pageCount - 1;
}

int DocCurrentLayer(ChartDoc* doc) { return doc ? doc->currentLayer : 0; }

int DocQueryCurrentLayer(ChartDoc* doc, uint8_t* layer) {
  if (!doc) return 0;
  if (layer) *layer = doc->currentLayer;
  return 1;
}

void DocSetCurrentLayer(ChartDoc* doc, int layer) {
  if (doc) doc->currentLayer = static_cast<uint8_t>(layer);
}

int DocAddPage(ChartDoc* doc, int number) {
  if (!doc) return 0;
  if (doc->pageCount >= kMaxPages) {
    WarningId(IDS_TOO_MANY_PAGES);
    return 0;
  }
  // Numbers at or above the new one move up to make room, while the new page itself goes to the
  // end of the table. Adding number 2 to pages 1, 2, 3 gives 1, 3, 4, 2, so existing indexes stay
  // valid.
  for (int i = 0; i < doc->pageCount; ++i)
    if (doc->pageNumbers[i] >= static_cast<uint8_t>(number)) ++doc->pageNumbers[i];
  doc->pageNumbers[doc->pageCount] = static_cast<uint8_t>(number);
  ++doc->pageCount;
  return 1;
}

int DocAddPageAndShow(ChartDoc* doc, int number) {
  if (!DocAddPage(doc, number)) return 0;
  // DocAddPage appends, so the new page has the last index whatever its number.
  doc->currentPage = static_cast<uint16_t>(doc->pageCount - 1);
  return 1;
}
