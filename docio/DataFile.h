// The native data file (.dat): every table of one worksheet as text, per
// table a line "rows columns" and then one line per row, each cell "NaN", a
// number in the locale's signs or a quoted text, followed by a blank. Any
// text file can also be read as free-form values into the first table.
#pragma once

#include <cstdint>
#include <string>

class CMemoryFile;
class Worksheet;

// 1 when the whole worksheet was written. The old file stays whole when any
// step fails.
int WriteDataFile(const char* path, const Worksheet* ws);
// 1 when the file was read into tables 0, 1, 2 ... of the worksheet; 0 after
// a failure (its message shown) or a cancel. Cells read before a failure stay.
int ReadDataFile(const char* path, Worksheet* ws);
// Every value of any text file, row by row, into table 0.
int ReadTextDataFile(const char* path, Worksheet* ws);

// ---- The token reader ---------------------------------------------------------------
enum class DataToken : uint8_t { kEndOfRow, kComment, kText, kMissing, kInteger, kReal };

struct DataTokenReader {
  CMemoryFile* file;
  bool pending_end_of_row = false;  // the last token ended at a carriage return
};

// Bytes 1 to 32 but the carriage return, and the locale's list separator.
bool IsDataSeparator(uint8_t byte);
// 0 at the end of the data; else 1 with the token's kind and its whole text.
int ReadDataToken(DataTokenReader* reader, std::string* text, DataToken* kind);

enum class HeaderResult : uint8_t { kFound, kEndOfData, kNotHeader, kNoMemory, kCancelled, kTooLarge };
HeaderResult ReadTableHeader(DataTokenReader* reader, int32_t* rows, int32_t* columns);
// Counts the rows that hold values and the widest of them, from the position
// to the end, and goes back to the position.
HeaderResult ScanFreeFormText(DataTokenReader* reader, int32_t* rows, int32_t* columns);
// 0 after a failed store or a row wider than a table holds (message shown).
int ReadTableValues(DataTokenReader* reader, Worksheet* ws, int table, int32_t rows, int32_t columns,
                    const char* path);
