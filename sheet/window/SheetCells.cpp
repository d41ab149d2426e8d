// PaintCells: the cells of a table on any device — the spreadsheet grid, a
// printer page, the clipboard's picture. Rows and columns are measured once,
// gridlines drawn, then each column's cells with their styles: number
// formats and colours, fonts, alignment, texts spilling over empty
// neighbours, '#' for numbers too wide, shades, highlights and borders.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/AppState.h"
#include "base/ColorList.h"
#include "base/FontRecord.h"
#include "base/HandleList.h"
#include "base/ShadePool.h"
#include "chart/ChartDoc.h"
#include "gfx/BorderStyles.h"
#include "gfx/LineStylePool.h"
#include "gfx/StyledLine.h"
#include "sheet/CellFormat.h"
#include "sheet/FormatNumber.h"
#include "sheet/NumberFormat.h"
#include "sheet/SheetWindow.h"
#include "sheet/Worksheet.h"
#include "sheet/window/SheetWindow.h"
#include "win/gdi.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

namespace {

// Paints one rectangle of a table onto a device context, working from a PaintState that lives for
// a single PaintCells call. Measuring comes first because every later step indexes its row and
// column arrays; gridlines go under the cells. Columns are then painted left to right and each
// from the top down, and that order matters: a cell settles its top and left edges against the
// border remembered from the cell above and the one to the left. Styles are layered from table to
// column to cell, and fonts, line styles and shades are cached in the state.
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kDefaultCellFontTwips = 200;
constexpr int kNoBorder = -1;
constexpr uint8_t kAlignMask = 0x07;
constexpr uint8_t kAlignGeneral = 0, kAlignLeft = 1, kAlignCentre = 2, kAlignRight = 3;

struct CellFont {
  HFONT font;
  COLORREF color = 0;
  int height = 0;
  bool tried = false;
};

// What one paint keeps: the measured rows and columns, the fonts, styles,
// line styles and shades made once and used for every cell.
struct PaintState {
  HDC dc;
  const Worksheet* ws;
  const CellPaintRequest* req;
  std::vector<int> heights, tops, widths, lefts;
  std::vector<int> rightBorders;  // per row: the previous column's cell's right border
  std::vector<CellStyle> styles;
  std::vector<CellFont> fonts;  // slot 0 the default, then the document's fonts
  LineStylePool lines;
  ShadePool shades;
  // Runs when PaintCells returns. By then each font has been selected out of both the painting and
  // the measuring device contexts, which GDI needs before a font can be deleted. Slots whose font
  // was never made hold null and are skipped.
  ~PaintState() {
    for (CellFont& f : fonts)
      if (f.font) DeleteObject(f.font);
  }
};

bool Screen(const PaintState& p) { return (p.req->flags & kPaintScreen) != 0; }
bool Mono(const PaintState& p) { return (p.req->flags & kPaintMono) != 0; }

// The rows (or columns) that fit the extent from the first one, at most a
// grid's worth; sizes below 0 other than -1 count as 0.
void Measure(PaintState* p) {
  const CellPaintRequest& r = *p->req;
  // Stops at the first row starting at or beyond the extent, so the last one may be cut off: for a
  // height of 90 and rows of 20 the tops are 0, 20, 40, 60 and 80. Rows of height 0 do not advance
  // y, and the count limit keeps a long run of them from looping on.
  for (int y = 0, n = 0; n < kMaxGridCells && y < r.height; ++n) {
    int32_t row = r.firstRow + n;
    // Rows past the end of the sheet are measured without a worksheet. They still need a size,
    // since PaintColumn fills their area in grey on the screen.
    int h = row <= kMaxRow ? RowPixelsAt(p->ws, r.table, row, r.ppiY) : RowPixelsAt(nullptr, r.table, row, r.ppiY);
    p->tops.push_back(y);
    p->heights.push_back(h);
    y += h;
  }
  for (int x = 0, n = 0; n < kMaxGridCells && x < r.width; ++n) {
    int column = r.firstColumn + n;
    int w = column <= kMaxColumn ? ColumnPixelsAt(p->ws, r.table, column, r.ppiX)
                                 : ColumnPixelsAt(nullptr, r.table, column, r.ppiX);
    p->lefts.push_back(x);
    p->widths.push_back(w);
    x += w;
  }
  // Sized to the measured rows, so PaintColumn can index it by row position. It starts with no
  // borders because nothing lies left of the first column.
  p->rightBorders.assign(p->heights.size(), kNoBorder);
}

void DrawGridlines(PaintState* p) {
  if (!(p->req->flags & kPaintGridlines)) return;
  HPEN pen = CreatePen(PS_SOLID, 1, Mono(*p) ? RGB(0, 0, 0) : kLightGrey);
  HPEN old = HPEN(SelectObject(p->dc, pen));
  for (size_t i = 0; i < p->heights.size(); ++i) {
    // The gridline takes the last pixel of its row: top 0 and height 20 give y = 19. The next
    // row's top border is drawn at its top minus 1, also 19, so a border covers the gridline
    // instead of lying beside it.
    int y = p->tops[i] + p->heights[i] - 1;
    MoveTo(p->dc, 0, y);
    LineTo(p->dc, p->req->width, y);
  }
  for (size_t i = 0; i < p->widths.size(); ++i) {
    int x = p->lefts[i] + p->widths[i] - 1;
    MoveTo(p->dc, x, 0);
    LineTo(p->dc, x, p->req->height);
  }
  SelectObject(p->dc, old);
  DeleteObject(pen);
}

void LoadStyles(PaintState* p) {
  int count = CellStyleCount(p->ws);
  p->styles.resize(static_cast<size_t>(std::max(count, 0)));
  // A style that cannot be read becomes an empty one, so the indexes stored in cells, columns and
  // the table still match this array.
  for (int i = 0; i < count; ++i)
    if (!GetCellStyle(p->ws, i, &p->styles[static_cast<size_t>(i)])) p->styles[static_cast<size_t>(i)] = CellStyle{};
}

const CellStyle* StyleAt(const PaintState& p, int index) {
  // An index outside the loaded styles gives null, which Overlay takes as nothing to add.
  return index >= 0 && index < static_cast<int>(p.styles.size()) ? &p.styles[static_cast<size_t>(index)] : nullptr;
}

// Every field the style sets replaces the one beneath it.
void Overlay(CellStyle* base, const CellStyle* top) {
  if (!top) return;
  if (top->flags & kStyleFont) base->font = top->font;
  if (top->flags & kStyleNumberFormat) base->number_format = top->number_format;
  if (top->flags & kStyleAlignment) base->alignment = top->alignment;
  if (top->flags & kStyleShade) base->shade = top->shade;
  if (top->flags & kStyleBorders) std::memcpy(base->borders, top->borders, sizeof base->borders);
  // Flags add up, so a field set by the table stays marked as set when the column or the cell
  // leaves it alone. Later code tests these flags before it reads the font, number format, shade
  // or borders.
  base->flags |= top->flags;
}

bool MakeDefaultFont(PaintState* p) {
  FontRecord record;
  InitDefaultFont(&record);
  // Converts twips to device pixels: 200 twips at 96 pixels per inch is 200 * 96 / 1440, rounded
  // to 13. The negative sign asks GDI for character height rather than cell height.
  record.lfHeight = static_cast<int16_t>(-MulDiv(kDefaultCellFontTwips, p->req->ppiY, 1440));
  CellFont& slot = p->fonts[0];
  slot.font = CreateFontIndirect(&record);
  slot.tried = true;
  if (!slot.font) return false;
  TEXTMETRIC tm{};
  HFONT old = HFONT(SelectObject(p->req->measuringDc, slot.font));
  GetTextMetrics(p->req->measuringDc, &tm);
  SelectObject(p->req->measuringDc, old);
  slot.height = tm.tmHeight;
  return true;
}

// A document font on its first use; the default font when it cannot be made.
const CellFont& FontFor(PaintState* p, const CellStyle& style) {
  // Without a font in the style, or without a document to look it up in, slot 0 serves. PaintCells
  // paints no cells unless that slot holds a font, so it can be the fallback everywhere.
  if (!(style.flags & kStyleFont) || !p->req->document) return p->fonts[0];
  CellFont& slot = p->fonts[static_cast<size_t>(style.font) + 1];
  if (!slot.tried) {
    // Marked before the attempt, so a font that fails is not asked for again by each cell that
    // uses it.
    slot.tried = true;
    FontRecord record;
    COLORREF color = 0;
    if (DocGetFont(p->req->document, style.font, &record, &color)) {
      record.lfHeight = static_cast<int16_t>(MulDiv(record.lfHeight, p->req->ppiY, 1440));
      slot.font = CreateFontIndirect(&record);
      slot.color = color;
      if (slot.font) {
        TEXTMETRIC tm{};
        HFONT old = HFONT(SelectObject(p->req->measuringDc, slot.font));
        GetTextMetrics(p->req->measuringDc, &tm);
        SelectObject(p->req->measuringDc, old);
        slot.height = tm.tmHeight;
      }
    }
  }
  return slot.font ? slot : p->fonts[0];
}

// A cell's content as it will be drawn. It is a private copy, so FitText can overwrite it with '#'
// without touching the worksheet.
struct CellText {
  char text[257] = "";
  bool number = false;
  bool hasColor = false;
  COLORREF color = 0;
};

void ReadCellText(const PaintState& p, int32_t row, int column, const CellStyle& style, CellText* out) {
  double value;
  // A numeric value is tried first and the cell's text is read only when there is none. The number
  // flag set here later decides general alignment and whether a too wide content turns into '#'.
  if (WorksheetGetNumber(p.ws, p.req->table, row, column, &value)) {
    NumberFormat format;
    bool have = (style.flags & kStyleNumberFormat) && p.req->numberFormats &&
                NumberFormatListGet(p.req->numberFormats, style.number_format, &format);
    FormattedNumber formatted{};
    FormatNumber(value, have ? &format : nullptr, &formatted);
    // The array starts out zeroed and the copy stops one byte short of its end, so the text stays
    // terminated even when the formatted number is longer.
    std::strncpy(out->text, formatted.text, sizeof out->text - 1);
    out->number = true;
    out->hasColor = formatted.has_colour != 0;
    out->color = formatted.colour;
    return;
  }
  WorksheetGetText(p.ws, p.req->table, row, column, out->text, sizeof out->text - 1);
}

int TextWidth(HDC dc, const char* text) {
  SIZE size{};
  GetTextExtentPoint(dc, text, static_cast<int>(std::strlen(text)), &size);
  return size.cx;
}

bool CellEmpty(const PaintState& p, int32_t row, size_t column_index) {
  int column = p.req->firstColumn + static_cast<int>(column_index);
  // A column past the sheet's last one does not count as empty, so spilling text stops at the edge
  // of the sheet.
  return column <= kMaxColumn && WorksheetIsCellEmpty(p.ws, p.req->table, row, column);
}

// The text's rectangle: the cell, or more of the row for a text too wide.
RECT FitText(PaintState* p, size_t ci, size_t ri, int align, CellText* text, bool* extended) {
  int32_t row = p->req->firstRow + static_cast<int32_t>(ri);
  RECT r{p->lefts[ci], p->tops[ri], p->lefts[ci] + p->widths[ci], p->tops[ri] + p->heights[ri]};
  // Measured with the font selected in the painting context, so PaintColumn must select the cell's
  // font before calling this.
  int need = TextWidth(p->dc, text->text);
  *extended = false;
  if (need <= r.right - r.left - 2) return r;
  if (text->number) {
    int hash = std::max(1, TextWidth(p->dc, "#"));
    // One '#' more than fits is used, so the cell looks full and clipping cuts the last one. With
    // a width of 30 and a '#' of 7 pixels, 28 / 7 + 1 gives 5. The count is capped at 256 to leave
    // room for the terminator.
    int n = std::min<int>((r.right - r.left - 2) / hash + 1, sizeof text->text - 1);
    std::memset(text->text, '#', static_cast<size_t>(n));
    text->text[n] = 0;
    return r;
  }
  if (align == kAlignLeft) {
    // Grows one empty neighbour at a time until the text fits. A text of 120 in a column of 50
    // takes neighbours of 60 and 40: 110 leaves only 108 usable, 150 is enough. The first filled
    // cell or the last measured column ends it.
    for (size_t c = ci + 1; c < p->widths.size() && need > r.right - r.left - 2 && CellEmpty(*p, row, c); ++c) {
      r.right += p->widths[c];
      *extended = true;
    }
  } else if (align == kAlignRight) {
    // The same growth to the left. The decrement sits in the test because the index is unsigned:
    // the loop ends at column 0 without the body ever seeing a wrapped index. Centred text reaches
    // neither loop and is clipped to its own cell.
    for (size_t c = ci; c-- > 0 && need > r.right - r.left - 2 && CellEmpty(*p, row, c);) {
      r.left -= p->widths[c];
      *extended = true;
    }
  }
  return r;
}

COLORREF HighlightColor(const PaintState& p, int32_t row, int column) {
  // The first highlight in the list that contains the cell wins, so list order settles overlaps.
  // White means no highlight to FillBackground.
  for (HGLOBAL node = p.req->highlights; node; node = HandleListNext(node)) {
    DataLock<const SheetHighlight> h(HandleListItem(node));
    if (h && RangeContains(p.req->table, row, column, h->range)) return h->color;
  }
  return WorksheetOverlayKind(p.ws, p.req->table, row, column) ? kLightGrey : kWhite;
}

void FillBackground(PaintState* p, int32_t row, int column, const CellStyle& style, const RECT& r, bool extended) {
  COLORREF highlight = Screen(*p) ? HighlightColor(*p, row, column) : kWhite;
  int pattern = style.shade & 0x3F;
  // A highlight takes the place of the cell's shade; the two are not mixed. Off the screen the
  // colour is always white here, so printed and copied cells show their shades only.
  if (highlight != kWhite) {
    HBRUSH brush = CreateSolidBrush(highlight);
    FillRect(p->dc, &r, brush ? brush : HBRUSH(GetStockObject(WHITE_BRUSH)));
    if (brush) DeleteObject(brush);
  } else if ((style.flags & kStyleShade) && pattern) {
    // The shade packs the pattern in bits 0 to 5, the foreground index in bits 6 to 10 and the
    // background index in bits 11 to 15. Pattern 0 means no shade.
    int fore = Mono(*p) ? 0 : (style.shade >> 6) & 0x1F, back = Mono(*p) ? 7 : (style.shade >> 11) & 0x1F;
    if (ShadeEntry* e = ShadePoolAt(ShadePoolFindOrAdd(pattern, fore, back, 0, &p->shades), &p->shades)) {
      int saved = SaveDC(p->dc);
      ApplyShadeToDC(p->dc, e);
      HPEN old = HPEN(SelectObject(p->dc, GetStockObject(NULL_PEN)));
      // With a null pen GDI leaves out one more pixel at the right and bottom, so the rectangle is
      // made one larger to cover the cell fully.
      Rectangle(p->dc, r.left, r.top, r.right + 1, r.bottom + 1);
      SelectObject(p->dc, old);
      RestoreDC(p->dc, saved);
    }
  } else if (extended) {
    // Text that spilled over its neighbours gets a white ground, which wipes out the gridlines
    // that would otherwise run through it. Plain cells that did not spill are left unfilled.
    FillRect(p->dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
}

void DrawCellText(PaintState* p, const CellText& text, const CellFont& font, int align, const RECT& r) {
  // About a 96th of an inch, but at least one pixel: 1 at 96 pixels per inch, 3 at 300.
  int margin = std::max(1, MulDiv(1, p->req->ppiX, 96));
  UINT text_align = TA_LEFT;
  int x = r.left + margin;
  if (align == kAlignRight) {
    text_align = TA_RIGHT;
    x = r.right - margin;
  } else if (align == kAlignCentre) {
    text_align = TA_CENTER;
    x = (r.left + r.right) / 2;
  }
  // Black on a monochrome device; otherwise a colour from the number format comes before the
  // font's own.
  COLORREF color = Mono(*p) ? RGB(0, 0, 0) : text.hasColor ? text.color : font.color;
  SetTextColor(p->dc, color);
  SetTextAlign(p->dc, text_align | TA_TOP);
  // Centres the line vertically: a font of 16 in a row of 20 starts 2 pixels down. A font taller
  // than the row starts above it and is clipped at both edges.
  int y = r.top + (r.bottom - r.top - font.height) / 2;
  ExtTextOut(p->dc, x, y, ETO_CLIPPED, &r, text.text, static_cast<UINT>(std::strlen(text.text)), nullptr);
}

int BorderStyle(PaintState* p, const CellStyle& style, int side) {
  if (!(style.flags & kStyleBorders)) return kNoBorder;
  // The low three bits choose the line preset, 0 meaning none, and the bits above them the colour.
  // A value of 10 is preset 2 in colour 1.
  int preset = style.borders[side] & 0x07;
  if (!preset) return kNoBorder;
  int color = Mono(*p) ? 0 : style.borders[side] >> 3;
  return LineStylePoolFindOrAddPreset(preset, color, p->req->ppiX, p->req->ppiY, &p->lines);
}

void DrawBorder(PaintState* p, int index, int x1, int y1, int x2, int y2) {
  LineStyle* line = GetArrayElement(index, &p->lines);
  if (!line) return;
  StyledLineMoveTo(p->dc, x1, y1, line);
  StyledLineLineTo(p->dc, x2, y2, line);
  StyledLineFinish(p->dc, line);
}

enum Side { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3 };

void PaintColumn(PaintState* p, size_t ci, const CellStyle& column_style) {
  const CellPaintRequest& req = *p->req;
  int column = req.firstColumn + static_cast<int>(ci);
  int bottom_above = kNoBorder;
  for (size_t ri = 0; ri < p->heights.size(); ++ri) {
    int32_t row = req.firstRow + static_cast<int32_t>(ri);
    RECT cell{p->lefts[ci], p->tops[ri], p->lefts[ci] + p->widths[ci], p->tops[ri] + p->heights[ri]};
    if (row > kMaxRow || column > kMaxColumn) {
      if (Screen(*p)) {
        HBRUSH grey = HBRUSH(GetStockObject(LTGRAY_BRUSH));
        FillRect(p->dc, &cell, grey);
      }
      // Both memories are cleared, so a cell outside the sheet passes no border on to the ones
      // below it or to its right.
      p->rightBorders[ri] = bottom_above = kNoBorder;
      continue;
    }
    // A hidden row or column is skipped without touching the remembered borders, so the next
    // visible cell meets the border of the last visible one.
    if (cell.right <= cell.left || cell.bottom <= cell.top) continue;
    CellStyle style = column_style;
    Overlay(&style, StyleAt(*p, CellFormatStyle(p->ws, req.table, row, column)));
    CellText text;
    ReadCellText(*p, row, column, style, &text);
    const CellFont& font = FontFor(p, style);
    HFONT old_font = HFONT(SelectObject(p->dc, font.font));
    int align = style.alignment & kAlignMask;
    if (align > kAlignRight) align = kAlignLeft;  // justified texts start at the left
    if (align == kAlignGeneral) align = text.number ? kAlignRight : kAlignLeft;
    bool extended = false;
    RECT r = text.text[0] ? FitText(p, ci, ri, align, &text, &extended) : cell;
    // The ground comes before the text and covers the same rectangle, so spilled text lies on its
    // own background.
    FillBackground(p, row, column, style, r, extended);
    if (text.text[0]) DrawCellText(p, text, font, align, r);
    SelectObject(p->dc, old_font);
    // Borders: this cell's top and left against the ones they meet.
    int top = BorderStyle(p, style, kTop);
    if (ri > 0) top = ChooseDominantBorder(top, bottom_above, &p->lines);
    // Text that spilled to the left runs across this edge, so the cell's own left border is
    // dropped.
    int left = r.left == cell.left ? BorderStyle(p, style, kLeft) : kNoBorder;
    if (ci > 0) left = ChooseDominantBorder(left, p->rightBorders[ri], &p->lines);
    if (top != kNoBorder) DrawBorder(p, top, cell.left - 1, cell.top - 1, cell.right, cell.top - 1);
    if (left != kNoBorder) DrawBorder(p, left, cell.left - 1, cell.top - 1, cell.left - 1, cell.bottom);
    // Only remembered here: the shared edge is drawn by the cell below, once the stronger of the
    // two borders is known. The right border works the same way for the next column and is dropped
    // when text spilled across it.
    bottom_above = BorderStyle(p, style, kBottom);
    p->rightBorders[ri] = r.right == cell.right ? BorderStyle(p, style, kRight) : kNoBorder;
  }
}

}  // namespace

void PaintCells(HDC dc, const Worksheet* ws, const CellPaintRequest& request) {
  if (!dc || !ws) return;
  PaintState p{};
  p.dc = dc, p.ws = ws, p.req = &request;
  // Slot 0 plus one for each font number from 0 to 255. The size must not change after this,
  // because FontFor hands out references into the array.
  p.fonts.resize(257);
  Measure(&p);
  int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  DrawGridlines(&p);
  LoadStyles(&p);
  // Without a default font no cell could fall back on one, so only the gridlines are drawn.
  if (MakeDefaultFont(&p)) {
    CellStyle table_style{};
    Overlay(&table_style, StyleAt(p, TableFormatStyle(ws, request.table)));
    for (size_t ci = 0; ci < p.widths.size(); ++ci) {
      int column = request.firstColumn + static_cast<int>(ci);
      CellStyle column_style = table_style;
      if (column <= kMaxColumn) Overlay(&column_style, StyleAt(p, ColumnFormatStyle(ws, request.table, column)));
      PaintColumn(&p, ci, column_style);
    }
  }
  RestoreDC(dc, saved);
  // Freed after RestoreDC, which puts the caller's pen back, so none of the pool's pens is still
  // selected.
  LineStylePoolFreePens(&p.lines);
}
