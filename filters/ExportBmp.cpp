// The Windows bitmap export filter ("ebbmp9.flt"): the picture at 96 dpi in
// 1, 4, 8 or 24 bits per pixel, chosen in its preferences dialog.
#include <cstring>

#include "filters/FilterFiles.h"
#include "win/gdi/Dib.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user.h"
#include "win/user/DialogTemplate.h"

namespace filters {
namespace {

// Renders a picture into a bitmap and writes it as a BMP file, with the colour depth held in a
// small settings block in global memory. InitBmpExport allocates that block with defaults,
// BmpPreferences lets the dialog procedure edit it in place, and ConvertBmp works from its own
// copy. A cancelled dialog is recorded in the block, so a later conversion stops before drawing
// anything.
constexpr int kDpi = 96;

struct BmpPreferencesBlock {
  int16_t bitsPerPixel;
  int16_t cancelled;  // the preferences dialog was cancelled: convert writes nothing
};

// Paired by index with kBits: button 102 stands for 4 bits. CheckRadioButton takes the first and
// last entries as a range, so the ids must stay ascending.
constexpr int kBitsIds[] = {101, 102, 103, 104};
constexpr int16_t kBits[] = {1, 4, 8, 24};

win::user::DialogItemTemplate Item(const char* cls, const char* text, int id, DWORD style, int x, int y, int cx,
                                   int cy) {
  win::user::DialogItemTemplate it;
  it.class_name = cls, it.text = text, it.id = id, it.style = style | WS_CHILD | WS_VISIBLE;
  it.x = x, it.y = y, it.cx = cx, it.cy = cy;
  return it;
}

win::user::DialogTemplate PreferencesTemplate() {
  win::user::DialogTemplate t;
  t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.x = 40, t.y = 40, t.cx = 160, t.cy = 84;
  t.caption = "Windows Bitmap Export";
  t.point_size = 8;
  t.face = "MS Sans Serif";
  auto& v = t.items;
  v.push_back(Item("Button", "Colors", -1, BS_GROUPBOX | WS_GROUP, 6, 4, 90, 74));
  // WS_GROUP here starts the radio group and the one on OK ends it; the automatic buttons clear
  // each other only within that span.
  v.push_back(
      Item("Button", "&Black and white", kBitsIds[0], BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 16, 80, 12));
  v.push_back(Item("Button", "&16 colors", kBitsIds[1], BS_AUTORADIOBUTTON, 12, 30, 80, 12));
  v.push_back(Item("Button", "&256 colors", kBitsIds[2], BS_AUTORADIOBUTTON, 12, 44, 80, 12));
  v.push_back(Item("Button", "&True color", kBitsIds[3], BS_AUTORADIOBUTTON, 12, 58, 80, 12));
  v.push_back(Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 104, 6, 50, 14));
  v.push_back(Item("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 104, 24, 50, 14));
  return t;
}

BOOL PreferencesProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* prefs = reinterpret_cast<BmpPreferencesBlock*>(static_cast<intptr_t>(GetWindowLong(dlg, DWL_USER)));
  switch (msg) {
    case WM_INITDIALOG: {
      // The block's address arrives only with this message, so it is stored for the WM_COMMAND
      // calls that follow.
      SetWindowLong(dlg, DWL_USER, lp);
      prefs = LParamToPtr<BmpPreferencesBlock>(lp);
      // A depth not in kBits leaves True color selected.
      int checked = kBitsIds[3];
      for (int i = 0; i < 4; ++i)
        if (kBits[i] == prefs->bitsPerPixel) checked = kBitsIds[i];
      CheckRadioButton(dlg, kBitsIds[0], kBitsIds[3], checked);
      return TRUE;
    }
    case WM_COMMAND:
      if (wp == IDOK)
        for (int i = 0; i < 4; ++i)
          if (IsDlgButtonChecked(dlg, kBitsIds[i])) prefs->bitsPerPixel = kBits[i];
      if (wp == IDOK || wp == IDCANCEL) {
        // OK also resets the flag, so an earlier Cancel does not block the next export; Cancel
        // leaves the depth as it was.
        prefs->cancelled = wp == IDCANCEL;
        EndDialog(dlg, static_cast<int>(wp));
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int InitBmpExport(int, int, int, HGLOBAL* preferences, int, int) {
  if (preferences) {
    *preferences = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BmpPreferencesBlock));
    // Zeroed memory already leaves `cancelled` at 0, so only the depth needs setting.
    if (*preferences) DataLock<BmpPreferencesBlock>(*preferences)->bitsPerPixel = 24;
  }
  return kExportFilter;
}

int BmpPreferences(HINSTANCE instance, HWND owner, HGLOBAL preferences, int) {
  if (!preferences || GlobalSize(preferences) < sizeof(BmpPreferencesBlock)) return 0;
  // The lock lasts through the modal dialog because the procedure keeps a raw pointer into a
  // movable block.
  DataLock<BmpPreferencesBlock> prefs(preferences);
  return win::user::DialogBoxFromTemplate(instance, PreferencesTemplate(), owner, PreferencesProc,
                                          PtrToLParam(prefs.get()));
}

int ConvertBmp(const FilterFileSpec* file, const PictureDescriptor* picture, HGLOBAL preferences) {
  if (!file || !picture) return kBadFile;
  BmpPreferencesBlock prefs{24, 0};
  // With no block, or one too small, the 24-bit defaults above stand.
  if (preferences && GlobalSize(preferences) >= sizeof prefs)
    std::memcpy(&prefs, DataLock<const BmpPreferencesBlock>(preferences).get(), sizeof prefs);
  if (prefs.cancelled) return kFilterCancelled;
  int bits = 24;
  // Only listed depths pass: 8 stays 8, while 16 falls back to 24.
  for (int16_t b : kBits)
    if (b == prefs.bitsPerPixel) bits = b;
  int width, height;
  if (!PicturePixels(*picture, kDpi, &width, &height)) return kTooBig;
  HBITMAP bitmap = PlayOnBitmap(*picture, width, height);
  if (!bitmap) return kTooBig;
  std::vector<uint8_t> bytes = win::gdi::BmpFileFromBitmap(bitmap, bits);
  // The file bytes are a separate copy, so the bitmap is released before the check and both
  // outcomes free it.
  DeleteObject(bitmap);
  if (bytes.empty()) return kTooBig;
  return WriteWholeFile(*file, bytes);
}

}  // namespace filters
