// What a script compiles to: resources of the platform's types with their bytes in
// the 16-bit binary formats, and the strings that become string-table blocks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/rc/Diagnostics.h"

namespace rc {

// The platform's resource type numbers.
enum ResourceType : uint16_t {
  kCursor = 1,
  kBitmap = 2,
  kIcon = 3,
  kMenu = 4,
  kDialog = 5,
  kString = 6,
  kAccelerator = 9,
  kRcData = 10,
  kGroupCursor = 12,
  kGroupIcon = 14,
};

const char* TypeKeyword(uint16_t type);

// A resource is named by a number (1 to 65535) or by an upper-case name.
struct ResourceName {
  uint16_t number = 0;
  std::string name;

  bool IsName() const { return !name.empty(); }
  std::string Describe() const { return IsName() ? name : std::to_string(number); }
  friend bool operator<(const ResourceName& a, const ResourceName& b) {
    if (a.IsName() != b.IsName()) return !a.IsName();
    return a.IsName() ? a.name < b.name : a.number < b.number;
  }
};

struct Resource {
  uint16_t type = 0;
  ResourceName id;
  std::vector<uint8_t> bytes;
  Location where;
};

// Little-endian output of the binary formats.
class ByteWriter {
 public:
  void Byte(unsigned v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void Word(unsigned v) { Byte(v & 0xFF), Byte((v >> 8) & 0xFF); }
  void Dword(uint32_t v) { Word(v & 0xFFFF), Word(v >> 16); }
  void Bytes(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  void Bytes(const uint8_t* p, size_t n) { bytes_.insert(bytes_.end(), p, p + n); }
  // A NUL-terminated text.
  void Text(const std::string& s) { Bytes(s), Byte(0); }
  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

class Script {
 public:
  // Refuses a second resource of the same type and id.
  void Add(Resource resource);
  void AddString(uint16_t id, std::string text, const Location& where);
  // An id the script wrote as one macro: a resource's type (kString for a
  // string), its number and the macro's name.
  struct NamedId {
    uint16_t type;
    uint16_t number;
    std::string macro;
    Location where;
  };
  void NoteIdName(uint16_t type, uint16_t number, std::string macro, const Location& where) {
    named_ids_.push_back({type, number, std::move(macro), where});
  }
  const std::vector<NamedId>& named_ids() const { return named_ids_; }

  // Ids for the images of icon and cursor files, one sequence per type.
  uint16_t NextImageId(uint16_t type, const Location& where);

  // Every resource, string-table blocks included, ordered by type and id.
  std::vector<Resource> Finish() const;

  // Image files read, for the build's dependency list.
  std::vector<std::string> files_read;

 private:
  struct Text {
    std::string bytes;
    Location where;
  };
  std::map<std::pair<uint16_t, ResourceName>, Resource> resources_;
  std::map<uint16_t, Text> strings_;
  std::map<uint16_t, uint16_t> next_image_;
  std::vector<NamedId> named_ids_;
};

}  // namespace rc
