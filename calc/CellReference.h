// The text of cell and range references: [$]T<table>[$]<column>[$]<row>,
// tables and rows from 1, columns as letters; two cells joined by ':'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sheet/CellRange.h"

class Worksheet;

// Absolute marks ParseCellAddress answers (with kCellAddressParsed).
constexpr int kAddrColumnAbs = 0x01;
constexpr int kAddrRowAbs = 0x02;
constexpr int kAddrTableAbs = 0x04;
constexpr int kCellAddressParsed = 0x08;

std::string FormatRangeRef(const CellRange& range);
// Writes into a buffer of `size` bytes and answers it.
char* FormatRangeRef(char* buffer, size_t size, const CellRange& range);

// One cell at the start of the text: 0, or its absolute marks with 0x08.
int ParseCellAddress(const char* text, int* table, int32_t* row, int* column, size_t* length, bool* noTable);

// A sheet variable name or a cell or range reference at the start of the
// text; 1 with the characters used.
int ParseRangeRef(const Worksheet* ws, const char* text, CellRange* range, size_t* length, bool* noTable);
// Succeeds only when the whole text is one reference or variable name.
int ParseRangeText(const Worksheet* ws, const char* text, CellRange* range);

void MakeCellRange(int table1, int table2, int32_t row1, int32_t row2, int column1, int column2,
                   int flags1, int flags2, bool forceRange, CellRange* out);

// The name of a variable whose range equals this one byte for byte (cut to
// maxLength) and 1; otherwise the reference text and 0.
int RangeRefOrVariableText(const Worksheet* ws, std::string* out, const CellRange& range, size_t maxLength);
