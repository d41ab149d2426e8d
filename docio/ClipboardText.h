// The clipboard's plain text, copied out of it.
#pragma once

#include <cstdint>
#include <string>

#include "win/kernel.h"

// With the clipboard open: a new movable block with CF_TEXT's bytes up to
// and including its first NUL (all of them when it holds none) and their
// count without that NUL. False when there is no text, or with "Insufficient
// memory" when the copy cannot be made.
bool GetClipboardText(HGLOBAL* out, uint32_t* length);
// A CF_TEXT block's text up to its first NUL or the end of the block, which
// another program may have left unterminated.
std::string ClipboardBlockText(HGLOBAL block);
