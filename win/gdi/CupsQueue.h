// The CUPS destinations as the printers of the layer show them, and the
// submission of a finished PDF to one. Destination names are shown in at
// most 31 characters (the device field of a DEVMODE holds 32 bytes): a
// longer name, or one that would then equal another's, gets a shortened
// unique name that leads back to the destination it stands for.
#pragma once

#include <string>
#include <vector>

namespace win::gdi {

struct CupsDestination {
  std::string shown;  // unique, at most 31 characters
  std::string name;   // CUPS's own ("queue" or "queue/instance")
  bool is_default = false;
};

std::vector<CupsDestination> CupsDestinations();
// The destination a shown name stands for, or nothing ("" in `name`).
CupsDestination FindCupsDestination(const std::string& shown);

// The destination's default paper: its size in hundredths of a millimetre
// and its printable margins; false when CUPS tells nothing.
struct CupsMedia {
  int width = 0, length = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
};
bool CupsDefaultMedia(const std::string& name, CupsMedia* media);

// Submits the PDF file as one job: 1, or SP_ERROR when CUPS refused it.
int CupsSubmitPdf(const std::string& name, const std::string& pdf_path, const std::string& title, int copies);

}  // namespace win::gdi
