// The chart's own clipboard: Copy and Cut record which live objects and
// pages of a chart window went to the clipboard and offer their formats;
// the formats are made only when someone reads them (or before the objects
// change beyond recognition), by the frame's answers to the clipboard's
// render and destroy messages.
#pragma once

#include <cstdint>

#include "win/base.h"

class ChartDoc;

struct ClipboardCopyState {
  HGLOBAL objects;     // HandleList of the copying document's live objects
  HGLOBAL pages;       // HandleList of page-selection items (page index in the high byte)
  HWND window;         // the chart window that copied; 0 when none
  uint32_t docId = 0;  // its document's id, which outlives no document
  // Pastes since the copy; -1 after a page change, so that the next paste
  // lands in place.
  int16_t pasteCount = 0;
  uint8_t rendered = 0;  // the delayed formats made since the copy
};
ClipboardCopyState& AppClipboardCopyState();

// The formats by name; registered on first use.
UINT InternalFormat();  // "QDInternal"
UINT NativeFormat();    // "Native"
UINT OwnerLinkFormat();
UINT ObjectLinkFormat();

// Whether the clipboard's owner is of the window's class (the frame's when 0).
bool IsOwnClipboard(HWND window);
// Copy (flags 8) or Cut (bit 4 more) of the window's page or object
// selection; 1 when it went to the clipboard, 0 when nothing is selected or
// the link data could not be made (the clipboard is then emptied).
int CopyChartSelection(HWND window, int flags);
// Makes one format of the last copy; with flags bit 8 it goes on the
// clipboard, else it is freed. 1 when data was made. The link formats are
// made only when no render message asks (they were set at the copy).
int RenderClipboardFormat(UINT format, UINT message, int flags);
constexpr int kRenderToClipboard = 8;
// Renders every offered format still missing, then forgets the copy's lists.
void RenderAllClipboardFormats();
// The clipboard was emptied: the copy is forgotten.
void ForgetClipboardCopy();

// The object stream: page count and items, object count and records. With
// `native` instead the serialised document of only the listed objects. A new
// block, or 0 (after "Insufficient memory" when it could not be made).
HGLOBAL WriteClipboardObjects(ChartDoc* doc, HGLOBAL objects, HGLOBAL pages, int native);
// The plain text: the open text editor's selection, else the listed text
// objects' texts, a line break between two. 0 when there is none.
HGLOBAL RenderSelectionText(ChartDoc* doc, HGLOBAL objects);

// Fills the Copy slot and the object-free notice.
void RegisterChartClipboard();
