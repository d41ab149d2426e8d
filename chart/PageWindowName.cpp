/*
 * Reads and sets the title of the document behind a chart window, after checking that the handle
 * belongs to such a window.
 */
#include "chart/ChartDoc.h"
#include "win/kernel/Strings.h"
#include "win/user/Window.h"

namespace {

// A chart window keeps its document at long 0 and its kind at long 4.
constexpr int kLongDocument = 0;
constexpr int kLongKind = 4;
constexpr LONG_PTR kChartWindowKind = 900;

}  // namespace

ChartDoc* DocOfChartWindow(HWND window) {
  if (!window || !IsWindow(window) || GetWindowLong(window, kLongKind) != kChartWindowKind) return nullptr;
  return reinterpret_cast<ChartDoc*>(static_cast<intptr_t>(GetWindowLong(window, kLongDocument)));
}

int GetPageWindowName(HWND window, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return 0;
  lstrcpyn(buffer, doc->title, size);
  // An empty title gives 0, the same answer as a window without a document.
  return buffer[0] != '\0';
}

int SetPageWindowName(HWND window, const char* name) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return 0;
  // A null name clears the title.
  lstrcpyn(doc->title, name ? name : "", sizeof doc->title);
  return 1;
}
