// Cell formats: shared styles and the three levels of format records (tables,
// columns of one table, blocks of cells of one table). A cell's format is
// found in its cell records, then its column's, then its table's, property
// by property; setting a property on a range sets it in every smaller range
// inside it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/StyleRef.h"
#include "sheet/CellRange.h"
#include "win/base.h"

class Worksheet;

// Style flags.
constexpr uint8_t kStyleNumberFormat = 0x04;
constexpr uint8_t kStyleFont = 0x08;
constexpr uint8_t kStyleAlignment = 0x10;
constexpr uint8_t kStyleBorders = 0x20;
constexpr uint8_t kStyleShade = 0x40;

// Properties.
constexpr int kPropStyle = 0;
constexpr int kPropNumberFormat = 1;
constexpr int kPropFont = 2;
constexpr int kPropAlignment = 3;
constexpr int kPropBorders = 6;
constexpr int kPropShade = 7;
constexpr int kPropClearBorders = 8;

// Record fields set directly.
constexpr int kFieldRowHeight = 0;
constexpr int kFieldColumnWidth = 1;
constexpr int kFieldStyle = 3;
constexpr int kFieldName = 4;

// Cell record flags.
constexpr uint8_t kCellRecordStyleValid = 0x80;

// AdjustFormatRecords operations.
constexpr int kDeleteRows = 1;
constexpr int kDeleteColumns = 2;
constexpr int kDeleteTables = 3;
constexpr int kInsertRows = 4;
constexpr int kInsertColumns = 5;
constexpr int kInsertTables = 6;

#pragma pack(push, 1)
struct CellStyle {
  uint8_t font;           // document font index (kStyleFont)
  uint8_t number_format;  // document number-format index (kStyleNumberFormat)
  uint16_t type_word;     // carried
  uint8_t alignment;      // bits 0-2: 0 general, 1 left, 2 centre, 3 right, 4 justified
  uint8_t flags;
  uint16_t shade;         // bits 0-5 pattern, 6-10 foreground, 11-15 background colour
  uint8_t borders[4];     // top, left, bottom, right: bits 0-2 preset, 3-7 colour
};

struct TableFormatRecord {
  int16_t first_table;
  int16_t last_table;
  int16_t style;          // -1 none
  int16_t carried_flags;
  int16_t row_height;     // twips, -1 default
  int16_t column_width;   // twips, -1 default
  int16_t carried_word;
  int16_t zero;
  uint16_t name_length;   // with the NUL, 0 for none
  char name[250];         // at most 127 characters
};

struct ColumnFormatRecord {
  int32_t first_column;
  int32_t last_column;
  int16_t table;
  int16_t width;          // twips, -1 default
  int16_t style;          // -1 none
  uint32_t zero;
};

struct CellFormatRecord {
  int32_t first_row;
  int32_t last_row;
  int32_t first_column;
  int32_t end_column;     // one past the last column
  int16_t table;
  int16_t row_height;     // twips, -1 default
  uint8_t flags;          // kCellRecordStyleValid
  uint8_t zero;
  int16_t style;
};
#pragma pack(pop)
static_assert(sizeof(CellStyle) == 12);
static_assert(sizeof(TableFormatRecord) == 268);
static_assert(sizeof(ColumnFormatRecord) == 18);
static_assert(sizeof(CellFormatRecord) == 24);

constexpr int kTableNameMax = 127;

// ---- Lookups --------------------------------------------------------------------
int TableFormatStyle(const Worksheet* ws, int table);
int ColumnFormatStyle(const Worksheet* ws, int table, int column);
int CellFormatStyle(const Worksheet* ws, int table, int32_t row, int column);
bool FindTableFormat(const Worksheet* ws, int table, TableFormatRecord* out);
bool FindColumnFormat(const Worksheet* ws, int table, int column, ColumnFormatRecord* out);
bool FindCellFormat(const Worksheet* ws, int table, int32_t row, int column, CellFormatRecord* out);
// Property 0: the style of the most specific level with one; 1, 2, 3: the
// index or bits in *out (-1 when none); 6, 7: the bits copied into *style.
BOOL GetCellFormat(const Worksheet* ws, int table, int32_t row, int column, int property, int* out,
                   CellStyle* style = nullptr);
BOOL GetStyleProperty(const CellStyle& style, int* out, int property);
BOOL CopyStyleProperty(const CellStyle& style, CellStyle* out, int property);
// The style's handle, 0 for an index outside the list.
HGLOBAL GetCellStyle(const Worksheet* ws, int index, CellStyle* out);
int CellStyleCount(const Worksheet* ws);
void InitShadeStyle(CellStyle* style);

// ---- Widths, heights and names -------------------------------------------------------
int GetColumnWidth(const Worksheet* ws, int table, int column, int* out);
int GetRowHeight(const Worksheet* ws, int table, int32_t row, int* out);
// What a row's automatic height is measured with: the height in twips of a
// font of the worksheet's document (-1 for one it does not have) and the
// screen's pixels per inch. Without `fontTwips` no font is known.
struct RowFontMetrics {
  int (*fontTwips)(const void* context, int font) = nullptr;
  const void* context = nullptr;
  int screenPpi = 96;
};
// The height of a row without one of its own, in twips: the font its last
// column takes (else the worksheet's default row height, else 200 twips),
// raised to the tallest font any cell record holding the row gives, in whole
// screen pixels plus 4.
int AutoRowHeight(const Worksheet* ws, int table, int32_t row, const RowFontMetrics& metrics, int* out);
// GetRowHeight, and for a row it gives no height AutoRowHeight, both from one
// pass over the cell records.
int RowHeightOrAuto(const Worksheet* ws, int table, int32_t row, const RowFontMetrics& metrics);
int GetTableName(const Worksheet* ws, int table, char* buffer, size_t size);
bool SetTableName(const char* name, Worksheet* ws, int table);

// ---- Applying -------------------------------------------------------------------------
// `value` is the index (1, 2) or bits (3); for 6 and 7 the bits come from `source`.
bool ApplyTableFormat(Worksheet* ws, int first_table, int table_count, int value, int property,
                      const CellStyle* source = nullptr);
bool ApplyColumnFormat(Worksheet* ws, int table, int first_column, int column_count, int value, int property,
                       const CellStyle* source = nullptr);
bool ApplyCellFormat(Worksheet* ws, int table, int32_t first_row, int32_t row_count, int first_column,
                     int column_count, int value, int property, const CellStyle* source = nullptr);
bool ClearCellFormat(Worksheet* ws, int first_table, int last_table, int first_column, int last_column,
                     int32_t first_row, int32_t last_row, int property);
bool SetTableFormatField(Worksheet* ws, int first_table, int table_count, int value, int field,
                         const char* name = nullptr);
bool SetColumnFormatField(Worksheet* ws, int table, int first_column, int column_count, int value, int field);
bool SetCellFormatField(Worksheet* ws, int table, int32_t first_row, int32_t row_count, int first_column,
                        int column_count, int value, int field);

// ---- Styles ----------------------------------------------------------------------------
int FindCellStyle(const Worksheet* ws, const CellStyle& style);
int AddCellStyle(Worksheet* ws, const CellStyle& style);
int CountStyleRefs(const Worksheet* ws, int index);
void PruneStyles(Worksheet* ws);
void MergeDuplicateStyles(Worksheet* ws);

// ---- Reference visitors and structural edits -------------------------------------------
// The callback sees every cell style's reference (kRefSet when the style sets
// the property); a kRefWriteBack stores the new index and sets the property.
BOOL WorksheetVisitFontRefs(StyleRefCallback callback, void* context, Worksheet* ws);
BOOL WorksheetVisitNumberFormatRefs(StyleRefCallback callback, void* context, Worksheet* ws);
// Whether any record changed.
bool AdjustFormatRecords(Worksheet* ws, const CellRange& range, int operation);
