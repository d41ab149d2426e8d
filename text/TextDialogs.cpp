// The paragraph, alignment and character position dialogs.
#include "text/TextDialogs.h"

#include <cstring>

#include "base/Measure.h"
#include "ui/DialogFields.h"
#include "ui/DialogLook.h"
// The resource ids last: they are macros.
#include "res/textdlg.h"

namespace {

// Marks a mask field as changed by filling it with ones, whatever its width. A null field is
// skipped.
template <class T>
void Touch(T* mask_field) {
  if (mask_field) std::memset(mask_field, 0xFF, sizeof *mask_field);
}

// ---- Paragraph --------------------------------------------------------------------------

struct ParagraphEdit {
  // These point at the local copies in RunParagraphFormatDialog, so the dialog can write to them
  // freely before OK is known.
  ParagraphLayout *layout, *layoutMask;
  // Both are null when the dialog runs without indents, and the code below tests them before
  // touching an indent field.
  ParagraphFormat *format, *formatMask;
};

constexpr int kIndentIds[] = {IDC_INDENT_LEFT, IDC_INDENT_RIGHT, IDC_INDENT_FIRST};

// Serves the values and the mask alike, since both are ParagraphFormat records. An id that is
// neither left nor right means the first-line indent.
int16_t* IndentField(ParagraphFormat* f, int id) {
  return id == IDC_INDENT_LEFT ? &f->leftIndent : id == IDC_INDENT_RIGHT ? &f->rightIndent : &f->firstIndent;
}

void SetSpacing(HWND dlg, int id, int twips) {
  char text[kMeasureTextSize];
  FormatSpacing(text, sizeof text, twips);
  SetDlgItemText(dlg, id, text);
}

int ReadSpacing(HWND dlg, int id) {
  // Starts empty so that a failed read parses as an empty field instead of stray bytes.
  char text[kMeasureTextSize] = "";
  GetDlgItemText(dlg, id, text, sizeof text);
  return ParseSpacing(text);
}

void FillParagraph(HWND dlg, const ParagraphEdit& e) {
  CheckDlgButton(dlg, IDC_PARA_AUTO, e.layout->autoFlag ? 1 : 0);
  SetSpacing(dlg, IDC_PARA_LINE, e.layout->lineSpacing);
  SetSpacing(dlg, IDC_PARA_BEFORE, e.layout->spaceBefore);
  SetSpacing(dlg, IDC_PARA_AFTER, e.layout->spaceAfter);
  // The four radio ids must be consecutive in the order of the alignment values, because the value
  // is added to the first id. A value above 3 leaves the buttons as they are.
  if (e.layout->alignment <= 3)
    CheckRadioButton(dlg, IDC_PARA_LEFT, IDC_PARA_CENTER, IDC_PARA_LEFT + e.layout->alignment);
  if (!e.format) return;
  for (int id : kIndentIds) {
    char text[kMeasureTextSize];
    FormatMeasure(text, sizeof text, *IndentField(e.format, id));
    SetDlgItemText(dlg, id, text);
  }
}

// What the user touched: typing a line spacing clears Auto-space; the other
// fields count as touched once they have had the focus.
void MarkParagraph(HWND dlg, ParagraphEdit* e, int id, UINT code) {
  ParagraphLayout* m = e->layoutMask;
  // EN_CHANGE also arrives when the program sets the text, so the focus test lets through only
  // changes made while the user is in the field.
  if (id == IDC_PARA_LINE && code == EN_CHANGE && GetFocus() == GetDlgItem(dlg, id)) {
    CheckDlgButton(dlg, IDC_PARA_AUTO, 0);
    // CheckDlgButton sends no BN_CLICKED, so the branch for the Auto-space button does not run and
    // its mask must be set here.
    Touch(&m->autoFlag);
    Touch(&m->lineSpacing);
  } else if (id == IDC_PARA_BEFORE && code == EN_SETFOCUS) {
    Touch(&m->spaceBefore);
  } else if (id == IDC_PARA_AFTER && code == EN_SETFOCUS) {
    Touch(&m->spaceAfter);
  } else if (id == IDC_PARA_AUTO && code == BN_CLICKED) {
    Touch(&m->autoFlag);
  } else if (id >= IDC_PARA_LEFT && id <= IDC_PARA_CENTER && code == BN_CLICKED) {
    Touch(&m->alignment);
  } else if (e->formatMask && code == EN_SETFOCUS &&
             (id == IDC_INDENT_LEFT || id == IDC_INDENT_RIGHT || id == IDC_INDENT_FIRST)) {
    // The mask record has the same layout as the values, so the same lookup finds the field to
    // mark.
    Touch(IndentField(e->formatMask, id));
  }
}

// Reads the fields whether touched or not; the masks that MarkParagraph filled tell the caller
// which ones the user went to.
void ReadParagraph(HWND dlg, const ParagraphEdit& e) {
  ParagraphLayout* l = e.layout;
  l->autoFlag = IsDlgButtonChecked(dlg, IDC_PARA_AUTO) ? 1 : 0;
  // With Auto-space on, the line spacing keeps the value it came in with, and the text in its
  // field is ignored.
  if (!l->autoFlag) l->lineSpacing = static_cast<int16_t>(ReadSpacing(dlg, IDC_PARA_LINE));
  l->spaceBefore = static_cast<int16_t>(ReadSpacing(dlg, IDC_PARA_BEFORE));
  l->spaceAfter = static_cast<int16_t>(ReadSpacing(dlg, IDC_PARA_AFTER));
  l->alignment = static_cast<uint8_t>(GetCheckedRadioIndex(dlg, IDC_PARA_LEFT, IDC_PARA_CENTER));
  if (!e.format) return;
  for (int id : kIndentIds) {
    char text[kMeasureTextSize] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    *IndentField(e.format, id) = static_cast<int16_t>(ParseMeasure(text));
  }
}

BOOL CALLBACK ParagraphDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL looked;
  // The shared dialog look sees each message first, and a message it handles goes no further.
  if (DialogLookMessage(dlg, msg, wp, lp, &looked)) return looked;
  auto* e = reinterpret_cast<ParagraphEdit*>(GetWindowLong(dlg, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SubclassDialogButtons(dlg);
      // The fields are filled before the record is stored. The EN_CHANGE messages this causes find
      // a null pointer in WM_COMMAND and mark nothing.
      FillParagraph(dlg, *LParamToPtr<ParagraphEdit>(lp));
      SetWindowLong(dlg, DWL_USER, lp);
      return TRUE;
    case WM_COMMAND:
      if (!e) return FALSE;
      if (wp == IDOK || wp == IDCANCEL) {
        if (wp == IDOK) ReadParagraph(dlg, *e);
        EndDialog(dlg, static_cast<int>(wp));
        return TRUE;
      }
      // The control id comes in wp and the notification code in the high word of lp. Returning
      // FALSE leaves the notification to default handling.
      MarkParagraph(dlg, e, static_cast<int>(wp), HIWORD(lp));
      return FALSE;
    default: return FALSE;
  }
}

// ---- Alignment --------------------------------------------------------------------------

struct AlignmentEdit {
  // Holds the code as given until OK replaces it with that of the checked button.
  int code;
  // Set by a click on any of the four buttons, even the one already checked.
  bool chosen;
};

// Justified has no button of its own and shows as left. The code is not lost by that: OK without a
// click leaves the caller's value unchanged, because RunAlignmentDialog also asks for `chosen`.
int AlignmentRadio(int code) {
  switch (code) {
    case kAlignCodeLeft:
    case kAlignCodeJustified: return IDC_PARA_LEFT;
    case kAlignCodeCentre: return IDC_PARA_CENTER;
    case kAlignCodeRight: return IDC_PARA_RIGHT;
    default: return IDC_ALIGN_GENERAL;
  }
}

// The way back from button to code. Left gives kAlignCodeLeft, so justified cannot be picked here.
int AlignmentOfRadio(int id) {
  switch (id) {
    case IDC_PARA_LEFT: return kAlignCodeLeft;
    case IDC_PARA_CENTER: return kAlignCodeCentre;
    case IDC_PARA_RIGHT: return kAlignCodeRight;
    default: return kAlignGeneral;
  }
}

BOOL CALLBACK AlignmentDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL looked;
  if (DialogLookMessage(dlg, msg, wp, lp, &looked)) return looked;
  auto* e = reinterpret_cast<AlignmentEdit*>(GetWindowLong(dlg, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SubclassDialogButtons(dlg);
      SetWindowLong(dlg, DWL_USER, lp);
      // CheckRadioButton clears the other buttons between the first and last id, so the four
      // alignment ids must lie in this range.
      CheckRadioButton(dlg, IDC_PARA_LEFT, IDC_ALIGN_GENERAL, AlignmentRadio(LParamToPtr<AlignmentEdit>(lp)->code));
      return TRUE;
    case WM_COMMAND: {
      if (!e) return FALSE;
      const int id = static_cast<int>(wp);
      if (id == IDOK || id == IDCANCEL) {
        // OK and Cancel share this loop, but the code is written only for OK.
        for (int radio : {IDC_PARA_LEFT, IDC_PARA_RIGHT, IDC_PARA_CENTER, IDC_ALIGN_GENERAL})
          if (id == IDOK && IsDlgButtonChecked(dlg, radio)) e->code = AlignmentOfRadio(radio);
        EndDialog(dlg, id);
        return TRUE;
      }
      if (HIWORD(lp) == BN_CLICKED &&
          (id == IDC_PARA_LEFT || id == IDC_PARA_RIGHT || id == IDC_PARA_CENTER || id == IDC_ALIGN_GENERAL))
        e->chosen = true;
      return FALSE;
    }
    default: return FALSE;
  }
}

// ---- Character position -----------------------------------------------------------------

constexpr int16_t kDefaultRaise = 60;  // twips shown for normal text

// Switches the amount and its label together. After a click on subscript or superscript the whole
// amount is also selected and focused, so typing replaces it.
void EnableAmount(HWND dlg, bool on, bool focus) {
  EnableWindow(GetDlgItem(dlg, IDC_POS_BY_LABEL), on);
  EnableWindow(GetDlgItem(dlg, IDC_PARA_LINE), on);
  if (!on || !focus) return;
  SendDlgItemMessage(dlg, IDC_PARA_LINE, EM_SETSEL, 0, MAKELPARAM(0, -1));
  SetFocus(GetDlgItem(dlg, IDC_PARA_LINE));
}

BOOL CALLBACK PositionDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL looked;
  if (DialogLookMessage(dlg, msg, wp, lp, &looked)) return looked;
  auto* offset = reinterpret_cast<int16_t*>(GetWindowLong(dlg, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      SubclassDialogButtons(dlg);
      SetWindowLong(dlg, DWL_USER, lp);
      const int16_t given = *LParamToPtr<int16_t>(lp);
      // The sign of the offset picks the button and the field shows its size: -40 checks subscript
      // with 40 in the field, and OK turns that back into -40.
      const int radio = given == 0 ? IDC_POS_NORMAL : given < 0 ? IDC_POS_SUBSCRIPT : IDC_POS_SUPERSCRIPT;
      CheckRadioButton(dlg, IDC_POS_NORMAL, IDC_POS_SUPERSCRIPT, radio);
      SetSpacing(dlg, IDC_PARA_LINE, given == 0 ? kDefaultRaise : given < 0 ? -given : given);
      // Normal text shows the suggested 60 in a disabled field. The focus is left alone while the
      // dialog opens.
      EnableAmount(dlg, given != 0, false);
      return TRUE;
    }
    case WM_COMMAND: {
      if (!offset) return FALSE;
      const int id = static_cast<int>(wp);
      if (id == IDOK) {
        // Read even for normal text, where the amount is then dropped and the offset becomes 0.
        const int amount = ReadSpacing(dlg, IDC_PARA_LINE);
        *offset = IsDlgButtonChecked(dlg, IDC_POS_SUBSCRIPT)     ? static_cast<int16_t>(-amount)
                  : IsDlgButtonChecked(dlg, IDC_POS_SUPERSCRIPT) ? static_cast<int16_t>(amount)
                                                                 : int16_t{0};
      }
      if (id == IDOK || id == IDCANCEL) {
        EndDialog(dlg, id);
        return TRUE;
      }
      // The range test relies on the three position ids being consecutive, with normal first and
      // superscript last.
      if (HIWORD(lp) == BN_CLICKED && id >= IDC_POS_NORMAL && id <= IDC_POS_SUPERSCRIPT)
        EnableAmount(dlg, id != IDC_POS_NORMAL, true);
      return FALSE;
    }
    default: return FALSE;
  }
}

}  // namespace

int RunParagraphFormatDialog(HWND owner, ParagraphLayout* layout, ParagraphLayout* layout_mask, ParagraphFormat* format,
                             ParagraphFormat* format_mask) {
  // The layout and its mask are required; the format and its mask are optional.
  if (!layout || !layout_mask) return 0;
  ParagraphLayout l = *layout, lm = *layout_mask;
  ParagraphFormat f = format ? *format : ParagraphFormat{}, fm = format_mask ? *format_mask : ParagraphFormat{};
  // The format mask is passed on whenever there is a format, even if the caller gave no mask. The
  // marks then go into the local copy and are dropped at the end.
  ParagraphEdit edit{&l, &lm, format ? &f : nullptr, format ? &fm : nullptr};
  const int id = format ? IDD_PARAGRAPH_INDENTS : IDD_PARAGRAPH;
  // Cancel and a dialog that could not be created both end here, before anything is copied back.
  if (DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(id), owner, ParagraphDlgProc, PtrToLParam(&edit)) != IDOK) return 0;
  *layout = l;
  *layout_mask = lm;
  if (format) *format = f;
  if (format && format_mask) *format_mask = fm;
  return 1;
}

int RunAlignmentDialog(HWND owner, int* code) {
  if (!code) return 0;
  // The dialog edits this copy, and the caller's code changes only after OK and a click.
  AlignmentEdit edit{*code, false};
  if (DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(IDD_ALIGNMENT), owner, AlignmentDlgProc, PtrToLParam(&edit)) !=
          IDOK ||
      !edit.chosen)
    return 0;
  *code = edit.code;
  return 1;
}

int RunCharacterPositionDialog(HWND owner, int16_t* offset) {
  if (!offset) return 0;
  // Worked on as a copy, so Cancel leaves the caller's offset as it was.
  int16_t value = *offset;
  if (DialogBoxParam(HINSTANCE(), MAKEINTRESOURCE(IDD_CHAR_POSITION), owner, PositionDlgProc, PtrToLParam(&value)) !=
      IDOK)
    return 0;
  *offset = value;
  return 1;
}
