// File types: an index 0-14 names a file's format, its extension and the
// kind of window that opens it.
#pragma once

#include <cstddef>

constexpr int kChartWindowKind = 900;
constexpr int kSheetWindowKind = 901;
constexpr int kFileTypeCount = 15;

// The type whose extension is the name's final extension, compared without
// case ("Old Sales.zgx" is 5, "a.qdx.bak" none); -1 when none.
int FileTypeOfName(const char* name);
// The window kind of the name's type; 0 when none.
int FileKindOfName(const char* name);
// 900, 901 or 0.
int FileKindOfType(int type);
// Copies the type's extension (".DAT"; empty when it has none) into a
// buffer of `size` bytes.
void TypeExtension(char* buffer, size_t size, int type);
