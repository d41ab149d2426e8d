// Storing what was entered into a cell: a number, a text, a range formula or
// a link, with the guards that keep range formulas and links whole.
#pragma once

#include <cstdint>

#include "sheet/CellRange.h"
#include "win/kernel.h"

class Worksheet;

// The record's kind and how it is stored.
constexpr unsigned kEntryGuardFormulas = 0x01;  // refuse or replace over a range formula
constexpr unsigned kEntryGuardLinks = 0x02;     // the same over a link
constexpr unsigned kEntryAskAtAnchor = 0x04;    // ask before replacing at its first cell
constexpr unsigned kEntryNumber = 0x08;         // an 8-byte double
constexpr unsigned kEntryText = 0x10;           // a NUL-terminated text
constexpr unsigned kEntryRangeFormula = 0x20;   // a RangeFormulaEntry
constexpr unsigned kEntryLink = 0x40;           // a link record of the link machinery

struct RangeFormulaEntry {
  CellRange range;
  uint16_t length;  // of the formula code
  HGLOBAL code;
};

// Nonzero when stored; 0 when refused (after telling the user) or not stored.
int StoreCellEntry(Worksheet* ws, int table, int32_t row, int column, const void* record, unsigned flags);

// The link machinery's part of a store, filled by its owner at start-up; an
// empty slot is skipped (a link entry is then not stored).
struct CellEntryLinks {
  int (*removeLinksInRange)(Worksheet* ws, const CellRange& range);
  int (*addDdeLink)(Worksheet* ws, const void* link);
  void (*postCellAdvises)(Worksheet* ws, int table, int32_t row, int column, bool all);
};
CellEntryLinks& AppCellEntryLinks();
