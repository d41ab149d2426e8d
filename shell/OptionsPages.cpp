// The options dialog's pages: the working copy's fields moved into the
// controls of the page shown and read back, held to what new elements can be
// made with, and the spins beside the size and weight fields.
#include <algorithm>
#include <cstring>

#include "base/HandleList.h"
#include "base/Measure.h"
#include "res/misc.h"
#include "shell/OptionSettings.h"
#include "shell/OptionsDialog.h"
#include "shell/ToolBar.h"
#include "ui/DialogFields.h"
#include "ui/DialogLists.h"
#include "ui/SpinControl.h"
#include "win/kernel/DataLock.h"

namespace {

constexpr int kTwipsPerPoint = 20;
constexpr int kMaxWeight = 255;           // points
constexpr int kMinSize = kTwipsPerPoint;  // 1 pt
constexpr int kMaxSize = 255 * kTwipsPerPoint;
constexpr int kMinLength = 20, kMaxLength = 32767;  // twips
constexpr int kBold = 700, kNormal = 400;
// The longest face name that still leaves room for the terminator.
constexpr int kFaceChars = LF_FACESIZE - 1;
constexpr int kAlignmentCount = 4;

// Kinds whose page is the general one, the graph frame's and the axis line's.
constexpr int kGeneral = ELEM_NONE, kGraph = ELEM_GRAPH, kAxisLine = ELEM_AXIS_LINE;

// The spins of the pages and the fields they drive.
struct SpinField {
  // Control ids. Pages share some of them, so a pair applies to whichever page holds the controls
  // at the moment.
  int spin, field;
};
constexpr SpinField kSpins[] = {{IDC_OPT_SIZE_SPIN, IDC_OPT_SIZE},
                                {IDC_OPT_WEIGHT_SPIN, IDC_OPT_WEIGHT},
                                {IDC_OPT_GRID_SPIN, IDC_OPT_GRID},
                                {IDC_OPT_TICK_SPIN, IDC_OPT_TICK},
                                {IDC_OPT_TICK_LENGTH_SPIN, IDC_OPT_TICK_LENGTH}};

bool Has(HWND d, int id) { return static_cast<bool>(GetDlgItem(d, id)); }

// Weights are kept in whole points: 1.5 pt reads as 30 twips, and 30 / 20 gives 1. The result is
// held to 0-255.
int16_t Points(HWND d, int id) {
  return static_cast<int16_t>(std::clamp(GetDlgItemLineWidth(d, id) / kTwipsPerPoint, 0, kMaxWeight));
}
void ShowPoints(HWND d, int id, int points) { SetDlgItemLineWidth(d, id, points * kTwipsPerPoint); }

// A colour combo with no selection keeps the colour it was given.
void ReadColor(const OptionsDialogState* s, int id, COLORREF* color) {
  if (SendDlgItemMessage(s->dialog, id, CB_GETCURSEL, 0, 0) >= 0) *color = GetColorComboValue(s->dialog, id, s->colors);
}

// Selects the family if it is in the list. Otherwise the index is -1, which clears the selection,
// and the name is then set as text; that has to come second, because clearing the selection also
// clears the text.
void ShowFace(HWND combo, const FontRecord& font) {
  char face[LF_FACESIZE] = {};
  std::memcpy(face, font.lfFaceName, kFaceChars);
  const int i = FindFaceItem(combo, face);
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  if (i < 0) SetWindowText(combo, face);
}

void ReadFace(HWND combo, FontRecord* font) {
  char typed[LF_FACESIZE];
  const int chosen = ChosenFaceItem(combo, typed);
  if (chosen >= 0) {
    // The item data is the handle of a font record, so the family list must outlive the combo.
    // Character set and pitch are taken along with the name, so that they do not stay those of the
    // previous face.
    DataLock<FontRecord> family(
        HGLOBAL::FromWord(static_cast<uint16_t>(SendMessage(combo, CB_GETITEMDATA, chosen, 0))));
    if (family) {
      std::memcpy(font->lfFaceName, family->lfFaceName, sizeof font->lfFaceName);
      font->lfCharSet = family->lfCharSet;
      font->lfPitchAndFamily = family->lfPitchAndFamily;
      font->lfFaceName[kFaceChars] = 0;
      return;
    }
  }
  // For a typed name only the face changes; character set and pitch are settled when CopyToOptions
  // matches the installed font.
  std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
  std::memcpy(font->lfFaceName, typed, kFaceChars);
}

void EnableAll(HWND d, std::initializer_list<int> ids, bool on) {
  for (int id : ids) EnableWindow(GetDlgItem(d, id), on);
}

// Fills only the groups the kind may edit and greys the others. ReadText tests the same flags, so
// what a greyed control happens to show never reaches the working copy.
void ShowText(OptionsDialogState* s, int kind) {
  HWND d = s->dialog;
  const FontRecord& f = s->fonts[kind];
  const bool chars = s->charEditable[kind] != 0;
  if (chars) {
    ShowFace(GetDlgItem(d, IDC_OPT_FACE), f);
    // Any weight from 700 up shows as bold, and ReadText gives back exactly 700 or 400.
    SetChecked(d, IDC_OPT_BOLD, f.lfWeight >= kBold);
    SetChecked(d, IDC_OPT_ITALIC, f.lfItalic != 0);
    SetChecked(d, IDC_OPT_UNDERLINE, f.lfUnderline != 0);
    // A GDI height may be negative to mean character height; the field shows its size without the
    // sign.
    SetDlgItemLineWidth(d, IDC_OPT_SIZE, std::abs(static_cast<int>(f.lfHeight)));
    SelectColorComboValue(d, IDC_OPT_COLOR, s->colors, s->textColors[kind]);
  }
  EnableAll(
      d,
      {IDC_OPT_FACE, IDC_OPT_BOLD, IDC_OPT_ITALIC, IDC_OPT_UNDERLINE, IDC_OPT_SIZE, IDC_OPT_SIZE_SPIN, IDC_OPT_COLOR},
      chars);
  const ParagraphLayout& p = s->paragraphs[kind];
  const bool paragraph = s->paragraphEditable[kind] != 0;
  if (paragraph) {
    HWND align = GetDlgItem(d, IDC_OPT_ALIGNMENT);
    // Searches by item data because the list order is not the code order: Center has code 3 but is
    // added third, at index 2. With no match, -1 leaves nothing selected.
    int item = -1;
    const int count = static_cast<int>(SendMessage(align, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count && item < 0; ++i)
      if (SendMessage(align, CB_GETITEMDATA, i, 0) == p.alignment) item = i;
    SendMessage(align, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SetChecked(d, IDC_OPT_AUTO_SPACE, p.autoFlag != 0);
    char text[kMeasureTextSize] = "";
    // Blank while auto-spacing is on; OnAutoSpace relies on this to tell that the stored spacing
    // must be filled in.
    if (!p.autoFlag) FormatSpacing(text, sizeof text, p.lineSpacing);
    SetDlgItemText(d, IDC_OPT_LINE, text);
    FormatSpacing(text, sizeof text, p.spaceBefore);
    SetDlgItemText(d, IDC_OPT_BEFORE, text);
    FormatSpacing(text, sizeof text, p.spaceAfter);
    SetDlgItemText(d, IDC_OPT_AFTER, text);
  }
  EnableAll(d, {IDC_OPT_ALIGNMENT, IDC_OPT_AUTO_SPACE, IDC_OPT_LINE, IDC_OPT_BEFORE, IDC_OPT_AFTER}, paragraph);
}

int16_t SpacingOf(HWND d, int id) {
  char text[kMeasureTextSize];
  GetDlgItemText(d, id, text, sizeof text);
  return static_cast<int16_t>(ParseSpacing(text));
}

// The reverse of ShowText, for the controls now in the dialog; kind must be the one they were
// filled for.
void ReadText(OptionsDialogState* s, int kind) {
  HWND d = s->dialog;
  if (s->charEditable[kind]) {
    FontRecord& f = s->fonts[kind];
    ReadFace(GetDlgItem(d, IDC_OPT_FACE), &f);
    f.lfWeight = static_cast<int16_t>(Checked(d, IDC_OPT_BOLD) ? kBold : kNormal);
    f.lfItalic = Checked(d, IDC_OPT_ITALIC);
    f.lfUnderline = Checked(d, IDC_OPT_UNDERLINE);
    // Held to 1-255 pt, that is 20-5100 twips, which fits the 16-bit height. An empty or zero size
    // therefore becomes 1 pt.
    f.lfHeight = static_cast<int16_t>(std::clamp(GetDlgItemLineWidth(d, IDC_OPT_SIZE), kMinSize, kMaxSize));
    ReadColor(s, IDC_OPT_COLOR, &s->textColors[kind]);
  }
  if (s->paragraphEditable[kind]) {
    ParagraphLayout& p = s->paragraphs[kind];
    const LRESULT item = SendDlgItemMessage(d, IDC_OPT_ALIGNMENT, CB_GETCURSEL, 0, 0);
    if (item >= 0) {
      const LRESULT code = SendDlgItemMessage(d, IDC_OPT_ALIGNMENT, CB_GETITEMDATA, item, 0);
      // No selection, or data outside the four codes, keeps the alignment the kind had.
      if (code >= 0 && code < kAlignmentCount) p.alignment = static_cast<uint8_t>(code);
    }
    p.autoFlag = Checked(d, IDC_OPT_AUTO_SPACE);
    // With auto-spacing on the field is blank, and reading it would lose the spacing that
    // OnAutoSpace puts back.
    if (!p.autoFlag) p.lineSpacing = SpacingOf(d, IDC_OPT_LINE);
    p.spaceBefore = SpacingOf(d, IDC_OPT_BEFORE);
    p.spaceAfter = SpacingOf(d, IDC_OPT_AFTER);
  }
}

// At least a point: the settings file keeps a length to a hundredth of an
// inch, so anything shorter would come back as nothing.
int16_t Length(HWND d, int id) {
  // The upper bound is the largest value the 16-bit field can hold, so the cast cannot wrap.
  return static_cast<int16_t>(std::clamp(GetDlgItemMeasure(d, id), kMinLength, kMaxLength));
}

// Each spin starts at its field's value, so that the first click steps from there.
void AlignSpins(HWND d) {
  // A page has only some of these spins, so absent ones are skipped. Fractions are dropped: a size
  // of 12.5 pt puts its spin at 12.
  for (const SpinField& f : kSpins)
    if (HWND spin = GetDlgItem(d, f.spin)) SpinSetPos(spin, GetDlgItemLineWidth(d, f.field) / kTwipsPerPoint);
}

}  // namespace

uint16_t OptionsPageForCategory(int code) {
  switch (code) {
    case kGeneral: return IDD_OPTIONS_GENERAL;
    case kAxisLine: return IDD_OPTIONS_AXIS;
    case kGraph: return IDD_OPTIONS_GRAPH;
    // The general page has the highest code, so the remaining codes below it share the text page;
    // a negative code gets 0.
    default: return code >= 0 && code < kGeneral ? IDD_OPTIONS_TEXT : 0;
  }
}

// Runs after a page's controls have been moved in and before ShowOptionsPage, whose selections
// need the items. Each control is looked up first, as no page is assumed to have them all.
void FillOptionsPageLists(OptionsDialogState* s) {
  HWND d = s->dialog;
  if (HWND face = GetDlgItem(d, IDC_OPT_FACE)) FillFaceCombo(face, s->fontFamilies);
  for (int id : {IDC_OPT_COLOR, IDC_OPT_LINE_COLOR, IDC_OPT_FILL_COLOR}) {
    if (!Has(d, id)) continue;
    // Emptied first so that filling again cannot double the entries.
    SendDlgItemMessage(d, id, CB_RESETCONTENT, 0, 0);
    FillComboFromList(d, id, s->colors);
    SendDlgItemMessage(d, id, WM_SETREDRAW, 1, 0);
  }
  if (HWND align = GetDlgItem(d, IDC_OPT_ALIGNMENT)) {
    SendMessage(align, WM_SETREDRAW, 0, 0);
    SendMessage(align, CB_RESETCONTENT, 0, 0);
    // Left, Right, Center, Justify, each with its code.
    for (int code : {0, 1, 3, 2}) {
      // The text comes from the table the settings file uses; the code goes into the item data,
      // since the position does not give it.
      const LRESULT at = SendMessage(align, CB_ADDSTRING, 0, PtrToLParam(AlignmentName(code)));
      if (at >= 0) SendMessage(align, CB_SETITEMDATA, at, code);
    }
    SendMessage(align, WM_SETREDRAW, 1, 0);
  }
}

// Category and page must agree when this runs: the category picks the fields, the page decides
// which controls exist. ShowSelectedCategory sets both beforehand.
void ShowOptionsPage(OptionsDialogState* s) {
  HWND d = s->dialog;
  const int kind = s->category;
  if (kind == kGeneral) {
    // The option is stored the other way round from the box: checked means noSpreadsheet is 0.
    // ReadOptionsPage inverts it again.
    SetChecked(d, IDC_OPT_OPEN_SHEET, s->noSpreadsheet == 0);
    SetChecked(d, IDC_OPT_MOUSE_POS, s->showMousePos != 0);
    SetChecked(d, IDC_OPT_QUICKSTART, s->quickStart != 0);
    SetChecked(d, IDC_OPT_AUTO_RECALC, s->processAutoRecalc != 0);
  } else if (kind == kAxisLine) {
    ShowPoints(d, IDC_OPT_WEIGHT, s->axisLineWeight);
    ShowPoints(d, IDC_OPT_GRID, s->gridWeight);
    ShowPoints(d, IDC_OPT_TICK, s->tickWeight);
    ShowPoints(d, IDC_OPT_TICK_LENGTH, s->tickLength);
    SelectColorComboValue(d, IDC_OPT_COLOR, s->colors, s->axisLineColor);
  } else if (kind == kGraph) {
    SetDlgItemMeasure(d, IDC_OPT_WIDTH, s->graphWidth);
    SetDlgItemMeasure(d, IDC_OPT_HEIGHT, s->graphHeight);
    ShowPoints(d, IDC_OPT_WEIGHT, s->graphLineWeight);
    SetChecked(d, IDC_OPT_FILL_FRAME, s->filledBackground != 0);
    SelectColorComboValue(d, IDC_OPT_LINE_COLOR, s->colors, s->graphLineColor);
    SelectColorComboValue(d, IDC_OPT_FILL_COLOR, s->colors, s->graphFillColor);
  } else if (kind >= 0 && kind < kOptionKinds) {
    ShowText(s, kind);
  }
  // Comes last because the spins take their positions from the fields just filled.
  AlignSpins(d);
}

// Has to run while the page of s->category is still in the dialog. Before the first category, at
// -1, no branch applies and nothing is read.
void ReadOptionsPage(OptionsDialogState* s) {
  HWND d = s->dialog;
  const int kind = s->category;
  if (kind == kGeneral) {
    s->noSpreadsheet = !Checked(d, IDC_OPT_OPEN_SHEET);
    s->showMousePos = Checked(d, IDC_OPT_MOUSE_POS);
    s->quickStart = Checked(d, IDC_OPT_QUICKSTART);
    s->processAutoRecalc = Checked(d, IDC_OPT_AUTO_RECALC);
  } else if (kind == kAxisLine) {
    s->axisLineWeight = Points(d, IDC_OPT_WEIGHT);
    s->gridWeight = Points(d, IDC_OPT_GRID);
    s->tickWeight = Points(d, IDC_OPT_TICK);
    s->tickLength = Points(d, IDC_OPT_TICK_LENGTH);
    ReadColor(s, IDC_OPT_COLOR, &s->axisLineColor);
  } else if (kind == kGraph) {
    // Width and height are in twips, unlike the weights here, which are whole points.
    s->graphWidth = Length(d, IDC_OPT_WIDTH);
    s->graphHeight = Length(d, IDC_OPT_HEIGHT);
    s->graphLineWeight = Points(d, IDC_OPT_WEIGHT);
    s->filledBackground = Checked(d, IDC_OPT_FILL_FRAME);
    ReadColor(s, IDC_OPT_LINE_COLOR, &s->graphLineColor);
    ReadColor(s, IDC_OPT_FILL_COLOR, &s->graphFillColor);
  } else if (kind >= 0 && kind < kOptionKinds) {
    ReadText(s, kind);
  }
}

void OptionsSpin(OptionsDialogState* s, HWND spin, int code, int position) {
  // Movement during a thumb drag is ignored.
  if (code == SB_THUMBTRACK) return;
  const int id = GetDlgCtrlID(spin);
  const SpinField* f =
      std::find_if(std::begin(kSpins), std::end(kSpins), [id](const SpinField& k) { return k.spin == id; });
  // A spin that is not in the table drives no field.
  if (f == std::end(kSpins)) return;
  HWND d = s->dialog;
  SetFocus(GetDlgItem(d, f->field));
  // The range bounds each line step. Taking the larger of its two ends as the upper limit keeps
  // std::clamp valid even if the range is reversed, since it requires low <= high.
  const SpinRange range = SpinGetRange(spin);
  const int value = GetDlgItemLineWidth(d, f->field) / kTwipsPerPoint;
  // The spin's own position is the fallback. A line step counts from the field instead, which the
  // user may have typed over: 12.5 pt reads as 12 and one step up gives 13, wherever the spin
  // stood.
  int next = position;
  // From the field's value, held to the range; a field below a point takes the spin's own place.
  if (value >= 1 && (code == SB_LINEUP || code == SB_LINEDOWN))
    next = std::clamp(value + (code == SB_LINEUP ? 1 : -1), range.minimum, std::max(range.minimum, range.maximum));
  // At the end of the range the value does not change, and the field keeps its text.
  if (next != value) ShowPoints(d, f->field, next);
  // Brings the spin back in line when the step was counted from the field and not from its
  // position.
  if (next != position) SpinSetPos(spin, next);
  // Selects the whole text, so that typing replaces it; in the 16-bit layout both ends of the
  // selection are packed into lp.
  SendDlgItemMessage(d, f->field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}
