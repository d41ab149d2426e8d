/*
 * Reads a stroke font file into a table indexed by character code and plays the glyphs' commands
 * through the 3-D path. LoadStrokeFont picks the file for the current font and fills the table;
 * StrokeTextRun then walks a string, drawing glyphs and adding up their advances. Both share the
 * state in AppStrokeFont, so the load has to come first: without an available font a run leaves
 * its advance at zero. The points blocks belong to the table and are freed before another file is
 * read or when the table goes.
 */
#include "text/StrokeFont.h"

#include <cstring>
#include <string>

#include "base/Abort.h"
#include "base/LittleEndian.h"
#include "base/MemoryFile.h"
#include "base/MessageBox.h"
#include "base/Status.h"
#include "gfx/DrawState.h"
#include "gfx/Path.h"
#include "res/graphdlg.h"
#include "res/misc.h"
#include "shell/FrameServices.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"

const char* const kStrokeFontFiles[3] = {"SIMPL22.FNT", "MODRN22.FNT", "TIMES22.FNT"};

namespace {

constexpr uint8_t kCommandMask = 0x3F;
constexpr uint8_t kDoubleY = 0x40;
constexpr uint8_t kNegateY = 0x80;
constexpr DWORD kTableBytes = kStrokeGlyphs * sizeof(StrokeGlyph);
constexpr int kGlyphHeaderBytes = 6;

void FreeGlyphPoints(StrokeGlyph* table) {
  for (int i = 0; i < kStrokeGlyphs; ++i) {
    if (table[i].points) GlobalFree(HGLOBAL::FromWord(table[i].points));
    // Clearing the entry drops the freed handle, so the table can be refilled or passed here
    // again.
    table[i] = StrokeGlyph{};
  }
}

// The folder the program ships its stroke fonts in: fonts3d beside it.
std::string ShippedFontFolder() {
  char program[MAX_PATH] = "";
  const int n = GetModuleFileName(HINSTANCE(), program, sizeof program);
  std::string folder(program, n > 0 ? static_cast<size_t>(n) : 0);
  const size_t slash = folder.find_last_of('\\');
  // The backslash is kept for the join; with no path at all the result is the relative folder
  // "fonts3d".
  folder.resize(slash == std::string::npos ? 0 : slash + 1);
  return folder + "fonts3d";
}

// The font file's path: the FontDir3d directory when it is set, else the
// shipped folder.
std::string StrokeFontPath(int index) {
  char dir[MAX_PATH] = "";
  auto read = AppFrameServices().readDirectorySetting;
  std::string path = read && read(dir, IDS_FONT_DIR_3D_KEY) > 0 ? dir : ShippedFontFolder();
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + kStrokeFontFiles[index];
}

// Reads the glyph records into the table. A record that runs past the end
// ends the reading; one with a code above 255 or more than 209 points is
// passed over. False when a points block cannot be had.
bool ReadGlyphs(const uint8_t* data, DWORD size, StrokeGlyph* table) {
  const uint16_t count = GetU16(data);
  DWORD at = 6;
  // The unsigned subtraction cannot wrap: the caller ensures at least 6 bytes, and `at` moves only
  // past records that fit whole.
  for (int g = 0; g < count && size - at >= kGlyphHeaderBytes; ++g) {
    const uint8_t* rec = data + at;
    const uint16_t code = GetU16(rec), n = GetU16(rec + 4);
    // A record of 10 points needs 30 bytes after its 6-byte head, so with 29 left the reading
    // stops here.
    if (size - at - kGlyphHeaderBytes < 3u * n) break;
    at += kGlyphHeaderBytes + 3u * n;
    if (code >= kStrokeGlyphs || n > kStrokeGlyphMaxPoints) continue;
    StrokeGlyph& e = table[code];
    // When a code occurs twice the later record wins, and the earlier block must be freed before
    // its handle is overwritten.
    if (e.points) GlobalFree(HGLOBAL::FromWord(e.points));
    // The count stays 0 until the block is filled, so a failed allocation leaves no entry that
    // claims points it lacks.
    e = StrokeGlyph{static_cast<int8_t>(rec[2]), rec[3], 0, 0};
    if (n == 0) continue;
    HGLOBAL block = GlobalAlloc(GHND, 3u * n);
    if (!block) return false;
    uint8_t* triples = static_cast<uint8_t*>(GlobalLock(block));
    // The file keeps the coordinates and commands in separate runs: for two points, x0 x1 y0 y1 c0
    // c1 becomes x0 y0 c0 x1 y1 c1.
    const uint8_t *xs = rec + kGlyphHeaderBytes, *ys = xs + n, *cs = ys + n;
    for (int i = 0; i < n; ++i) {
      triples[3 * i] = xs[i];
      triples[3 * i + 1] = ys[i];
      triples[3 * i + 2] = cs[i];
    }
    GlobalUnlock(block);
    e.count = n;
    e.points = block.Word();
  }
  return true;
}

// Reads file `index` into the table; 1 when it was read.
int ReadStrokeFontFile(int index, StrokeGlyph* table) {
  StrokeFontState& f = AppStrokeFont();
  FreeGlyphPoints(table);
  // Set before the file is opened, so after a failure LoadStrokeFont answers 0 for the same index
  // without reading again.
  f.loaded = static_cast<int16_t>(index);
  f.em = f.second = 0;
  f.available = 0;
  const std::string path = StrokeFontPath(index);
  CMemoryFile file(path.c_str());
  if (file.failed()) return 0;
  // A file too short for its header still counts as read, with em 0 and an empty table: nothing is
  // drawn and each character advances by one whole u.
  if (file.size() < 6) return 1;
  f.em = GetU16(file.data() + 2);
  f.second = GetU16(file.data() + 4);
  if (!ReadGlyphs(file.data(), file.size(), table)) {
    NoMemoryMessage();
    FreeGlyphPoints(table);
    return 0;
  }
  return 1;
}

}  // namespace

StrokeFontState& AppStrokeFont() {
  static StrokeFontState state;
  return state;
}

int StrokeFontIndex(const LOGFONT& font) {
  if (font.lfPitchAndFamily & FIXED_PITCH) return 0;
  return (font.lfPitchAndFamily & 0xF0) == FF_SWISS ? 1 : 2;
}

int LoadStrokeFont() {
  StrokeFontState& f = AppStrokeFont();
  const int index = StrokeFontIndex(AppDrawFont().font);
  if (index == f.loaded && f.table) return f.available;
  // If this fails the state is unchanged, so the next call tries the allocation again.
  if (!f.table) f.table = GlobalAlloc(GHND, kTableBytes);
  if (!f.table) {
    NoMemoryMessage();
    return 0;
  }
  ShowStatusId(IDS_LOADING_FONT);
  DataLock<StrokeGlyph> table(f.table);
  f.available = static_cast<uint8_t>(ReadStrokeFontFile(index, table.get()));
  ShowStatusId(0);
  return f.available;
}

void FreeStrokeFont() {
  StrokeFontState& f = AppStrokeFont();
  if (!f.table) return;
  {
    DataLock<StrokeGlyph> table(f.table);
    FreeGlyphPoints(table.get());
  }
  GlobalFree(f.table);
  // The default state has index -1 and no table, which makes a later load start afresh.
  f = StrokeFontState{};
}

namespace {

// The glyph's y in em units downward from the top, as its command byte says.
int GlyphY(uint8_t y, uint8_t command) {
  // Doubling wins over negation: a y of 10 gives 20 with bit 6 set, whatever bit 7 says, and -10
  // with bit 7 alone.
  if (command & kDoubleY) return 2 * y;
  return (command & kNegateY) ? -y : y;
}

void StrokeCommandAt(uint8_t command, const double p[3]) {
  switch (command & kCommandMask) {
    case kStrokeMove: GfxMoveTo3D(p[0], p[1], p[2], 1); return;
    case kStrokeLine: GfxLineTo3D(p[0], p[1], p[2], 1); return;
    case kStrokeDraw: GfxStroke(); return;
    case kStrokeFill: GfxFill(); return;
    case kStrokeNewPath: GfxNewPath(); return;
    case kStrokeClose: GfxClosePath(); return;
    default: return;
  }
}

const StrokeGlyph* LockedTable() {
  const StrokeFontState& f = AppStrokeFont();
  return f.table ? static_cast<const StrokeGlyph*>(GlobalLock(f.table)) : nullptr;
}

// Movement to the lines' defaults: solid one-pixel pen, solid fill, no
// gradient or effect; the colours stay.
void ResetStrokeAttributes() {
  GfxSelectLineStyle(nullptr);
  GfxSelectFillStyle(nullptr);
  GfxSetPenStyle(0);
  GfxSetPenWidth(0);
  GfxSetFillKind(0);
  GfxSetFillPattern(0);
  GfxSetGradient(0);
  GfxSetEffect(0);
}

}  // namespace

void DrawStrokeGlyph(const StrokeGlyph& glyph, const double pen[3], const double u[3], const double v[3]) {
  const double em = AppStrokeFont().em;
  if (CheckUserAbort() || glyph.count == 0 || !glyph.points || em == 0) return;
  DataLock<uint8_t> points(HGLOBAL::FromWord(glyph.points));
  if (!points) return;
  for (int i = 0; i < glyph.count; ++i) {
    const uint8_t* t = points.get() + 3 * i;
    const uint8_t c = t[2] & kCommandMask;
    double p[3] = {pen[0], pen[1], pen[2]};
    if (c == kStrokeMove || c == kStrokeLine) {
      // With em 100, x offset 5 and a point (20, 30), a is 0.25 and b is 0.7; y 0 lands on the top
      // edge at pen + v.
      const double a = (glyph.xOffset + t[0]) / em, b = (em - GlyphY(t[1], t[2])) / em;
      for (int k = 0; k < 3; ++k) p[k] += a * u[k] + b * v[k];
    }
    StrokeCommandAt(t[2], p);
  }
}

void StrokeTextRun(const char* text, int count, const StrokePlacement& at, double advance[3], int draw,
                   int symbol) {
  advance[0] = advance[1] = advance[2] = 0;
  const StrokeFontState& f = AppStrokeFont();
  if (CheckUserAbort() || !f.available || !f.table) return;
  const StrokeGlyph* table = LockedTable();
  if (!table) return;
  ResetStrokeAttributes();
  double pen[3], start[3];
  // The placement gives the line's top, while glyphs are drawn up from the pen, so the pen starts
  // one v lower.
  for (int k = 0; k < 3; ++k) start[k] = pen[k] = at.origin[k] - at.v[k];
  const double em = f.em;
  // The advance of 't' serves for characters whose glyph has no points, such as codes the file
  // lacks.
  const double standard = em != 0 ? table['t'].advance / em : 1;
  for (int i = 0; i < count && !CheckUserAbort(); ++i) {
    int code = static_cast<uint8_t>(text[i]);
    // For symbol text 'a', code 97, is looked up at 225; codes from 128 up are used as they are.
    if (symbol && code < 128) code += 128;
    const StrokeGlyph& g = table[code];
    if (draw) DrawStrokeGlyph(g, pen, at.u, at.v);
    const double step = g.count && em != 0 ? g.advance / em : standard;
    for (int k = 0; k < 3; ++k) pen[k] += step * at.u[k];
  }
  GlobalUnlock(f.table);
  // After an abort this covers only the characters already passed.
  for (int k = 0; k < 3; ++k) advance[k] = pen[k] - start[k];
}
