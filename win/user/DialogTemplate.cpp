/*
 * Turns the bytes of a compiled dialog template into a DialogTemplate in a single forward pass:
 * the header first, then as many items as it counts. A bounds-checked cursor does the reading and
 * remembers failure, so the parser reads fields freely and judges the result at the end. Fields
 * must be read in exactly the stored order, because each one's place depends on the lengths before
 * it.
 */
#include "win/user/DialogTemplate.h"

#include "win/user/Dialog.h"

namespace win::user {
namespace {

// Failure sticks: Fail moves the position to the end, so later reads of data fail too and give 0
// or an empty string.
class Reader {
 public:
  explicit Reader(std::span<const BYTE> b) : b_(b) {}
  bool ok() const { return ok_; }
  BYTE Byte() {
    if (pos_ + 1 > b_.size()) return Fail();
    return b_[pos_++];
  }
  WORD Word() {
    if (pos_ + 2 > b_.size()) return Fail();
    WORD w = static_cast<WORD>(b_[pos_] | (b_[pos_ + 1] << 8));
    pos_ += 2;
    return w;
  }
  DWORD Dword() {
    // The low word is read in its own statement because C++ doesn't fix the order in which the
    // operands of | are evaluated.
    DWORD lo = Word();
    return lo | (static_cast<DWORD>(Word()) << 16);
  }
  BYTE Peek() { return pos_ < b_.size() ? b_[pos_] : Fail(); }
  std::string String() {
    std::string s;
    for (;;) {
      BYTE c = Byte();
      if (!ok_ || c == 0) return s;
      s.push_back(static_cast<char>(c));
    }
  }
  void Skip(size_t n) {
    if (pos_ + n > b_.size()) Fail();
    else pos_ += n;
  }

 private:
  BYTE Fail() {
    ok_ = false;
    pos_ = b_.size();
    return 0;
  }
  std::span<const BYTE> b_;
  size_t pos_ = 0;
  bool ok_ = true;
};

const char* PredefinedClass(BYTE code) {
  switch (code) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
  }
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes) {
  Reader r(bytes);
  DialogTemplate t;
  t.style = r.Dword();
  int count = r.Byte();
  t.x = static_cast<int16_t>(r.Word());
  t.y = static_cast<int16_t>(r.Word());
  t.cx = static_cast<int16_t>(r.Word());
  t.cy = static_cast<int16_t>(r.Word());
  // 0xFF announces a number in the next word; anything else begins a string, where a single zero
  // byte means no name.
  if (r.Peek() == 0xFF) {
    r.Byte();
    t.menu_id = r.Word();
  } else {
    t.menu_name = r.String();
  }
  t.class_name = r.String();
  t.caption = r.String();
  // The font fields are in the bytes only with this style; reading them without it would shift
  // everything after.
  if (t.style & DS_SETFONT) {
    t.point_size = r.Word();
    t.face = r.String();
  }
  for (int i = 0; i < count && r.ok(); ++i) {
    DialogItemTemplate it;
    it.x = static_cast<int16_t>(r.Word());
    it.y = static_cast<int16_t>(r.Word());
    it.cx = static_cast<int16_t>(r.Word());
    it.cy = static_cast<int16_t>(r.Word());
    it.id = static_cast<int16_t>(r.Word());
    it.style = r.Dword();
    if (r.Peek() >= 0x80) {
      const char* name = PredefinedClass(r.Byte());
      // An unknown class code rejects the whole template.
      if (!name) return std::nullopt;
      it.class_name = name;
    } else {
      it.class_name = r.String();
    }
    if (r.Peek() == 0xFF) {
      r.Byte();
      it.text_is_id = true;
      it.text_id = r.Word();
    } else {
      it.text = r.String();
    }
    // A length byte ends each item; that many bytes of extra data are passed over.
    r.Skip(r.Byte());
    t.items.push_back(std::move(it));
  }
  if (!r.ok()) return std::nullopt;
  return t;
}

}  // namespace win::user
