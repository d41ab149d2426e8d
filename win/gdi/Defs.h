// GDI constants and records, with the platform's values and 16-bit layouts.
#pragma once

#include "win/base.h"

// ---- Raster operations ---------------------------------------------------------
constexpr int R2_BLACK = 1;
// Each R2 code less one is a four-bit truth table whose bit number is pen*2 + destination.
// R2_COPYPEN is 13, so 12 = 1100 binary: the result is 1 exactly where the pen bit is 1. The order
// of the codes therefore carries meaning and must not change.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Bits 16 to 23 hold the operation's truth table over pattern (F0), source (CC) and destination
// (AA). SRCAND has 88 there, which is CC & AA, and SRCPAINT has EE, which is CC | AA. DibToDevice
// passes just that byte on to Transfer.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// ---- Modes -----------------------------------------------------------------------
constexpr int TRANSPARENT = 1;
// DrawText compares the DC's bk_mode with this value to decide whether a run paints its
// background.
constexpr int OPAQUE = 2;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;

constexpr int MM_TEXT = 1;
// The metric, English and twips modes have fixed scales with y growing upwards, unlike MM_TEXT.
// Code that maps a rectangle must therefore expect its top and bottom to swap.
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// ---- Pens and brushes -------------------------------------------------------------
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
// An alias, so a switch cannot have a case for both names.
constexpr int BS_HOLLOW = BS_NULL;
constexpr int BS_HATCHED = 2;
constexpr int BS_PATTERN = 3;
constexpr int BS_INDEXED = 4;
constexpr int BS_DIBPATTERN = 5;

constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// ---- Stock objects -------------------------------------------------------------------
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
// The stock numbers skip 9, so a table indexed by them needs a hole there.
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;

// ---- Object kinds for GetObject / region answers ------------------------------------
constexpr int ERROR = 0;
// Region answers start at 1 because 0 is ERROR; an empty region is a success and must not be
// tested as a failure.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// ---- Text ------------------------------------------------------------------------------
constexpr UINT TA_NOUPDATECP = 0;
// This is a bit of its own beside the alignment values, while its opposite is 0 and can be
// recognised only by this bit being clear.
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
// The value 6 contains the bit of TA_RIGHT (2), so horizontal alignment has to be masked with 6
// and compared, not tested bit by bit.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
// The value 24 contains TA_BOTTOM (8); mask with 24 and compare, or baseline text will look
// bottom-aligned.
constexpr UINT TA_BASELINE = 24;

constexpr UINT ETO_GRAYED = 1;
constexpr UINT ETO_OPAQUE = 2;
constexpr UINT ETO_CLIPPED = 4;

constexpr UINT DT_TOP = 0x0000;
// Left and top are 0, the absence of the other flags, so an AND with them always gives 0.
constexpr UINT DT_LEFT = 0x0000;
// Unlike TA_CENTER, this shares no bit with its right-hand neighbour. If both are given, DrawText
// tests this one first and it wins.
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
// DrawText looks at DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE.
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
// DrawText ignores this flag when DT_SINGLELINE is also set.
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
// DrawText measures and changes the rectangle's right and bottom edges, but draws nothing.
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_INTERNAL = 0x1000;

constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;

constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_STRING_PRECIS = 1;
constexpr BYTE OUT_CHARACTER_PRECIS = 2;
constexpr BYTE OUT_STROKE_PRECIS = 3;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_DEVICE_PRECIS = 5;
constexpr BYTE OUT_RASTER_PRECIS = 6;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;

constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
// From here on the values are separate bits, to be combined with one of the low precision values
// above.
constexpr BYTE CLIP_LH_ANGLES = 0x10;
constexpr BYTE CLIP_TT_ALWAYS = 0x20;

constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;

// Pitch takes the low two bits and family the high four, so one of each is ORed into
// lfPitchAndFamily. FIXED_PITCH | FF_MODERN gives 0x31.
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

// tmPitchAndFamily: the fixed-pitch bit is set for a variable-pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

// These are bits, and a type with none of them set is a vector font.
constexpr int RASTER_FONTTYPE = 0x0001;
constexpr int DEVICE_FONTTYPE = 0x0002;
constexpr int TRUETYPE_FONTTYPE = 0x0004;

// The size counts the terminating NUL, which leaves 31 characters for the name.
constexpr int LF_FACESIZE = 32;

// GetGlyphOutline
constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_BITMAP = 1;
constexpr UINT GGO_NATIVE = 2;
constexpr WORD TT_POLYGON_TYPE = 24;
constexpr WORD TT_PRIM_LINE = 1;
constexpr WORD TT_PRIM_QSPLINE = 2;
// All bits set, because 0 can be a valid answer to a glyph query.
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;

// ---- Device capabilities ------------------------------------------------------------------
constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMMARKERS = 20;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int PDEVICESIZE = 26;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;

// These answers to TECHNOLOGY share the DT_ prefix with the DrawText flags but not their meaning:
// DT_RASDISPLAY and DT_CENTER are both 1.
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int DT_RASCAMERA = 3;
constexpr int DT_CHARSTREAM = 4;
constexpr int DT_METAFILE = 5;
constexpr int DT_DISPFILE = 6;

// The RC_ values are bits within the single RASTERCAPS answer, whereas the indices above are plain
// numbers to pass one at a time.
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_GDI20_OUTPUT = 0x0010;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_BIGFONT = 0x0400;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_FLOODFILL = 0x1000;
constexpr int RC_STRETCHDIB = 0x2000;

// ---- Printing --------------------------------------------------------------------------------
constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int NEXTBAND = 3;
constexpr int SETCOLORTABLE = 4;
constexpr int GETCOLORTABLE = 5;
constexpr int FLUSHOUTPUT = 6;
constexpr int DRAFTMODE = 7;
constexpr int QUERYESCSUPPORT = 8;
constexpr int SETABORTPROC = 9;
constexpr int STARTDOC = 10;
constexpr int ENDDOC = 11;
constexpr int GETPHYSPAGESIZE = 12;
constexpr int GETPRINTINGOFFSET = 13;
constexpr int SETCOPYCOUNT = 17;
constexpr int BEGIN_PATH = 4096;
constexpr int CLIP_TO_PATH = 4097;
constexpr int END_PATH = 4098;
constexpr int CLIP_SAVE = 0;
constexpr int CLIP_RESTORE = 1;
constexpr int CLIP_INCLUSIVE = 2;
constexpr int CLIP_EXCLUSIVE = 3;

// A flag bit within a negative error code, not a code itself: if it is clear, the error has
// already been reported to the user.
constexpr int SP_NOTREPORTED = 0x4000;
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// A printer's device mode: what ExtDeviceMode fills and CreateDC reads.
#pragma pack(push, 1)
struct DEVMODE {
  char dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  // Counts the driver's private bytes that follow this structure, so a full copy takes dmSize +
  // dmDriverExtra bytes.
  WORD dmDriverExtra;
  // The DM_ bits set here tell which of the members below hold meaningful values.
  DWORD dmFields;
  int16_t dmOrientation;
  int16_t dmPaperSize;
  int16_t dmPaperLength;
  int16_t dmPaperWidth;
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
};
#pragma pack(pop)
// The name takes 32 bytes, the four words 8, dmFields 4 and the twelve 16-bit members 24, together
// 68.
static_assert(sizeof(DEVMODE) == 68);
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
constexpr int16_t DMORIENT_PORTRAIT = 1;
constexpr int16_t DMORIENT_LANDSCAPE = 2;
constexpr int16_t DMPAPER_LETTER = 1;
constexpr int16_t DMPAPER_LEGAL = 5;
constexpr int16_t DMPAPER_A4 = 9;
constexpr int16_t DMBIN_AUTO = 7;
// ExtDeviceMode's modes: 0 asks the size of the driver's DEVMODE.
constexpr WORD DM_COPY = 2;    // fill the output DEVMODE
constexpr WORD DM_PROMPT = 4;  // (not offered: there is no driver dialog)
constexpr WORD DM_MODIFY = 8;  // start from the input DEVMODE
// DeviceCapabilities' questions.
constexpr WORD DC_PAPERS = 2;
constexpr WORD DC_PAPERSIZE = 3;
constexpr WORD DC_SIZE = 8;
constexpr WORD DC_PAPERNAMES = 16;
constexpr WORD DC_ORIENTATION = 17;
constexpr WORD DC_COPIES = 18;
using EXTDEVICEMODEPROC = int (*)(HWND owner, HINSTANCE driver, DEVMODE* out, LPCSTR device, LPCSTR port,
                                  const DEVMODE* in, LPCSTR profile, WORD mode);
using DEVICECAPABILITIESPROC = DWORD (*)(LPCSTR device, LPCSTR port, WORD index, LPSTR output, const DEVMODE* devmode);

// ---- Bitmaps and DIBs ---------------------------------------------------------------------------
constexpr DWORD BI_RGB = 0;
// ParseDibHeader accepts only BI_RGB under the 40-byte and longer headers, so a DIB marked with
// either RLE value is refused.
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr UINT DIB_RGB_COLORS = 0;
// The DIB functions in Dib.cpp return 0 for this usage; they read colour tables as RGB only.
constexpr UINT DIB_PAL_COLORS = 1;
// Tested as a bit by CreateDIBitmap; without it the bitmap is created but the bits are not copied.
constexpr DWORD CBM_INIT = 4;

// ---- Palettes -----------------------------------------------------------------------------------
constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

#pragma pack(push, 1)
// The 16-bit logical font: five i16, eight bytes, the 32-byte face name.
struct LOGFONT {
  // A negative height asks for the character height, a positive one for the cell height including
  // internal leading, and 0 for a default.
  int16_t lfHeight;
  int16_t lfWidth;
  // Angles are in tenths of a degree, so 900 is a quarter turn.
  int16_t lfEscapement;
  int16_t lfOrientation;
  int16_t lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};
// Five 16-bit members, eight bytes and the 32-byte name make 10 + 8 + 32 = 50.
static_assert(sizeof(LOGFONT) == 50);

struct LOGPEN {
  uint16_t lopnStyle;
  POINT16 lopnWidth;  // x is the width; y unused
  COLORREF lopnColor;
};
// 2 + 4 + 4 bytes. The packing matters here: the colour sits at offset 6, and natural alignment
// would move it to 8.
static_assert(sizeof(LOGPEN) == 10);

struct LOGBRUSH {
  uint16_t lbStyle;
  COLORREF lbColor;
  int16_t lbHatch;  // hatch style, or the pattern bitmap's handle
};
// 2 + 4 + 2 bytes; without packing the colour would move to offset 4 and the size would grow to
// 12.
static_assert(sizeof(LOGBRUSH) == 8);

struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
// Packing puts bfSize at offset 2 and keeps the size at 14. BmpFileFromBitmap copies these bytes
// straight into the file, so any padding would corrupt it.
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // A negative height means the rows are stored top-down; its absolute value is the number of
  // rows.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // Zero means the full table for the depth, such as 16 entries at 4 bits.
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Blue comes first, the reverse of PALETTEENTRY, so the two cannot be copied onto each other.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // The one element stands for a table of varying length. GetDIBits fills up to 256 entries here,
  // so a caller asking for 8 bits must provide 40 + 256 * 4 = 1064 bytes.
  RGBQUAD bmiColors[1];
};

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // As with bmiColors, palNumEntries gives the real length, and the allocation must cover it.
  PALETTEENTRY palPalEntry[1];
};

// Glyph outlines: 16.16 fixed point, y up.
struct FIXED {
  // The fraction is unsigned and is added to value, also for negative numbers: -0.5 is value -1
  // with fract 0x8000.
  WORD fract;
  int16_t value;
};
struct POINTFX {
  FIXED x;
  FIXED y;
};
struct MAT2 {
  FIXED eM11, eM12, eM21, eM22;
};
struct TTPOLYGONHEADER {
  // Adding this to the header's address gives the next contour; the curves lie between.
  DWORD cb;  // bytes of the contour, this header included
  DWORD dwType;
  POINTFX pfxStart;
};
static_assert(sizeof(TTPOLYGONHEADER) == 16);
struct TTPOLYCURVE {
  WORD wType;
  // The number of points in apfx, so the next curve record starts 4 + 8 * cpfx bytes further on.
  WORD cpfx;
  POINTFX apfx[1];
};
#pragma pack(pop)

// From here on the structures have natural alignment and native int and pointer sizes, so they
// must not be copied to or from 16-bit data.
struct BITMAP {
  int bmType;
  int bmWidth;
  int bmHeight;
  int bmWidthBytes;
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  void* bmBits;
};

struct TEXTMETRIC {
  // Equals ascent plus descent. DrawText uses it as the line height and adds the external leading
  // only on request.
  int tmHeight;
  int tmAscent;
  int tmDescent;
  int tmInternalLeading;
  int tmExternalLeading;
  int tmAveCharWidth;
  int tmMaxCharWidth;
  int tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int tmOverhang;
  int tmDigitizedAspectX;
  int tmDigitizedAspectY;
};

// The advance width is A + B + C. A and C are signed because a glyph may reach outside its cell,
// while B, the inked width, cannot be negative.
struct ABC {
  int abcA;
  UINT abcB;
  int abcC;
};

struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  int gmCellIncX;
  int gmCellIncY;
};

struct DOCINFO {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
};
