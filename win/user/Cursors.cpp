// Stock and resource cursors and icons, SetCursor and WM_SETCURSOR.
#include "win/user/Cursor.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "win/gdi.h"
#include "win/kernel/Resources.h"
#include "win/user/Backend.h"
#include "win/user/Internal.h"

namespace win::user {
namespace {

// Both are opaque. A clear pixel is 0 as a whole, and the drawing code relies on that top byte
// being 0.
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

struct Image {
  Picture pic;
};

HandleTable<Image> g_cursors("cursor");
HandleTable<Image> g_icons("icon");
// Maps a LoadKey string to the handle already made for it, so loading the same name again gives
// the same handle. Cursors and icons share the map although their handles come from separate
// tables; the kind letter at the front of the key keeps them apart.
std::map<std::string, uint16_t> g_loaded;
HCURSOR g_current;
int g_show_count = 0;

// Pictures from rows of characters: 'X' black, '.' white, anything else clear.
Picture FromArt(std::initializer_list<const char*> rows, int hot_x, int hot_y) {
  Picture p;
  p.height = static_cast<int>(rows.size());
  // The longest row sets the width. A shorter row is fine, as the pixels it doesn't reach keep the
  // 0 they are filled with.
  for (const char* r : rows) p.width = std::max(p.width, static_cast<int>(std::strlen(r)));
  p.argb.assign(static_cast<size_t>(p.width * p.height), 0);
  int y = 0;
  for (const char* r : rows) {
    for (int x = 0; r[x]; ++x) {
      if (r[x] == 'X') p.argb[static_cast<size_t>(y * p.width + x)] = kBlack;
      if (r[x] == '.') p.argb[static_cast<size_t>(y * p.width + x)] = kWhite;
    }
    ++y;
  }
  p.hot_x = hot_x;
  p.hot_y = hot_y;
  return p;
}

// A double-headed arrow along (dx, dy), white outlined in black, 17 x 17.
Picture SizeArrow(int dx, int dy) {
  Picture p;
  p.width = p.height = 17;
  p.hot_x = p.hot_y = 8;
  p.argb.assign(17 * 17, 0);
  // Divides every distance below, so (dx, dy) must not be (0, 0). The division makes a diagonal
  // arrow as long and thick as a straight one.
  double len = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  auto inside = [&](double x, double y, double grow) {
    // The pixel's distance from the centre along the arrow is t, and d is its distance to the
    // side. Dropping the signs gives both heads and both sides from one test.
    double t = std::fabs((x * dx + y * dy) / len);
    double d = std::fabs((-x * dy + y * dx) / len);
    // The shaft: one pixel to either side of the axis, widened by grow for the outline.
    if (t <= 7 + grow && d <= 1 + grow) return true;
    // A head, 5 wide to each side at t = 2.5 and narrowing to nothing at 7.5. For a level arrow
    // the pixel (5, 2) from the centre is white, since 2 <= 7.5 - 5. The pixel (5, 4) fails that
    // but passes with grow 1, where the limit is 9.5 - 5, and turns black.
    return t >= 2.5 - grow && t <= 7.5 + grow && d <= 7.5 - t + 2 * grow;
  };
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 17; ++x) {
      // The ungrown shape is tried first, so the black only fills the rim around it.
      if (inside(x - 8, y - 8, 0)) p.argb[static_cast<size_t>(y * 17 + x)] = kWhite;
      else if (inside(x - 8, y - 8, 1)) p.argb[static_cast<size_t>(y * 17 + x)] = kBlack;
    }
  return p;
}

Picture StockCursor(WORD id) {
  switch (id) {
    case 32513:
      return FromArt({"XXX.XXX", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...",
                      "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...",
                      "XXX.XXX"},
                     3, 7);
    case 32514:
      return FromArt({"XXXXXXXXXXX", "X.........X", "XXXXXXXXXXX", " X.......X ", " X.......X ",
                      "  X.XXX.X  ", "   X.X.X   ", "    X.X    ", "   X...X   ", "  X..X..X  ",
                      " X...X...X ", " X..XXX..X ", "XXXXXXXXXXX", "X.........X", "XXXXXXXXXXX"},
                     5, 7);
    case 32515:
      return FromArt({"       X       ", "       X       ", "       X       ", "       X       ",
                      "       X       ", "       X       ", "       X       ", "XXXXXXXXXXXXXXX",
                      "       X       ", "       X       ", "       X       ", "       X       ",
                      "       X       ", "       X       ", "       X       "},
                     7, 7);
    case 32516:
      return FromArt({"    X    ", "   X.X   ", "  X...X  ", " X.....X ", "X.......X", "XXXX.XXXX",
                      "   X.X   ", "   X.X   ", "   X.X   ", "   X.X   ", "   X.X   ", "   XXX   "},
                     4, 0);
    case 32640: {
      // The two arrows are laid over each other. White of the vertical one always wins, but its
      // black is taken only where the level one isn't white; otherwise its outline would cut
      // across the other's shaft.
      Picture a = SizeArrow(1, 0), b = SizeArrow(0, 1);
      for (size_t i = 0; i < a.argb.size(); ++i)
        if (b.argb[i] == kWhite || (b.argb[i] && a.argb[i] != kWhite)) a.argb[i] = b.argb[i];
      return a;
    }
    case 32642: return SizeArrow(1, 1);
    // Rows count downward, so a negative dy points up and to the right.
    case 32643: return SizeArrow(1, -1);
    case 32644: return SizeArrow(1, 0);
    case 32645: return SizeArrow(0, 1);
    default:
      // The arrow also serves ids that IsStockCursor accepts but no case draws, such as 32641.
      return FromArt({"X           ", "XX          ", "X.X         ", "X..X        ", "X...X       ",
                      "X....X      ", "X.....X     ", "X......X    ", "X.......X   ", "X........X  ",
                      "X.....XXXXX ", "X..X..X     ", "X.X X..X    ", "XX  X..X    ", "X    X..X   ",
                      "     X..X   ", "      X..X  ", "      X..X  ", "       XX   "},
                     0, 0);
  }
}

bool IsStockCursor(WORD id) {
  return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32645);
}

uint32_t Le32(std::span<const BYTE> b, size_t at) {
  // Neither reader checks bounds, so callers compare the size first. The top byte is made unsigned
  // before its shift, as a value of 0x80 or more would otherwise reach the sign bit of an int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(std::span<const BYTE> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// An icon or cursor image: a DIB whose height counts the picture and its mask.
bool DecodeImage(std::span<const BYTE> b, Picture* out) {
  // 40 bytes is the plain bitmap header, and the fields read below at 4, 8, 14 and 32 all lie
  // inside it.
  if (b.size() < 40) return false;
  uint32_t hdr = Le32(b, 0);
  if (hdr < 40 || hdr > b.size()) return false;
  int w = static_cast<int32_t>(Le32(b, 4));
  int h2 = static_cast<int32_t>(Le32(b, 8));
  int bits = Le16(b, 14);
  // The stored height covers the picture and the mask, so it must be even and may be twice the
  // width's limit: a 32 x 32 icon says 64. Refusing zero and negative sizes keeps the size sums
  // below meaningful.
  if (w <= 0 || w > 256 || h2 <= 0 || h2 > 512 || (h2 % 2)) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  int h = h2 / 2;
  uint32_t used = Le32(b, 32);
  // A stored count of 0 means the full table, 16 colours for 4 bits. Above 8 bits the pixels hold
  // their own colours and no table is expected.
  size_t colors = bits <= 8 ? (used ? used : (1u << bits)) : 0;
  if (colors > 256) return false;
  size_t at = hdr;
  if (at + colors * 4 > b.size()) return false;
  std::vector<uint32_t> palette(colors);
  // Table entries are stored blue, green, red and a spare byte; the spare byte is replaced by full
  // alpha.
  for (size_t i = 0; i < colors; ++i)
    palette[i] = 0xFF000000 | (b[at + i * 4 + 2] << 16) | (b[at + i * 4 + 1] << 8) | b[at + i * 4];
  at += colors * 4;
  // Rows are padded to 4 bytes. At 32 pixels and 4 bits a picture row takes 16 bytes and a mask
  // row 4, so the 32 rows of both need 640 bytes.
  size_t xor_stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  size_t and_stride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  // Checks both planes at once, before the loop reads either and before anything is written to the
  // result.
  if (at + xor_stride * h + and_stride * h > b.size()) return false;
  out->width = w;
  out->height = h;
  out->argb.assign(static_cast<size_t>(w * h), 0);
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom up, so the top row y = 0 is the last one. The mask plane starts right
    // after the whole picture plane.
    const BYTE* xr = b.data() + at + xor_stride * static_cast<size_t>(h - 1 - y);
    const BYTE* ar = b.data() + at + xor_stride * h + and_stride * static_cast<size_t>(h - 1 - y);
    for (int x = 0; x < w; ++x) {
      // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1. A set mask bit leaves
      // the pixel clear whatever colour the picture plane has there.
      bool transparent = (ar[x / 8] >> (7 - x % 8)) & 1;
      if (transparent) continue;
      uint32_t c = 0;
      switch (bits) {
        case 1: c = palette[(xr[x / 8] >> (7 - x % 8)) & 1]; break;
        // An even x is in the high half of the byte. The table may be shorter than 16 entries, so
        // an index past its end takes the last colour.
        case 4: c = palette[std::min<size_t>((xr[x / 2] >> (x % 2 ? 0 : 4)) & 15, colors - 1)]; break;
        case 8: c = palette[std::min<size_t>(xr[x], colors - 1)]; break;
        case 24: c = 0xFF000000 | (xr[x * 3 + 2] << 16) | (xr[x * 3 + 1] << 8) | xr[x * 3]; break;
        // The fourth byte of the pixel is ignored; only the mask decides what is clear.
        case 32: c = 0xFF000000 | (xr[x * 4 + 2] << 16) | (xr[x * 4 + 1] << 8) | xr[x * 4]; break;
      }
      out->argb[static_cast<size_t>(y * w + x)] = c;
    }
  }
  return true;
}

// The first image a group resource lists, decoded.
bool LoadGroupImage(HINSTANCE instance, LPCSTR name, bool cursor, Picture* out) {
  std::span<const BYTE> g = win::ResourceBytes(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  // A group has a 6-byte header with the image count at offset 4, then 14 bytes for each image.
  // The image's resource id is the last word of its entry. The first entry is taken whatever its
  // size or colours.
  if (g.size() < 6 + 14 || Le16(g, 4) == 0) return false;
  WORD id = Le16(g, 6 + 12);
  std::span<const BYTE> img = win::ResourceBytes(instance, MAKEINTRESOURCE(id), cursor ? RT_CURSOR : RT_ICON);
  if (cursor) {
    if (img.size() < 4) return false;
    // A cursor image has its hot spot in two words before the bitmap, which an icon image lacks.
    // They must be cut off or the header would be read 4 bytes early.
    out->hot_x = Le16(img, 0);
    out->hot_y = Le16(img, 2);
    img = img.subspan(4);
  }
  return DecodeImage(img, out);
}

std::string LoadKey(char kind, HINSTANCE instance, LPCSTR name) {
  std::string k(1, kind);
  k += std::to_string(instance.value) + ":";
  // A numbered name can't be read as a string, so it is written as a number: the stock arrow's key
  // is "c0:#32512". Real names are put in capitals so that "Hand" and "HAND" share one entry.
  if (IS_INTRESOURCE(name)) return k + "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string n = name;
  for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k + n;
}

// Stock icons are drawn with GDI at their place.
void PaintStockIcon(HDC hdc, int x, int y, WORD id) {
  auto brush = [&](COLORREF c) { return SelectObject(hdc, CreateSolidBrush(c)); };
  // Selecting the old object returns the brush that brush() made, which can be deleted now that
  // the context no longer uses it. Stock brushes are only selected back, not deleted.
  auto done = [&](HGDIOBJ old) { DeleteObject(SelectObject(hdc, old)); };
  HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(BLACK_PEN));
  switch (id) {
    case 32513: {  // a red stop sign
      HGDIOBJ ob = brush(RGB(255, 0, 0));
      POINT oct[8] = {{x + 9, y + 1}, {x + 22, y + 1}, {x + 30, y + 9}, {x + 30, y + 22},
                      {x + 22, y + 30}, {x + 9, y + 30}, {x + 1, y + 22}, {x + 1, y + 9}};
      Polygon(hdc, oct, 8);
      done(ob);
      HGDIOBJ wb = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
      Rectangle(hdc, x + 6, y + 13, x + 26, y + 19);
      SelectObject(hdc, wb);
      break;
    }
    case 32514:
    case 32516: {  // a speech balloon with "?" or "i"
      HGDIOBJ ob = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
      Ellipse(hdc, x + 1, y + 1, x + 31, y + 25);
      POINT tail[3] = {{x + 8, y + 21}, {x + 6, y + 30}, {x + 15, y + 24}};
      Polygon(hdc, tail, 3);
      SelectObject(hdc, ob);
      // The background mode and text colour belong to the caller's context and are put back after
      // the letter is drawn.
      int mode = SetBkMode(hdc, TRANSPARENT);
      COLORREF tc = SetTextColor(hdc, id == 32514 ? RGB(0, 0, 0) : RGB(0, 0, 255));
      RECT r{x + 1, y + 1, x + 31, y + 25};
      DrawText(hdc, id == 32514 ? "?" : "i", 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SetTextColor(hdc, tc);
      SetBkMode(hdc, mode);
      break;
    }
    case 32515: {  // a yellow triangle with "!"
      HGDIOBJ ob = brush(RGB(255, 255, 0));
      POINT tri[3] = {{x + 15, y + 1}, {x + 30, y + 29}, {x + 1, y + 29}};
      Polygon(hdc, tri, 3);
      done(ob);
      HGDIOBJ bb = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
      Rectangle(hdc, x + 14, y + 9, x + 18, y + 21);
      Rectangle(hdc, x + 14, y + 23, x + 18, y + 27);
      SelectObject(hdc, bb);
      break;
    }
    default: {  // a window
      HGDIOBJ ob = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
      Rectangle(hdc, x + 2, y + 4, x + 30, y + 28);
      SelectObject(hdc, ob);
      HGDIOBJ cb = brush(RGB(0, 0, 128));
      Rectangle(hdc, x + 2, y + 4, x + 30, y + 10);
      done(cb);
      break;
    }
  }
  SelectObject(hdc, old_pen);
}

}  // namespace

const Picture* CursorPicture(HCURSOR cursor) {
  Image* i = g_cursors.Get(cursor.value);
  return i ? &i->pic : nullptr;
}

LRESULT DefSetCursor(HWND hwnd, WPARAM, LPARAM lp) {
  Wnd* w = GetWnd(hwnd);
  if (!w) return FALSE;
  // A child asks its parent first. A nonzero answer ends the matter there, before the child's own
  // class cursor is looked at.
  if ((w->style & WS_CHILD) && w->parent && SendMessage(w->parent, WM_SETCURSOR, hwnd.value, lp)) return TRUE;
  // Hit codes are signed, as HTERROR and HTTRANSPARENT are negative, so the word is narrowed
  // before it widens to int.
  int hit = static_cast<int16_t>(LOWORD(lp));
  LPCSTR shape = IDC_ARROW;
  switch (hit) {
    case HTCLIENT:
      if (w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      // Without a class cursor the shape stays as it is, which lets a window set its own while the
      // mouse moves.
      return FALSE;
    case HTLEFT: case HTRIGHT: shape = IDC_SIZEWE; break;
    case HTTOP: case HTBOTTOM: shape = IDC_SIZENS; break;
    case HTTOPLEFT: case HTBOTTOMRIGHT: case HTGROWBOX: shape = IDC_SIZENWSE; break;
    case HTTOPRIGHT: case HTBOTTOMLEFT: shape = IDC_SIZENESW; break;
    default: break;
  }
  SetCursor(LoadCursor(HINSTANCE(), shape));
  return TRUE;
}

}  // namespace win::user

using namespace win::user;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (!name) return HCURSOR();
  std::string key = LoadKey('c', instance, name);
  auto f = g_loaded.find(key);
  if (f != g_loaded.end()) return HCURSOR(f->second);
  auto img = std::make_unique<Image>();
  // Only a numbered name without an instance is a stock cursor; a string name goes to the
  // resources even then.
  if (!instance && IS_INTRESOURCE(name)) {
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    if (!IsStockCursor(id)) return HCURSOR();
    img->pic = StockCursor(id);
  } else if (!LoadGroupImage(instance, name, true, &img->pic)) {
    return HCURSOR();
  }
  uint16_t h = g_cursors.Add(std::move(img));
  // A failed Add isn't remembered, so a later call tries again instead of finding a handle of 0.
  if (h) g_loaded[key] = h;
  return HCURSOR(h);
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!name) return HICON();
  std::string key = LoadKey('i', instance, name);
  auto f = g_loaded.find(key);
  if (f != g_loaded.end()) return HICON(f->second);
  auto img = std::make_unique<Image>();
  if (!instance && IS_INTRESOURCE(name)) {
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    if (id < 32512 || id > 32516) return HICON();
    img->pic.width = img->pic.height = 32;
    // The id is kept in the hot spot, which icons don't otherwise use here, and the pixels stay
    // empty. DrawIcon takes the empty pixels as the sign to call PaintStockIcon with this id.
    img->pic.hot_x = id;  // stock icons are painted, not decoded
  } else if (!LoadGroupImage(instance, name, false, &img->pic)) {
    return HICON();
  }
  uint16_t h = g_icons.Add(std::move(img));
  if (h) g_loaded[key] = h;
  return HICON(h);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_current;
  g_current = cursor;
  // The display hears only of real changes, and there may be no display at all; the cursor is
  // still recorded for GetCursor.
  if (cursor != old)
    if (Backend* b = CurrentBackend()) b->ShowCursorShape(cursor);
  return old;
}

HCURSOR GetCursor() { return g_current; }

int ShowCursor(BOOL show) { return show ? ++g_show_count : --g_show_count; }

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  Image* i = g_icons.Get(icon.value);
  if (!i) return FALSE;
  const Picture& p = i->pic;
  if (p.argb.empty()) {
    PaintStockIcon(hdc, x, y, static_cast<WORD>(p.hot_x));
    return TRUE;
  }
  for (int yy = 0; yy < p.height; ++yy)
    for (int xx = 0; xx < p.width; ++xx) {
      uint32_t c = p.argb[static_cast<size_t>(yy * p.width + xx)];
      // Clear pixels are skipped, so what is behind the icon stays. The channels are taken apart
      // because a COLORREF keeps red in its low byte and the picture keeps it in the third.
      if (c >> 24) SetPixel(hdc, x + xx, y + yy, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
    }
  return TRUE;
}
