// The tool bar's fields: the values other parts show in them, Enter in a
// field, the spins beside the size and zoom fields, and applying a value to
// the current attributes and the active document.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/AppState.h"
#include "base/HandleList.h"
#include "base/Measure.h"
#include "base/MessageWindows.h"
#include "chart/ChartDoc.h"
#include "chart/PageUndo.h"
#include "chart/PointEdit.h"
#include "chart/TextEdit.h"
#include "res/misc.h"
#include "shell/ChartCommandTargets.h"
#include "shell/FrameProcs.h"
#include "shell/FrameServices.h"
#include "shell/PageWindow.h"
#include "shell/ToolBarParts.h"
#include "text/RecordCompare.h"
#include "text/StoryEdit.h"
#include "ui/DialogFields.h"
#include "ui/DialogLists.h"
#include "ui/SpinControl.h"
#include "win/kernel/DataLock.h"

namespace {

// The zoom is a percentage held from 1 to 10000 and the size is held from 1 to 255 points. The
// same limits stand in the creation texts of the two spins in ToolBarGroups.cpp, so a change here
// has to be made there as well.
constexpr int kMinZoom = 1, kMaxZoom = 10000, kZoomStep = 10;
constexpr int kMinPoints = 1, kMaxPoints = 255;
// Sizes pass between field, attributes and documents in twips: 12 points is 240.
constexpr int kTwipsPerPoint = 20;
constexpr uint8_t kZoomPercent = 5;
constexpr int kFaceChars = LF_FACESIZE - 1;

HWND Field(const ToolBarState* s, int id) { return GetDlgItem(s->window, id); }

// The user is typing there: a shown value must not replace the text.
bool HasFocus(HWND control) {
  // A drop-down combo box gives the focus to its inner edit window, so a child with the focus
  // counts as the control itself.
  HWND focus = GetFocus();
  return control && focus && (focus == control || IsChild(control, focus));
}

// Leaving an equal text alone spares a repaint and the change notification that setting an edit
// field's text sends.
void SetTextIfChanged(HWND control, const char* text) {
  char now[kMeasureTextSize];
  GetWindowText(control, now, sizeof now);
  if (std::strcmp(now, text) != 0) SetWindowText(control, text);
}

// The leading digits of the text as a number, held below `limit` however
// long the run; `*read` tells whether there was a digit.
int ReadUnsigned(const char* text, int limit, bool* read) {
  int value = 0;
  *read = false;
  for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
    *read = true;
    // Capping after each digit keeps the product from overflowing. With a limit of 10010, "99999"
    // goes 9, 99, 999, 9999, 10010, and further digits leave it there.
    value = std::min(limit, value * 10 + (*c - '0'));
  }
  return value;
}

// The limit lies one step above the highest zoom so that an entry out of range still reads as
// such: "99999" gives 10010, which differs from the clamped 10000, and ToolBarSpin therefore
// rewrites the field. Reading stops at the percent sign; a text without a leading digit gives 0
// with `*read` false.
int ZoomFieldValue(const ToolBarState* s, bool* read) {
  char text[kMeasureTextSize];
  GetWindowText(Field(s, IDC_TOOLBAR_ZOOM), text, sizeof text);
  return ReadUnsigned(text, kMaxZoom + kZoomStep, read);
}

void ShowZoom(ToolBarState* s, int percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", percent);
  SetTextIfChanged(Field(s, IDC_TOOLBAR_ZOOM), text);
}

void ShowSize(ToolBarState* s, int twips) {
  char text[kMeasureTextSize];
  FormatLineWidth(text, sizeof text, twips);
  SetTextIfChanged(Field(s, IDC_TOOLBAR_FONT_SIZE), text);
}

// A percentage of 0 or less means there is no zoom to show and disables both controls. Enabling
// comes before the focus test, so it follows the document even while the user is typing; text and
// spin position then wait.
void SetZoomValue(ToolBarState* s, int percent) {
  HWND edit = Field(s, IDC_TOOLBAR_ZOOM), spin = Field(s, IDC_TOOLBAR_ZOOM_SPIN);
  const bool on = percent > 0;
  EnableWindow(edit, on);
  EnableWindow(spin, on);
  if (!on || HasFocus(edit)) return;
  ShowZoom(s, percent);
  SpinSetPos(spin, percent);
}

void SetSizeValue(ToolBarState* s, int twips) {
  if (HasFocus(Field(s, IDC_TOOLBAR_FONT_SIZE))) return;
  ShowSize(s, twips);
  // The spin counts whole points, so the division drops a fraction: 250 twips sets it to 12.
  SpinSetPos(Field(s, IDC_TOOLBAR_SIZE_SPIN), twips / kTwipsPerPoint);
}

// Unknown ids end up here, so anything that is not a toggle picture button is ignored. The lookup
// covers the shown group alone: a value for a toggle of another group changes nothing.
void SetToggle(ToolBarState* s, UINT command, bool down) {
  ToolButton* b = FindToolButton(s, command);
  if (!b || (b->flags & kToolControl) || !(b->flags & kToolToggle)) return;
  if (((b->flags & kToolDown) != 0) == down) return;
  // The test above has established that the state differs, so flipping the bit sets the wanted
  // one.
  b->flags ^= kToolDown;
  InvalidateToolEntry(s, command, false);
}

// The active document window and what it is.
struct Target {
  HWND child;
  int32_t kind;
  ChartDoc* doc;
};

// `doc` is filled in for a chart window alone, and with no document open `kind` stays 0, so
// callers can pass the result on without testing the window.
Target ActiveTarget() {
  Target t{ActiveMdiChild(), 0, nullptr};
  if (t.child) t.kind = ChildKind(t.child);
  if (t.kind == KIND_CHART) t.doc = PageWindowDoc(t.child);
  return t;
}

// A chart page takes formats only outside data-point editing.
bool TakesPageFormat(const Target& t) { return t.kind == KIND_CHART && t.doc && !AppPointEdit(); }

// `font` holds the new values and `mask` has 0xFF over the bytes that count. The undo state is
// saved before the format changes, and a missing handler leaves neither an undo step nor a
// modified mark.
void ApplyToChart(const Target& t, const LOGFONT& font, const LOGFONT& mask) {
  auto apply = AppChartCommandTargets().applyTextFormat;
  if (!apply || !TakesPageFormat(t)) return;
  SaveFormattingUndo(t.child);
  apply(&font, &mask);
  DocSetModified(t.doc, 1);
}

// The kind is tested here and in TakesPageFormat, so callers hand the same target to both routines
// and at most one acts.
void ApplyToSheet(const Target& t, int property, LPARAM value) {
  if (t.kind != KIND_SHEET) return;
  if (auto apply = AppChildHandlers().sheetTextFormat) apply(t.child, property, value);
}

// The mask over the bytes that name a face: character set to face name.
LOGFONT FaceMask() {
  // This relies on the order of the LOGFONT fields: height, weight, italic and underline lie
  // before lfCharSet and stay outside the mask, so a new face keeps them.
  LOGFONT mask{};
  auto* bytes = reinterpret_cast<uint8_t*>(&mask);
  std::memset(bytes + offsetof(LOGFONT, lfCharSet), 0xFF, sizeof(LOGFONT) - offsetof(LOGFONT, lfCharSet));
  return mask;
}

}  // namespace

void ShowToolBarFontName(ToolBarState* s, const LOGFONT* font) {
  HWND combo = Field(s, IDC_TOOLBAR_FONT_NAME);
  if (!combo || !font || HasFocus(combo)) return;
  // A record read from a file may lack its NUL.
  char face[LF_FACESIZE] = {};
  std::memcpy(face, font->lfFaceName, kFaceChars);
  const int shown = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
  const int found = FindFaceItem(combo, face);
  if (found >= 0) {
    if (found != shown) SendMessage(combo, CB_SETCURSEL, found, 0);
    return;
  }
  // Clearing the selection also empties the combo box's edit field, so the face name has to be set
  // after it.
  if (shown >= 0) SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SetTextIfChanged(combo, face);
}

// What `value` holds depends on the id: a LOGFONT pointer, twips, a COLORREF, a percentage, or
// zero and nonzero for a toggle.
void SetToolBarValue(ToolBarState* s, UINT id, LPARAM value) {
  switch (id) {
    case IDC_TOOLBAR_FONT_NAME: ShowToolBarFontName(s, LParamToPtr<const LOGFONT>(value)); return;
    case IDC_TOOLBAR_FONT_SIZE: SetSizeValue(s, static_cast<int>(value)); return;
    case IDC_TOOLBAR_COLOR:
      if (!HasFocus(Field(s, IDC_TOOLBAR_COLOR)))
        SelectColorComboValue(s->window, IDC_TOOLBAR_COLOR, s->colors, static_cast<COLORREF>(value));
      return;
    case IDC_TOOLBAR_ZOOM: SetZoomValue(s, static_cast<int>(value)); return;
    default: SetToggle(s, id, value != 0); return;
  }
}

void ApplyToolBarFontName(ToolBarState* s) {
  HWND combo = Field(s, IDC_TOOLBAR_FONT_NAME);
  char typed[LF_FACESIZE] = {};
  const int chosen = ChosenFaceItem(combo, typed);
  // The family's own name replaces what was typed.
  if (chosen >= 0) SendMessage(combo, CB_SETCURSEL, chosen, 0);
  LOGFONT font{};
  bool have_family = false;
  if (chosen >= 0) {
    HGLOBAL family = HGLOBAL::FromWord(static_cast<uint16_t>(SendMessage(combo, CB_GETITEMDATA, chosen, 0)));
    DataLock<LOGFONT> record(family);
    if (record) {
      font = *record;
      have_family = true;
    }
  }
  // A name that matches no installed family, or a record that cannot be locked, is still applied:
  // the default font supplies the other fields and the typed name goes over its face.
  if (!have_family) {
    InitDefaultFont(&font);
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, typed, kFaceChars);
  }
  font.lfFaceName[kFaceChars] = 0;
  const LOGFONT mask = FaceMask();
  // The current attributes change whatever window is active, even with no document open.
  MergeBytesUnderMask(&AppCurrentTextAttrs().font, &font, &mask, sizeof(LOGFONT));
  const Target t = ActiveTarget();
  ApplyToChart(t, font, mask);
  ApplyToSheet(t, kSheetTextFont, PtrToLParam(&font));
}

void ApplyToolBarFontSize(ToolBarState* s) {
  const int typed = GetDlgItemLineWidth(s->window, IDC_TOOLBAR_FONT_SIZE);
  if (typed < 1) return;
  // The range of 20 to 5100 twips also keeps the value within the 16 bits it is cast to.
  const int twips = std::clamp(typed, kMinPoints * kTwipsPerPoint, kMaxPoints * kTwipsPerPoint);
  AppCurrentTextAttrs().font.lfHeight = static_cast<int16_t>(twips);
  LOGFONT font{}, mask{};
  font.lfHeight = static_cast<int16_t>(twips);
  // With the height alone under the mask, the zeros elsewhere in `font` are not applied.
  std::memset(&mask.lfHeight, 0xFF, sizeof mask.lfHeight);
  const Target t = ActiveTarget();
  ApplyToChart(t, font, mask);
  ApplyToSheet(t, kSheetTextSize, twips);
}

void ApplyToolBarColor(ToolBarState* s) {
  if (SendMessage(Field(s, IDC_TOOLBAR_COLOR), CB_GETCURSEL, 0, 0) < 0) return;
  const COLORREF color = GetColorComboValue(s->window, IDC_TOOLBAR_COLOR, s->colors);
  AppCurrentTextAttrs().charFormat.color = color;
  const Target t = ActiveTarget();
  auto apply = AppChartCommandTargets().applyTextColor;
  if (apply && TakesPageFormat(t)) {
    SaveFormattingUndo(t.child);
    apply(color);
    DocSetModified(t.doc, 1);
  }
  ApplyToSheet(t, kSheetTextColor, static_cast<LPARAM>(color));
}

void ApplyToolBarZoom(ToolBarState* s) {
  bool read = false;
  const int typed = ZoomFieldValue(s, &read);
  // An empty field reads as 0 and changes nothing.
  if (typed < kMinZoom) return;
  const int percent = std::min(typed, kMaxZoom);
  const Target t = ActiveTarget();
  if (t.kind != KIND_CHART || !t.doc || AppPointEdit() || GetActiveTextEditor()) return;
  DiscardChartUndo();
  // The centre is taken before the new zoom is stored and handed to the scroll bars afterwards, so
  // the view stays on the same spot of the page.
  int32_t x = 0, y = 0;
  ViewCentre(t.child, &x, &y);
  t.doc->zoomMode = kZoomPercent;
  t.doc->zoomNum = static_cast<uint16_t>(percent);
  t.doc->zoomDen = 100;
  SetPageScrollBars(t.child, x, y);
  UpdatePageView(t.child);
  LayoutPageWindow(t.child);
  HandleListFreeAll(&t.doc->session.gradientRamps);
  DocSetModified(t.doc, 1);
}

void ApplyToolBarField(ToolBarState* s, int id) {
  switch (id) {
    case IDC_TOOLBAR_FONT_NAME: ApplyToolBarFontName(s); return;
    case IDC_TOOLBAR_FONT_SIZE: {
      ApplyToolBarFontSize(s);
      // The field shows what was applied, in its own form.
      const int twips = GetDlgItemLineWidth(s->window, IDC_TOOLBAR_FONT_SIZE);
      // ShowSize is called directly because SetSizeValue would refuse: the focus is normally still
      // in the field after Enter.
      if (twips >= 1) ShowSize(s, std::clamp(twips, kMinPoints * kTwipsPerPoint, kMaxPoints * kTwipsPerPoint));
      return;
    }
    case IDC_TOOLBAR_COLOR: ApplyToolBarColor(s); return;
    case IDC_TOOLBAR_ZOOM: {
      ApplyToolBarZoom(s);
      bool read = false;
      const int typed = ZoomFieldValue(s, &read);
      if (typed >= kMinZoom) ShowZoom(s, std::min(typed, kMaxZoom));
      return;
    }
    default: return;
  }
}

// The spin's step: a value off the step moves to the step below or above
// it, one on the step moves a whole step; the result stays within the range.
int SpinStep(int value, int step, int code, SpinRange range) {
  int next = value;
  // With step 10, 125 goes down to 120 and up to 130, while 120 goes to 110 or 130. From 10 down
  // gives 0, which the clamp raises to a minimum of 1; from there up gives 11 - 1 = 10.
  if (code == SB_LINEDOWN) next = value % step ? value - value % step : value - step;
  if (code == SB_LINEUP) next = (value + step) - (value + step) % step;
  // std::clamp needs its upper bound not below the lower one, hence the inner max for a reversed
  // range.
  return std::clamp(next, range.minimum, std::max(range.minimum, range.maximum));
}

void ToolBarSpin(ToolBarState* s, HWND spin, int code, int position) {
  if (code == SB_THUMBTRACK) return;
  const int id = GetDlgCtrlID(spin);
  if (id != IDC_TOOLBAR_SIZE_SPIN && id != IDC_TOOLBAR_ZOOM_SPIN) return;
  SetFocus(spin);
  const SpinRange range = SpinGetRange(spin);
  const bool size = id == IDC_TOOLBAR_SIZE_SPIN;
  bool valid = true;
  // The size is cut to whole points, so 12.5 counts as 12 and steps to 13 or 11.
  const int value =
      size ? GetDlgItemLineWidth(s->window, IDC_TOOLBAR_FONT_SIZE) / kTwipsPerPoint : ZoomFieldValue(s, &valid);
  int next = position;
  // A zoom field without a number leaves `next` at the position the spin reports, as do codes
  // other than the two line steps.
  if (valid && (code == SB_LINEUP || code == SB_LINEDOWN)) next = SpinStep(value, size ? 1 : kZoomStep, code, range);
  if (next != value) {
    if (size) {
      ShowSize(s, next * kTwipsPerPoint);
      ApplyToolBarFontSize(s);
    } else {
      ShowZoom(s, next);
      ApplyToolBarZoom(s);
    }
  }
  // The spin moved by its own count; it is set back to the value worked out from the field.
  if (next != position) SpinSetPos(spin, next);
  SendMessage(Field(s, size ? IDC_TOOLBAR_FONT_SIZE : IDC_TOOLBAR_ZOOM), EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void FocusActiveDocument() {
  HWND child = ActiveMdiChild();
  if (!child) {
    if (AppFrame()) SetFocus(AppFrame());
    return;
  }
  // The open text editor may belong to another chart window, so it gets the focus only if it lies
  // inside the active one.
  HWND editor = ChildKind(child) == KIND_CHART ? GetActiveTextEditor() : HWND();
  SetFocus(editor && IsChild(child, editor) ? editor : child);
}
