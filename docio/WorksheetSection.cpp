/*
 * Turns a worksheet into one flat section, a fixed header followed by sixteen counted
 * sub-sections, and fills a worksheet back from it. Saving gathers each part into a Piece, then
 * writes the header and the pieces in Sub order; loading checks the header's sizes, reads all the
 * bytes, and only then empties the worksheet and refills it part by part. The same writers and
 * readers also serve the older section layout, snapshots of a range, and copies through a memory
 * block. A worksheet linked to a data file may leave its cells out of the section and then has
 * them read from that file after loading.
 */
#include "docio/WorksheetSection.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "calc/RangeFormulas.h"
#include "calc/SheetVariables.h"
#include "docio/DataFile.h"
#include "docio/FileDialogs.h"
#include "docio/SectionBytes.h"
#include "docio/SheetImport.h"
#include "docio/SheetLinkRecords.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "sheet/BlockList.h"
#include "sheet/CellFormat.h"
#include "sheet/CellsInUse.h"
#include "sheet/NumberFormat.h"
#include "sheet/RangeFormula.h"
#include "sheet/SubHeap.h"
#include "sheet/Worksheet.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/HostPath.h"
#include "win/user/MessageBox.h"

namespace {

// Sub-sections in file order; their (count, bytes) pairs stand from 468.
enum Sub { kVariables, kFormulas, kReserved1, kLinks, kFonts, kFormats, kStyles, kTableFormats,
           kColumnFormats, kCellFormats, kOverlayTexts, kOverlayNumbers, kTextCells, kNumberCells,
           kReserved2, kReserved3, kSubCount };
// Each pair takes 8 bytes at its enum place: kTextCells is 12, so its count stands at 564 and its
// byte size at 568. Reordering the enum would make stored sections unreadable.
constexpr int kPairsAt = 468;

constexpr size_t kVariableSize = sizeof(SheetVariable);  // 146
constexpr size_t kFontSize = 124;
constexpr size_t kStyleSize = sizeof(CellStyle);  // 12
constexpr size_t kFormatHead = 18;
constexpr size_t kMaxFormatText = 128;
constexpr size_t kOverlayTextSize = 137;
constexpr size_t kCellHead = 9;  // table, row, column
constexpr size_t kNumberCellSize = 17;

// One sub-section while it is built: the number of records and their bytes joined. A piece left
// untouched, as the reserved ones are, is stored as a count and size of 0.
struct Piece {
  int32_t count = 0;
  std::string bytes;
};

// Tells whether the cells come from a data file, which decides what SerializeWorksheet writes of
// them.
bool Linked(const Worksheet* ws) { return ws->file_type != kNoDataFile; }

// ---- Writing ---------------------------------------------------------------------------

template <class Visit>
void ForEachItem(HGLOBAL list, Visit visit) {
  // The next node is looked up after the visit, so a visitor must not remove the node it is given.
  for (HGLOBAL n = list; n; n = HandleListNext(n)) visit(HandleListItem(n));
}

// Appends exactly `size` bytes whatever the block holds: a 100-byte block stored as a font gets 24
// zero bytes at its end, a longer one is cut, and one that can't be locked becomes all zeros.
// FixedRecords relies on this when the section is read.
void PutBlock(Piece* p, HGLOBAL item, size_t size) {
  std::string record(size, '\0');
  if (DataLock<const uint8_t> b(item); b) std::memcpy(record.data(), b.get(), std::min<size_t>(size, GlobalSize(item)));
  p->bytes += record;
  ++p->count;
}

Piece Variables(const Worksheet* ws) {
  Piece p;
  ForEachItem(ws->variables, [&](HGLOBAL item) { PutBlock(&p, item, kVariableSize); });
  return p;
}

Piece Links(const Worksheet* ws, const CellRange* within = nullptr) {
  Piece p;
  p.bytes = StoredSheetLinks(ws, &p.count, within);
  return p;
}

// The formulas (those overlapping `within`, when given).
Piece Formulas(const Worksheet* ws, const CellRange* within = nullptr) {
  Piece p;
  for (HGLOBAL item : ws->range_formulas) {
    DataLock<const RangeFormula> rf(item);
    // A formula that can't be locked or lies outside `within` is left out of both the bytes and
    // the count, which must agree for ReadFormulas.
    if (!rf || (within && !RangesOverlap(rf->range, *within))) continue;
    PutBytes(&p.bytes, &rf->range, sizeof(CellRange));
    // The code's length goes before the code because these records vary in size and nothing else
    // marks where the next one starts.
    PutU16(&p.bytes, rf->code_length);
    if (rf->code_length) p.bytes.append(reinterpret_cast<const char*>(RangeFormulaCode(rf.get())), rf->code_length);
    ++p.count;
  }
  return p;
}

Piece Fonts(const Worksheet* ws) {
  Piece p;
  ForEachItem(ws->fonts, [&](HGLOBAL item) { PutBlock(&p, item, kFontSize); });
  return p;
}

Piece Formats(const Worksheet* ws) {
  Piece p;
  ForEachItem(ws->number_formats, [&](HGLOBAL item) {
    DataLock<const NumberFormat> f(item);
    if (!f) return;
    // The length includes the closing NUL, so an empty template has length 1.
    size_t length = strnlen(f->template_text, sizeof f->template_text - 1) + 1;
    // Bit 0 is set for a format that is not built in and the category sits above it: category 3
    // gives 7 when added by a user or file, 6 when built in.
    PutU8(&p.bytes, static_cast<uint8_t>((f->category << 1) | ((f->flags & kFormatBuiltIn) ? 0 : 1)));
    PutU16(&p.bytes, static_cast<uint16_t>(length));
    p.bytes.append(f->template_text, length - 1);
    p.bytes += '\0';
    ++p.count;
  });
  return p;
}

Piece Styles(const Worksheet* ws) {
  Piece p;
  ForEachItem(ws->cell_styles, [&](HGLOBAL item) { PutBlock(&p, item, kStyleSize); });
  return p;
}

Piece TableFormats(const Worksheet* ws) {
  Piece p;
  for (const BlockNode* n = ws->table_formats; n; n = n->next) {
    const auto* r = n->As<TableFormatRecord>();
    // A table without a name stores length 0 and no text; the name "Q1" stores 3. The greatest
    // length is 128, the most ReadTableFormats accepts.
    size_t text = r->name_length ? strnlen(r->name, kMaxFormatText - 1) + 1 : 0;
    // Only the record's first 16 bytes are stored as they are; the name follows with its own
    // length instead of its full buffer.
    PutBytes(&p.bytes, r, 16);
    PutU16(&p.bytes, static_cast<uint16_t>(text));
    if (text) {
      p.bytes.append(r->name, text - 1);
      p.bytes += '\0';
    }
    ++p.count;
  }
  return p;
}

// Does for block-list nodes what PutBlock does for handles: every record is padded or cut to
// `size`, so that the count alone gives the length of the piece.
Piece NodeList(const BlockNode* first, size_t size) {
  Piece p;
  for (const BlockNode* n = first; n; n = n->next) {
    std::string record(size, '\0');
    std::memcpy(record.data(), n->Data(), std::min<size_t>(size, n->size));
    p.bytes += record;
    ++p.count;
  }
  return p;
}

// One append per record: the cell's place, then `size` bytes of its own.
void PutCellRecord(std::string* out, int t, int32_t r, int c, const void* data, size_t size) {
  char record[kCellHead + 8];
  uint8_t head[kCellHead];
  // Byte 0 is the table, 1 to 4 the row and 5 to 8 the column, low byte first: row 300 is stored
  // as 2C 01 00 00. TakeCellHead reads them in this order.
  head[0] = static_cast<uint8_t>(t);
  const uint32_t rr = static_cast<uint32_t>(r), cc = static_cast<uint32_t>(c);
  for (int i = 0; i < 4; ++i) {
    head[1 + i] = static_cast<uint8_t>(rr >> (8 * i));
    head[5 + i] = static_cast<uint8_t>(cc >> (8 * i));
  }
  std::memcpy(record, head, kCellHead);
  // The buffer has room for the head and eight bytes, enough for a number; longer data is appended
  // straight from the caller.
  if (size <= 8) {
    if (size) std::memcpy(record + kCellHead, data, size);
    out->append(record, kCellHead + size);
  } else {
    out->append(record, kCellHead);
    out->append(static_cast<const char*>(data), size);
  }
}
// For records whose body the caller appends itself, which it must do before the next head.
void PutCellHead(std::string* out, int t, int32_t r, int c) { PutCellRecord(out, t, r, c, nullptr, 0); }

// Every cell of the range, table by table, each table from its last row and
// last column.
template <class Visit>
void ForEachCell(const Worksheet* ws, const CellRange& range, Visit visit) {
  // An open table count reaches past the tables that exist, so the end is cut to the last one; a
  // worksheet without tables visits nothing.
  const int last = std::min<int>(RangeLastTable(range), ws->table_count - 1);
  for (int t = range.first_table; t <= last; ++t) {
    int32_t r0, r1;
    int c0, c1;
    // Open row and column counts are settled here for each table, and a table with nothing in use
    // in the range is passed over.
    if (!RangeInUseOfTable(ws, range, t, &r0, &r1, &c0, &c1)) continue;
    // A row at a time, under one lock of the table.
    const int n = c1 - c0 + 1;
    std::vector<CellFlags> flags(n);
    // Each cell's value takes 8 bytes, so cell k starts at 8 * k.
    std::vector<uint8_t> values(size_t(8) * n);
    std::vector<uint16_t> overlays(n);
    // Going backwards means that in each cell sub-section the first record of a table holds the
    // highest row stored there for that table.
    for (int32_t r = r1; r >= r0; --r) {
      // A row that can't be read is left out; the others are still visited.
      if (!WorksheetGetCellRun(ws, t, r, c0, n, flags.data(), values.data(), overlays.data())) continue;
      for (int k = n - 1; k >= 0; --k)
        if (flags[k] & (kCellTypeMask | kCellOverlayMask)) visit(t, r, c0 + k, flags[k], &values[8 * k], overlays[k]);
    }
  }
}

// A non-null result holds a lock on the item, which the caller must release with SubHeapUnlock.
// Item 0 gives null.
const char* HeapText(const Worksheet* ws, uint16_t item) {
  return item ? static_cast<const char*>(SubHeapLock(ws->sub_heap, item)) : nullptr;
}

// The whole worksheet as a range: every table, row and column.
CellRange WholeSheet() {
  CellRange all{};
  all.table_count = 255;
  all.row_count = -1;
  all.column_count = -1;
  return all;
}

// One walk fills up to four pieces. A cell may give two records, one for its overlay and one for
// its own value, and the two switches choose which kinds are wanted.
void Cells(const Worksheet* ws, bool overlays, bool cells, Piece out[kSubCount], const CellRange& range = WholeSheet()) {
  ForEachCell(ws, range, [&](int t, int32_t r, int c, CellFlags f, const uint8_t* value, uint16_t overlay) {
    // Overlay texts have a fixed body of 128 bytes, cut to 127 characters and padded with zeros.
    // If the text can't be locked the record is still written, with an empty text.
    if (overlays && (f & kCellOverlayMask) == kCellOverlayText) {
      std::string text(128, '\0');
      if (const char* s = HeapText(ws, overlay)) {
        std::memcpy(text.data(), s, strnlen(s, 127));
        SubHeapUnlock(ws->sub_heap, overlay);
      }
      PutCellHead(&out[kOverlayTexts].bytes, t, r, c);
      out[kOverlayTexts].bytes += text;
      ++out[kOverlayTexts].count;
    }
    double d;
    // An overlay number that can't be fetched gives no record and isn't counted.
    if (overlays && (f & kCellOverlayMask) == kCellOverlayNumber && WorksheetGetOverlayNumber(ws, t, r, c, &d)) {
      PutCellRecord(&out[kOverlayNumbers].bytes, t, r, c, &d, 8);
      ++out[kOverlayNumbers].count;
    }
    if (!cells) return;
    if ((f & kCellTypeMask) == kCellText) {
      // The value of a text cell starts with the two-byte sub-heap item of its string.
      uint16_t item;
      std::memcpy(&item, value, 2);
      const char* s = HeapText(ws, item);
      // Unlike an overlay, a text cell whose string can't be locked is dropped altogether.
      if (!s) return;
      // The string is copied first because the pointer is good only until the unlock.
      std::string text = s;
      SubHeapUnlock(ws->sub_heap, item);
      PutCellHead(&out[kTextCells].bytes, t, r, c);
      // The length includes the NUL: "abc" stores 4 and makes a record of 9 + 2 + 4 = 15 bytes.
      PutU16(&out[kTextCells].bytes, static_cast<uint16_t>(text.size() + 1));
      out[kTextCells].bytes += text;
      out[kTextCells].bytes += '\0';
      ++out[kTextCells].count;
    } else if ((f & kCellTypeMask) == kCellNumber) {
      PutCellRecord(&out[kNumberCells].bytes, t, r, c, value, 8);
      ++out[kNumberCells].count;
    }
  });
}

// Needs the finished pieces, since their counts and sizes are copied into the pairs. TakeHeader
// reads the same offsets, so a field moved here must move there too.
std::string Header(const Worksheet* ws, const Piece subs[kSubCount]) {
  std::string h(kSectionHeaderSize, '\0');
  // The total covers the header as well as the sub-sections; DeserializeWorksheet refuses a
  // section whose sizes do not add up to it.
  int32_t size = kSectionHeaderSize;
  for (int i = 0; i < kSubCount; ++i) {
    SetI32(&h, kPairsAt + 8 * i, subs[i].count);
    SetI32(&h, kPairsAt + 8 * i + 4, static_cast<int32_t>(subs[i].bytes.size()));
    size += static_cast<int32_t>(subs[i].bytes.size());
  }
  SetI32(&h, 0, size);
  h[8] = static_cast<char>(ws->table_count);
  h[9] = static_cast<char>(ws->file_type);
  // The path has 256 bytes and the name 128; copying at most one less leaves a NUL from the zeroed
  // header at the end of each.
  std::memcpy(&h[10], ws->path, strnlen(ws->path, 255));
  std::memcpy(&h[266], ws->name, strnlen(ws->name, 127));
  for (int i = 0; i < 4; ++i) SetU16(&h, 394 + 2 * i, ws->margins[i]);
  // Only the low bits of the three flag words are saved, five, six and five of them; any higher
  // bits are lost on purpose of the mask and read back as 0.
  SetU16(&h, 402, ws->print_flags & 0x1F);
  SetU16(&h, 404, ws->display_flags & 0x3F);
  SetU16(&h, 406, ws->calc_flags & 0x1F);
  SetU16(&h, 408, static_cast<uint16_t>(ws->default_row_height));
  SetU16(&h, 410, static_cast<uint16_t>(ws->default_column_width));
  for (int i = 0; i < 6; ++i) SetU16(&h, 412 + 2 * i, static_cast<uint16_t>(ws->settings_words[i]));
  std::memcpy(&h[424], ws->settings_bytes, 2);
  for (int i = 0; i < 2; ++i) SetU16(&h, 426 + 2 * i, static_cast<uint16_t>(ws->settings_words2[i]));
  for (int i = 0; i < 2; ++i) SetI32(&h, 430 + 4 * i, ws->settings_longs[i]);
  std::memcpy(&h[438], ws->settings_record, 14);
  // These 16 bytes end at 468, exactly where the pairs begin.
  std::memcpy(&h[452], &ws->print_range, 16);
  return h;
}

// ---- Reading ---------------------------------------------------------------------------

int Bad(const DocStream* stream) {
  WarningIdNamed(IDS_UNEXPECTED_EOF, stream ? stream->name : nullptr);
  return 0;
}

// Cells that could not be stored: a file whose cells lie too far out for the
// data it holds was already refused with "Insufficient memory"; any other
// failure is a damaged section.
int BadCells(const DocStream* stream) { return TableGrowthLimit::Refused() ? 0 : Bad(stream); }

// The table count in byte 8 is not taken here, because the tables themselves have to be added,
// which DeserializeWorksheet does afterwards.
void TakeHeader(Worksheet* ws, const uint8_t* h) {
  ws->file_type = h[9];
  CopyField(ws->path, sizeof ws->path, h + 10, 256);
  CopyField(ws->name, sizeof ws->name, h + 266, 128);
  for (int i = 0; i < 4; ++i) ws->margins[i] = GetU16(h + 394 + 2 * i);
  ws->print_flags = static_cast<uint8_t>(GetU16(h + 402) & 0x1F);
  ws->display_flags = static_cast<uint8_t>(GetU16(h + 404) & 0x3F);
  ws->calc_flags = static_cast<uint8_t>(GetU16(h + 406) & 0x1F);
  // The stored 16 bits pass through a signed type so that negative values come back: 0xFFFF is
  // read as -1.
  ws->default_row_height = static_cast<int16_t>(GetU16(h + 408));
  ws->default_column_width = static_cast<int16_t>(GetU16(h + 410));
  for (int i = 0; i < 6; ++i) ws->settings_words[i] = static_cast<int16_t>(GetU16(h + 412 + 2 * i));
  std::memcpy(ws->settings_bytes, h + 424, 2);
  for (int i = 0; i < 2; ++i) ws->settings_words2[i] = static_cast<int16_t>(GetU16(h + 426 + 2 * i));
  for (int i = 0; i < 2; ++i) ws->settings_longs[i] = GetI32(h + 430 + 4 * i);
  std::memcpy(ws->settings_record, h + 438, 14);
  std::memcpy(&ws->print_range, h + 452, 16);
}

// The list owns the block once it is appended; if that fails the block is freed here.
bool NewBlockInList(HGLOBAL* list, const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
  if (!block) return false;
  if (DataLock<uint8_t> b(block); b) std::memcpy(b.get(), data, size);
  if (!HandleListAppend(list, block)) {
    GlobalFree(block);
    return false;
  }
  return true;
}

// The sizes must match exactly, which is why the loops after this check need not test each Take or
// Skip. The product is formed in 64 bits: 40,000,000 records of 124 bytes would wrap to
// 665,032,704 in 32 bits and could pass for a much smaller piece.
bool FixedRecords(ByteReader* in, int32_t count, size_t size) {
  return count >= 0 && in->Size() == uint64_t(count) * size;
}

bool ReadVariables(Worksheet* ws, ByteReader in, int32_t count) {
  if (!FixedRecords(&in, count, kVariableSize)) return false;
  for (int32_t i = 0; i < count; ++i) {
    SheetVariable v;
    in.Take(&v, sizeof v);
    char name[sizeof v.name];
    // The name is copied into a buffer of its own because the stored field may be full to its last
    // byte, without a NUL.
    CopyField(name, sizeof name, reinterpret_cast<const uint8_t*>(v.name), sizeof v.name);
    if (!DefineSheetVariable(ws, name, v.range)) return false;
  }
  return true;
}

bool ReadFormulas(Worksheet* ws, ByteReader in, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    CellRange range;
    uint16_t length = 0;
    if (!in.Take(&range, sizeof range) || !in.TakeU16(&length)) return false;
    const uint8_t* code = in.Skip(length);
    // A formula without code is refused, as is one whose stated length runs past the piece.
    if (!code || !length || !DefineRangeFormula(ws, range, code, length)) return false;
  }
  // With records of varying length, only the end of the last one shows whether count and bytes
  // agree; left-over bytes fail the section.
  return in.AtEnd();
}

bool ReadFormats(Worksheet* ws, ByteReader in, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    uint8_t packed = 0;
    uint16_t length = 0;
    // The length counts the NUL, hence at least 1; 127 is the most accepted, one less than the
    // buffer.
    if (!in.TakeU8(&packed) || !in.TakeU16(&length) || length < 1 || length > 127) return false;
    const uint8_t* text = in.Skip(length);
    if (!text) return false;
    char templ[128];
    CopyField(templ, sizeof templ, text, length);
    // A template already in the list is not added again, and the category and built-in bit stored
    // with it are then ignored. For a new one, 7 unpacks to category 3, not built in.
    if (FindNumberFormat(ws->number_formats, templ) < 0 &&
        AddNumberFormat(&ws->number_formats, templ, packed >> 1, (packed & 1) ? FALSE : TRUE) < 0)
      return false;
  }
  return in.AtEnd();
}

bool ReadTableFormats(Worksheet* ws, ByteReader in, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    TableFormatRecord r{};
    uint16_t length = 0;
    // Only 16 bytes of the record come from the file; the rest starts as zeros.
    if (!in.Take(&r, 16) || !in.TakeU16(&length) || length > kMaxFormatText) return false;
    const uint8_t* text = in.Skip(length);
    if (!text) return false;
    // Whatever the file holds, only the two low flag bits survive and the next field is reset.
    r.carried_flags &= 3;
    r.zero = 0;
    CopyField(r.name, kMaxFormatText, text, length);
    // The length is worked out again from the copied name, so a NUL inside the stored text
    // shortens it: "Q1", NUL and two more bytes come in as length 5 and become 3.
    r.name_length = length ? static_cast<uint16_t>(std::strlen(r.name) + 1) : 0;
    if (!BlockListAppend(&ws->table_formats, &r, sizeof r)) return false;
  }
  return in.AtEnd();
}

bool ReadNodeList(BlockListHead* head, ByteReader in, int32_t count, size_t size) {
  if (!FixedRecords(&in, count, size)) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!BlockListAppend(head, in.Skip(size), static_cast<uint32_t>(size))) return false;
  return true;
}

bool ReadList(HGLOBAL* list, ByteReader in, int32_t count, size_t size) {
  if (!FixedRecords(&in, count, size)) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!NewBlockInList(list, in.Skip(size), size)) return false;
  return true;
}

// A cell's place, refused outside the worksheet's limits.
bool TakeCellHead(ByteReader* in, int* t, int32_t* r, int* c) {
  uint8_t table = 0;
  int32_t row = 0, column = 0;
  if (!in->TakeU8(&table) || !in->TakeI32(&row) || !in->TakeI32(&column)) return false;
  // Row and column are signed, so a stored value with its top bit set is negative and refused. The
  // outputs are written only after this test.
  if (table > kMaxTable || row < 0 || row > kMaxRow || column < 0 || column > kMaxColumn) return false;
  *t = table;
  *r = row;
  *c = column;
  return true;
}

template <class Store>
bool ReadCells(ByteReader in, int32_t count, Store store) {
  if (count < 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    int t, c;
    int32_t r;
    if (!TakeCellHead(&in, &t, &r, &c) || !store(&in, t, r, c)) return false;
  }
  return in.AtEnd();
}

// Stores the four cell sub-sections in turn and stops at the first failure, leaving the cells
// stored so far in the worksheet. Empty ones pass straight through, so older sections and
// snapshots can use it as well.
bool ReadCellSections(Worksheet* ws, const std::vector<std::string>& subs, const int32_t counts[kSubCount]) {
  auto overlay_text = [&](ByteReader* in, int t, int32_t r, int c) {
    const uint8_t* text = in->Skip(128);
    char s[128];
    // The null test comes first, so nothing is copied when fewer than 128 bytes are left.
    return text && (CopyField(s, sizeof s, text, 128), WorksheetSetOverlayText(ws, t, r, c, s));
  };
  auto overlay_number = [&](ByteReader* in, int t, int32_t r, int c) {
    double d;
    return in->Take(&d, 8) && WorksheetSetOverlayNumber(ws, t, r, c, d);
  };
  auto text_cell = [&](ByteReader* in, int t, int32_t r, int c) {
    uint16_t length = 0;
    if (!in->TakeU16(&length)) return false;
    const uint8_t* text = in->Skip(length);
    if (!text) return false;
    // The text ends at its first NUL or at the stated length, whichever comes first, so a record
    // without a NUL can't run into the next one.
    std::string s(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text), length));
    return WorksheetSetText(ws, t, r, c, s.c_str());
  };
  auto number_cell = [&](ByteReader* in, int t, int32_t r, int c) {
    double d;
    return in->Take(&d, 8) && WorksheetSetNumber(ws, t, r, c, d);
  };
  return ReadCells(ByteReader(subs[kOverlayTexts]), counts[kOverlayTexts], overlay_text) &&
         ReadCells(ByteReader(subs[kOverlayNumbers]), counts[kOverlayNumbers], overlay_number) &&
         ReadCells(ByteReader(subs[kTextCells]), counts[kTextCells], text_cell) &&
         ReadCells(ByteReader(subs[kNumberCells]), counts[kNumberCells], number_cell);
}

// A link that cannot be kept ends the list there; the section still reads.
bool ReadLinks(Worksheet* ws, ByteReader in, int32_t count) {
  // A piece of the wrong size still fails the section; only a link that AddLoadedLink refuses is
  // tolerated.
  if (!FixedRecords(&in, count, kSheetLinkSize)) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!AddLoadedLink(ws, in.Skip(kSheetLinkSize))) break;
  return true;
}

// Stops at the first part that fails. The reserved sub-sections are read from the stream but not
// looked at, and parts an older section lacks are empty with count 0, which every reader accepts.
bool ReadSubSections(Worksheet* ws, const std::vector<std::string>& s, const int32_t n[kSubCount]) {
  return ReadVariables(ws, ByteReader(s[kVariables]), n[kVariables]) &&
         ReadFormulas(ws, ByteReader(s[kFormulas]), n[kFormulas]) &&
         ReadLinks(ws, ByteReader(s[kLinks]), n[kLinks]) &&
         ReadList(&ws->fonts, ByteReader(s[kFonts]), n[kFonts], kFontSize) &&
         ReadFormats(ws, ByteReader(s[kFormats]), n[kFormats]) &&
         ReadList(&ws->cell_styles, ByteReader(s[kStyles]), n[kStyles], kStyleSize) &&
         ReadTableFormats(ws, ByteReader(s[kTableFormats]), n[kTableFormats]) &&
         ReadNodeList(&ws->column_formats, ByteReader(s[kColumnFormats]), n[kColumnFormats],
                      sizeof(ColumnFormatRecord)) &&
         ReadNodeList(&ws->cell_formats, ByteReader(s[kCellFormats]), n[kCellFormats], sizeof(CellFormatRecord)) &&
         ReadCellSections(ws, s, n);
}

bool FileExists(const char* path) {
  // The stored path is converted to the host's form before the test; a path that can't be
  // converted or names a directory counts as missing.
  std::optional<std::string> host = win::HostPath::ToHost(path);
  struct stat st;
  return host && ::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int SerializeWorksheet(DocStream* stream, const Worksheet* ws, int32_t* size, int flags, bool include_cells) {
  // Set first, so that a caller who passes no worksheet still gets a size of 0.
  if (size) *size = 0;
  if (!ws) return 0;
  Piece subs[kSubCount];
  subs[kVariables] = Variables(ws);
  subs[kLinks] = Links(ws);
  subs[kFormulas] = Formulas(ws);
  subs[kFonts] = Fonts(ws);
  subs[kFormats] = Formats(ws);
  subs[kStyles] = Styles(ws);
  subs[kTableFormats] = TableFormats(ws);
  subs[kColumnFormats] = NodeList(ws->column_formats, sizeof(ColumnFormatRecord));
  subs[kCellFormats] = NodeList(ws->cell_formats, sizeof(CellFormatRecord));
  // An unlinked worksheet writes its cells and no overlays. A linked one always writes its
  // overlays, but its cells only when asked, since they can be read again from the data file.
  Cells(ws, Linked(ws), !Linked(ws) || include_cells, subs);
  std::string header = Header(ws, subs);
  int32_t total = GetI32(reinterpret_cast<const uint8_t*>(header.data()));
  if (size) *size = total;
  // Without the memory or file flag this is a counting run: the size is known and nothing is
  // written. WorksheetToGlobalBlock uses it to size its block.
  if (!(flags & (kStreamMemory | kStreamFile))) return 1;
  if (!StreamWrite(stream, header.data(), kSectionHeaderSize, flags)) return 0;
  // The pieces must follow in enum order, the order of their pairs, because the section holds no
  // offsets.
  for (const Piece& p : subs)
    if (!StreamWrite(stream, p.bytes.data(), static_cast<int32_t>(p.bytes.size()), flags)) return 0;
  return 1;
}

// Checks all sizes, reads all bytes, then replaces the worksheet's contents. A failure before the
// contents are freed leaves the worksheet as it was; a later one leaves it partly filled.
int DeserializeWorksheet(Worksheet* ws, DocStream* stream, int flags) {
  if (!ws || !stream) return 0;
  uint8_t h[kSectionHeaderSize];
  if (!StreamRead(stream, h, sizeof h, flags)) return 0;
  int32_t counts[kSubCount];
  int64_t total = kSectionHeaderSize;
  int64_t left = StreamRemaining(stream, flags);
  std::vector<std::string> subs(kSubCount);
  for (int i = 0; i < kSubCount; ++i) {
    counts[i] = GetI32(h + kPairsAt + 8 * i);
    int32_t bytes = GetI32(h + kPairsAt + 8 * i + 4);
    // Each size is tested against what is still left before any memory is taken for it: with 1000
    // bytes left, sizes of 600 and 500 fail at the second, as only 400 remain.
    if (counts[i] < 0 || bytes < 0 || bytes > left) return Bad(stream);
    left -= bytes;
    total += bytes;
  }
  if (total != GetI32(h)) return Bad(stream);
  for (int i = 0; i < kSubCount; ++i) {
    subs[i].resize(static_cast<size_t>(GetI32(h + kPairsAt + 8 * i + 4)));
    if (!StreamRead(stream, subs[i].data(), static_cast<int32_t>(subs[i].size()), flags)) return 0;
  }
  // From here on the old contents are gone, so everything that can be checked beforehand has been.
  WorksheetFreeContents(ws);
  TakeHeader(ws, h);
  // The table count stands for empty tables too, with their names and formats.
  for (int t = 0; t < h[8] && t < kMaxTables; ++t)
    if (!WorksheetAddTable(ws, 0, 0, nullptr)) return NoMemoryMessage(), 0;
  if (!ReadSubSections(ws, subs, counts)) return BadCells(stream);
  // This comes last because it needs the file type and path from the header. A memory section made
  // by WorksheetToGlobalBlock already carries the cells, so nothing is reloaded for it.
  if (!(flags & kStreamMemory)) return ReloadLinkedData(ws);
  return 1;
}

// Reads the older layout, which has eight sub-sections, into the same arrays as the newer one, so
// that ReadSubSections serves both.
int DeserializeOlderWorksheet(Worksheet* ws, DocStream* stream, int flags) {
  if (!ws || !stream) return 0;
  uint8_t h[kOlderSectionHeadSize];
  if (!StreamRead(stream, h, sizeof h, flags)) return 0;
  constexpr int kOlderPairsAt = 129;
  // The stored order, mapped to the enum: the fifth pair, at 129 + 32 = 161, belongs to
  // kOverlayTexts. Sub-sections not listed keep a count of 0 and no bytes.
  const Sub order[] = {kVariables, kFormulas, kReserved1, kLinks, kOverlayTexts, kOverlayNumbers, kTextCells,
                       kNumberCells};
  int32_t counts[kSubCount] = {};
  std::vector<std::string> subs(kSubCount);
  int64_t left = StreamRemaining(stream, flags);
  for (size_t i = 0; i < std::size(order); ++i) {
    const int32_t count = GetI32(h + kOlderPairsAt + 8 * i), bytes = GetI32(h + kOlderPairsAt + 8 * i + 4);
    if (count < 0 || bytes < 0 || bytes > left) return Bad(stream);
    left -= bytes;
    counts[order[i]] = count;
    subs[order[i]].resize(static_cast<size_t>(bytes));
  }
  // The bytes lie in this order too, so they must be read by it and not by enum value.
  for (Sub sub : order)
    if (!StreamRead(stream, subs[sub].data(), static_cast<int32_t>(subs[sub].size()), flags)) return 0;
  WorksheetFreeContents(ws);
  ws->file_type = h[128];
  // The path fills the first 127 bytes of the head; byte 127 holds the flag bits and byte 128 the
  // file type.
  CopyField(ws->path, sizeof ws->path, h, 127);
  // Two flag bits stand for bits 3 and 4 of the calculation options.
  ws->calc_flags = static_cast<uint8_t>((ws->calc_flags & ~0x18) | ((h[127] & 0x03) << 3));
  if (!ReadSubSections(ws, subs, counts)) return BadCells(stream);
  // No table count is read from this head, so tables come only from what the sub-sections store; a
  // worksheet that gets none this way is given one empty table.
  if (ws->table_count == 0 && !WorksheetAddTable(ws, 0, 0, nullptr)) return NoMemoryMessage(), 0;
  if (!(flags & kStreamMemory)) return ReloadLinkedData(ws);
  return 1;
}

namespace {

// The snapshot's six parts, in their order, as section parts.
constexpr Sub kSnapshotParts[6] = {kFormulas, kLinks, kOverlayTexts, kOverlayNumbers, kTextCells, kNumberCells};

}  // namespace

int SnapshotSheetRange(SheetRangeSnapshot* snap, const Worksheet* ws, const CellRange& range) {
  // The snapshot is reset below without freeing a block it may hold, so one that was used before
  // must first go through FreeSheetRangeSnapshot.
  if (!snap || !ws) return 0;
  *snap = SheetRangeSnapshot{};
  snap->range = range;
  Piece subs[kSubCount];
  subs[kFormulas] = Formulas(ws, &range);
  subs[kLinks] = Links(ws, &range);
  // Overlays and cells are both taken, whether or not the worksheet is linked.
  Cells(ws, true, true, subs, range);
  std::string bytes;
  for (int i = 0; i < 6; ++i) {
    snap->counts[i] = subs[kSnapshotParts[i]].count;
    snap->sizes[i] = static_cast<int32_t>(subs[kSnapshotParts[i]].bytes.size());
    bytes += subs[kSnapshotParts[i]].bytes;
  }
  // With nothing in the range the block stays 0, which is a valid snapshot: restoring it only
  // clears the range.
  if (bytes.empty()) return 1;
  snap->block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  if (!snap->block) return NoMemoryMessage(), 0;
  if (DataLock<char> b(snap->block); b) std::memcpy(b.get(), bytes.data(), bytes.size());
  return 1;
}

// Empties the range first, then reads the parts back with the section's readers. A failure while
// reading leaves the range cleared or partly restored.
int RestoreSheetRangeSnapshot(Worksheet* ws, const SheetRangeSnapshot& snap) {
  if (!ws) return 0;
  // The snapshot holds only cells that had contents, so cells filled since then would stay if they
  // weren't cleared here.
  ForEachCellInUse(ws, snap.range, [&](int t, int32_t r, int c) {
    WorksheetClearOverlay(ws, t, r, c);
    WorksheetClearCell(ws, t, r, c);
    return true;
  });
  // Links and formulas were saved whole when they merely overlapped the range, so the present ones
  // must go first or they would be there twice.
  RemoveLinksInRange(ws, snap.range);
  // Repeated until the call reports that it found nothing more to remove.
  while (RemoveRangeFormulaInRange(ws, snap.range)) {
  }
  if (!snap.block) return 1;
  std::vector<std::string> subs(kSubCount);
  int32_t counts[kSubCount] = {};
  {
    DataLock<const char> b(snap.block);
    if (!b) return 0;
    size_t at = 0;
    for (int i = 0; i < 6; ++i) {
      const size_t size = static_cast<size_t>(std::max(0, snap.sizes[i]));
      // The parts lie end to end without a header, so their places come from adding up the sizes:
      // with 40, 0, 0, 0, 30 and 17, the text cells start at 40 and the number cells at 70. A
      // negative size counts as 0, and a part that would pass the block's end fails the restore.
      if (at + size > GlobalSize(snap.block)) return 0;
      subs[kSnapshotParts[i]].assign(b.get() + at, size);
      counts[kSnapshotParts[i]] = snap.counts[i];
      at += size;
    }
  }
  return ReadFormulas(ws, ByteReader(subs[kFormulas]), counts[kFormulas]) &&
         ReadLinks(ws, ByteReader(subs[kLinks]), counts[kLinks]) && ReadCellSections(ws, subs, counts);
}

void FreeSheetRangeSnapshot(SheetRangeSnapshot* snap) {
  if (snap && snap->block) GlobalFree(snap->block);
  // Clearing the handle makes a second call harmless.
  if (snap) *snap = SheetRangeSnapshot{};
}

int ImportWholeFileData(const char* path, Worksheet* /*ws*/) {
  // No reader of this format exists: say so before anything is read.
  WarningIdString(IDS_ERROR_IMPORTING, path ? path : "");
  return 0;
}

int ReloadLinkedData(Worksheet* ws) {
  // A worksheet without a data file has nothing to load, which counts as success.
  if (!ws || ws->file_type == kNoDataFile) return 1;
  // Asked again until the file is found. Yes lets the user pick another file, which may change
  // both path and type, and the test is repeated; No goes on without the data and still succeeds;
  // Cancel, or giving up the choice, makes the load fail.
  while (!FileExists(ws->path)) {
    int answer = MessageBoxId(AppFrame(), MB_YESNOCANCEL | MB_ICONWARNING, IDS_DATA_FILE_MISSING, ws->path);
    if (answer == IDNO) return 1;
    if (answer != IDYES) return 0;
    if (!ChooseMovedDataFile(ws->path, &ws->file_type)) return 0;
  }
  ShowStatusId(IDS_LOADING_DATA);
  int result = 0;
  switch (ws->file_type) {
    case kDataFileNative: result = ReadDataFile(ws->path, ws); break;
    case kDataFileText: result = ReadTextDataFile(ws->path, ws); break;
    case kDataFileDif: result = ImportDifFile(ws->path, ws); break;
    case kDataFileLotus: result = ImportLotusFile(ws->path, ws); break;
    case kDataFileExcel: result = ImportExcelFile(ws->path, ws); break;
    case kDataFileQuattro: result = ImportWholeFileData(ws->path, ws); break;
    // A type not listed shows its message and leaves the result at 0.
    default: WarningIdNamed(IDS_UNKNOWN_FORMAT, ws->path); break;
  }
  ShowStatusId(0);
  return result;
}

// Serializes twice, once to count the bytes and once to write them into a block of that size. The
// caller owns the block, and `size` stays 0 unless both runs succeed.
HGLOBAL WorksheetToGlobalBlock(const Worksheet* ws, int32_t* size) {
  int32_t bytes = 0;
  if (size) *size = 0;
  // Cells are included even for a linked worksheet, since reading from memory does not go back to
  // the data file. Both runs must pass the same choice, or the block would have the wrong size.
  if (!SerializeWorksheet(nullptr, ws, &bytes, kStreamCount, true)) return HGLOBAL();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes));
  if (!block) {
    NoMemoryMessage();
    return HGLOBAL();
  }
  bool ok;
  {
    DataLock<uint8_t> b(block);
    DocStream s;
    // The stream gets the start and the end of the block.
    s.memory = {b.get(), b.get() + bytes};
    ok = b && SerializeWorksheet(&s, ws, &bytes, kStreamMemory, true);
  }
  if (!ok) {
    GlobalFree(block);
    return HGLOBAL();
  }
  if (size) *size = bytes;
  return block;
}

int WorksheetFromGlobalBlock(Worksheet* ws, HGLOBAL block) {
  DataLock<uint8_t> b(block);
  if (!b) return 0;
  DocStream s;
  // GlobalSize may give more than was asked for; the extra bytes do no harm because the section's
  // own sizes decide how much is read.
  s.memory = {b.get(), b.get() + GlobalSize(block)};
  return DeserializeWorksheet(ws, &s, kStreamMemory);
}

// Copies by writing the worksheet to a block and reading it into a new one, so the two share no
// lists or handles, and the links in the copy start with cleared runtime fields.
Worksheet* CopyWorksheet(const Worksheet* ws) {
  HGLOBAL block = WorksheetToGlobalBlock(ws, nullptr);
  if (!block) return nullptr;
  // The type given here is only a start; the header read from the block replaces it along with the
  // path.
  Worksheet* copy = WorksheetCreate(nullptr, kNoDataFile, 1);
  if (!copy) NoMemoryMessage();
  int ok = copy && WorksheetFromGlobalBlock(copy, block);
  GlobalFree(block);
  // A copy that was only partly filled is deleted, so the caller gets either a complete worksheet
  // or null.
  if (!ok && copy) {
    WorksheetDelete(copy);
    copy = nullptr;
  }
  return copy;
}

// Gives the same records as the formula sub-section. `count` is written without a test and must
// not be null.
std::string StoredRangeFormulas(const Worksheet* ws, int32_t* count, const CellRange* within) {
  Piece p = Formulas(ws, within);
  *count = p.count;
  return std::move(p.bytes);
}
