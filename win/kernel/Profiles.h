// Profile (INI) files and WIN.INI, which lives in the Windows directory.
// A file name without a folder names a file in the Windows directory. Every
// write reaches the disk at once, by replacing the whole file, except inside
// a batch. A file is parsed once and read again only when it changes on disk.
#pragma once

#include <string>

#include "win/base.h"

// A null key lists the section's keys, each followed by a NUL, with one more
// NUL at the end. Texts are cut to the buffer (the platform's own rule for
// values); the answer is the number of bytes copied without the final NUL.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            int size, LPCSTR file);
// The leading decimal digits of the value; the default when the key is
// missing, 0 when the value is not a number or is negative.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file);
// A null value removes the key, a null key the whole section. A section, key
// or value holding a CR or LF is refused (FALSE) and the file keeps its text.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// The same on WIN.INI; [intl] values it lacks are answered from the user's locale.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int default_value);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// The Windows directory in DOS form. Answers its length, or the size needed
// (with the NUL) when the buffer is too small, which then gets "".
UINT GetWindowsDirectory(LPSTR buffer, UINT size);

namespace win {
// The writes to `file` between these two are kept in memory (and read back)
// and reach the disk as one replacement of the file at the end, so that a
// process killed in between leaves the old file whole. Batches nest; the
// outermost end writes. FALSE when that write fails.
void BeginProfileBatch(LPCSTR file);
BOOL EndProfileBatch(LPCSTR file);

// The Windows directory on the host: $XDG_CONFIG_HOME/qdravimo, by default
// ~/.config/qdravimo.
std::string WindowsDirectoryHost();
}  // namespace win
