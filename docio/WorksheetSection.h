// A worksheet as one self-describing section: a 612-byte header whose
// (count, bytes) pairs size every sub-section that follows (variables, range
// formulas, links, fonts, number formats, cell styles, the three format
// lists, overlays of a linked worksheet, text and number cells). The same
// bytes are stored in chart documents, copy worksheets and go to the
// clipboard.
#pragma once

#include <cstdint>
#include <string>

#include "docio/DocStream.h"
#include "sheet/CellRange.h"
#include "win/base.h"

class Worksheet;

constexpr int32_t kSectionHeaderSize = 612;

// Writes (or with kStreamCount only measures) the section. Without
// `include_cells` a worksheet read from a data file leaves its text and
// number cells out; one without a data file always stores them.
int SerializeWorksheet(DocStream* stream, const Worksheet* ws, int32_t* size, int flags, bool include_cells);
// The range formulas overlapping `within` (all without it) as the section
// stores them: each its range, a u16 code length and the code; `count` of them.
std::string StoredRangeFormulas(const Worksheet* ws, int32_t* count, const CellRange* within);
// Replaces the worksheet's contents with the section's. Every count and size
// is checked against the bytes present; a bad one fails the read with
// "Unexpected end-of-file encountered!". Read from a file, a linked worksheet
// then takes its values from its data file.
int DeserializeWorksheet(Worksheet* ws, DocStream* stream, int flags);
// The section of files before version 300000: a 201-byte head (path, flags,
// data-file type and eight (count, bytes) pairs), then variables, range
// formulas, a reserved part, links, overlays and cells in the current forms.
// The name is the caller's; tables come with the cells.
constexpr int32_t kOlderSectionHeadSize = 201;
int DeserializeOlderWorksheet(Worksheet* ws, DocStream* stream, int flags);
// Refills a linked worksheet from its data file; a missing file is asked
// about (Yes: choose another, No: keep what the section held, Cancel: fail).
int ReloadLinkedData(Worksheet* ws);
// A new worksheet with the same contents, cells included; null on failure.
Worksheet* CopyWorksheet(const Worksheet* ws);
// The section, cells included, in a new movable block; 0 on failure.
HGLOBAL WorksheetToGlobalBlock(const Worksheet* ws, int32_t* size);
int WorksheetFromGlobalBlock(Worksheet* ws, HGLOBAL block);

// The cells, range formulas and links of a range, kept for undo: the range,
// the (count, bytes) of six parts (formulas and links overlapping the range,
// overlay texts, overlay numbers, text cells and number cells inside it) and
// one block holding them in that order, 0 when all are empty.
struct SheetRangeSnapshot {
  CellRange range{};
  int32_t counts[6] = {};
  int32_t sizes[6] = {};
  HGLOBAL block;
};
int SnapshotSheetRange(SheetRangeSnapshot* snapshot, const Worksheet* ws, const CellRange& range);
// Clears the range, removes the links and formulas overlapping it, then
// reads the snapshot's parts back.
int RestoreSheetRangeSnapshot(Worksheet* ws, const SheetRangeSnapshot& snapshot);
void FreeSheetRangeSnapshot(SheetRangeSnapshot* snapshot);

// A data file of a type no reader here knows: "Error importing %s"; 0.
int ImportWholeFileData(const char* path, Worksheet* ws);
