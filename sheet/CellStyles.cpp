// The worksheet's shared cell styles: lookup, adding, sharing and collection.
#include <cstring>
#include <map>
#include <vector>

#include "sheet/CellStyles.h"
#include "sheet/FormatLevels.h"
#include "base/HandleList.h"
#include "win/kernel/DataLock.h"

namespace {

// Keeps a worksheet's shared cell styles as fixed-size records in a handle list. Table, column and
// cell format records refer to a style by its position in that list, with -1 for none. Styles are
// compared byte by byte, new ones are appended, and changing a style that several records use
// yields a new one. Because positions are the references, PruneStyles and MergeDuplicateStyles
// remove styles through Compact, which renumbers the records as well.
bool ReadStyle(HGLOBAL h, CellStyle* out) {
  DataLock<const CellStyle> p(h);
  if (!p) return false;
  std::memcpy(out, p.get(), sizeof *out);
  return true;
}

bool WriteStyle(HGLOBAL h, const CellStyle& style) {
  DataLock<CellStyle> p(h);
  if (!p) return false;
  std::memcpy(p.get(), &style, sizeof style);
  return true;
}

// Rewrites every record's style through the mapping (-1 for none).
void RemapRecords(Worksheet* ws, const std::vector<int>& map) {
  for (Level level : {Level::Table, Level::Column, Level::Cell})
    for (BlockNode* n = *LevelList(ws, level); n; n = n->next) {
      int s = RecordStyle(level, n);
      // Records without a style are left alone, and an index beyond the mapping is reset to none.
      if (s < 0) continue;
      SetRecordStyle(level, n, s < int(map.size()) ? map[s] : -1);
    }
}

// Removes the styles whose mapping is not their own index, keeping the others
// in order, and renumbers the records.
void Compact(Worksheet* ws, const std::vector<bool>& keep, std::vector<int> replacement) {
  // Position gives each kept style its new index. With three styles where 1 is dropped in favour
  // of 0, position is 0, -1, 1 and the map becomes 0, 0, 1. A replacement must itself be kept, or
  // its records end up with no style.
  std::vector<int> position(keep.size(), -1);
  int next = 0;
  for (size_t i = 0; i < keep.size(); ++i)
    if (keep[i]) position[i] = next++;
  std::vector<int> map(keep.size(), -1);
  for (size_t i = 0; i < keep.size(); ++i) {
    int target = keep[i] ? int(i) : replacement[i];
    map[i] = target >= 0 ? position[target] : -1;
  }
  RemapRecords(ws, map);
  // The handles are collected first and removed afterwards, because unlinking a node during the
  // walk would disturb the step to the next one.
  std::vector<HGLOBAL> doomed;
  int index = 0;
  for (HGLOBAL n = ws->cell_styles; n; n = HandleListNext(n), ++index)
    if (index < int(keep.size()) && !keep[index]) doomed.push_back(HandleListItem(n));
  for (HGLOBAL h : doomed) {
    HandleListRemove(&ws->cell_styles, h);
    GlobalFree(h);
  }
}

}  // namespace

bool IsDefaultStyle(const CellStyle& style) {
  static const CellStyle kDefault{};
  // All bytes count, so a value left behind under a cleared flag still makes a style differ from
  // the default.
  return std::memcmp(&style, &kDefault, sizeof style) == 0;
}

HGLOBAL GetCellStyle(const Worksheet* ws, int index, CellStyle* out) {
  if (!ws || index < 0) return HGLOBAL();
  HGLOBAL h = HandleListNth(ws->cell_styles, index);
  if (h && out && !ReadStyle(h, out)) return HGLOBAL();
  return h;
}

int CellStyleCount(const Worksheet* ws) { return ws ? HandleListCount(ws->cell_styles) : 0; }

// Answers FALSE and leaves *out alone when the style does not set the property. Borders and shade
// are not handled here; CopyStyleProperty carries them over.
BOOL GetStyleProperty(const CellStyle& s, int* out, int property) {
  int v;
  switch (property) {
    case kPropNumberFormat:
      if (!(s.flags & kStyleNumberFormat)) return FALSE;
      v = s.number_format;
      break;
    case kPropFont:
      if (!(s.flags & kStyleFont)) return FALSE;
      v = s.font;
      break;
    case kPropAlignment:
      if (!(s.flags & kStyleAlignment)) return FALSE;
      v = s.alignment & 0x07;
      break;
    default: return FALSE;
  }
  if (out) *out = v;
  return TRUE;
}

BOOL CopyStyleProperty(const CellStyle& s, CellStyle* out, int property) {
  switch (property) {
    case kPropBorders:
      if (!(s.flags & kStyleBorders)) return FALSE;
      std::memcpy(out->borders, s.borders, 4);
      out->flags |= kStyleBorders;
      return TRUE;
    case kPropShade:
      if (!(s.flags & kStyleShade)) return FALSE;
      out->shade = s.shade;
      out->flags |= kStyleShade;
      return TRUE;
    default: {
      int v;
      if (!GetStyleProperty(s, &v, property)) return FALSE;
      SetStyleProperty(out, v, property, nullptr);
      return TRUE;
    }
  }
}

// The value serves number format, font and alignment, while borders and shade are taken from
// source. A null source supplies zeros, yet the property is still flagged as set.
void SetStyleProperty(CellStyle* s, int value, int property, const CellStyle* source) {
  static const CellStyle kNone{};
  if (!source) source = &kNone;
  switch (property) {
    case kPropNumberFormat:
      s->number_format = static_cast<uint8_t>(value);
      s->flags |= kStyleNumberFormat;
      break;
    case kPropFont:
      s->font = static_cast<uint8_t>(value);
      s->flags |= kStyleFont;
      break;
    case kPropAlignment:
      // Only the low three bits hold the alignment and the rest must survive. Setting 5 in 0x2B
      // gives 0x28 | 5, which is 0x2D.
      s->alignment = static_cast<uint8_t>((s->alignment & ~0x07) | (value & 0x07));
      s->flags |= kStyleAlignment;
      break;
    case kPropBorders:
      std::memcpy(s->borders, source->borders, 4);
      s->flags |= kStyleBorders;
      break;
    case kPropShade:
      s->shade = source->shade;
      s->flags |= kStyleShade;
      break;
    case kPropClearBorders:
      // Cleared borders leave no stale bytes, so equal formats stay equal styles.
      std::memset(s->borders, 0, 4);
      s->flags &= ~kStyleBorders;
      break;
  }
}

void InitShadeStyle(CellStyle* style) {
  *style = CellStyle{};
  // Puts 7 into the bits from 11 upward, giving 0x3800. The shade flag stays clear, so the style
  // does not yet count as having a shade.
  style->shade = static_cast<uint16_t>(7u << 11);
}

int FindCellStyle(const Worksheet* ws, const CellStyle& style) {
  if (!ws) return -1;
  int index = 0;
  for (HGLOBAL n = ws->cell_styles; n; n = HandleListNext(n), ++index) {
    CellStyle s;
    if (ReadStyle(HandleListItem(n), &s) && std::memcmp(&s, &style, sizeof s) == 0) return index;
  }
  return -1;
}

int AddCellStyle(Worksheet* ws, const CellStyle& style) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(CellStyle));
  if (!h || !WriteStyle(h, style) || !HandleListAppend(&ws->cell_styles, h)) {
    // One exit serves a failed allocation, write or append. The list has not taken the handle in
    // these cases, so it is freed here.
    GlobalFree(h);
    ShowFormatNoMemory();
    return -1;
  }
  // Appending leaves existing positions unchanged, so stored references remain valid and the new
  // style is the last one.
  return HandleListCount(ws->cell_styles) - 1;
}

// A result of -1 alone is not an error, since the default style is represented by no style at all.
// The failed flag tells the two apart.
int FindOrAddCellStyle(Worksheet* ws, const CellStyle& style, bool* failed) {
  *failed = false;
  if (IsDefaultStyle(style)) return -1;
  int index = FindCellStyle(ws, style);
  if (index >= 0) return index;
  index = AddCellStyle(ws, style);
  *failed = index < 0;
  return index;
}

int CountStyleRefs(const Worksheet* ws, int index) {
  if (!ws) return 0;
  int count = 0;
  for (Level level : {Level::Table, Level::Column, Level::Cell})
    for (const BlockNode* n = LevelFirst(ws, level); n; n = n->next)
      if (RecordStyle(level, n) == index) ++count;
  return count;
}

int ModifyCellStyle(Worksheet* ws, int index, int value, int property, const CellStyle* source, bool* failed) {
  *failed = false;
  CellStyle s;
  HGLOBAL h = GetCellStyle(ws, index, &s);
  if (!h) return index;
  SetStyleProperty(&s, value, property, source);
  // With at most one user the style can be changed in place. Otherwise the change goes into a new
  // style and the others keep the old look; the caller must then store the returned index in its
  // own record.
  if (CountStyleRefs(ws, index) < 2) {
    WriteStyle(h, s);
    return index;
  }
  // No equal style is searched for, so duplicates can arise here; MergeDuplicateStyles folds them.
  int added = AddCellStyle(ws, s);
  if (added < 0) {
    *failed = true;
    return index;
  }
  return added;
}

void PruneStyles(Worksheet* ws) {
  if (!ws) return;
  int count = CellStyleCount(ws);
  std::vector<bool> used(size_t(count), false);
  for (Level level : {Level::Table, Level::Column, Level::Cell})
    for (const BlockNode* n = LevelFirst(ws, level); n; n = n->next) {
      int s = RecordStyle(level, n);
      if (s >= 0 && s < count) used[s] = true;
    }
  // A default style is never stored: its references become none.
  for (int i = 0; i < count; ++i) {
    CellStyle s;
    if (used[i] && GetCellStyle(ws, i, &s) && IsDefaultStyle(s)) used[i] = false;
  }
  bool all = true;
  for (bool u : used) all = all && u;
  if (all) return;
  // Dropped styles have no replacement, so records that pointed to a default style change to -1.
  Compact(ws, used, std::vector<int>(size_t(count), -1));
}

void MergeDuplicateStyles(Worksheet* ws) {
  if (!ws) return;
  int count = CellStyleCount(ws);
  std::vector<bool> keep(size_t(count), true);
  std::vector<int> replacement(size_t(count), -1);
  std::map<std::vector<uint8_t>, int> first;
  bool any = false;
  int index = 0;
  for (HGLOBAL n = ws->cell_styles; n; n = HandleListNext(n), ++index) {
    CellStyle s{};
    ReadStyle(HandleListItem(n), &s);
    // The raw bytes serve as map key, so the first style with given contents is kept and later
    // equals point to it. For styles A, B, A the third is dropped and its records move to index 0.
    std::vector<uint8_t> key(reinterpret_cast<uint8_t*>(&s), reinterpret_cast<uint8_t*>(&s) + sizeof s);
    auto [it, fresh] = first.emplace(std::move(key), index);
    if (!fresh) {
      keep[index] = false;
      replacement[index] = it->second;
      any = true;
    }
  }
  if (any) Compact(ws, keep, replacement);
}

// Offers each readable style's font or number format index to the callback, whether or not the
// style sets it; kRefSet tells which. The walk ends with FALSE as soon as the callback returns
// zero.
BOOL VisitStyleRefs(StyleRefCallback callback, void* context, Worksheet* ws, int property) {
  if (!ws || !callback) return FALSE;
  const uint8_t flag = property == kPropFont ? kStyleFont : kStyleNumberFormat;
  for (HGLOBAL n = ws->cell_styles; n; n = HandleListNext(n)) {
    HGLOBAL h = HandleListItem(n);
    CellStyle s;
    if (!ReadStyle(h, &s)) continue;
    StyleRef ref{static_cast<uint8_t>((s.flags & flag) ? kRefSet : 0),
                 static_cast<uint8_t>(property == kPropFont ? s.font : s.number_format), 0, nullptr};
    int result = callback(&ref, context);
    // The new index is written before the result is tested, so a change made in the last call
    // before stopping is kept. Writing back also flags the property as set.
    if (ref.flags & kRefWriteBack) {
      SetStyleProperty(&s, ref.index, property, nullptr);
      WriteStyle(h, s);
    }
    if (!result) return FALSE;
  }
  return TRUE;
}

BOOL WorksheetVisitFontRefs(StyleRefCallback callback, void* context, Worksheet* ws) {
  return VisitStyleRefs(callback, context, ws, kPropFont);
}

BOOL WorksheetVisitNumberFormatRefs(StyleRefCallback callback, void* context, Worksheet* ws) {
  return VisitStyleRefs(callback, context, ws, kPropNumberFormat);
}
