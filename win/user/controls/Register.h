// The registration of each standard control class.
#pragma once

namespace win::user::controls {
void RegisterButton();
void RegisterStatic();
void RegisterEdit();
void RegisterListBox();
void RegisterComboBox();
void RegisterScrollBarControl();
}  // namespace win::user::controls

namespace win::user {
void RegisterPopupClass();
void RegisterDialogClass();
void RegisterMdiClient();
}  // namespace win::user
