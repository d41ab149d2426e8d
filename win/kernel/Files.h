// Files by handle, OpenFile, the current directory, free disk space and the
// program's command line. Every path is in DOS form (see HostPath.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "win/base.h"

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_EXIST = 0x4000;

// _lopen access modes.
constexpr int READ = 0;
constexpr int WRITE = 1;
constexpr int READ_WRITE = 2;

constexpr int OFS_MAXPATHNAME = 128;
// The platform's path limit: a full path in DOS form with its terminator. A
// longer path is refused, never cut.
constexpr int MAX_PATH = 260;

#pragma pack(push, 1)
struct OFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  WORD nErrCode;  // the DOS error code of a failure: 2 file not found, 3 path not found, 5 access denied
  BYTE reserved[4];
  char szPathName[OFS_MAXPATHNAME];  // the full DOS-form path
};
#pragma pack(pop)
static_assert(sizeof(OFSTRUCT) == 136);
using LPOFSTRUCT = OFSTRUCT*;

// The file's handle; HFILE_ERROR when it cannot be opened or its full path
// does not fit szPathName. OF_EXIST opens and closes again, OF_DELETE deletes.
HFILE OpenFile(LPCSTR path, OFSTRUCT* of, UINT style);
HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attribute);  // creates or empties; opened for reading and writing
UINT _lread(HFILE file, void* buffer, UINT count);   // bytes read, or HFILE_ERROR
UINT _lwrite(HFILE file, const void* buffer, UINT count);
LONG _hread(HFILE file, void* buffer, LONG count);
LONG _hwrite(HFILE file, const void* buffer, LONG count);
LONG _llseek(HFILE file, LONG offset, int origin);  // the new position, or HFILE_ERROR
HFILE _lclose(HFILE file);                          // 0, or HFILE_ERROR

// The current directory in DOS form: its length, or the size needed (with the
// NUL) when the buffer is too small, which then gets "".
UINT GetCurrentDirectory(UINT size, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR path);

// The program's file in DOS form; 0 (and "") when it does not fit.
int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);

namespace win {
// OpenFile's OF_EXIST test without OFSTRUCT's shorter limit: whether `path`
// names a regular file that opens for reading, with its full DOS-form path
// (shorter than MAX_PATH, else false) in `full`.
bool FileExists(LPCSTR path, std::string* full);
// Bytes free for the user on the drive that holds `path` (a file or folder,
// which need not exist yet), or nothing for a path on no drive.
std::optional<uint64_t> DiskFreeSpace(LPCSTR path);
// The program's arguments as one Win16 command line: joined by blanks, in
// cp1252, an argument naming an existing regular file given in DOS form.
std::string CommandLineFromArgs(int argc, char** argv);
// The host path of the program's own file.
std::string ProgramHostPath();
}  // namespace win

namespace win::test {
// Makes DiskFreeSpace answer this for every drive (nothing: the real figure).
void SetDiskFreeSpace(std::optional<uint64_t> bytes);
}  // namespace win::test
