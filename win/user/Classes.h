// Built-in window classes (the MDI client, dialogs, controls) are registered
// by the parts of win/user that define them, the first time a class name is
// not found.
#pragma once

namespace win::user {

using BuiltinClassRegistrar = void (*)();
// Called once, on the first lookup of an unknown class name.
void AddBuiltinClasses(BuiltinClassRegistrar registrar);

}  // namespace win::user
