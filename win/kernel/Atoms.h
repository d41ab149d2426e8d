// Atoms: 16-bit numbers for strings, compared without regard to case. String
// atoms run from 0xC000 up and are counted: each add takes a reference, each
// delete drops one. "#123" and MAKEINTATOM(123) are the integer atom 123
// (1 to 0xBFFF), which is never stored. The program's table and the global
// table are separate.
#pragma once

#include "win/base.h"

constexpr LPCSTR MAKEINTATOM(unsigned n) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(n & 0xFFFF)); }

ATOM AddAtom(LPCSTR name);      // 0 when the name is empty, too long (255) or the table is full
ATOM FindAtom(LPCSTR name);
ATOM DeleteAtom(ATOM atom);     // 0 on success, the atom when it is not one
UINT GetAtomName(ATOM atom, LPSTR buffer, int size);  // the length copied; 0 for no atom

ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
