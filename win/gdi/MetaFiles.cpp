// Metafile DCs and handles. A memory metafile is the global block of its
// bytes, so the handle is copied, sized and stored as a block.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "win/gdi/MetaRecorder.h"
#include "win/kernel/Files.h"
#include "win/kernel/Memory.h"

using namespace win::gdi;
using namespace win::gdi::meta;

namespace {

struct Open {
  // Owned here, while the DC holds only a plain pointer to it.
  std::unique_ptr<MetaRecorder> recorder;
  std::string file;  // empty: in memory
};

// Keyed by the DC's handle value. The map is allocated once and not destroyed at exit.
std::map<uint16_t, Open>& OpenMetafiles() {
  static auto* open = new std::map<uint16_t, Open>;
  return *open;
}

// Copies the bytes into a new block that the caller owns; a null handle means that allocation or
// locking failed.
HGLOBAL BlockOf(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(size));
  if (!h) return h;
  void* p = GlobalLock(h);
  if (!p) {
    GlobalFree(h);
    return HGLOBAL();
  }
  std::memcpy(p, data, size);
  GlobalUnlock(h);
  return h;
}

bool WriteFile(const std::string& file, const std::vector<uint8_t>& bytes) {
  HFILE f = _lcreat(file.c_str(), 0);
  if (f == HFILE_ERROR) return false;
  bool ok = _lwrite(f, bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
  // The file is closed even after a short write, and a failed close also counts as failure.
  return _lclose(f) == 0 && ok;
}

}  // namespace

HDC CreateMetaFile(LPCSTR file) {
  // The static's initialiser registers the observer on the first call only.
  static const bool observing = (AddDeleteObserver(MetaObjectDeleted), true);
  (void)observing;
  auto dc = std::make_unique<Dc>();
  dc->kind = DcKind::Info;
  dc->caps = DisplayCaps();
  dc->caps.technology = DT_METAFILE;
  // Taken before the move, which leaves dc empty.
  Dc* raw = dc.get();
  HDC h = NewDc(std::move(dc));
  if (!h) return h;
  Open& o = OpenMetafiles()[h.value];
  o.recorder = std::make_unique<MetaRecorder>(h.value);
  o.file = file ? file : "";
  raw->recorder = o.recorder.get();
  return h;
}

HMETAFILE CloseMetaFile(HDC hdc) {
  auto it = OpenMetafiles().find(hdc.value);
  Dc* dc = FindDc(hdc);
  if (it == OpenMetafiles().end()) return HMETAFILE();
  if (!dc || dc->recorder != it->second.recorder.get()) {
    // The DC went without being closed.
    OpenMetafiles().erase(it);
    return HMETAFILE();
  }
  // The entry is moved out before the erase, so the recorder outlives both the map entry and the
  // DC until Finish has run.
  Open o = std::move(it->second);
  OpenMetafiles().erase(it);
  dc->recorder = nullptr;
  DeleteDC(hdc);
  bool disk = !o.file.empty();
  std::vector<uint8_t> bytes = o.recorder->Finish(disk ? kDiskMetafile : kMemoryMetafile);
  if (disk && !WriteFile(o.file, bytes)) return HMETAFILE();
  // A metafile written to disk also yields a memory block, holding the same bytes with the disk
  // type.
  return BlockOf(bytes.data(), bytes.size());
}

BOOL DeleteMetaFile(HMETAFILE mf) {
  if (!mf || !GlobalSize(mf)) return FALSE;
  // GlobalFree answers null on success, hence the inverted result.
  return GlobalFree(mf) ? FALSE : TRUE;
}

HMETAFILE CopyMetaFile(HMETAFILE mf, LPCSTR file) {
  DWORD size = GlobalSize(mf);
  if (!size) return HMETAFILE();
  const void* p = GlobalLock(mf);
  if (!p) return HMETAFILE();
  // Copied while locked, so the source block can be unlocked before any file work.
  std::vector<uint8_t> bytes(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + size);
  GlobalUnlock(mf);
  if (file) {
    // Only the copy's type word changes; the source keeps its own.
    if (bytes.size() >= 2) PutWord(bytes.data(), kDiskMetafile);
    if (!WriteFile(file, bytes)) return HMETAFILE();
  }
  return BlockOf(bytes.data(), bytes.size());
}

HGLOBAL GetMetaFileBits(HMETAFILE mf) { return GlobalSize(mf) ? mf : HGLOBAL(); }

HMETAFILE SetMetaFileBits(HGLOBAL bits) { return GlobalSize(bits) ? bits : HMETAFILE(); }
