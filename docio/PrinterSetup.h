// The printer a chart document remembers: its names for chart pages and for
// its worksheets, the default printer WIN.INI names, device modes from the
// printer's driver, printer DCs made with the document's paper settings and
// the Print Setup dialog over them.
#pragma once

#include <cstdint>

#include "chart/ChartDoc.h"
#include "win/base.h"

// Which of a document's two printers.
constexpr int kSheetPrinter = 0;
constexpr int kChartPrinter = 1;

// 1 when all three names of that printer are set; the names are copied out
// (each buffer as large as the field of PrinterNames).
int GetDocPrinter(const ChartDoc* doc, char* driver, char* device, char* port, int which);
void SetDocPrinter(ChartDoc* doc, const char* driver, const char* device, const char* port, int which);
// The printer of WIN.INI's [windows] device entry ("device,driver,port[,...]"):
// 1 with the three names, 0 for an empty entry.
int GetDefaultPrinter(char* driver, char* device, char* port);

// A DEVMODE block from the named printer's driver, changed by `input` when
// given; 0 for an empty or unknown driver. A driver that is not one of the
// built-in ones is reported once per run ("Device driver '%s' not found.").
HGLOBAL GetDriverDevMode(const char* driver, const char* device, const char* port, const void* input);
// Forgets the drivers already reported missing.
void ForgetMissingDrivers();

HDC CreatePrinterDCFromNames(const char* driver, const char* device, const char* port, int landscape, int16_t paper);
// The chart printer's DC, or the default printer's (whose names are then
// stored as the chart printer when `remember` is set); 0 without either.
HDC CreatePrinterDC(ChartDoc* doc, int remember);
// The same for the worksheets' printer and orientation.
HDC InitDocPrinterSetup(ChartDoc* doc, int remember);

// The printable page of a device in twips; 15840 x 12240 without a DC.
void GetPageSizeTwips(HDC dc, int32_t* width, int32_t* height);

// The Print Setup dialog for a printer: 1 when confirmed, with the chosen
// names (buffers as in PrinterNames), orientation and paper size.
int PrinterSetupDialog(HWND owner, char* driver, char* device, char* port, int* landscape, int16_t* paper);
