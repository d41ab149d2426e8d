// The font dialog in the program's look: the font record's twips become the
// dialog's pixels and back, and the hook notes which fields the user
// touched, so that a mixed selection changes only those.
#include <cstdlib>

#include "shell/ChartCommandTargets.h"
#include "text/TextDialogs.h"
#include "ui/DialogLook.h"
#include "win/commdlg.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr UINT kScreenFontType = 0x4000;  // what the record has always asked for

// The fields of one open font dialog the user changed.
struct FontTouches {
  uint16_t face, style, size, strikeOut, underline, colour;
};
FontTouches* g_touches;  // the font dialog is modal: one at a time

constexpr int kFaceCombo = 1136, kStyleCombo = 1137, kSizeCombo = 1138, kColourCombo = 1139;
constexpr int kStrikeOutBox = 1040, kUnderlineBox = 1041;

// Flags are set here and not cleared, so a field changed and then changed back still counts as
// touched. A null g_touches means there is nowhere to note anything.
void NoteTouch(int id, UINT code) {
  if (!g_touches) return;
  FontTouches& t = *g_touches;
  const bool combo = code == CBN_SELCHANGE || code == CBN_EDITCHANGE;
  if (combo && id == kFaceCombo) t.face = 1;
  if (combo && id == kStyleCombo) t.style = 1;
  if (combo && id == kSizeCombo) t.size = 1;
  if (combo && id == kColourCombo) t.colour = 1;
  if (code == BN_CLICKED && id == kStrikeOutBox) t.strikeOut = 1;
  if (code == BN_CLICKED && id == kUnderlineBox) t.underline = 1;
}

}  // namespace

UINT ZGCHOOSEFONTHOOK(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL looked;
  if (DialogLookMessage(dialog, msg, wp, lp, &looked)) return static_cast<UINT>(looked);
  if (msg == WM_INITDIALOG) {
    // The look code sees every message first, and one it handles goes no further. At WM_INITDIALOG
    // lp points to the CHOOSEFONT, whose lCustData carries the address of RunChooseFont's touches.
    SubclassDialogButtons(dialog);
    const auto* cf = LParamToPtr<const CHOOSEFONT>(lp);
    g_touches = cf ? reinterpret_cast<FontTouches*>(cf->lCustData) : nullptr;
  } else if (msg == WM_COMMAND) {
    // The control id is in wp and the notification code in the high word of lp.
    NoteTouch(static_cast<int>(wp), HIWORD(lp));
  }
  return 0;
}

int RunChooseFont(HWND owner, FontRecord* font, COLORREF* colour, uint8_t* mixed, HDC printer) {
  if (!font || !colour) return 0;
  HDC screen = GetDC(HWND());
  const int ppi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  FontRecord copy = *font;
  // Twips to pixels: 240 twips (12 points) at 96 pixels per inch give 96 * 240 / 1440 = 16, stored
  // as -16. A negative height means character height rather than cell height.
  copy.lfHeight = static_cast<int16_t>(-MulDiv(ppi, std::abs(font->lfHeight), kTwipsPerInch));
  copy.lfWidth = 0;
  const uint8_t was_mixed = mixed ? *mixed : 0;
  CHOOSEFONT cf;
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = owner;
  if (!printer) SetMapMode(screen, MM_TEXT);
  cf.hDC = printer ? printer : screen;
  cf.lpLogFont = &copy;
  cf.Flags = CF_BOTH | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  // A field that differs across the selection opens with nothing chosen, so no single value is
  // presented as common to all of it.
  if (was_mixed & kMixedFace) cf.Flags |= CF_NOFACESEL;
  if (was_mixed & kMixedSize) cf.Flags |= CF_NOSIZESEL;
  if (was_mixed & kMixedStyle) cf.Flags |= CF_NOSTYLESEL;
  cf.rgbColors = *colour;
  cf.nFontType = kScreenFontType;
  FontTouches touches{};
  cf.Flags |= CF_ENABLEHOOK;
  cf.lpfnHook = ZGCHOOSEFONTHOOK;
  cf.lCustData = PtrToLParam(&touches);
  // The hook points g_touches at the local touches. Putting the old value back keeps it from
  // pointing into this stack frame after the return.
  FontTouches* outer = g_touches;
  const BOOL ok = ChooseFont(&cf);
  g_touches = outer;
  if (screen) ReleaseDC(HWND(), screen);
  // On cancel the caller's font, colour and mixed bits are unchanged, since the dialog worked on
  // copies.
  if (!ok) return 0;
  if (mixed) {
    // The position in this array is the bit cleared in *mixed, and the order differs from that of
    // FontTouches. With mixed 0b000111 and only the size touched, bit 1 goes and 0b000101 remains.
    const uint16_t touched[] = {touches.face,      touches.size,      touches.style,
                                touches.strikeOut, touches.underline, touches.colour};
    for (int bit = 0; bit < 6; ++bit)
      if (touched[bit]) *mixed &= static_cast<uint8_t>(~(1u << bit));
  }
  // iPointSize is in tenths of a point and a twip is a twentieth, hence the factor 2: 12 points
  // arrive as 120 and become 240.
  copy.lfHeight = static_cast<int16_t>(cf.iPointSize * 2);
  copy.lfWidth = 0;
  copy.lfQuality = PROOF_QUALITY;
  *font = copy;
  *colour = cf.rgbColors;
  return 1;
}

int ChooseFontDialog(HWND owner, FontRecord* font, COLORREF* colour, uint8_t* mixed) {
  auto printer_dc = AppChartCommandTargets().activePrinterDC;
  HDC printer = printer_dc ? printer_dc() : HDC();
  const int result = RunChooseFont(owner, font, colour, mixed, printer);
  // The printer DC belongs to this function. RunChooseFont only borrows it, and without one it
  // uses the screen's.
  if (printer) DeleteDC(printer);
  return result;
}
