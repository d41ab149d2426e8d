// File > Print, Print Setup and Page Setup of chart windows: the pages of a
// chart document on the printer it remembers, its Print Setup choice, its
// margins and its "No printer" choice.
#pragma once

#include "chart/ChartDoc.h"
#include "win/base.h"

// Print (command 109; 122 without the dialog): all pages of the window's document.
int PrintChartPages(HWND window, int ask);
// Print Setup (111): IDOK when the printer, orientation or paper changed.
int ChartPageSetupCommand(HWND window);
// Page Setup (108): IDOK when confirmed.
int RunPageSetupDialog(HWND window);
// Switches "No printer" and takes the page size from the default printer
// (use printer) or the program's own 15840 x 12240 twips.
void ApplyNoPrinter(ChartDoc* doc, int usePrinter);

// Fills the printing slots of the chart commands and the drivers.
void RegisterPrinting();
