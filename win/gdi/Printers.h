// The printers the layer offers. "PDF" (device "PDF file", port "FILE:")
// writes the pages into a PDF file that a "Print To File" dialog names;
// "CUPS" (port "CUPS:") sends that PDF to a CUPS destination. Both draw each
// page with the raster engine at 300 dpi. Each is a driver of the driver
// table and a built-in module ("PDF.DRV", "CUPS.DRV") whose ExtDeviceMode
// and DeviceCapabilities answer its device modes and papers.
#pragma once

#include <string>
#include <vector>

#include "win/gdi.h"

namespace win::gdi {

constexpr int kPrinterDpi = 300;

struct PrinterDevice {
  std::string device, driver, port;
};

// Every device present: the PDF file first, then the CUPS destinations.
std::vector<PrinterDevice> PrinterDevices();
// Whether the device is one of them (names compared without regard to case).
bool PrinterPresent(const std::string& device, const std::string& driver);
// What WIN.INI's [windows] device answers when the file has no such entry:
// the CUPS default destination, else "PDF file,PDF,FILE:".
std::string DefaultPrinterEntry();

// Registers the drivers and their modules; later calls do nothing.
void RegisterPrinterDrivers();

// A paper the drivers know: its DEVMODE number, name and size in tenths of a millimetre.
struct Paper {
  int16_t id;
  const char* name;
  int width, height;
};
const std::vector<Paper>& KnownPapers();
// The page in device pixels at kPrinterDpi for a paper and orientation.
SIZE PagePixels(int16_t paper, int16_t orientation);

// Asks for the name of the file to print to ("Print To File"); false when cancelled.
bool AskPrintFileName(std::string* path);

}  // namespace win::gdi
