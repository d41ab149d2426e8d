// GDI: device contexts, mapping, pens, brushes, fonts, regions, bitmaps,
// raster operations, palettes and printing. Calls fail as the platform does
// (0, FALSE, ERROR or GDI_ERROR) and never throw.
#pragma once

#include "win/base.h"
#include "win/gdi/Defs.h"
#include "win/gdi/MetaFile.h"

using LINEDDAPROC = void (*)(int x, int y, LPARAM data);
using FONTENUMPROC = int (*)(const LOGFONT* lf, const TEXTMETRIC* tm, int font_type, LPARAM data);
using ABORTPROC = BOOL (*)(HDC hdc, int code);

// ---- Device contexts ---------------------------------------------------------------
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devmode);
HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devmode);
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);  // -1: the last saved state
int GetDeviceCaps(HDC hdc, int index);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
DWORD SetBrushOrg(HDC hdc, int x, int y);  // the old origin, x low and y high
DWORD GetBrushOrg(HDC hdc);
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// ---- Mapping ---------------------------------------------------------------------------
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// The setters answer the old value packed x low, y high (16-bit halves).
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD GetWindowOrg(HDC hdc);
DWORD SetWindowExt(HDC hdc, int x, int y);
DWORD GetWindowExt(HDC hdc);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD GetViewportOrg(HDC hdc);
DWORD SetViewportExt(HDC hdc, int x, int y);
DWORD GetViewportExt(HDC hdc);
DWORD OffsetViewportOrg(HDC hdc, int dx, int dy);
DWORD OffsetWindowOrg(HDC hdc, int dx, int dy);
DWORD ScaleViewportExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom);
DWORD ScaleWindowExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom);
// MM_ANISOTROPIC with the window rectangle mapped onto the viewport
// rectangle; a metafile being recorded keeps its viewport, which belongs to
// the DC it is played on.
void SetMappingFromRects(HDC hdc, const RECT* window, const RECT* viewport);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
BOOL DPtoLP(HDC hdc, POINT* points, int count);

// ---- Objects -----------------------------------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int style, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeout, BYTE charset, BYTE out_precision, BYTE clip_precision,
                 BYTE quality, BYTE pitch_and_family, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* lf);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);  // regions answer the region kind instead
BOOL DeleteObject(HGDIOBJ obj);
int GetObject(HGDIOBJ obj, int size, void* out);
BOOL UnrealizeObject(HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT kind);  // OBJ_PEN ... below
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_PAL = 5;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_REGION = 8;
constexpr UINT OBJ_MEMDC = 10;
DWORD GetObjectType(HGDIOBJ obj);
template <class Tag>
inline HGDIOBJ SelectObject(HDC hdc, win::GdiHandle<Tag> h) { return SelectObject(hdc, HGDIOBJ(h)); }
template <class Tag>
inline BOOL DeleteObject(win::GdiHandle<Tag> h) { return DeleteObject(HGDIOBJ(h)); }
template <class Tag>
inline int GetObject(win::GdiHandle<Tag> h, int size, void* out) { return GetObject(HGDIOBJ(h), size, out); }

// ---- Drawing -------------------------------------------------------------------------------
DWORD MoveTo(HDC hdc, int x, int y);  // the old position, x low and y high
DWORD GetCurrentPosition(HDC hdc);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xstart, int ystart, int xend, int yend);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xstart, int ystart, int xend, int yend);
BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xstart, int ystart, int xend, int yend);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
void DrawFocusRect(HDC hdc, const RECT* rect);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);  // the colour set, or -1
COLORREF GetPixel(HDC hdc, int x, int y);                   // CLR_INVALID outside the clip
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
void LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN rgn);
BOOL PaintRgn(HDC hdc, HRGN rgn);

// ---- Raster operations -------------------------------------------------------------------------
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);

// ---- Bitmaps and DIBs ------------------------------------------------------------------------------
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height);
LONG GetBitmapBits(HBITMAP bm, LONG bytes, void* out);
LONG SetBitmapBits(HBITMAP bm, DWORD bytes, const void* bits);
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);  // MAKEINTRESOURCE ids accepted
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bm, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
int SetDIBitsToDevice(HDC hdc, int x, int y, int w, int h, int sx, int sy, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop);

// ---- Regions and clipping ----------------------------------------------------------------------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode);
HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fill_mode);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, RECT* box);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int SelectClipRgn(HDC hdc, HRGN rgn);  // a copy; 0 removes the clip
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, RECT* box);  // logical coordinates
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

// ---- Text ------------------------------------------------------------------------------------------------
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx);
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);  // the height drawn
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
int SetTextJustification(HDC hdc, int extra, int breaks);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);  // cx low, cy high (logical)
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
int GetTextFace(HDC hdc, int size, char* face);
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, ABC* abc);
int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data);
DWORD GetGlyphOutline(HDC hdc, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD size, void* buffer,
                      const MAT2* mat);

// ---- Palettes ------------------------------------------------------------------------------------------------
HPALETTE CreatePalette(const LOGPALETTE* lp);
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL background);
UINT RealizePalette(HDC hdc);
BOOL ResizePalette(HPALETTE pal, UINT entries);
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color);
void AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);

// ---- Printing --------------------------------------------------------------------------------------------------
int StartDoc(HDC hdc, const DOCINFO* info);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);
int Escape(HDC hdc, int escape, int in_size, const void* in, void* out);

namespace win {
// Live GDI objects and DCs (census kinds "gdi" and "dc").
size_t GdiObjectCount();
size_t DcCount();

// A run of shapes drawn as one call: each as the Polygon, Rectangle or
// Ellipse call of its points would draw it, in order, with the pen and brush
// selected (a recording DC receives those calls one by one). A polygon takes
// `count` points, a rectangle or ellipse two, its (left, top) and (right,
// bottom). On a raster device the DC is looked up, the points mapped and the
// painting prepared once for the run. FALSE for an unknown DC.
enum class ShapeKind : uint8_t { Polygon, Rectangle, Ellipse };
struct ShapeRun {
  ShapeKind kind;
  int count;
};
BOOL DrawShapes(HDC hdc, const POINT* points, const ShapeRun* shapes, int count);

// Widens `box` to take in `r` when the two are one box (pixel rows or
// columns of one width that meet or overlap), as a run of shapes painted by
// copying may paint them; false, `box` unchanged, when they are not.
bool JoinBoxes(RECT* box, const RECT& r);

// Whether the DC hands its calls to a recorder (a metafile, a trace): drawing
// that leaves out calls where they change no pixel must make every call on
// such a DC as its caller would.
bool DcRecords(HDC hdc);

// Runs of polylines in one call: each run of `counts[i]` points as its own
// Polyline call would draw it, in order, with the pen selected (a recording
// DC receives those calls one by one). On a raster device the DC is looked
// up, the points mapped and the painting prepared once. FALSE for an
// unknown DC.
BOOL DrawPolylines(HDC hdc, const POINT* points, const int* counts, int runs);

// One-pixel dashes along a polyline: for each segment the pixels LineDDA
// walks from its start to its end, then the end itself, each set as SetPixel
// sets it, in `color` where its bit of the mask is on and in `gap` where it
// is off (left alone with transparent gaps). The first pixel takes bit
// 31 - phase % 32 and each pixel the next; a vertex, met twice, counts once.
// `phase` ends one past the last pixel. A DC that records its calls gets
// them as SetPixel calls.
struct DashPixels {
  uint32_t mask;
  int phase;
  COLORREF color, gap;
  bool transparentGaps;
};
void SetDashPixels(HDC hdc, const POINT* points, int count, DashPixels* dash);
}  // namespace win
