// The operations chart commands reach in subsystems that register them at
// start-up: picture files and printing, the clipboard and OLE, the
// formatting dialogs, the text format commands and the analysis tools. A
// command whose slot is empty is taken and does nothing.
#pragma once

#include <cstdint>

#include "win/base.h"
#include "win/gdi/Defs.h"

struct ChartDoc;
struct LOGFONT;
struct StyleAttrs;

struct ChartCommandTargets {
  // Files and printing.
  int (*insertPicture)(ChartDoc* doc, int ask);         // 106
  int (*importRtfFile)(HWND window);                    // 107
  int (*runPageSetupDialog)(HWND window);               // 108: IDOK when the setup changed
  int (*printChartPages)(HWND window, int withDialog);  // 109, 122
  int (*exportPicture)(ChartDoc* doc);                  // 110
  int (*chartPageSetup)(HWND window);                   // 111: IDOK when the setup changed
  int (*addToGallery)();                                // 501
  // A printer DC of the active chart's document (the caller deletes it); 0 when none.
  HDC (*activePrinterDC)();
  // The clipboard and OLE.
  int (*copyChartSelection)(HWND window, int flags);  // 202, 203: nonzero when copied
  int (*copyOleObjectToClipboard)(void* ole);         // the OLE object of a kind-32 object's data
  int (*activateOleObject)(int verb, HGLOBAL object);  // 6401-6415
  int (*chartLinksDialog)(HWND frame, ChartDoc* doc);  // 6524
  int (*insertObject)(HWND window);                    // 6532
  int (*pasteSpecial)(HWND window);                    // 6534
  // Formatting of the selection.
  int (*clearSelectedElementFormat)(HWND window);  // 201
  int (*runLineStyleDesigner)(HWND window);        // 250
  int (*runObjectFill)(HWND window);               // 251
  int (*formatSelection)(HWND window);             // 254
  int (*formatSelectionNumbers)(HWND window);      // 257
  int (*runColorSelection)(HWND window);           // 258
  int (*formatDataLabels)(HWND window);            // 266
  int (*setTableChartRowHeight)(HWND window);      // 268
  int (*setTableChartColumnWidth)(HWND window);    // 269
  int (*formatPieSlice)(HWND window);              // 2691
  int (*addAxis)(HWND window);                     // 355
  int (*startAddAxisTitle)(HWND window);           // 356
  int (*deleteAxisTitle)(ChartDoc* doc, HGLOBAL axis);                // Clear on an axis's title
  int (*applyAttrsToSelection)(ChartDoc* doc, const StyleAttrs* block);  // the attribute switches
  void (*showAttrsOnToolbar)();
  int (*applyAlignment)(HWND window, UINT id);  // 277-280
  // The Number Format page of the tabbed format dialogs: the Number Format
  // dialog's controls and list, on a page of their own. Open gives the
  // page's state (null after "Insufficient memory"); leaving answers the
  // chosen index, or -1 when the template was refused and the page stays;
  // close hands an edited list to the document.
  void* (*openNumberFormatPage)(ChartDoc* doc, HWND owner, int format_index, const double* sample);
  void (*enterNumberFormatPage)(void* page, HWND dialog);
  int (*numberFormatPageCommand)(void* page, int id, int notification);
  int (*leaveNumberFormatPage)(void* page);
  void (*paintNumberFormatPage)(void* page, HDC dc);
  void (*closeNumberFormatPage)(void* page);
  // Graphs.
  int (*rotateGraph)(HWND window);   // 210
  int (*curveSymbols)(HWND window);  // 265
  int (*addLegend)(HWND window);     // 374
  // Text: the open editor's selection, else the selected objects.
  int (*applyFontWeight)(HWND window, int16_t weight);  // 270-272
  int (*applyFontItalic)(HWND window, uint8_t italic);
  int (*applyFontUnderline)(HWND window, uint8_t underline);
  // The font record under its mask (50 bytes each; a null mask is the whole
  // record) and the text colour, on the active chart window; the tool bar
  // shows the current attributes afterwards. The caller takes the undo
  // snapshot.
  void (*applyTextFormat)(const LOGFONT* font, const LOGFONT* mask);
  void (*applyTextColor)(COLORREF color);
  int (*paragraphFormat)(HWND frame);  // 288
  int (*characterFormat)(HWND window);  // 291
  int (*characterPosition)();           // 292
  int (*alignment)(HWND window);        // 294
  void (*showTextRuler)(HWND window, int show);                // 757
  void (*showSymbolPicker)(HWND draw, HWND editor, int show);  // 758, 759
  // Analysis and views.
  int (*runFormulaSolver)(ChartDoc* doc);       // 358
  int (*formulaSolverDialog)(ChartDoc* doc);    // 429
  int (*runFitDll)(HWND window, int kind);      // 463, 464
  int (*showFullScreenPreview)(ChartDoc* doc);  // 435
};

ChartCommandTargets& AppChartCommandTargets();
