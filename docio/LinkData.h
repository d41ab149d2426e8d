// Link data: the class or service name, topic and item by which other
// programs (OLE's OwnerLink and ObjectLink, DDE's Link) name a chart's
// copied objects or pages, and the item names that mean them.
#pragma once

#include "win/base.h"

// The DDE service name; the class name is the document class's string.
constexpr char kDdeServiceName[] = "QDravimo";
// Which first string BuildLinkData writes.
constexpr int kLinkClassName = 0x1000;
constexpr int kLinkServiceName = 0x2000;

// "Chart||Page" with pages, else "Chart||Objects".
void FormatChartItemName(char* buffer, int size, int pages);
// 1 for "Chart", "||" and "Page" or "Objects" in any case, blanks allowed
// around each part; *page is then 1 for "Page". 0 otherwise, with *page 0.
// The first output is always 0.
int ParseChartItemName(const char* text, int* out, int* page);
// Four NUL-ended strings in one shared zeroed block: the name `flags` picks,
// the topic (the window's document name, else its title), the item (`item`,
// else FormatChartItemName) and an empty string. 0 when memory fails.
HGLOBAL BuildLinkData(HWND window, const char* item, int flags, int pages);
// The n-th string (from 1; 0 counts as 1) of a link data block, cut to
// `size` - 1 characters and to the block's end. 0 when the block holds no
// such string.
int LinkDataString(HGLOBAL block, char* buffer, int size, int n);
