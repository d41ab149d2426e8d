// Another desktop program's clipboard in a form SDL does not carry (such as
// "text/rtf"), read on the X display that SDL's window is on.
#pragma once

#include <string>

struct SDL_Window;

namespace win::display {

// The clipboard's contents as `target` names them, when another program
// owns the clipboard and offers that form; false otherwise (not on X, no
// owner, our own window the owner, no answer in time, or a transfer in parts).
bool ReadX11Clipboard(SDL_Window* window, const char* target, std::string* bytes);

}  // namespace win::display
