/*
 * Gives strings reference-counted 16-bit numbers and turns those numbers back into strings. Adding
 * or finding first parses the argument: an integer atom is answered at once, while a name goes
 * through a case-blind map to its number, which indexes a vector of entries. The map and the
 * vector must change together, since an entry in use has exactly one map key. Two independent
 * tables of the same class serve the two sets of exported functions.
 */
#include "win/kernel/Atoms.h"

#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "win/base/Cp1252.h"

namespace {

constexpr unsigned kFirstString = 0xC000;
constexpr size_t kMaxName = 255;

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return win::Cp1252CompareNoCase(a, b) < 0; }
};

class AtomTable {
 public:
  ATOM Add(LPCSTR name) {
    auto key = Parse(name);
    if (!key) return 0;
    if (key->integer) return key->integer;
    auto it = by_name_.find(key->text);
    if (it != by_name_.end()) {
      // A name added again keeps its number and the spelling of its first add; only the count
      // grows.
      ++entries_[it->second - kFirstString].refs;
      return it->second;
    }
    ATOM atom;
    // Fresh numbers go first, 0xC000 to 0xFFFF, and then deleted ones, the longest free first, so
    // a stale atom stays invalid as long as possible.
    if (entries_.size() < 0x10000 - kFirstString) {
      atom = static_cast<ATOM>(kFirstString + entries_.size());
      entries_.emplace_back();
    } else if (!free_.empty()) {
      atom = free_.front();
      free_.pop_front();
    } else {
      return 0;
    }
    entries_[atom - kFirstString] = {key->text, 1};
    by_name_[key->text] = atom;
    return atom;
  }

  ATOM Find(LPCSTR name) const {
    auto key = Parse(name);
    if (!key) return 0;
    if (key->integer) return key->integer;
    auto it = by_name_.find(key->text);
    return it == by_name_.end() ? 0 : it->second;
  }

  ATOM Delete(ATOM atom) {
    if (atom > 0 && atom < kFirstString) return 0;  // integer atoms need no deleting
    Entry* e = Get(atom);
    if (!e) return atom;
    if (--e->refs == 0) {
      // The map key goes first, because resetting the entry clears the name it is looked up by.
      by_name_.erase(e->name);
      *e = Entry{};
      free_.push_back(atom);
    }
    return 0;
  }

  UINT Name(ATOM atom, LPSTR buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    std::string name;
    if (atom > 0 && atom < kFirstString) {
      name = '#';
      name += std::to_string(atom);
    } else if (const Entry* e = const_cast<AtomTable*>(this)->Get(atom)) {
      name = e->name;
    } else {
      buffer[0] = '\0';
      return 0;
    }
    size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return static_cast<UINT>(n);
  }

 private:
  struct Entry {
    std::string name;
    unsigned refs = 0;
  };
  struct Key {
    ATOM integer = 0;
    std::string text;
  };

  // An integer atom, a name to look up, or nothing for a bad argument.
  static std::optional<Key> Parse(LPCSTR name) {
    // MAKEINTATOM passes a number in place of a pointer, so values below 0x10000 must be sorted
    // out before anything reads the string.
    auto value = reinterpret_cast<uintptr_t>(name);
    if (value < 0x10000) {
      if (value == 0 || value >= kFirstString) return std::nullopt;
      return Key{static_cast<ATOM>(value), {}};
    }
    size_t len = std::strlen(name);
    if (len == 0 || len > kMaxName) return std::nullopt;
    if (name[0] == '#' && len > 1) {
      unsigned n = 0;
      size_t i = 1;
      // Stopping once n reaches 0xC000 keeps it from overflowing. "#123" uses every digit and
      // gives 123, "#0" is refused, and "#12a" stops early and falls through to be an ordinary
      // name.
      for (; i < len && name[i] >= '0' && name[i] <= '9' && n < kFirstString; ++i) n = n * 10 + (name[i] - '0');
      if (i == len) return n > 0 && n < kFirstString ? std::optional<Key>(Key{static_cast<ATOM>(n), {}}) : std::nullopt;
    }
    return Key{0, std::string(name, len)};
  }

  // Null for integer atoms, numbers not yet handed out and entries whose count is 0.
  Entry* Get(ATOM atom) {
    if (atom < kFirstString || atom - kFirstString >= entries_.size()) return nullptr;
    Entry& e = entries_[atom - kFirstString];
    return e.refs ? &e : nullptr;
  }

  std::vector<Entry> entries_;
  std::deque<ATOM> free_;
  std::map<std::string, ATOM, NoCase> by_name_;
};

AtomTable& Local() {
  static auto* t = new AtomTable();
  return *t;
}
AtomTable& Global() {
  static auto* t = new AtomTable();
  return *t;
}

}  // namespace

ATOM AddAtom(LPCSTR name) { return Local().Add(name); }
ATOM FindAtom(LPCSTR name) { return Local().Find(name); }
ATOM DeleteAtom(ATOM atom) { return Local().Delete(atom); }
UINT GetAtomName(ATOM atom, LPSTR buffer, int size) { return Local().Name(atom, buffer, size); }

ATOM GlobalAddAtom(LPCSTR name) { return Global().Add(name); }
ATOM GlobalFindAtom(LPCSTR name) { return Global().Find(name); }
ATOM GlobalDeleteAtom(ATOM atom) { return Global().Delete(atom); }
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) { return Global().Name(atom, buffer, size); }
