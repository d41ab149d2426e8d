/*
 * Keeps the source of the last cell copy and answers whether the clipboard can be pasted as text
 * or as a link.
 */
#include "sheet/SheetClipboard.h"

#include "sheet/SheetLinks.h"
#include "win/user/Clipboard.h"

Worksheet* ClipboardSourceSheet = nullptr;
CellRange ClipboardSourceRange = {};

bool SheetClipboardHasText() { return IsClipboardFormatAvailable(CF_TEXT); }

bool SheetCanPasteLink(const Worksheet* ws, const CellRange& range) {
  // Cells that already hold links refuse another, whatever the clipboard offers.
  if (SelectionHasLinks(ws, range)) return false;
  // Registering a name again gives the number it already has.
  UINT link = RegisterClipboardFormat("Link");
  return IsClipboardFormatAvailable(CF_TEXT) && link && IsClipboardFormatAvailable(link);
}
