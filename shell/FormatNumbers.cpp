// Format > Numbers on the selection, and the Number Format page the tabbed
// format dialogs borrow from the worksheet's Number Format dialog.
#include "shell/FormatNumbers.h"

#include <memory>
#include <new>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "chart/PageChanged.h"
#include "chart/PageEdits.h"
#include "chart/PageObject.h"
#include "chart/Selection.h"
#include "chart/SelectionOps.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/SelectionFormat.h"
#include "sheet/window/NumberFormatDialog.h"
#include "shell/ChartCommandTargets.h"
#include "win/kernel/DataLock.h"

namespace {

// The request lives as long as the page state that points at it.
struct NumberFormatPage {
  NumberFormatRequest request;
  NumberFormatPageState state;
};

// Returns the page as an opaque pointer that the other page functions take back. It lives on the
// heap because its state keeps pointing into the request beside it, so the pair must not be copied
// or moved.
void* OpenPage(ChartDoc* doc, HWND owner, int format_index, const double* sample) {
  auto* page = new (std::nothrow) NumberFormatPage;
  if (!page) {
    NoMemoryMessage();
    return nullptr;
  }
  page->request.document = doc;
  page->request.owner = owner;
  page->request.formatIndex = static_cast<int16_t>(format_index);
  // Without a sample the request keeps its initial sample fields.
  if (sample) page->request.sampleValue = *sample, page->request.hasSample = 1;
  InitNumberFormatPage(&page->request, &page->state);
  return page;
}

NumberFormatPageState* StateOf(void* page) { return &static_cast<NumberFormatPage*>(page)->state; }

void EnterPage(void* page, HWND dialog) { NumberFormatPageInit(dialog, StateOf(page)); }

int PageCommand(void* page, int id, int notification) {
  return NumberFormatPageCommand(id, HWND(), notification, StateOf(page));
}

// Gives the chosen format index, or -1 when the page's entries could not be applied.
int LeavePage(void* page) { return NumberFormatPageApply(StateOf(page)) ? StateOf(page)->currentIndex : -1; }

void PaintPage(void* page, HDC dc) {
  // A paint that arrives while the state has no dialog draws nothing.
  if (StateOf(page)->dialog) DrawNumberFormatSample(dc, StateOf(page));
}

// Frees the request and the state together, so the pointer must not be used by any page function
// afterwards.
void ClosePage(void* page) { delete static_cast<NumberFormatPage*>(page); }

// The format the first object with one shows: a legend's or axis's own, a
// curve's first selected element's effective one. -1 when none has one.
int FirstShownFormat(ChartDoc* doc, HGLOBAL* shown_by) {
  // The first object that can answer wins. An unsuitable or unreadable one is passed over, since
  // each continue inside the switch moves the loop on to the next selected object.
  for (HGLOBAL n = DocSelectionList(doc); n; n = HandleListNext(n)) {
    HGLOBAL object = HandleListItem(n);
    StyleAttrs own{};
    switch (PageObjGetKind(object)) {
      case OBJ_LEGEND:
      case OBJ_AXIS:
        if (!PageObjGetAttrs(object, &own)) continue;
        *shown_by = object;
        return own.numberFormat;
      case OBJ_CURVE: {
        HGLOBAL data = PageObjGetData(object);
        // The block must be large enough for a whole curve record before it is read as one.
        if (!data || GlobalSize(data) < sizeof(CurveRecord)) continue;
        // Taking the front key relies on the list holding at least one.
        const ElementKey key = CurveSelectedKeys(object).front();
        ElementAttrs element{};
        DataLock<CurveRecord> curve(data);
        if (!curve) continue;
        GetElementAttrs(doc, curve.get(), key.part, key.series, key.point, key.side, &element);
        *shown_by = object;
        return element.attrs.numberFormat;
      }
      default: continue;
    }
  }
  return -1;
}

// A sample for the dialog: the largest value an axis shows.
bool AxisSample(HGLOBAL object, double* out) {
  // On false the output is left untouched, and the caller then marks the request as having no
  // sample.
  if (PageObjGetKind(object) != OBJ_AXIS) return false;
  HGLOBAL data = PageObjGetData(object);
  if (!data || GlobalSize(data) < sizeof(AxisRecord)) return false;
  DataLock<AxisRecord> axis(data);
  if (!axis) return false;
  *out = axis->rangeEnd;
  return true;
}

// A curve passes the format on to its listed elements; any other object whose attributes can be
// read has them changed in place.
void StoreFormat(HGLOBAL object, uint8_t index) {
  if (PageObjGetKind(object) == OBJ_CURVE) {
    ElementAttrs record{};
    // The mask names the number format alone, so the zeros in the record's other fields are not
    // meant as values.
    record.attrs.mask = kAttrNumberFormat;
    record.attrs.numberFormat = index;
    ApplyAttrsToListedElements(object, record);
    return;
  }
  StyleAttrs own{};
  if (!PageObjGetAttrs(object, &own)) return;
  // The other attributes were read first and go back unchanged, together with their mask bits.
  own.mask |= kAttrNumberFormat;
  own.numberFormat = index;
  PageObjSetAttrs(object, own);
}

}  // namespace

int FormatSelectionNumbers(HWND window) {
  ChartDoc* doc = DocOfChartWindow(window);
  if (!doc) return 0;
  HGLOBAL shown_by;
  // The object handle is set only when a format is found, so the test below must come before its
  // use as the sample's source.
  const int current = FirstShownFormat(doc, &shown_by);
  if (current < 0) return 0;
  NumberFormatRequest request;
  request.document = doc;
  request.owner = window;
  request.formatIndex = static_cast<int16_t>(current);
  request.hasSample = AxisSample(shown_by, &request.sampleValue) ? 1 : 0;
  // Cancel leaves here, before the undo state or any object has been touched.
  if (!RunNumberFormatDialog(&request)) return 0;
  // The style byte holds indexes below 256 only.
  if (request.formatIndex < 0 || request.formatIndex > 255) return 0;
  // Taken after the dialog and before the first store: earlier, a cancelled dialog would replace
  // the previous undo step; later, the snapshot would already hold new formats.
  SaveFormattingUndo(window);
  // The cast to a byte loses nothing after the range test above; without that test an index of 256
  // would be stored as 0.
  for (HGLOBAL n = DocSelectionList(doc); n; n = HandleListNext(n))
    StoreFormat(HandleListItem(n), static_cast<uint8_t>(request.formatIndex));
  InvalidatePage(window);
  SetPageModified(window);
  return 1;
}

// The page slots belong together: the pointer made by the open slot is what the enter, command,
// leave, paint and close slots cast back to a page.
void RegisterNumberFormatPage() {
  ChartCommandTargets& t = AppChartCommandTargets();
  t.formatSelectionNumbers = FormatSelectionNumbers;
  t.openNumberFormatPage = OpenPage;
  t.enterNumberFormatPage = EnterPage;
  t.numberFormatPageCommand = PageCommand;
  t.leaveNumberFormatPage = LeavePage;
  t.paintNumberFormatPage = PaintPage;
  t.closeNumberFormatPage = ClosePage;
}
