// The display information context that text measures on: fit tests, line
// heights and the face check all use this one context.
#pragma once

#include "win/gdi.h"

// Made at first use and kept; null when the display cannot be reached.
HDC TextScreenIC();
// The printer's DC while pages are printed, else null.
HDC TextPrinterDC();
// True while a metafile is being recorded for output.
bool TextRecordingMetafile(HDC dc);
