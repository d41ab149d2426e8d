// String routines in the 1252 code page, formatting, MulDiv and the version.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "win/base.h"

// Formats with the platform's conversions: %c %d %i %u %x %X %s, with the
// flags '-', '0', '#', a width, a precision and the size letters 'l' and 'h'
// (%s takes no size letter here). Output stops at 1,023 bytes and a NUL, as
// the platform's does; the answer is the number of bytes without the NUL.
int wsprintf(LPSTR out, LPCSTR format, ...);
int wvsprintf(LPSTR out, LPCSTR format, va_list args);

namespace win {
// The same into a buffer of `size` bytes, cut to fit.
int FormatN(char* out, size_t size, const char* format, va_list args);
int FormatN(char* out, size_t size, const char* format, ...);
}  // namespace win

// Null strings count as empty; null destinations copy nothing and answer null.
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int size);  // at most size - 1 bytes and a NUL
LPSTR lstrcat(LPSTR dst, LPCSTR src);
int lstrlen(LPCSTR s);
// Dictionary order as the language driver sorts: letters without regard to
// case first, and at the first difference in case only, lower before upper.
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);

// Upper- or lower-cases a string in place and answers it; a "pointer" below
// 0x10000 is one character in its low byte and the answer is that character
// converted, as the platform allows.
LPSTR AnsiUpper(LPSTR s);
LPSTR AnsiLower(LPSTR s);
LPSTR AnsiNext(LPCSTR s);               // the next character, or s itself at the NUL
LPSTR AnsiPrev(LPCSTR start, LPCSTR s);  // the previous character, or start
BOOL IsCharAlpha(char c);
BOOL IsCharAlphaNumeric(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);
// The OEM character set is the ANSI one here; both copy (in place too) and answer -1.
int AnsiToOem(LPCSTR src, LPSTR dst);
int OemToAnsi(LPCSTR src, LPSTR dst);

// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is
// 0 or the result does not fit 32 bits.
int MulDiv(int a, int b, int c);
// 3.10 in the low word (major in its low byte), the DOS version 6.22 in the
// high word (major in its high byte).
DWORD GetVersion();
