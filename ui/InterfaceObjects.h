// The pens and the bold font the program's interface shares: the dialog
// look, the tab dialogs, the frame and the spreadsheet and chart windows draw
// with them. The application makes them at start-up and deletes them at exit,
// and alone sets them; while one is null its users make their own or take a
// stock object.
#pragma once

#include "win/gdi.h"

struct InterfaceObjects {
  HPEN dottedPen, thickPen, lightGreyPen, greyPen;
  HFONT boldFont;
};
const InterfaceObjects& AppInterfaceObjects();
void SetInterfaceObjects(const InterfaceObjects& objects);

// The raised light-grey box of the frame's bars, with a black outline or
// none, lit from the top left in the shared pens.
void DrawRaisedBox(HDC dc, const RECT* r, BOOL outline);
