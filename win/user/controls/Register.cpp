// The dialog class and the standard controls join the layer's built-in classes.
#include "win/user/controls/Register.h"

#include "win/user/Classes.h"

namespace win::user {
namespace {

void RegisterAll() {
  RegisterDialogClass();
  RegisterMdiClient();
  controls::RegisterButton();
  controls::RegisterStatic();
  controls::RegisterEdit();
  controls::RegisterListBox();
  controls::RegisterComboBox();
  controls::RegisterScrollBarControl();
}

}  // namespace
}  // namespace win::user

// Named in the link options of the layer, so that this file (and the classes
// it registers) is part of every program.
extern "C" const bool qdv_standard_classes = (win::user::AddBuiltinClasses(win::user::RegisterAll), true);
