// String lists (a string-table entry whose last character separates its
// entries, as in file-dialog filters "Data Files (*.dat)|*.dat|") and the
// directory part of a path.
#pragma once

#include <cstddef>

#include "win/base.h"

// Loads string `id` (at most size - 1 characters) and turns every occurrence
// of its last character into NUL. 1, or 0 with an empty buffer when the
// string does not exist.
int LoadStringList(UINT id, char* buffer, int size);
// String n (from 0) of a loaded list; the empty end string for n = the
// number of strings; null past it.
const char* ListStringAt(const char* list, int n);
// Copies string n into `buffer` (room for `size` bytes, NUL included; the
// string is cut to fit) and answers the length copied; with no buffer, the
// string's length. 0 when there is no string n.
int CopyListString(const char* list, int n, char* buffer, int size);

// The directory of `path` with its trailing separator: cut after the drive
// colon and after the last backslash; empty when the path has neither.
void CopyDirectoryPart(char* dest, size_t dest_size, const char* path);
// The part of a path after its drive and folders.
const char* FileNamePart(const char* path);
