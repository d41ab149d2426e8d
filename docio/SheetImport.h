// Worksheets filled from other programs' files: the Data Interchange Format
// (.dif), Lotus 1-2-3 WK1 and WK3 worksheets (.wk?) and Excel BIFF2 to BIFF4
// worksheets (.xls). Each reader answers 1
// on success and 0 after a failure, whose message it has shown; cells stored
// before a failure stay in the worksheet.
#pragma once

#include <cstdint>

class CMemoryFile;
class Worksheet;

int ImportDifFile(const char* path, Worksheet* ws);
int ImportLotusFile(const char* path, Worksheet* ws);
// 1 when the first worksheet was read to its EOF record; BIFF5 and later
// files are refused with message 2253.
int ImportExcelFile(const char* path, Worksheet* ws);

// "Error importing %s" with the file name, in a box with no owner.
void ShowImportError(const char* path);

// ---- Pieces of the readers ---------------------------------------------------------
// Reads one line (at most size - 1 bytes kept, the rest of a longer line
// skipped) without its line feed and a carriage return before it. 0 for an
// empty line and at the end of the file.
int ReadDifLine(CMemoryFile* file, char* buffer, int size);

// A WK3 packed number: bit 0 clear, the signed upper 15 bits; set, the
// signed upper 12 bits times the factor named by bits 1-3.
double DecodeLotusSmallNumber(uint16_t encoded);
// Converts a 10-byte extended value (64-bit mantissa with its explicit
// integer bit, 15-bit exponent and the sign); false past the double range.
bool LotusExtendedToDouble(const uint8_t bytes[10], double* out);
// The 4-byte format item of a WK3 cell from the rows' format records (`list`,
// the reader's own), following a row's reference to another row at most 16
// times. 1 when found.
int FindLotusCellFormat(uint8_t out[4], int row, int column, int sheet, const void* list);
// A date text for the value when the item's format is one of the dates; 1
// when it was formatted.
int FormatLotusDate(char* out, int size, double value, const uint8_t item[4]);

// A BIFF5 or later file: the compound-file signature or a first BOF 0x0809.
bool IsBiff5File(CMemoryFile* file);
// An RK number: bit 1 set, the signed upper 30 bits; clear, the upper 32 bits
// of a double. Bit 0 divides by 100.
double DecodeRkValue(uint32_t rk);
// An Excel number format's class: 1 general, 2 currency, 3 date, 4 time,
// 5 percent, 6 fraction, 7 scientific. Letters in quotes, after an escape or
// in brackets do not count.
int ClassifyNumberFormat(const char* text);
// A BIFF3 XF body in the BIFF4 layout, field by field, other bits zero.
void ConvertBiff3Xf(const uint8_t in[12], uint8_t out[12]);
