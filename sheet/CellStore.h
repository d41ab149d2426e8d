// Inside the cell store: a table's three arrays locked for one access.
#pragma once

#include <cstdint>
#include <cstring>

#include "sheet/Worksheet.h"

class TableLock {
 public:
  explicit TableLock(const SheetTable& t);
  ~TableLock();
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
  explicit operator bool() const { return flags != nullptr; }

  int64_t Slot(int32_t row, int column) const { return int64_t(row) * table.stride + column; }
  double Number(int64_t slot) const {
    double d;
    std::memcpy(&d, values + slot * 8, 8);
    return d;
  }
  uint16_t TextItem(int64_t slot) const {
    uint16_t h;
    std::memcpy(&h, values + slot * 8, 2);
    return h;
  }

  const SheetTable& table;
  uint16_t* flags = nullptr;
  uint8_t* values = nullptr;
  uint16_t* overlays = nullptr;
  int64_t slots = 0;  // slots the arrays hold

 private:
  bool pinned_ = false;  // the table's pin holds the locks
};

// Whether the cell lies inside its table's extent and arrays.
bool CellInExtent(const Worksheet* ws, int table, int32_t row, int column);
// Frees a cell's text item. The "ERR" item is shared by the cells holding
// that text and goes with the last of them; a value slot holding a text is
// therefore never copied raw, only through WorksheetSetText.
void FreeCellText(Worksheet* ws, uint16_t item);
// Frees every text and overlay item of a table's cells.
void ClearTableItems(Worksheet* ws, int table);
// Copies a sub-heap string into the buffer (at most n characters and a NUL);
// answers its full length, -1 when the item cannot be read.
int ReadHeapText(HGLOBAL heap, uint16_t item, char* buffer, size_t n);
// A number as the cell shows it: "%lG" with the local signs.
void FormatCellNumber(double value, char* buffer, size_t n);
