// The Axis dialog's Number Format page: the worksheet's Number Format page
// reached through its slots, the chosen format stored in the working copy.
#include "dialogs/AxisPages.h"
#include "shell/ChartCommandTargets.h"
// The resource ids last: they are macros.
#include "res/ssdlg.h"

namespace {

constexpr int kLastStorableFormat = 255;  // the style byte's range

}  // namespace

void EnterNumbersPage(HWND dialog, AxisPageContext* c) {
  if (auto enter = AppChartCommandTargets().enterNumberFormatPage; enter && c->numbers) enter(c->numbers, dialog);
}

bool LeaveNumbersPage(HWND dialog, AxisPageContext* c) {
  auto leave = AppChartCommandTargets().leaveNumberFormatPage;
  if (!leave || !c->numbers) return true;
  const int index = leave(c->numbers);
  if (index < 0) {
    c->refocus = GetDlgItem(dialog, IDC_NF_TEMPLATE);
    return false;
  }
  StyleAttrs& attrs = c->state->copy.attrs;
  // The format shown on entering, left as it was, changes no byte.
  if (index > kLastStorableFormat || index == attrs.numberFormat) return true;
  attrs.numberFormat = static_cast<uint8_t>(index);
  attrs.mask |= kAttrNumberFormat;
  return true;
}

void NumbersPageCommand(UINT id, UINT code, AxisPageContext* c) {
  if (auto command = AppChartCommandTargets().numberFormatPageCommand; command && c->numbers)
    command(c->numbers, static_cast<int>(id), static_cast<int>(code));
}
