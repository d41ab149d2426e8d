// The Font dialog: face, style, size, and with CF_EFFECTS strikeout,
// underline and colour, in the platform's controls 1136 to 1139, 1040, 1041.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "win/commdlg.h"
#include "win/commdlg/CommDlgError.h"
#include "win/commdlg/TemplateParts.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/user/DialogTemplate.h"

namespace win::commdlg {
namespace {

// Point sizes offered in the list. The edit part takes others too, within the limits Finish
// checks.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The index is a pair of bits: 1 for italic, 2 for bold. Init and Finish compute with it, so the
// order must not change.
constexpr const char* kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
struct NamedColour {
  const char* name;
  COLORREF rgb;
};
// The position in this table is also the index in the colour list, which is why that list is not
// sorted.
constexpr NamedColour kColours[] = {
    {"Black", RGB(0, 0, 0)},         {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},     {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},      {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},         {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},        {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// State of one run, held on ChooseFont's stack and reached through DWL_USER. The cf record belongs
// to the caller.
struct FontDlg {
  CHOOSEFONT* cf = nullptr;
  LPCFHOOKPROC hook = nullptr;
};

// Called once for each font family. The set drops repeated names, and returning 1 keeps the
// enumeration going.
int CollectFace(const LOGFONT* lf, const TEXTMETRIC*, int type, LPARAM data) {
  auto* faces = LParamToPtr<std::set<std::string>>(data);
  (void)type;
  faces->insert(lf->lfFaceName);
  return 1;
}

// Fills the lists, then selects what the caller's record asks for, or Arial 10 Regular. Selections
// held back by the CF_NO...SEL flags leave their fields blank, which Finish later looks for.
void Init(HWND dlg, FontDlg* f) {
  CHOOSEFONT* cf = f->cf;
  std::set<std::string> faces;
  // The caller's DC is used only when printer fonts are wanted; otherwise a screen context is
  // made. Only the one made here is deleted below.
  HDC ic = cf->hDC && (cf->Flags & CF_PRINTERFONTS) ? cf->hDC : CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  EnumFontFamilies(ic, nullptr, CollectFace, PtrToLParam(&faces));
  if (ic != cf->hDC) DeleteDC(ic);
  for (const std::string& face : faces) SendDlgItemMessage(dlg, cmb1, CB_ADDSTRING, 0, PtrToLParam(face.c_str()));
  for (const char* s : kStyles) SendDlgItemMessage(dlg, cmb2, CB_ADDSTRING, 0, PtrToLParam(s));
  for (int size : kSizes) {
    if ((cf->Flags & CF_LIMITSIZE) && (size < cf->nSizeMin || size > cf->nSizeMax)) continue;
    SendDlgItemMessage(dlg, cmb3, CB_ADDSTRING, 0, PtrToLParam(std::to_string(size).c_str()));
  }
  for (const NamedColour& c : kColours) SendDlgItemMessage(dlg, cmb4, CB_ADDSTRING, 0, PtrToLParam(c.name));
  // A colour that is not in the table shows as entry 0, Black.
  int colour = 0;
  for (size_t i = 0; i < std::size(kColours); ++i)
    if (kColours[i].rgb == cf->rgbColors) colour = static_cast<int>(i);
  SendDlgItemMessage(dlg, cmb4, CB_SETCURSEL, static_cast<WPARAM>(colour), 0);
  int style = 0, points = 10;
  std::string face = "Arial";
  if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont) {
    const LOGFONT& lf = *cf->lpLogFont;
    if (lf.lfFaceName[0]) face = std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
    // Bold and italic together give 1 + 2 = 3, "Bold Italic". Weights below FW_BOLD count as not
    // bold.
    style = (lf.lfItalic ? 1 : 0) + (lf.lfWeight >= FW_BOLD ? 2 : 0);
    // Converts pixels to points at 96 pixels to the inch: a height of -13 gives 9.75, which MulDiv
    // rounds to 10. The sign does not matter here, and a height of 0 keeps the default.
    if (lf.lfHeight) points = MulDiv(std::abs(lf.lfHeight), 72, 96);
    CheckDlgButton(dlg, chx1, lf.lfStrikeOut ? 1 : 0);
    CheckDlgButton(dlg, chx2, lf.lfUnderline ? 1 : 0);
  }
  if (!(cf->Flags & CF_NOFACESEL)) {
    // Starting at -1 searches the whole list. A face that is not installed gives a negative
    // result, and the first face is selected instead.
    int fi = static_cast<int>(
        SendDlgItemMessage(dlg, cmb1, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), PtrToLParam(face.c_str())));
    SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, static_cast<WPARAM>(std::max(fi, 0)), 0);
  }
  if (!(cf->Flags & CF_NOSTYLESEL)) SendDlgItemMessage(dlg, cmb2, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
  // Written as text rather than selected, so that a size missing from the list, such as 13, still
  // shows.
  if (!(cf->Flags & CF_NOSIZESEL)) SetDlgItemInt(dlg, cmb3, static_cast<UINT>(points), FALSE);
}

// The buffer may cut a long text short, which does not matter when only its first character is
// tested.
bool FieldBlank(HWND dlg, int id) {
  char text[LF_FACESIZE] = "";
  GetDlgItemText(dlg, id, text, sizeof text);
  return text[0] == 0;
}

// Reads the choices back; false (after telling the user) when the size is not a number in range.
bool Finish(HWND dlg, FontDlg* f) {
  CHOOSEFONT* cf = f->cf;
  // A field left blank under CF_NO...SEL keeps what the record held.
  const bool keep_face = (cf->Flags & CF_NOFACESEL) && FieldBlank(dlg, cmb1);
  const bool keep_size = (cf->Flags & CF_NOSIZESEL) && FieldBlank(dlg, cmb3);
  const bool keep_style = (cf->Flags & CF_NOSTYLESEL) && SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0) < 0;
  // A copy, because the caller's record is cleared below before the kept fields are put back.
  const LOGFONT given = cf->lpLogFont ? *cf->lpLogFont : LOGFONT{};
  BOOL ok = FALSE;
  int points =
      keep_size ? MulDiv(std::abs(given.lfHeight), 72, 96) : static_cast<int>(GetDlgItemInt(dlg, cmb3, &ok, FALSE));
  int lo = (cf->Flags & CF_LIMITSIZE) ? cf->nSizeMin : 1, hi = (cf->Flags & CF_LIMITSIZE) ? cf->nSizeMax : 999;
  // A refused size returns before anything is written to the caller's record, so it stays as it
  // was if the user then cancels.
  if (!keep_size && (!ok || points < lo || points > hi)) {
    char msg[96];
    std::snprintf(msg, sizeof msg, "Size must be between %d and %d points.", lo, hi);
    MessageBox(dlg, msg, "Font", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dlg, cmb3));
    return false;
  }
  char face[LF_FACESIZE] = "";
  GetDlgItemText(dlg, cmb1, face, sizeof face);
  // No selection gives -1, which counts as Regular.
  int style = std::max(0, static_cast<int>(SendDlgItemMessage(dlg, cmb2, CB_GETCURSEL, 0, 0)));
  if (cf->lpLogFont) {
    LOGFONT& lf = *cf->lpLogFont;
    lf = LOGFONT{};
    // The reverse of the conversion in Init: 10 points give 13.33, rounded to 13. The negative
    // sign asks for character height rather than cell height.
    lf.lfHeight = static_cast<int16_t>(-MulDiv(points, 96, 72));
    // Takes the style index apart again: 2 and 3 are bold, and odd values are italic.
    lf.lfWeight = static_cast<int16_t>(style >= 2 ? FW_BOLD : FW_NORMAL);
    lf.lfItalic = style & 1 ? 1 : 0;
    lf.lfUnderline = IsDlgButtonChecked(dlg, chx2) ? 1 : 0;
    lf.lfStrikeOut = IsDlgButtonChecked(dlg, chx1) ? 1 : 0;
    std::memcpy(lf.lfFaceName, face, sizeof lf.lfFaceName);
    if (keep_face) {
      // The character set and pitch belong to the face, so they are kept along with its name.
      std::memcpy(lf.lfFaceName, given.lfFaceName, sizeof lf.lfFaceName);
      lf.lfCharSet = given.lfCharSet;
      lf.lfPitchAndFamily = given.lfPitchAndFamily;
    }
    // The exact old value, not the one converted through points: a height of 13 would come back as
    // -13.
    if (keep_size) lf.lfHeight = given.lfHeight;
    if (keep_style) {
      // Keeps weights the style list cannot express, such as 500.
      lf.lfWeight = given.lfWeight;
      lf.lfItalic = given.lfItalic;
    }
  }
  // In tenths of a point, so 10 points are stored as 100.
  cf->iPointSize = points * 10;
  int colour = static_cast<int>(SendDlgItemMessage(dlg, cmb4, CB_GETCURSEL, 0, 0));
  if ((cf->Flags & CF_EFFECTS) && colour >= 0) cf->rgbColors = kColours[colour].rgb;
  // Style 3 sets both the bold and the italic bit. The regular bit is set only when neither
  // applies.
  cf->nFontType = SCREEN_FONTTYPE | (style >= 2 ? BOLD_FONTTYPE : 0) | (style & 1 ? ITALIC_FONTTYPE : 0) |
                  (style == 0 ? REGULAR_FONTTYPE : 0);
  return true;
}

// The dialog procedure. The hook sees WM_INITDIALOG after Init with the CHOOSEFONT as its
// parameter, and gets later messages first, ending them with a nonzero result.
BOOL FontProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* f = LParamToPtr<FontDlg>(lp);
    SetWindowLong(dlg, DWL_USER, lp);
    Init(dlg, f);
    if (f->hook) return static_cast<BOOL>(f->hook(dlg, msg, wp, PtrToLParam(f->cf)));
    return TRUE;
  }
  auto* f = reinterpret_cast<FontDlg*>(static_cast<intptr_t>(GetWindowLong(dlg, DWL_USER)));
  if (!f) return FALSE;
  if (f->hook) {
    if (UINT r = f->hook(dlg, msg, wp, lp)) return static_cast<BOOL>(r);
  }
  if (msg != WM_COMMAND) return FALSE;
  if (wp == IDOK) {
    // When Finish refuses the size the dialog stays open, with the focus back in the size field.
    if (Finish(dlg, f)) EndDialog(dlg, TRUE);
    return TRUE;
  }
  if (wp == IDCANCEL) {
    EndDialog(dlg, FALSE);
    return TRUE;
  }
  return FALSE;
}

// The face and size boxes are CBS_SIMPLE, so they have an edit that can be typed into or left
// blank. The style box allows only a choice from its list.
user::DialogTemplate Template(const CHOOSEFONT& cf) {
  user::DialogTemplate t = ModalTemplate("Font", 13, 54, 264, 147);
  auto& v = t.items;
  v.push_back(Item("Static", "&Font:", -1, SS_LEFT | WS_GROUP, 6, 3, 40, 9));
  v.push_back(Item("ComboBox", "", cmb1, CBS_SIMPLE | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 6, 13, 94, 54));
  v.push_back(Item("Static", "Font St&yle:", -1, SS_LEFT | WS_GROUP, 108, 3, 44, 9));
  v.push_back(Item("ComboBox", "", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 108, 13, 64, 54));
  v.push_back(Item("Static", "&Size:", -1, SS_LEFT | WS_GROUP, 179, 3, 30, 9));
  // Not sorted, since sorting as text would put "10" before "8".
  v.push_back(Item("ComboBox", "", cmb3, CBS_SIMPLE | WS_VSCROLL | WS_TABSTOP, 179, 13, 32, 54));
  v.push_back(Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 6, 40, 14));
  v.push_back(Item("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 218, 23, 40, 14));
  // Without CF_EFFECTS these controls are not created, and Finish leaves the caller's colour
  // alone.
  if (cf.Flags & CF_EFFECTS) {
    v.push_back(Item("Button", "Effects", grp1, BS_GROUPBOX | WS_GROUP, 6, 72, 84, 60));
    v.push_back(Item("Button", "Stri&keout", chx1, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 82, 50, 10));
    v.push_back(Item("Button", "&Underline", chx2, BS_AUTOCHECKBOX, 10, 94, 50, 10));
    v.push_back(Item("Static", "&Color:", -1, SS_LEFT | WS_GROUP, 10, 106, 30, 9));
    v.push_back(Item("ComboBox", "", cmb4, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 116, 74, 100));
  }
  return t;
}

}  // namespace
}  // namespace win::commdlg

// Clears the last error, checks the record's size and runs the dialog. The record is filled by
// Finish on OK, so FALSE with no error set means the user cancelled.
BOOL ChooseFont(CHOOSEFONT* cf) {
  using namespace win::commdlg;
  SetCommDlgError(0);
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONT)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  FontDlg f;
  f.cf = cf;
  if (cf->Flags & CF_ENABLEHOOK) f.hook = cf->lpfnHook;
  int r = win::user::DialogBoxFromTemplate(cf->hInstance, Template(*cf), cf->hwndOwner, FontProc, PtrToLParam(&f));
  if (r == -1) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  return r == TRUE;
}
