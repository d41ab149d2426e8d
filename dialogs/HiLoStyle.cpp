// Hi-Lo-Close Chart Style and Candlestick Chart Style: which marks show,
// how the bars are coloured and the symbol width, on the launcher's working
// copies.
#include <cmath>
#include <cstdio>

#include "chart/ObjectList.h"
#include "dialogs/ElementAttrs.h"
#include "dialogs/GraphStyle.h"
#include "ui/DialogFields.h"
#include "win/user/Controls.h"
// The resource ids last: they are macros.
#include "res/graphdlg.h"

namespace {

// Shows the copied curve record in the controls, keeps the open and close marks in step with the
// gain/loss colouring while the user clicks, and on OK turns the controls back into option bits,
// the colour map flag and the symbol width. The three handlers run through the shared dialog
// runner, which calls them with the launcher's context.
constexpr uint8_t kShowOpen = 0x01, kShowClose = 0x02, kGainLoss = 0x04, kShowHiLo = 0x08;
enum Colouring { kUniform, kByGainLoss, kByColormap };
constexpr int kMaxWidth = 255;

// Adds the enum value to the first radio id, so the three ids must be consecutive and in the order
// of Colouring.
void SetColouring(HWND d, int how) { CheckRadioButton(d, IDC_HILO_UNIFORM, IDC_HILO_COLORMAP, IDC_HILO_UNIFORM + how); }

void Load(HWND d, const GraphStyleContext& c) {
  LoadSharedStyleControls(d, c);
  const uint8_t o = c.copy.styleOptions;
  SetChecked(d, IDC_HILO_OPEN, (o & kShowOpen) != 0);
  SetChecked(d, IDC_HILO_CLOSE, (o & kShowClose) != 0);
  SetChecked(d, IDC_HILO_BARS, (o & kShowHiLo) != 0);
  // A record may carry both the gain/loss and the colour map bit, but one button can show:
  // gain/loss wins, and OK then clears the colour map bit.
  SetColouring(d, (o & kGainLoss) ? kByGainLoss : (c.copy.colorOptions & kIndexColorMap) ? kByColormap : kUniform);
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", c.copy.symbolWidth);
  SetDlgItemText(d, IDC_STYLE_WIDTH, text);
}

void Store(HWND d, GraphStyleContext* c) {
  StoreSharedStyleControls(d, c);
  CurveRecord& r = c->copy;
  const int how = GetCheckedRadioIndex(d, IDC_HILO_UNIFORM, IDC_HILO_COLORMAP + 1);
  uint8_t o = r.styleOptions & static_cast<uint8_t>(~(kShowOpen | kShowClose | kGainLoss | kShowHiLo));
  if (Checked(d, IDC_HILO_OPEN)) o |= kShowOpen;
  if (Checked(d, IDC_HILO_CLOSE)) o |= kShowClose;
  if (Checked(d, IDC_HILO_BARS)) o |= kShowHiLo;
  if (how == kByGainLoss) o |= kGainLoss;
  r.styleOptions = o;
  r.colorOptions =
      static_cast<uint8_t>(how == kByColormap ? r.colorOptions | kIndexColorMap : r.colorOptions & ~kIndexColorMap);
  double width = 0;
  // Text that gives no finite number keeps the old width. Others are clamped and cut to a whole
  // number: 300 gives 255, -4 gives 0 and 12.7 gives 12.
  if (GetDlgItemDouble(d, IDC_STYLE_WIDTH, &width) && std::isfinite(width))
    r.symbolWidth = static_cast<uint8_t>(width < 0 ? 0 : width > kMaxWidth ? kMaxWidth : width);
}

void Clicked(HWND d, UINT id, GraphStyleContext* c) {
  const bool gain_loss = GetCheckedRadioIndex(d, IDC_HILO_UNIFORM, IDC_HILO_COLORMAP + 1) == kByGainLoss;
  switch (id) {
    case IDC_HILO_OPEN:
    case IDC_HILO_CLOSE:
      // Gain/loss colouring goes with both marks: unticking either falls back to uniform, and
      // choosing gain/loss ticks both.
      if (gain_loss && !Checked(d, id)) SetColouring(d, kUniform);
      return;
    case IDC_HILO_GAIN_LOSS:
      SetChecked(d, IDC_HILO_OPEN, true);
      SetChecked(d, IDC_HILO_CLOSE, true);
      return;
    case IDC_HILO_BARS:
      // The hi-lo bars change the value range at once.
      InvalidateGraphScaling(c->graph);
      return;
    default: return;
  }
}

}  // namespace

int RunHiLoStyleDialog(HWND owner, uint16_t template_id, GraphStyleContext* c) {
  static constexpr StyleDialogHandlers kHandlers{Load, Store, Clicked};
  return RunStyleDialog(owner, template_id, kHandlers, c);
}
