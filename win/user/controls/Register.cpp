// The built-in classes: pop-up menus, the dialog class, the MDI client and
// the standard controls.
#include "win/user/controls/Register.h"

#include "win/user/Classes.h"

namespace win::user {

void RegisterStandardClasses() {
  RegisterPopupClass();
  RegisterDialogClass();
  RegisterMdiClient();
  controls::RegisterButton();
  controls::RegisterStatic();
  controls::RegisterEdit();
  controls::RegisterListBox();
  controls::RegisterComboBox();
  controls::RegisterScrollBarControl();
}

}  // namespace win::user
