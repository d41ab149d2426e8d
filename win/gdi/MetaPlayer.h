// The metafile player's state: the DC, the object table and the saves the
// picture made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "win/gdi.h"
#include "win/gdi/Dib.h"
#include "win/gdi/Meta.h"

namespace win::gdi::meta {

// The parameter words of one record.
struct Params {
  const uint8_t* p;
  size_t n;  // words
  int16_t S(size_t i) const { return static_cast<int16_t>(Word(p + 2 * i)); }
  uint16_t U(size_t i) const { return Word(p + 2 * i); }
  uint32_t D(size_t i) const { return Dword(p + 2 * i); }
  bool Has(size_t words) const { return n >= words; }
  const uint8_t* Bytes(size_t from) const { return p + 2 * from; }
  size_t BytesFrom(size_t from) const { return from < n ? 2 * (n - from) : 0; }
};

class Player {
 public:
  Player(HDC hdc, const uint8_t* data, size_t size);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // FALSE when a record does not fit its bytes (what came before is drawn).
  bool Play();

 private:
  using DibCall = std::function<void(const BITMAPINFO*, const uint8_t* bits, const DibView&)>;

  bool Header(size_t* first, size_t* end) const;
  // One record; false when its parameters do not fit it.
  bool Do(uint16_t function, const uint8_t* p, size_t words);
  bool SaveState();
  bool RestoreState(const Params& q);
  bool SelectObjectAt(const Params& q);
  bool SelectPaletteAt(const Params& q);
  bool SelectClipAt(const Params& q);
  bool DeleteFromTable(const Params& q);
  bool PaintRegion(uint16_t function, const Params& q);
  bool ChangePalette(uint16_t function, const Params& q);
  bool DoObject(uint16_t function, const uint8_t* p, size_t words);
  bool DoBitmap(uint16_t function, const uint8_t* p, size_t words);
  bool DoRegion(const uint8_t* p, size_t words);
  bool WithDib(const uint8_t* p, size_t bytes, DibCall call);

  int NewSlot();
  void Keep(HGDIOBJ h);
  HGDIOBJ At(uint16_t index) const;
  void Drop(HGDIOBJ h);

  HDC hdc_;
  const uint8_t* data_;
  size_t size_;
  std::vector<HGDIOBJ> table_;
  HGDIOBJ pen_, brush_, font_, palette_;
  int base_saves_ = 0;
  int saves_ = 0;
};

}  // namespace win::gdi::meta
