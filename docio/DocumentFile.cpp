/*
 * Turns a whole chart document into one byte image and back, and wraps that in saving, opening and
 * cloning. Writing emits signature, version, a fixed header full of counts, then each table in a
 * set order; it runs once to count and once to fill a block. Reading walks the image with a
 * bounded cursor in the same order, guided by the header's counts. Equal styles and formats merge
 * while they are read, so index maps renumber the references once everything that holds one is
 * loaded.
 */
#include "docio/DocumentFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "base/MemoryFile.h"
#include "base/MessageBox.h"
#include "base/MessageWindows.h"
#include "base/Status.h"
#include "chart/ChartDoc.h"
#include "chart/FunctionPlots.h"
#include "chart/ObjectList.h"
#include "chart/PageObject.h"
#include "chart/PageUndo.h"
#include "dialogs/StyleRefs.h"
#include "docio/ObjectRecords.h"
#include "docio/OlderChart.h"
#include "docio/OlderRecords.h"
#include "docio/SectionBytes.h"
#include "docio/WorksheetSection.h"
#include "gfx/FillStylePool.h"
#include "gfx/LineStylePool.h"
#include "res/misc.h"
#include "res/oledlg.h"
#include "sheet/NumberFormat.h"
#include "sheet/Worksheet.h"
#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Files.h"
#include "win/kernel/HostPath.h"
#include "win/kernel/ReplaceFile.h"
#include "win/user.h"
#include "win/user/MessageBox.h"
#include "win/user/Window.h"

namespace {

// These record sizes belong to the file format. The readers advance by them, so a change to one
// shifts everything stored after it.
constexpr int32_t kFontRecordSize = 124;
constexpr int32_t kStyleRecordSize = 32;
constexpr char kNativeExtension[] = ".QDX";
constexpr int32_t kPictureRecordSize = 24;
constexpr int32_t kLegacyRecordSize = 1174;
constexpr int32_t kLegacy80RecordSize = 80;
constexpr int kWindowRecordMin = 24;
// The longest format text without its terminator; ReadFormats therefore accepts stored lengths
// from 1 to 128.
constexpr int kMaxTemplate = 127;

// Header offsets.
constexpr int kHOptions = 512, kHPaper = 514, kHSetup = 516, kHPageNumbers = 948, kHPrinters = 1076,
              kHPageCount = 1236, kHSheets = 1238, kHPictures = 1240, kHFonts = 1242, kHLines = 1244,
              kHFills = 1246, kHFormats = 1248, kHLegacy = 1250, kHDiscarded = 1252, kHObjects = 1254,
              kHView = 1258, kHWindowCount = 1296, kHColorCount = 1297, kHWindowBytes = 1298,
              kHColors = 1300, kHSkipFlags = 1364, kHLegacy80 = 1374, kHPlots = 1376;

std::string Loaded(UINT id) {
  char text[64] = "";
  LoadString(HINSTANCE(), id, text, sizeof text);
  return text;
}

// Six 32-bit values take 24 bytes, which is why the page setup sits at kHSetup + 24. TakeSetup
// must list the fields in the same order.
void PutSetup(std::string* h, int at, const PrintSetup& s) {
  const int32_t v[6] = {s.width, s.height, s.left, s.right, s.top, s.bottom};
  for (int i = 0; i < 6; ++i) SetI32(h, at + 4 * i, v[i]);
}
void TakeSetup(const uint8_t* h, int at, PrintSetup* s) {
  int32_t* v[6] = {&s->width, &s->height, &s->left, &s->right, &s->top, &s->bottom};
  for (int i = 0; i < 6; ++i) *v[i] = GetI32(h + at + 4 * i);
}
// More than 2^24 twips (about 300 metres) is no page's size or margin.
bool SetupInReach(const PrintSetup& s) {
  constexpr int32_t kMaxSetupTwips = 1 << 24;
  for (int32_t v : {s.width, s.height, s.left, s.right, s.top, s.bottom})
    if (v < -kMaxSetupTwips || v > kMaxSetupTwips) return false;
  return true;
}
// Copies at most 31, 31 and 15 characters, so the last byte of each field keeps the 0 of the blank
// header and the text stays terminated. One printer fills 80 bytes, the step between the two in
// the header.
void PutPrinter(std::string* h, int at, const PrinterNames& p) {
  std::memcpy(&(*h)[at], p.driver, strnlen(p.driver, 31));
  std::memcpy(&(*h)[at + 32], p.device, strnlen(p.device, 31));
  std::memcpy(&(*h)[at + 64], p.port, strnlen(p.port, 15));
}
void TakePrinter(const uint8_t* h, int at, PrinterNames* p) {
  CopyField(p->driver, sizeof p->driver, h + at, 32);
  CopyField(p->device, sizeof p->device, h + at + 32, 32);
  CopyField(p->port, sizeof p->port, h + at + 64, 16);
}

// The view state, 1258 to 1295, as the document holds it.
void PutView(std::string* h, const ChartDoc* d) {
  SetU16(h, kHView, d->currentPage);
  (*h)[1262] = static_cast<char>(d->currentLayer);
  (*h)[1263] = static_cast<char>(d->zoomMode);
  SetI32(h, 1264, d->originX);
  SetI32(h, 1268, d->originY);
  SetU16(h, 1272, d->zoomNum);
  SetU16(h, 1274, d->zoomDen);
  SetU16(h, 1276, d->fileWords[0]);
  SetU16(h, 1278, d->fileWords[1]);
  SetI32(h, 1280, d->guideX);
  SetI32(h, 1284, d->guideY);
  SetI32(h, 1288, d->snapStep);
  std::memcpy(&(*h)[1292], d->fileBytes, 4);
}
void TakeView(const uint8_t* h, ChartDoc* d) {
  d->currentPage = GetU16(h + kHView);
  d->currentLayer = h[1262];
  d->zoomMode = h[1263];
  d->originX = GetI32(h + 1264);
  d->originY = GetI32(h + 1268);
  d->zoomNum = GetU16(h + 1272);
  d->zoomDen = GetU16(h + 1274);
  d->fileWords[0] = GetU16(h + 1276);
  d->fileWords[1] = GetU16(h + 1278);
  d->guideX = GetI32(h + 1280);
  d->guideY = GetI32(h + 1284);
  d->snapStep = GetI32(h + 1288);
  std::memcpy(d->fileBytes, h + 1292, 4);
}

// An absent list counts as empty, as does an absent style pool in the next two, so the header then
// holds 0 and the reader expects no records.
int Count(HGLOBAL list) { return list ? HandleListCount(list) : 0; }
int LineCount(const ChartDoc* d) { return d->lineStyles ? d->lineStyles->Count() : 0; }
int FillCount(const ChartDoc* d) { return d->fillStyles ? d->fillStyles->Count() : 0; }

// Joins the records, each starting with its own 16-bit size. One whose size is below the minimum
// or beyond its memory block is left out and not counted, because ReadWindowRecords fails unless
// count and bytes agree exactly.
std::string WindowRecords(const ChartDoc* d, int* count) {
  std::string out;
  *count = 0;
  for (HGLOBAL n = d->windowRecords; n; n = HandleListNext(n)) {
    HGLOBAL item = HandleListItem(n);
    DataLock<const uint8_t> r(item);
    if (!r || GlobalSize(item) < 2) continue;
    uint16_t size = GetU16(r.get());
    if (size < kWindowRecordMin || size > GlobalSize(item)) continue;
    out.append(reinterpret_cast<const char*>(r.get()), size);
    ++*count;
  }
  return out;
}

std::string Header(const ChartDoc* d, int windows, size_t window_bytes) {
  // Fields not set below stay 0. Among them are the skip flags and the legacy and discarded
  // counts, so a reader finds no such blocks to pass over.
  std::string h(kDocHeaderSize, '\0');
  // Six option bits are stored; the two above them are not part of the file.
  SetU16(&h, kHOptions, d->options & 0x3F);
  SetU16(&h, kHPaper, d->paperSize);
  PutSetup(&h, kHSetup, d->sheetSetup);
  PutSetup(&h, kHSetup + 24, d->pageSetup);
  std::memcpy(&h[kHPageNumbers], d->pageNumbers, kMaxPages);
  PutPrinter(&h, kHPrinters, d->sheetPrinter);
  PutPrinter(&h, kHPrinters + 80, d->pagePrinter);
  SetU16(&h, kHPageCount, d->pageCount);
  SetU16(&h, kHSheets, d->worksheetCount);
  SetU16(&h, kHPictures, static_cast<uint16_t>(Count(d->pictures)));
  SetU16(&h, kHFonts, static_cast<uint16_t>(Count(d->fonts)));
  SetU16(&h, kHLines, static_cast<uint16_t>(LineCount(d)));
  SetU16(&h, kHFills, static_cast<uint16_t>(FillCount(d)));
  SetU16(&h, kHFormats, static_cast<uint16_t>(Count(d->numberFormats)));
  // Must equal the number of object records WriteDocument emits after leaving out undo copies,
  // since ReadObjects reads exactly this many.
  SetU16(&h, kHObjects, static_cast<uint16_t>(DocCountRealObjects(const_cast<ChartDoc*>(d))));
  SetU16(&h, kHPlots, static_cast<uint16_t>(DocFunctionPlotCount(const_cast<ChartDoc*>(d))));
  PutView(&h, d);
  h[kHWindowCount] = static_cast<char>(windows);
  int colors = std::min<int>(d->defaultColorCount, kMaxDefaultColors);
  h[kHColorCount] = static_cast<char>(colors);
  SetU16(&h, kHWindowBytes, static_cast<uint16_t>(window_bytes));
  for (int i = 0; i < colors; ++i) SetI32(&h, kHColors + 4 * i, static_cast<int32_t>(d->defaultColors[i]));
  return h;
}

std::string Fonts(const ChartDoc* d) {
  std::string out;
  for (HGLOBAL n = d->fonts; n; n = HandleListNext(n)) {
    std::string r(kFontRecordSize, '\0');
    // An entry that cannot be locked still yields a record of zeros, so the font count in the
    // header holds and later fonts keep their index.
    if (DataLock<const FontEntry> f(HandleListItem(n)); f) {
      std::memcpy(&r[2], &f->font, sizeof f->font);
      SetI32(&r, 52, static_cast<int32_t>(f->color));
    }
    out += r;
  }
  return out;
}

// The picture list: a 24-byte record each, then the metafile's bytes. A
// picture without its bytes is stored with size 0.
bool Pictures(const ChartDoc* d, std::string* out) {
  for (HGLOBAL n = d->pictures; n; n = HandleListNext(n)) {
    DataLock<const PictureRecord> p(HandleListItem(n));
    // Fails instead of skipping, since the number of pictures is already fixed by the count stored
    // elsewhere.
    if (!p) return false;
    std::string r(kPictureRecordSize, '\0');
    const int32_t frame[4] = {p->left, p->top, p->right, p->bottom};
    for (int i = 0; i < 4; ++i) SetI32(&r, 4 * i, frame[i]);
    SetU16(&r, 16, p->unitsPerInch);
    const uint32_t size = p->metafile ? p->size : 0;
    // The size field is signed 32-bit, and the block must really hold that many bytes because they
    // are copied from it below.
    if (size > INT32_MAX || (size && GlobalSize(p->metafile) < size)) return false;
    SetI32(&r, 20, static_cast<int32_t>(size));
    *out += r;
    if (!size) continue;
    DataLock<const char> bits(p->metafile);
    if (!bits) return false;
    out->append(bits.get(), size);
  }
  return true;
}

std::string Formats(const ChartDoc* d) {
  std::string out;
  for (HGLOBAL n = d->numberFormats; n; n = HandleListNext(n)) {
    DataLock<const NumberFormat> f(HandleListItem(n));
    if (!f) continue;
    size_t length = strnlen(f->template_text, kMaxTemplate) + 1;
    // The category sits above a low bit that is set for a format that is not built in: category 3
    // gives 7 for such a format and 6 for a built-in one. ReadFormats undoes this with a shift and
    // a mask.
    PutU8(&out, static_cast<uint8_t>((f->category << 1) | ((f->flags & kFormatBuiltIn) ? 0 : 1)));
    // The length includes the terminator, so the text 0.00 is stored with length 5.
    PutU16(&out, static_cast<uint16_t>(length));
    out.append(f->template_text, length - 1);
    out += '\0';
  }
  return out;
}

// Adds to the total before writing and whatever the mode, so a counting pass and a filling pass
// over the same data reach the same number.
int Put(DocStream* s, const std::string& bytes, int32_t* size, int flags) {
  *size += static_cast<int32_t>(bytes.size());
  return StreamWrite(s, bytes.data(), static_cast<int32_t>(bytes.size()), flags);
}

// ---- Reading ---------------------------------------------------------------------------

struct Image {
  const uint8_t* p;
  const uint8_t* end;
  // Returns a pointer into the image, not a copy, so the image must outlive its use. The count is
  // compared with what is left, so a huge one cannot wrap the pointer. When too few bytes remain
  // the result is null and the position stays; a count of 0 succeeds even at the end, which
  // pictures without data rely on.
  const uint8_t* Take(size_t n) {
    if (n > size_t(end - p)) return nullptr;
    const uint8_t* at = p;
    p += n;
    return at;
  }
};

int Fail(UINT id, const char* name) {
  WarningIdNamed(id, name);
  return 0;
}

bool ReadWindowRecords(ChartDoc* doc, Image* in, int count, int total) {
  const uint8_t* block = in->Take(static_cast<size_t>(total));
  if (!block) return false;
  Image records{block, block + total};
  for (int i = 0; i < count; ++i) {
    const uint8_t* head = records.Take(2);
    if (!head) return false;
    uint16_t size = GetU16(head);
    // The size just read is part of the record, so step back and take the record whole.
    records.p -= 2;
    const uint8_t* r = size >= kWindowRecordMin ? records.Take(size) : nullptr;
    if (!r) return false;
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!b) return false;
    if (DataLock<uint8_t> w(b); w) std::memcpy(w.get(), r, size);
    // The list owns the block once it is appended; before that a failure must free it here.
    if (!HandleListAppend(&doc->windowRecords, b)) {
      GlobalFree(b);
      return false;
    }
  }
  // Bytes left over mean that count, sizes and total disagree, which is treated as damage.
  return records.p == records.end;
}

// Older files name their worksheets in records of their own before them.
// Linked worksheets take their values from their data files only when the
// document comes from a file, not when it is a copy in memory.
bool ReadWorksheets(ChartDoc* doc, Image* in, int count, const char* name, long version, bool from_file) {
  if (count > kMaxWorksheets) return false;
  const bool older = IsOlderVersion(version);
  // The names of all older worksheets come in one run before the first sheet, so they are taken
  // once and indexed by i in the loop.
  const uint8_t* names = older && count ? in->Take(size_t(count) * kOldSheetNameSize) : nullptr;
  if (older && count && !names) return Fail(IDS_UNEXPECTED_EOF, name), false;
  for (int i = 0; i < count; ++i) {
    Worksheet* ws = WorksheetCreate(nullptr, kNoDataFile, 1);
    if (!ws) return false;
    DocStream s;
    s.name = name;
    // The cursor type is writable because writers share it; here the stream is used for reading.
    // Each sheet gets a new stream that starts where the previous sheet ended.
    s.memory = {const_cast<uint8_t*>(in->p), const_cast<uint8_t*>(in->end)};
    const bool read = older ? DeserializeOlderWorksheet(ws, &s, kStreamMemory) : DeserializeWorksheet(ws, &s, kStreamMemory);
    if (read && older) CopyField(ws->name, sizeof ws->name, names + i * kOldSheetNameSize, kOldSheetNameSize);
    // Until it is appended the worksheet belongs to this function, so a failed read or reload must
    // delete it. Sheets appended earlier stay in the document for the caller to clear.
    if (!read || (from_file && !ReloadLinkedData(ws))) {
      WorksheetDelete(ws);
      return false;
    }
    // Carries the position the sheet reader reached back to the image, so the next section starts
    // there.
    in->p = s.memory.next;
    DocAppendWorksheet(doc, ws);
  }
  return true;
}

// Older font records end before the colour.
bool ReadFonts(ChartDoc* doc, Image* in, int count, long version) {
  const bool older = IsOlderVersion(version);
  for (int i = 0; i < count; ++i) {
    const uint8_t* r = in->Take(older ? kOldFontRecordSize : kFontRecordSize);
    if (!r) return false;
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(FontEntry));
    if (!b) return false;
    if (DataLock<FontEntry> f(b); f) {
      std::memcpy(&f->font, r + 2, sizeof f->font);
      // The name comes straight from the file; the last byte is forced to 0 so that it ends inside
      // its array.
      f->font.lfFaceName[sizeof f->font.lfFaceName - 1] = 0;
      f->color = older ? 0 : static_cast<uint32_t>(GetI32(r + 52));
    }
    if (!HandleListAppend(&doc->fonts, b)) {
      GlobalFree(b);
      return false;
    }
  }
  return true;
}

// Each record finds an equal entry or adds one; the maps say where record j went.
bool ReadStyles(ChartDoc* doc, Image* in, int lines, int fills, IndexMap* line_map, IndexMap* fill_map) {
  for (int i = 0; i < lines; ++i) {
    LineStyleRecord r;
    const uint8_t* p = in->Take(kStyleRecordSize);
    if (!p) return false;
    std::memcpy(&r, p, sizeof r);
    // The result is an index in the document's pool, which can differ from i. If record 2 equals
    // record 0, the map sends 2 to the entry record 0 got, and records after it land one lower
    // than their number in the file.
    int k = LineStylePoolAddRecord(r, doc->lineStyles.get());
    if (k < 0 || !IndexMapAdd(i, k, line_map)) return false;
  }
  for (int i = 0; i < fills; ++i) {
    FillStyleRecord r;
    const uint8_t* p = in->Take(kStyleRecordSize);
    if (!p) return false;
    std::memcpy(&r, p, sizeof r);
    int k = FillStylePoolAddRecord(r, doc->fillStyles.get());
    if (k < 0 || !IndexMapAdd(i, k, fill_map)) return false;
  }
  return true;
}

void TakeHeader(const uint8_t* h, ChartDoc* doc) {
  // Keeps the document's two upper option bits and takes the other six from the file: 0xC1 in
  // memory and 0x05 in the file give 0xC5.
  doc->options = static_cast<uint8_t>((doc->options & ~0x3F) | (GetU16(h + kHOptions) & 0x3F));
  doc->paperSize = GetU16(h + kHPaper);
  TakeSetup(h, kHSetup, &doc->sheetSetup);
  TakeSetup(h, kHSetup + 24, &doc->pageSetup);
  std::memcpy(doc->pageNumbers, h + kHPageNumbers, kMaxPages);
  TakePrinter(h, kHPrinters, &doc->sheetPrinter);
  TakePrinter(h, kHPrinters + 80, &doc->pagePrinter);
  // The page number array has kMaxPages entries, so a larger stored count is cut to that. The
  // colour count below is limited for the same reason.
  doc->pageCount = std::min<uint16_t>(GetU16(h + kHPageCount), kMaxPages);
  TakeView(h, doc);
  doc->defaultColorCount = std::min<uint8_t>(h[kHColorCount], kMaxDefaultColors);
  for (int i = 0; i < doc->defaultColorCount; ++i)
    doc->defaultColors[i] = static_cast<COLORREF>(GetI32(h + kHColors + 4 * i));
}

// Refuses a negative length before the cast, which would otherwise turn it into a huge one. A
// length of 0 succeeds.
bool Skip(Image* in, int64_t bytes) { return bytes >= 0 && in->Take(static_cast<size_t>(bytes)); }

// The two blocks that may follow the header; no writer makes them.
bool SkipBlocks(const uint8_t* h, Image* in) {
  // Each flag bit has its own 32-bit length, at 2 and 6 bytes after the flags. A clear bit means
  // the block is absent and its length is ignored.
  if ((h[kHSkipFlags] & 1) && !Skip(in, GetI32(h + kHSkipFlags + 2))) return false;
  return !(h[kHSkipFlags] & 2) || Skip(in, GetI32(h + kHSkipFlags + 6));
}

bool SkipLegacyRecords(const uint8_t* h, Image* in, long version) {
  const int64_t size = IsOlderVersion(version) ? kOldLegacyRecordSize : kLegacyRecordSize;
  // The counts are widened before multiplying, and the records are passed over unread so that the
  // next section is found at its place.
  return Skip(in, int64_t(GetU16(h + kHLegacy)) * size) &&
         Skip(in, int64_t(GetU16(h + kHLegacy80)) * kLegacy80RecordSize);
}

// The 24-byte record: frame, mode, size. Older files: an unused word, the
// frame in 16 bits, mode and size in 16 bytes.
struct PictureHead {
  int32_t frame[4];
  uint16_t mode;
  int32_t size;
};
PictureHead TakePictureHead(const uint8_t* r, bool older) {
  PictureHead p{};
  // The older frame starts after a 2-byte word, at offsets 2, 4, 6 and 8. Going through int16_t
  // keeps the sign: 0xFFFF becomes -1, not 65535.
  for (int i = 0; i < 4; ++i) p.frame[i] = older ? static_cast<int16_t>(GetU16(r + 2 + 2 * i)) : GetI32(r + 4 * i);
  p.mode = GetU16(r + (older ? 10 : 16));
  p.size = GetI32(r + (older ? 12 : 20));
  return p;
}

bool ReadPictures(ChartDoc* doc, Image* in, int count, long version) {
  const bool older = IsOlderVersion(version);
  for (int i = 0; i < count; ++i) {
    const uint8_t* r = in->Take(older ? kOldPictureRecordSize : kPictureRecordSize);
    if (!r) return false;
    const PictureHead head = TakePictureHead(r, older);
    const int32_t size = head.size;
    // The bytes are claimed before any allocation, so a wrong size fails against the image's end
    // instead of asking for that much memory.
    const uint8_t* bits = size >= 0 ? in->Take(static_cast<size_t>(size)) : nullptr;
    if (!bits) return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(PictureRecord));
    // A picture of size 0 gets a record but no data block, matching what Pictures writes for one
    // without its bytes.
    HGLOBAL data = size && block ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size)) : HGLOBAL();
    if (!block || (size && !data)) {
      if (block) GlobalFree(block);
      return false;
    }
    if (data) std::memcpy(DataLock<uint8_t>(data).get(), bits, static_cast<size_t>(size));
    {
      DataLock<PictureRecord> p(block);
      p->metafile = HMETAFILE(data);
      p->left = head.frame[0];
      p->top = head.frame[1];
      p->right = head.frame[2];
      p->bottom = head.frame[3];
      p->unitsPerInch = head.mode;
      p->size = static_cast<uint32_t>(size);
    }
    // From here the list owns the record and, through its metafile field, the data. If appending
    // fails neither has an owner, so both are freed.
    if (!HandleListAppend(&doc->pictures, block)) {
      if (data) GlobalFree(data);
      GlobalFree(block);
      return false;
    }
  }
  return true;
}

// Objects an older writer kept for its own use are read and dropped; then the
// page objects go into the document's list in page order.
bool ReadObjects(ChartDoc* doc, Image* in, int discarded, int objects, const char* name, long version) {
  // One stream runs through both loops, so the page objects start right after the discarded ones.
  // It carries the file's version along to the record reader.
  DocStream s;
  s.name = name;
  s.version = version;
  s.memory = {const_cast<uint8_t*>(in->p), const_cast<uint8_t*>(in->end)};
  for (int i = 0; i < discarded; ++i) {
    HGLOBAL object = ReadPageObject(&s, doc, 0, kStreamMemory);
    if (!object) return false;
    PageObjFree(object);
  }
  for (int i = 0; i < objects; ++i)
    if (!ReadPageObject(&s, doc, 1, kStreamMemory)) return false;
  in->p = s.memory.next;
  return true;
}

bool ReadFunctionPlots(ChartDoc* doc, Image* in, int count) {
  // The image's position moves on only after a successful read; a failure leaves it at the start
  // of the plots.
  PlotBytes bytes{in->p, in->end};
  if (!DocReadFunctionPlots(&bytes, count, doc)) return false;
  in->p = bytes.next;
  return true;
}

// Equal texts become one entry; the map says where record j went.
bool ReadFormats(ChartDoc* doc, Image* in, int count, IndexMap* map) {
  // Without stored formats the document keeps the list it has. Otherwise that list is emptied
  // first, so the file's formats replace it instead of adding to it.
  if (!count) return true;
  HandleListFreeAll(&doc->numberFormats);
  for (int i = 0; i < count; ++i) {
    const uint8_t* head = in->Take(3);
    if (!head) return false;
    uint16_t length = GetU16(head + 1);
    // The terminator is counted, so even an empty text has length 1, and the upper bound matches
    // the buffer below.
    if (length < 1 || length > kMaxTemplate + 1) return false;
    const uint8_t* text = in->Take(length);
    if (!text) return false;
    char templ[kMaxTemplate + 1];
    CopyField(templ, sizeof templ, text, length);
    // A text already in the list is reused with the category and kind of its first record; the
    // later record adds just a map entry.
    int k = FindNumberFormat(doc->numberFormats, templ);
    if (k < 0) k = AddNumberFormat(&doc->numberFormats, templ, head[0] >> 1, (head[0] & 1) ? FALSE : TRUE);
    if (k < 0 || !IndexMapAdd(i, k, map)) return false;
  }
  return true;
}

}  // namespace

// WriteDocTables stores no counts, so whoever keeps its bytes must keep these as well and pass
// them to ReadDocTables.
DocTableCounts CountDocTables(ChartDoc* doc) {
  if (!doc) return {};
  return {Count(doc->pictures), Count(doc->fonts), Count(doc->numberFormats), LineCount(doc), FillCount(doc)};
}

// Writes the tables without the rest of the document, with the formats before the styles, whereas
// WriteDocument puts them after. ReadDocTables follows the order used here, so the two must change
// together.
int WriteDocTables(DocStream* s, ChartDoc* doc, int32_t* size, int flags) {
  *size = 0;
  std::string pictures;
  if (!doc || !Pictures(doc, &pictures) || !Put(s, pictures, size, flags) || !Put(s, Fonts(doc), size, flags) ||
      !Put(s, Formats(doc), size, flags))
    return 0;
  long bytes = 0;
  if (LineCount(doc) && !WriteLineStylePool(DocStreamWriter, s, &bytes, flags, doc->lineStyles.get())) return 0;
  *size += static_cast<int32_t>(bytes);
  bytes = 0;
  if (FillCount(doc) && !WriteFillStylePool(DocStreamWriter, s, &bytes, flags, doc->fillStyles.get())) return 0;
  *size += static_cast<int32_t>(bytes);
  return 1;
}

// Returns how many bytes the tables took, so a caller can go on reading after them, or 0 when a
// record does not fit or cannot be stored. A failure can leave the document with part of the
// tables.
size_t ReadDocTables(ChartDoc* doc, const uint8_t* data, size_t size, const DocTableCounts& c) {
  Image in{data, data + size};
  IndexMap lines(doc, doc), fills(doc, doc), formats(doc, doc);
  // The pools are emptied before reading so that the file's records replace the old styles instead
  // of being merged into them.
  if (doc->lineStyles) LineStylePoolClear(doc->lineStyles.get());
  if (doc->fillStyles) FillStylePoolClear(doc->fillStyles.get());
  if (!ReadPictures(doc, &in, c.pictures, kDocVersion) || !ReadFonts(doc, &in, c.fonts, kDocVersion) ||
      !ReadFormats(doc, &in, c.formats, &formats) || !ReadStyles(doc, &in, c.lines, c.fills, &lines, &fills))
    return 0;
  // References still carry the stored numbers until this point. Each kind is renumbered once,
  // through its own map; a second pass would map numbers that are already new.
  if (c.lines) VisitAllLineStyleRefs(doc, 0, 0, RenumberStyleRef, &lines);
  if (c.fills) VisitAllFillStyleRefs(doc, 0, 0, RenumberStyleRef, &fills);
  if (c.formats) VisitAllNumberFormatRefs(doc, 0, 0, RenumberStyleRef, &formats);
  return static_cast<size_t>(in.p - data);
}

// One set shared by the program, created at the first call. OpenDocumentFile calls its link
// updater when one is set.
DocumentFileSlots& AppDocumentFileSlots() {
  static DocumentFileSlots slots;
  return slots;
}

// Used for counting, memory and file output alike; when counting, the stream may be null. The
// order of the sections is the file format and must match ReadNativeBody. *size grows by what each
// section reports and is meaningful only when the result is 1.
int WriteDocument(DocStream* s, ChartDoc* doc, int32_t* size, int flags, bool include_linked) {
  *size = 0;
  if (!doc) return 0;
  int windows = 0;
  // Collected before the header is built, because the header states both their number and their
  // total length.
  std::string records = WindowRecords(doc, &windows);
  std::string lead = Loaded(IDS_SIG_DOCUMENT).substr(0, kDocSignatureSize);
  char tag[16];
  // Version 300001 becomes -V300001, the form DetectFileType parses back. The signature is cut or
  // padded with zeros to its fixed size so that the tag starts at a known offset.
  std::snprintf(tag, sizeof tag, "-V%06ld", kDocVersion);
  lead.resize(kDocSignatureSize, '\0');
  lead += std::string(tag, kDocVersionSize);
  if (!Put(s, lead, size, flags) || !Put(s, Header(doc, windows, records.size()), size, flags)) {
    if (flags & kStreamFile) WarningId(IDS_NO_DISK_SPACE);
    return 0;
  }
  if (!Put(s, records, size, flags)) return 0;
  for (int i = 0; i < doc->worksheetCount; ++i) {
    int32_t bytes = 0;
    if (!SerializeWorksheet(s, doc->worksheets[i], &bytes, flags, include_linked)) return 0;
    *size += bytes;
  }
  std::string pictures;
  if (!Pictures(doc, &pictures) || !Put(s, pictures, size, flags)) return 0;
  if (!Put(s, Fonts(doc), size, flags)) return 0;
  // The pool writers report their bytes through this variable instead of going through Put, so it
  // is added to the total by hand and cleared between the pools.
  long bytes = 0;
  if (LineCount(doc) && !WriteLineStylePool(DocStreamWriter, s, &bytes, flags, doc->lineStyles.get())) return 0;
  *size += static_cast<int32_t>(bytes);
  bytes = 0;
  if (FillCount(doc) && !WriteFillStylePool(DocStreamWriter, s, &bytes, flags, doc->fillStyles.get())) return 0;
  *size += static_cast<int32_t>(bytes);
  if (!Put(s, Formats(doc), size, flags)) return 0;
  int32_t plots = 0;
  if (!DocWriteFunctionPlots(DocStreamWriter, s, &plots, flags, doc)) return 0;
  *size += plots;
  for (int i = 0; i < DocObjectTotal(doc); ++i) {
    HGLOBAL object = DocGetObject(doc, i);
    // Undo copies live in the same object list but are no part of the document; the header's count
    // leaves them out too.
    if (!object || PageObjIsUndoCopy(object)) continue;
    int32_t bytes = 0;
    if (!WriteObjectRecord(s, object, &bytes, flags)) return 0;
    *size += bytes;
  }
  return 1;
}

// The first pass measures, the second fills a block of that size. Nothing may change the document
// in between. The caller owns the returned block and frees it; after a failure the result is null
// and *size is 0.
HGLOBAL SerializeDocument(ChartDoc* doc, int32_t* size, bool include_linked) {
  *size = 0;
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  int32_t bytes = 0;
  HGLOBAL block = HGLOBAL();
  if (WriteDocument(nullptr, doc, &bytes, kStreamCount, include_linked))
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  bool ok = false;
  if (block) {
    DataLock<uint8_t> b(block);
    DocStream s;
    s.memory = {b.get(), b.get() + bytes};
    int32_t written = 0;
    // StreamWrite reports success even for bytes that do not fit the block, so comparing the two
    // totals is what shows that both passes wrote the same amount.
    ok = b && WriteDocument(&s, doc, &written, kStreamMemory, include_linked) && written == bytes;
  }
  SetCursor(old);
  if (!ok) {
    if (block) GlobalFree(block);
    return HGLOBAL();
  }
  *size = bytes;
  return block;
}

int FreeSpaceMargin(const char* path) {
  // Clearing bit 0x20 makes an ASCII letter upper case, so a: and A: are alike. A path without a
  // drive letter is treated as being on C and gets the larger margin.
  char drive = path && path[0] && path[1] == ':' ? static_cast<char>(path[0] & ~0x20) : 'C';
  return drive == 'A' || drive == 'B' ? 512 : 8192;
}

int HasRoomForFile(const char* path, int32_t size) {
  std::optional<uint64_t> free = win::DiskFreeSpace(path);
  if (!free) return 0;
  const uint64_t needed = uint64_t(size) + FreeSpaceMargin(path);
  if (*free >= needed) return 1;
  // When space is short, the size of the file already at the path counts as room. With 50000 bytes
  // free, a 60000-byte document on C needs 68192; an old file of 20000 raises the room to 70000
  // and the save goes on. The old file is read only in this case.
  std::optional<std::string> host = win::HostPath::ToHost(path ? path : "");
  std::string old;
  return host && win::kernel::ReadWholeFile(*host, &old) && *free + old.size() >= needed;
}

int SaveDocumentFile(ChartDoc* doc, const char* path) {
  // A saved page starts a new history: the undo snapshot and its copies go.
  DiscardChartUndo();
  // The file keeps only the styles and fonts something uses.
  PurgeUnusedLineStyles(doc);
  PurgeUnusedFillStyles(doc);
  PurgeUnusedFonts(doc);
  int32_t size = 0;
  // The complete image exists in memory before the disk is touched, so a document that cannot be
  // serialized leaves the existing file as it was.
  HGLOBAL block = SerializeDocument(doc, &size);
  if (!block) {
    MessageBoxId(HWND(), MB_ICONWARNING, IDS_SAVE_FAILED);
    return 0;
  }
  std::optional<std::string> host = win::HostPath::ToHost(path ? path : "");
  int result = 0;
  // Room is tested first, then access. Each failure has its own message, and all three branches
  // meet at the GlobalFree below.
  if (!HasRoomForFile(path, size)) {
    WarningId(IDS_NO_DISK_SPACE);
  } else if (!host || !win::kernel::CanWriteFileAt(*host)) {
    // A folder that is gone or closed to writing: the file cannot be made.
    MessageBoxId(HWND(), MB_ICONWARNING, IDS_CANNOT_OPEN, path);
  } else {
    DataLock<const char> b(block);
    result = b && win::kernel::ReplaceFileContents(*host, std::string_view(b.get(), static_cast<size_t>(size)));
    if (!result) WarningId(IDS_NO_DISK_SPACE);
  }
  GlobalFree(block);
  return result;
}

// Compares the start of the data with the known signatures. The version stays 0 when the data end
// before the version tag or the tag does not parse, so a caller can know the type and still refuse
// the version.
int DetectFileType(const uint8_t* data, size_t size, long* version, bool from_file) {
  *version = 0;
  if (size < kDocSignatureSize) return kFileTypeUnknown;
  const struct { UINT id; int type; } kSignatures[] = {{IDS_SIG_DOCUMENT, kFileTypeDocument},
                                                      {IDS_SIG_GALLERY, kFileTypeGallery},
                                                      {IDS_SIG_PRESENTATION, kFileTypePresentation},
                                                      {IDS_SIG_OLD_GALLERY, kFileTypePredecessorGallery}};
  for (const auto& sig : kSignatures) {
    if (std::memcmp(data, Loaded(sig.id).c_str(), kDocSignatureSize) != 0) continue;
    if (size < kDocSignatureSize + kDocVersionSize) return sig.type;
    char tag[kDocVersionSize + 1] = {};
    std::memcpy(tag, data + kDocSignatureSize, kDocVersionSize);
    long v = 0;
    if (std::sscanf(tag, "-V%6ld", &v) == 1) *version = v;
    return sig.type;
  }
  // The older chart program's files, never read from memory, start with
  // their version as a double and a heading text.
  if (!from_file) return kFileTypeUnknown;
  double v;
  std::memcpy(&v, data, 8);
  // The doubles are compared exactly because the file holds the same binary values as these
  // constants. The byte after them must be nonzero, meaning that the heading text is not empty.
  // The version is then scaled by 100, so 3.0 is reported as 300.
  if ((v == 1.1 || v == 2.01 || v == 2.1 || v == 2.2 || v == 3.0) && data[8] != 0) {
    *version = static_cast<long>(v * 100);
    return kFileTypeOldChart;
  }
  return kFileTypeUnknown;
}

namespace {

// Reads everything after the signature and version into the document. A failure returns at once
// and leaves what was read so far; clearing it is up to the caller.
int ReadNativeBody(ChartDoc* doc, const uint8_t* data, size_t size, const char* name, long version, bool from_file) {
  Image in{data + kDocSignatureSize + kDocVersionSize, data + size};
  uint8_t converted[kDocHeaderSize];
  const uint8_t* h = in.Take(IsOlderVersion(version) ? kOldDocHeaderSize : kDocHeaderSize);
  if (!h) return Fail(IDS_UNEXPECTED_EOF, name);
  // An older header is converted to the current layout, so the rest of the function needs one set
  // of offsets. The converted copy lives in a local array that h points to until the end.
  if (IsOlderVersion(version)) {
    uint8_t old[kOldDocHeaderSize];
    std::memcpy(old, h, sizeof old);
    ConvertOldHeader(old, converted);
    h = converted;
  }
  const int plots = GetU16(h + kHPlots);
  TakeHeader(h, doc);
  // Checked before any section is read, so impossible page dimensions stop the load early.
  if (!SetupInReach(doc->sheetSetup) || !SetupInReach(doc->pageSetup)) return Fail(IDS_UNEXPECTED_EOF, name);
  if (!SkipBlocks(h, &in) || !ReadWindowRecords(doc, &in, h[kHWindowCount], GetU16(h + kHWindowBytes)))
    return Fail(IDS_UNEXPECTED_EOF, name);
  // The section reader shows its own message.
  if (GetU16(h + kHSheets) > kMaxWorksheets) return Fail(IDS_UNEXPECTED_EOF, name);
  if (!ReadWorksheets(doc, &in, GetU16(h + kHSheets), name, version, from_file)) return 0;
  // Filled while styles and formats are read, and used at the end after the plots and objects,
  // which may hold references, are in the document.
  IndexMap lines(doc, doc), fills(doc, doc), formats(doc, doc);
  if (doc->lineStyles) LineStylePoolClear(doc->lineStyles.get());
  if (doc->fillStyles) FillStylePoolClear(doc->fillStyles.get());
  // Sections have no marks of their own; each starts where the previous one ended. The order of
  // these calls is therefore fixed, and even unused legacy records must be stepped over.
  if (!ReadPictures(doc, &in, GetU16(h + kHPictures), version) || !ReadFonts(doc, &in, GetU16(h + kHFonts), version) ||
      !ReadStyles(doc, &in, GetU16(h + kHLines), GetU16(h + kHFills), &lines, &fills) ||
      !ReadFormats(doc, &in, GetU16(h + kHFormats), &formats) || !SkipLegacyRecords(h, &in, version))
    return Fail(IDS_UNEXPECTED_EOF, name);
  if (plots && !ReadFunctionPlots(doc, &in, plots)) return Fail(IDS_UNEXPECTED_EOF, name);
  if (!ReadObjects(doc, &in, GetU16(h + kHDiscarded), GetU16(h + kHObjects), name, version)) return 0;
  // References now name the merged pool entries; what nothing uses goes.
  if (GetU16(h + kHLines)) {
    // Renumbering has to come before the purge. Until then references hold the file's numbers, and
    // the purge would judge the wrong entries as unused.
    VisitAllLineStyleRefs(doc, 0, 0, RenumberStyleRef, &lines);
    PurgeUnusedLineStyles(doc);
  }
  if (GetU16(h + kHFills)) {
    VisitAllFillStyleRefs(doc, 0, 0, RenumberStyleRef, &fills);
    PurgeUnusedFillStyles(doc);
  }
  if (GetU16(h + kHFormats)) VisitAllNumberFormatRefs(doc, 0, 0, RenumberStyleRef, &formats);
  return 1;
}

}  // namespace

// A fixed list, not a range: 200004 is accepted and 200005 is not. Files with the document
// signature do not come here; they must match kDocVersion exactly.
bool IsPredecessorVersion(long v) {
  return v == 101000 || v == 110000 || v == 110001 || (v >= 200000 && v <= 200004) || v == 300000 || v == 300001;
}

void DropLayerObjects(ChartDoc* doc) {
  // Runs from the end because a deletion moves the later objects down; going forward would skip
  // the one after each deleted object. Layer 0 is kept.
  for (int i = DocObjectTotal(doc) - 1; i >= 0; --i)
    if (PageObjGetLayer(DocGetObject(doc, i)) != 0) DocDeleteObjectAt(doc, i);
}

// Picks the reader by signature and checks the version before any content is read. The document
// should be empty beforehand, and after a 0 it may be partly filled; ReadDocument and
// CloneChartDoc clear it on both occasions.
int ReadNativeDocument(ChartDoc* doc, const uint8_t* data, size_t size, const char* name, bool from_file) {
  long version = 0;
  switch (DetectFileType(data, size, &version, from_file)) {
    case kFileTypeDocument:
      if (version != kDocVersion) return Fail(IDS_INCOMPATIBLE_VERSION, name);
      return ReadNativeBody(doc, data, size, name, version, from_file);
    case kFileTypePresentation:
      if (!IsPredecessorVersion(version)) return Fail(IDS_INCOMPATIBLE_VERSION, name);
      if (!ReadNativeBody(doc, data, size, name, version, from_file)) return 0;
      // Done after the whole body is read, since the objects must be parsed to learn their layer.
      DropLayerObjects(doc);
      return 1;
    case kFileTypeOldChart:
      if (version < kOlderChartVersion) return Fail(IDS_INCOMPATIBLE_VERSION, name);
      return ReadOlderChartImage(data, size, version, doc, name);
    default:
      return Fail(IDS_UNKNOWN_FORMAT, name);
  }
}

namespace {

// The first bytes say whether a file is a document at all, so that another
// file is refused before it is read whole. One that cannot be read here is
// left to the whole read, which says why.
bool MayBeDocument(const char* path) {
  // A null path takes the same way as a file that does not open: the answer is true, and the whole
  // read reports the problem.
  HFILE f = path ? _lopen(path, OF_READ) : HFILE_ERROR;
  if (f == HFILE_ERROR) return true;
  uint8_t head[kDocSignatureSize + kDocVersionSize] = {};
  const UINT got = _lread(f, head, sizeof head);
  _lclose(f);
  long version = 0;
  // Passes on just the bytes really read. An empty or very short file is thus of unknown type and
  // is refused, while a failed read counts as possible.
  return got == HFILE_ERROR || DetectFileType(head, got, &version, true) != kFileTypeUnknown;
}

}  // namespace

int ReadDocument(ChartDoc* doc, const char* path) {
  if (!doc) return 0;
  if (!MayBeDocument(path)) return Fail(IDS_UNKNOWN_FORMAT, path);
  CMemoryFile file(path);
  if (file.failed()) return 0;
  TableGrowthLimit limit(file.size());
  // The old contents go only once the new file is recognised and completely in memory, so an
  // unknown or unreadable file leaves the open document intact. A version refused later leaves it
  // empty.
  DocDeleteContents(doc);
  if (ReadNativeDocument(doc, file.data(), file.size(), path, true)) return 1;
  // A half-read document never remains.
  DocDeleteContents(doc);
  return 0;
}

namespace {

// The name with the native extension in place of the file-name part's own
// (a dot in a folder name is no extension); unchanged when it holds one.
std::string WithNativeExtension(std::string name, bool upper) {
  if (upper)
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // An upper-case copy used just for the search, so .qdx is recognised while the returned name
  // keeps its case unless upper is set.
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (folded.find(kNativeExtension) != std::string::npos) return name;
  size_t part = name.find_last_of("\\:/");
  size_t dot = name.rfind('.');
  // The dot must come after the last separator. In C:\a.b\plot.dat the ending is replaced, giving
  // C:\a.b\plot.QDX; in C:\a.b\plot the one dot belongs to the folder, so nothing is cut and the
  // extension is added.
  if (dot != std::string::npos && (part == std::string::npos || dot > part)) name.resize(dot);
  return name + kNativeExtension;
}

}  // namespace

// Loads the file and, only after success, updates the stored path, the links and the shown title.
// After a failure the path and title keep their old values, though the contents may be gone.
int OpenDocumentFile(const char* path, char* title, ChartDoc* doc) {
  if (!path || !doc) return 0;
  // The path and its terminator must fit the document's field. Testing this first refuses the file
  // before the old contents are deleted.
  if (std::strlen(path) >= sizeof doc->path) {
    MessageBoxId(AppMessageWindows().frame, MB_ICONWARNING, IDS_CANNOT_OPEN, path);
    return 0;
  }
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  ShowStatusId(IDS_LOADING_FILE);
  const int result = ReadDocument(doc, path);
  if (result) {
    // The file keeps its own case for access; only what is shown is upper case.
    std::string name = WithNativeExtension(path, false);
    std::memcpy(doc->path, name.c_str(), std::min(name.size() + 1, sizeof doc->path - 1));
    doc->path[sizeof doc->path - 1] = 0;
    // The updater is optional, and it runs after the new path is in the document.
    if (auto update = AppDocumentFileSlots().update_document_links) update(doc);
    // The title is both input and output, and the buffer must hold at least 256 bytes because its
    // byte 255 is set to 0.
    if (title) {
      std::string shown = WithNativeExtension(title, true);
      std::memcpy(title, shown.c_str(), std::min(shown.size() + 1, size_t(255)));
      title[255] = 0;
    }
  }
  ShowStatusId(0);
  SetCursor(old);
  return result;
}

// Copies by writing the document to memory and reading it back, so the clone gets blocks, pools
// and objects of its own. The caller owns the result, which is null on failure.
ChartDoc* CloneChartDoc(ChartDoc* doc) {
  if (!doc) return nullptr;
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  int32_t size = 0;
  HGLOBAL block;
  if (WriteDocument(nullptr, doc, &size, kStreamCount, true)) {
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    if (!block) NoMemoryMessage();
  }
  ChartDoc* copy = block ? NewChartDoc(nullptr, 0) : nullptr;
  bool ok = false;
  if (copy) {
    // The new document may start with default contents; they are removed so that it holds just
    // what the image brings.
    DocDeleteContents(copy);
    DataLock<uint8_t> b(block);
    DocStream s;
    s.memory = {b.get(), b.get() + size};
    int32_t written = 0;
    // Both passes must write linked data alike, or the sizes would differ and the copy would be
    // refused. The title serves as the name shown in read errors.
    ok = b && WriteDocument(&s, doc, &written, kStreamMemory, true) && written == size &&
         ReadNativeDocument(copy, b.get(), static_cast<size_t>(size), doc->title);
  }
  if (block) GlobalFree(block);
  if (copy && !ok) {
    DocDeleteContents(copy);
    delete copy;
    copy = nullptr;
  }
  // The title is not part of the stored image, so it is copied separately.
  if (copy) std::memcpy(copy->title, doc->title, sizeof copy->title);
  SetCursor(old);
  return copy;
}
