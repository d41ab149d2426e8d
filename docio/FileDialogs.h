// The common Open and Save dialogs as the program shows them: filter lists
// from the string table, the program's dialog look, and the data-file
// dialogs a document asks through when a file it reads from has moved.
#pragma once

#include <cstdint>
#include <string>

#include "win/base.h"

// Open: filter list `filter` (a string id), the first filter whose pattern
// holds `ext` selected, `*filterIndex` the one chosen; 1 on OK.
int ShowOpenFileDialog(HWND owner, UINT filter, char* file, char* title, const char* dialogTitle, const char* ext,
                       DWORD* filterIndex);
int ShowSaveFileDialog(HWND owner, UINT filter, char* file, char* title, const char* ext);
// Open or Save (with the overwrite question) for pictures: `filters` pairs
// of NUL-ended description and pattern, `*filterIndex` (1-based) in and
// out, starting in `dir`; `file` and `title` of 256 bytes. 1 on OK.
int ShowPictureFileDialog(HWND owner, bool save, const char* dialogTitle, const std::string& filters,
                          DWORD* filterIndex, const char* dir, const char* ext, char* file, char* title);
// Open for data files, starting at the filter chosen last; `*type` the file
// type of the filter chosen. 1 on OK.
int ShowOpenDataFileDialog(HWND owner, char* file, char* title, int* type);
// The file type of the filter chosen in the dialog of filter list `filter`.
int FileTypeOfFilter(UINT filter, DWORD index);
// The common dialogs' hook, once made at start-up: the program's dialog look.
UINT FixDialogHook(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
void MakeFileDialogHook();

// A linked worksheet's data file that has moved: the data-file dialog edits
// its path (258 bytes) and type. True when the user chose a file.
bool ChooseMovedDataFile(char* path, uint8_t* type);
// An older chart's moved data file: the data files' dialog; true with the
// chosen path in `path` (`size` bytes).
bool ChooseOlderDataFile(char* path, int size);
