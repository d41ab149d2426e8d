// Playing a metafile: its records drawn on a DC through the GDI calls. The
// bytes are outside input: every size, count and index is checked against the
// record that holds it, and the first record that does not fit ends the play.
#include <algorithm>
#include <cstring>
#include <vector>

#include "win/gdi/Dc.h"
#include "win/gdi/Dib.h"
#include "win/gdi/Meta.h"
#include "win/gdi/MetaPlayer.h"
#include "win/gdi/Objects.h"
#include "win/kernel/Files.h"
#include "win/kernel/Memory.h"

namespace win::gdi::meta {

Player::Player(HDC hdc, const uint8_t* data, size_t size) : hdc_(hdc), data_(data), size_(size) {
  pen_ = GetCurrentObject(hdc, OBJ_PEN);
  brush_ = GetCurrentObject(hdc, OBJ_BRUSH);
  font_ = GetCurrentObject(hdc, OBJ_FONT);
  palette_ = GetCurrentObject(hdc, OBJ_PAL);
  if (Dc* dc = FindDc(hdc)) base_saves_ = static_cast<int>(dc->saved.size());
}

Player::~Player() {
  // Saves the picture left open go, and the objects it made with them.
  if (saves_ > 0) RestoreDC(hdc_, base_saves_ + 1);
  for (HGDIOBJ h : table_)
    if (h) Drop(h);
}

void Player::Drop(HGDIOBJ h) {
  // An object in use gives way to the one the DC had before the picture.
  auto give_way = [&](UINT kind, HGDIOBJ original, int stock) {
    if (GetCurrentObject(hdc_, kind) != h) return;
    if (!SelectObject(hdc_, original)) SelectObject(hdc_, GetStockObject(stock));
  };
  give_way(OBJ_PEN, pen_, BLACK_PEN);
  give_way(OBJ_BRUSH, brush_, WHITE_BRUSH);
  give_way(OBJ_FONT, font_, SYSTEM_FONT);
  if (GetCurrentObject(hdc_, OBJ_PAL) == h) {
    if (!SelectPalette(hdc_, HPALETTE(palette_.value), FALSE))
      SelectPalette(hdc_, HPALETTE(GetStockObject(DEFAULT_PALETTE).value), FALSE);
  }
  DeleteObject(h);
}

bool Player::Header(size_t* first, size_t* end) const {
  if (size_ < kHeaderBytes) return false;
  uint16_t type = Word(data_);
  size_t header = size_t{Word(data_ + 2)} * 2;
  if ((type != kMemoryMetafile && type != kDiskMetafile) || header < kHeaderBytes || header > size_) return false;
  // The stated size, when it is sane, ends the records before any slack.
  size_t stated = size_t{Dword(data_ + 6)} * 2;
  *first = header;
  *end = stated >= header && stated <= size_ ? stated : size_;
  return true;
}

bool Player::Play() {
  size_t at = 0, end = 0;
  if (!Header(&at, &end)) return false;
  table_.assign(Word(data_ + 10), HGDIOBJ());
  while (at + 6 <= end) {
    uint32_t words = Dword(data_ + at);
    uint16_t function = Word(data_ + at + 4);
    if (words < 3 || words > (end - at) / 2) return false;
    if (function == kEof) return true;
    if (!Do(function, data_ + at + 6, words - 3)) return false;
    at += size_t{words} * 2;
  }
  return false;  // no end record
}

int Player::NewSlot() {
  auto it = std::find(table_.begin(), table_.end(), HGDIOBJ());
  return it == table_.end() ? -1 : static_cast<int>(it - table_.begin());
}

void Player::Keep(HGDIOBJ h) {
  if (!h) return;
  int slot = NewSlot();
  if (slot < 0) {
    DeleteObject(h);  // the table is full: the object is not made
    return;
  }
  table_[static_cast<size_t>(slot)] = h;
}

HGDIOBJ Player::At(uint16_t index) const { return index < table_.size() ? table_[index] : HGDIOBJ(); }

bool Player::WithDib(const uint8_t* p, size_t bytes, DibCall call) {
  DibView v;
  size_t header = 0;
  if (!ParseDibHeader(p, bytes, &v, &header)) return false;
  size_t rows = static_cast<size_t>(v.stride) * static_cast<size_t>(v.height);
  if (rows > bytes - header) return false;
  // The header is read through its structure, so it gets an aligned copy.
  std::vector<uint32_t> info((header + 3) / 4 + 1, 0);
  std::memcpy(info.data(), p, header);
  call(reinterpret_cast<const BITMAPINFO*>(info.data()), p + header, v);
  return true;
}

}  // namespace win::gdi::meta

BOOL PlayMetaFile(HDC hdc, HMETAFILE mf) {
  if (!win::gdi::FindDc(hdc)) return FALSE;
  DWORD size = GlobalSize(mf);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(mf));
  if (!p) return FALSE;
  bool ok;
  {
    win::gdi::meta::Player player(hdc, p, size);
    ok = player.Play();
  }
  GlobalUnlock(mf);
  return ok ? TRUE : FALSE;
}
