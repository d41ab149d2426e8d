// The built-in window classes (pop-up menus, the MDI client, dialogs and the
// standard controls) are registered together the first time a class name is
// not found.
#pragma once

namespace win::user {

// Registers every built-in class (win/user/controls/Register.cpp).
void RegisterStandardClasses();

}  // namespace win::user
