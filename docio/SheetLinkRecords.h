// The 354-byte link records a worksheet keeps for its linked ranges, as the
// worksheet section stores them: the fields that only mean something while
// the program runs (pointers, conversation, string and data handles,
// transaction state) are written as 0 and cleared again when read.
#pragma once

#include <cstdint>
#include <string>

#include "sheet/CellRange.h"

class Worksheet;

constexpr size_t kSheetLinkSize = 354;

// The worksheet's link records as stored, one after another (those that
// overlap `within`, when given); `count` links.
std::string StoredSheetLinks(const Worksheet* ws, int32_t* count, const CellRange* within = nullptr);
// Takes a stored record into the worksheet: appended to its links with the
// runtime fields cleared, the table grown to the range's far corner and the
// range's cells marked linked. False when it cannot be kept.
bool AddLoadedLink(Worksheet* ws, const uint8_t* record);
// Removes every link overlapping the range, with its cells' link marks; how
// many went.
int RemoveLinksInRange(Worksheet* ws, const CellRange& range);
