// The display information context that text measures on: fit tests, line
// heights and the face check all use this one context.
#pragma once

#include "win/gdi.h"

// Made at first use and kept until the program frees it at its end; null
// when the display cannot be reached.
HDC TextScreenIC();
void FreeTextScreenIC();
// The printer's DC while pages are printed, else null.
HDC TextPrinterDC();
// True while a metafile is being recorded for output.
bool TextRecordingMetafile(HDC dc);
