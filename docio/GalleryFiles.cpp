/*
 * Builds and reads gallery graph files as byte strings in memory. WriteGalleryGraph joins
 * signature, version tag, information block, packed preview, object parts and tables in that
 * order, and touches the disk and then the index only once all of it is ready. The readers go
 * through ReadGalleryBlock, which checks signature, version and length and leaves two views: the
 * raw bytes in the file's own layout and a block converted to the current one. ReadGalleryInfo
 * uses the converted block, while RewriteGalleryInfo and ReadGalleryPreview work on the raw bytes
 * and so must choose offsets by version.
 */
#include "docio/GalleryFiles.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "base/MessageBox.h"
#include "chart/ChartDoc.h"
#include "docio/DibFiles.h"
#include "docio/DocStream.h"
#include "docio/DocumentFile.h"
#include "docio/GalleryIndex.h"
#include "docio/ObjectRecords.h"
#include "res/oledlg.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"
#include "win/kernel/ReplaceFile.h"

namespace {

// The block is appended straight after this tag, so signature and tag together must fill exactly
// kGalleryInfoAt bytes. The number must equal kDocVersion, or OpenGalleryImage refuses the files
// written here.
constexpr char kVersionTag[] = "-V300001";
// Offsets in the current block.
constexpr int kName = 0, kAuthor = 128, kUsage = 256, kComments = 512, kSample = 1024, kFlags = 1408, kCategory = 1410,
              kAxes = 1412, kCurves = 1414, kLegends = 1416, kPictures = 1420, kFonts = 1422, kFormats = 1424,
              kLines = 1426, kFills = 1428;
// Offsets in the block of files before version 300000.
constexpr int kOldName = 0, kOldUsage = 128, kOldAuthor = 384, kOldComments = 512, kOldSample = 1024,
              kOldCategory = 1152, kOldThreeD = 1153, kOldAxes = 1180, kOldCurves = 1182, kOldSampleSize = 128;

// Low byte first: 300 is stored as 0x2C, 0x01. Bits above the sixteenth are dropped.
void PutU16(uint8_t* at, int v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

// Clearing the whole field first keeps the tail of a longer old text out of the file when
// RewriteGalleryInfo puts a shorter one over it. At most size - 1 characters are copied, so a NUL
// always remains.
void PutText(uint8_t* at, const char* text, size_t size) {
  std::memset(at, 0, size);
  std::memcpy(at, text, strnlen(text, size - 1));
}
// The field's last byte is replaced by a NUL, so a text that fills its field in the file still
// ends inside `out`.
void GetText(char* out, const uint8_t* at, size_t size) {
  std::memcpy(out, at, size - 1);
  out[size - 1] = 0;
}

std::string Loaded(UINT id) {
  char text[64] = "";
  LoadString(HINSTANCE(), id, text, sizeof text);
  return text;
}

// The block is zeroed first because the fields leave gaps, such as byte 1409 and bytes 1430 to
// 1511, which would otherwise carry stack contents into the file.
void MakeGalleryInfoBlock(const GalleryInfo& info, const GalleryGraph& g, const DocTableCounts& t, uint8_t* b) {
  std::memset(b, 0, kGalleryBlockSize);
  PutText(b + kName, info.name, sizeof info.name);
  PutText(b + kAuthor, info.author, sizeof info.author);
  PutText(b + kUsage, info.usage, sizeof info.usage);
  PutText(b + kComments, info.comments, sizeof info.comments);
  PutText(b + kSample, info.sample, sizeof info.sample);
  b[kFlags] = info.threeD ? 1 : 0;
  b[kCategory] = info.category;
  PutU16(b + kAxes, static_cast<int>(g.axes.size()));
  PutU16(b + kCurves, static_cast<int>(g.curves.size()));
  PutU16(b + kLegends, g.legend ? 1 : 0);
  PutU16(b + kPictures, t.pictures);
  PutU16(b + kFonts, t.fonts);
  PutU16(b + kFormats, t.formats);
  PutU16(b + kLines, t.lines);
  PutU16(b + kFills, t.fills);
}

// The old layout has usage before author and keeps category and 3-D flag in neighbouring bytes. Of
// the counts only axes and curves are carried over; legend and table counts stay zero.
void ConvertOldGalleryBlock(const uint8_t* old, uint8_t* b) {
  std::memset(b, 0, kGalleryBlockSize);
  std::memcpy(b + kName, old + kOldName, 128);
  std::memcpy(b + kUsage, old + kOldUsage, 256);
  std::memcpy(b + kAuthor, old + kOldAuthor, 128);
  std::memcpy(b + kComments, old + kOldComments, 512);
  // The old field is 128 bytes and the new one 384, so a name that fills the old field still gets
  // its NUL from the memset.
  std::memcpy(b + kSample, old + kOldSample, kOldSampleSize);
  b[kCategory] = old[kOldCategory];
  b[kFlags] = old[kOldThreeD] ? 1 : 0;
  std::memcpy(b + kAxes, old + kOldAxes, 2);
  std::memcpy(b + kCurves, old + kOldCurves, 2);
}

// The records and tables after the preview, appended to `out`.
bool AppendGraphParts(ChartDoc* doc, const GalleryGraph& g, std::string* out) {
  // This order, graph, axes, curves, legend, is the order of the parts in the file, and the block
  // holds the counts of the last three.
  std::vector<HGLOBAL> objects{g.graph};
  objects.insert(objects.end(), g.axes.begin(), g.axes.end());
  objects.insert(objects.end(), g.curves.begin(), g.curves.end());
  if (g.legend) objects.push_back(g.legend);
  for (HGLOBAL o : objects) {
    int32_t size = 0;
    // Each part is written twice: first without a stream, only to learn its size, then into a
    // buffer of exactly that size.
    if (!WriteObjectKindPart(nullptr, o, &size, kStreamCount) || size < 0) return false;
    std::string part(static_cast<size_t>(size), '\0');
    DocStream s;
    s.memory = {reinterpret_cast<uint8_t*>(part.data()), reinterpret_cast<uint8_t*>(part.data()) + size};
    // An object that counts to zero bytes skips the second pass and adds nothing.
    if (size && !WriteObjectKindPart(&s, o, &size, kStreamMemory)) return false;
    *out += part;
  }
  // The tables take the same two passes and must come after all the objects.
  int32_t size = 0;
  if (!WriteDocTables(nullptr, doc, &size, kStreamCount)) return false;
  std::string tables(static_cast<size_t>(size), '\0');
  DocStream s;
  s.memory = {reinterpret_cast<uint8_t*>(tables.data()), reinterpret_cast<uint8_t*>(tables.data()) + size};
  if (size && !WriteDocTables(&s, doc, &size, kStreamMemory)) return false;
  *out += tables;
  return true;
}

// A null path, or one with no host form, fails like an unreadable file.
bool ReadWhole(const char* path, std::string* out) {
  std::optional<std::string> host = path ? win::HostPath::ToHost(path) : std::nullopt;
  return host && win::kernel::ReadWholeFile(*host, out);
}

bool WriteWhole(const char* path, const std::string& bytes) {
  std::optional<std::string> host = path ? win::HostPath::ToHost(path) : std::nullopt;
  return host && win::kernel::ReplaceFileContents(*host, bytes);
}

}  // namespace

namespace {

// Type and version stay 0 until both signature and version have passed, so a caller never sees
// half a result. With `report` off the same checks fail silently.
int OpenGalleryImage(const uint8_t* data, size_t size, int* type, long* version, bool report) {
  *type = 0;
  *version = 0;
  const std::string current = Loaded(IDS_SIG_GALLERY), older = Loaded(IDS_SIG_OLD_GALLERY);
  const size_t lead = kDocSignatureSize + kDocVersionSize;
  const char* sig = reinterpret_cast<const char*>(data);
  // The length test comes first: it covers the signature compared here and also the version tag
  // copied below. The loaded string must have the full signature length, or memcmp would run past
  // its end.
  const bool is_current =
      size >= lead && current.size() == kDocSignatureSize && std::memcmp(sig, current.data(), kDocSignatureSize) == 0;
  const bool is_older =
      size >= lead && older.size() == kDocSignatureSize && std::memcmp(sig, older.data(), kDocSignatureSize) == 0;
  // The comma operator shows the message and still yields 0.
  if (!is_current && !is_older) return report ? WarningId(IDS_UNKNOWN_FORMAT), 0 : 0;
  // The file's tag has no NUL, so it is copied into a buffer one byte longer before sscanf reads
  // it; "-V300001" gives 300001.
  char tag[kDocVersionSize + 1] = {};
  std::memcpy(tag, data + kDocSignatureSize, kDocVersionSize);
  long v = 0;
  const bool numbered = tag[0] == '-' && tag[1] == 'V' && std::sscanf(tag + 2, "%6ld", &v) == 1;
  // A current signature goes with exactly one version, an older signature with any that
  // IsPredecessorVersion accepts; a mixed pair is refused.
  if (!numbered || (is_current && v != kDocVersion) || (is_older && !IsPredecessorVersion(v)))
    return report ? WarningId(IDS_INCOMPATIBLE_VERSION), 0 : 0;
  *type = is_current ? kFileTypeGallery : kFileTypePredecessorGallery;
  *version = v;
  return 1;
}

}  // namespace

int OpenGalleryStream(const uint8_t* data, size_t size, int* type, long* version) {
  return OpenGalleryImage(data, size, type, version, true);
}

int WriteGalleryGraph(ChartDoc* doc, const char* path, const GalleryInfo& info, const GalleryGraph& g,
                      const char* settings) {
  // Missing arguments fail without a message, unlike the failures further down.
  if (!doc || !path || !g.graph) return 0;
  std::string file = Loaded(IDS_SIG_GALLERY).substr(0, kDocSignatureSize);
  // Pads a short signature with NULs so that the tag begins at kDocSignatureSize, where
  // OpenGalleryImage looks for it.
  file.resize(kDocSignatureSize, '\0');
  file += kVersionTag;
  uint8_t block[kGalleryBlockSize];
  MakeGalleryInfoBlock(info, g, CountDocTables(doc), block);
  file.append(reinterpret_cast<const char*>(block), sizeof block);
  const std::string preview = PackPreviewDib(g.preview);
  // The preview is appended within the argument itself, so it is in place before AppendGraphParts
  // adds the records behind it. An empty preview stops the evaluation before that.
  if (preview.empty() || !AppendGraphParts(doc, g, &(file += preview))) {
    WarningIdString(IDS_NO_DISK_SPACE, path);
    return 0;
  }
  if (!WriteWhole(path, file)) {
    WarningIdString(IDS_CANNOT_OPEN, path);
    return 0;
  }
  // The index comes last, so a failed write leaves no entry for it. Null settings leave the index
  // alone.
  if (settings) AddGalleryIndexEntry(settings, info.category, info.threeD, path, info.sample);
  return 1;
}

int ReadGalleryBlock(const char* path, GalleryFile* out, bool report) {
  if (!ReadWhole(path, &out->bytes)) return report ? WarningIdString(IDS_CANNOT_OPEN, path), 0 : 0;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(out->bytes.data());
  int type = 0;
  if (!OpenGalleryImage(data, out->bytes.size(), &type, &out->version, report)) return 0;
  const bool current = out->version >= kGalleryFirstCurrentVersion;
  // A current file needs 24 + 1512 = 1536 bytes and an older one 24 + 1280 = 1304. The callers
  // index into the block without further length checks, relying on this test.
  const size_t need = kGalleryInfoAt + (current ? kGalleryBlockSize : kOldGalleryBlockSize);
  if (out->bytes.size() < need) return report ? WarningIdString(IDS_UNEXPECTED_EOF, path), 0 : 0;
  if (current)
    std::memcpy(out->block, data + kGalleryInfoAt, kGalleryBlockSize);
  else
    ConvertOldGalleryBlock(data + kGalleryInfoAt, out->block);
  return 1;
}

int ReadGalleryInfo(GalleryInfo* out, const char* path, bool report) {
  GalleryFile file;
  *out = {};
  if (!ReadGalleryBlock(path, &file, report)) return 0;
  const uint8_t* b = file.block;
  GetText(out->name, b + kName, sizeof out->name);
  GetText(out->author, b + kAuthor, sizeof out->author);
  GetText(out->usage, b + kUsage, sizeof out->usage);
  GetText(out->comments, b + kComments, sizeof out->comments);
  GetText(out->sample, b + kSample, sizeof out->sample);
  out->category = b[kCategory];
  // Only the lowest flag bit means 3-D; the others are ignored.
  out->threeD = b[kFlags] & 1;
  return 1;
}

// Patches the bytes in place, so the file keeps its length, version and everything behind the
// block. The sample name and the 3-D flag in `info` are not written.
int RewriteGalleryInfo(const GalleryInfo& info, const char* path) {
  GalleryFile file;
  if (!ReadGalleryBlock(path, &file)) return 0;
  // The text fields of the file's own layout; a file too short for its block
  // was refused above.
  uint8_t* at = reinterpret_cast<uint8_t*>(file.bytes.data()) + kGalleryInfoAt;
  const bool current = file.version >= kGalleryFirstCurrentVersion;
  // These four fields have the same sizes in both layouts (128, 256, 128 and 512 bytes), so only
  // the offsets depend on the version.
  PutText(at + (current ? kName : kOldName), info.name, sizeof info.name);
  PutText(at + (current ? kUsage : kOldUsage), info.usage, sizeof info.usage);
  PutText(at + (current ? kAuthor : kOldAuthor), info.author, sizeof info.author);
  PutText(at + (current ? kComments : kOldComments), info.comments, sizeof info.comments);
  at[current ? kCategory : kOldCategory] = info.category;
  if (!WriteWhole(path, file.bytes)) return WarningIdString(IDS_CANNOT_OPEN, path), 0;
  return 1;
}

HBITMAP ReadGalleryPreview(const char* path) {
  GalleryFile file;
  if (!ReadGalleryBlock(path, &file, false)) return HBITMAP();
  const bool current = file.version >= kGalleryFirstCurrentVersion;
  // The preview follows the block directly: at 1536 in a current file, at 1304 in an older one.
  const size_t at = current ? kGalleryPreviewAt : kGalleryInfoAt + kOldGalleryBlockSize;
  if (file.bytes.size() <= at) return HBITMAP();
  // The block records no preview length, so all the remaining bytes are passed, including the
  // records behind the preview.
  return BitmapFromPackedBytes(reinterpret_cast<const uint8_t*>(file.bytes.data()) + at, file.bytes.size() - at,
                               nullptr);
}
