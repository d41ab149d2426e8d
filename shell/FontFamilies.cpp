// The installed font families as a list of font-record blocks, for the tool
// bar's face combo box and the options dialog. Asking the font system for
// its families is slow, so the records are taken once per process.
#include <cstring>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "shell/ToolBar.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"

namespace {

// The LPARAM carries the vector to fill. Returning 1 keeps the enumeration going; 0 would stop it
// after the first family.
int CALLBACK AddFontFamilyProc(const LOGFONT* font, const TEXTMETRIC*, int, LPARAM data) {
  reinterpret_cast<std::vector<LOGFONT>*>(data)->push_back(*font);
  return 1;
}

const std::vector<LOGFONT>& InstalledFamilies() {
  // Filled on the first call and kept until the process ends, so a font installed later does not
  // appear. An empty result, as when no screen DC is available, is kept as well.
  static const std::vector<LOGFONT> families = [] {
    std::vector<LOGFONT> found;
    HDC screen = GetDC(HWND());
    if (screen) {
      EnumFontFamilies(screen, nullptr, AddFontFamilyProc, reinterpret_cast<LPARAM>(&found));
      ReleaseDC(HWND(), screen);
    }
    return found;
  }();
  return families;
}

}  // namespace

// Gives each family its own memory block. The first failure shows the message and ends the loop;
// blocks already appended stay in the list and are counted in the result.
int BuildFontFamilyList(HGLOBAL* list) {
  int added = 0;
  for (const LOGFONT& family : InstalledFamilies()) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LOGFONT));
    bool stored = false;
    if (block) {
      // The lock ends with this scope, before the block is handed to the list or freed.
      DataLock<LOGFONT> record(block);
      if (record) {
        *record = family;
        record->lfFaceName[LF_FACESIZE - 1] = 0;
        stored = true;
      }
    }
    if (!stored || !HandleListAppend(list, block)) {
      if (block) GlobalFree(block);
      NoMemoryMessage();
      break;
    }
    ++added;
  }
  return added;
}

// The item data are the block handles themselves, not copies, so the family list must outlive
// their use in the combo box.
void FillFaceCombo(HWND combo, HGLOBAL families) {
  SendMessage(combo, WM_SETREDRAW, 0, 0);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  for (HGLOBAL node = families; node; node = HandleListNext(node)) {
    HGLOBAL family = HandleListItem(node);
    char face[LF_FACESIZE];
    {
      DataLock<LOGFONT> font(family);
      if (!font) continue;
      std::memcpy(face, font->lfFaceName, sizeof face);
    }
    face[LF_FACESIZE - 1] = 0;
    // A sorted combo box may place the string anywhere, so the returned index, not the list
    // position, receives the handle.
    const LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, PtrToLParam(face));
    if (at >= 0) SendMessage(combo, CB_SETITEMDATA, at, family.value);
  }
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendMessage(combo, WM_SETREDRAW, 1, 0);
}

int FindFaceItem(HWND combo, const char* face) {
  const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  char item[LF_FACESIZE];
  for (int i = 0; i < count; ++i) {
    const LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, i, 0);
    // The buffer holds 31 characters and the terminator; a longer item would overrun it and is
    // passed over.
    if (length < 0 || length >= LF_FACESIZE) continue;
    SendMessage(combo, CB_GETLBTEXT, i, PtrToLParam(item));
    if (lstrcmpi(item, face) == 0) return i;
  }
  return -1;
}

// The caller's buffer must hold LF_FACESIZE bytes. If "Arial" is selected but "courier new" has
// been typed over it, the selection is dropped and the search, which ignores case, finds "Courier
// New".
int ChosenFaceItem(HWND combo, char* typed) {
  std::memset(typed, 0, LF_FACESIZE);
  GetWindowText(combo, typed, LF_FACESIZE);
  // A selection whose text was typed over is none.
  int chosen = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
  char item[LF_FACESIZE] = "";
  if (chosen >= 0 && (SendMessage(combo, CB_GETLBTEXTLEN, chosen, 0) >= LF_FACESIZE ||
                      (SendMessage(combo, CB_GETLBTEXT, chosen, PtrToLParam(item)), lstrcmpi(item, typed) != 0)))
    chosen = -1;
  return chosen >= 0 ? chosen : FindFaceItem(combo, typed);
}
