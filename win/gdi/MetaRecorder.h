// The recorder behind a metafile DC: it turns the calls made on the DC into
// metafile records and keeps the table of objects the records refer to.
#pragma once

#include <initializer_list>
#include <vector>

#include "win/gdi/Dc.h"
#include "win/gdi/Meta.h"

namespace win::gdi::meta {

class MetaRecorder : public Recorder {
 public:
  explicit MetaRecorder(uint16_t hdc);
  ~MetaRecorder() override;
  MetaRecorder(const MetaRecorder&) = delete;
  MetaRecorder& operator=(const MetaRecorder&) = delete;

  bool Record(Dc& dc, const Call& call) override;
  bool RecordsLines() const override { return true; }

  void Emit(uint16_t function, const RecordBuf& params);
  void Emit(uint16_t function, std::initializer_list<int> words);

  // The table index of an object, writing its creation record first when it
  // has none; -1 when the object cannot be recorded.
  int Slot(const Dc& dc, uint16_t h);
  // A region object in the table, for a record that uses it once.
  int RegionSlot(const Region& region);
  void FreeSlot(int slot);  // and records the deletion
  // The program deletes an object: its slot goes, with a deletion record.
  void Forget(uint16_t h);

  // The finished bytes, with the end record and the header.
  std::vector<uint8_t> Finish(uint16_t type);

  uint16_t hdc() const { return hdc_; }

 private:
  int FreeSlotIndex();

  uint16_t hdc_;
  std::vector<uint8_t> bytes_;
  std::vector<uint16_t> slots_;  // the handle in each slot; 0 free
  size_t most_objects_ = 0;
  uint32_t largest_record_ = 0;
};

// Writes the deletion into every recording that holds the object, and takes
// it out of the metafile DCs that have it selected.
void MetaObjectDeleted(HGDIOBJ object);

// The recorders of the open metafile DCs.
std::vector<MetaRecorder*>& Recorders();

// A packed DIB (header, colour table, bottom-up rows) of a surface rectangle,
// flipped as asked; a monochrome surface gives a 1-bit DIB whose 0 bits are
// `zero` and 1 bits `one`.
std::vector<uint8_t> PackDib(const Surface& s, RECT r, bool flip_x, bool flip_y, COLORREF zero, COLORREF one);

}  // namespace win::gdi::meta
