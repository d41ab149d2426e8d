// Settings-file access by string-table ids, and the key groups the element
// defaults are kept in.
#pragma once

#include "base/FontRecord.h"
#include "win/base.h"

// The value's length; 0 when missing, empty or a name cannot be loaded.
int ReadSetting(const char* path, UINT section, UINT key, char* buffer, int size);
// Formats the value (at most 127 characters) and writes it; 0 when a name
// cannot be loaded.
int WriteSetting(const char* path, UINT section, UINT key, const char* format, ...);

void ReadFontSettings(const char* path, UINT section, FontRecord* font);
void WriteFontSettings(const char* path, UINT section, const FontRecord& font);
void ReadParagraphSettings(const char* path, UINT section, ParagraphLayout* paragraph);
void WriteParagraphSettings(const char* path, UINT section, const ParagraphLayout& paragraph);
// "r,g,b" under `key`, each clamped to 0-255; a missing number reads as 0.
void ReadColorSetting(const char* path, UINT section, UINT key, COLORREF* color);
void WriteColorSetting(const char* path, UINT section, UINT key, COLORREF color);

// The installed font that answers `read`: the first TrueType face of that
// family (else the last one enumerated) with the height, weight, italic and
// underline of `read`. 0, `target` untouched, when none is installed.
int MatchInstalledFont(const FontRecord& read, FontRecord* target);

const char* AlignmentName(int code);
int AlignmentFromName(const char* text);
