// Help: WinHelp records each request and, on a real display, opens the page
// it asks for with the desktop's viewer. The pages are HTML files in help/
// in the help file's folder: index.html for the contents, search.html for a
// keyword search, and for a keyword the page keywords.txt gives it (a line
// of keyword, tab, page), else the index.
#pragma once

#include <string>
#include <vector>

#include "win/base.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_SETCONTENTS = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FORCEFILE = 0x0009;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_COMMAND = 0x0102;
constexpr UINT HELP_PARTIALKEY = 0x0105;
constexpr UINT HELP_MULTIKEY = 0x0201;

// `data` is a context number, or for the key commands a text (a far pointer
// on the platform), carried here as a pointer.
BOOL WinHelp(HWND hwnd, LPCSTR help_file, UINT command, LPARAM data);

namespace win::test {

struct HelpRequest {
  HWND hwnd;
  std::string file;
  UINT command;
  std::string key;     // the keyword of HELP_KEY and HELP_PARTIALKEY
  DWORD context = 0;   // HELP_CONTEXT's number
  std::string page;    // the host path of the page it asks for; empty for none
};

// Every request since the last clear, in order.
const std::vector<HelpRequest>& HelpRequests();
void ClearHelpRequests();

}  // namespace win::test
