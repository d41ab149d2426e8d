/*
 * Gathers resources and strings in ordered maps while a script is read, then turns them into one
 * sorted list. Strings are kept by id until Finish packs them into string-table blocks beside the
 * other resources. Finish works on a copy of the resource map and leaves the members as they were.
 */
#include "tools/rc/Script.h"

namespace rc {

const char* TypeKeyword(uint16_t type) {
  switch (type) {
    case kCursor: return "CURSOR image";
    case kBitmap: return "BITMAP";
    case kIcon: return "ICON image";
    case kMenu: return "MENU";
    case kDialog: return "DIALOG";
    case kString: return "STRINGTABLE block";
    case kAccelerator: return "ACCELERATORS";
    case kRcData: return "RCDATA";
    case kGroupCursor: return "CURSOR";
    case kGroupIcon: return "ICON";
  }
  return "resource";
}

static std::string Where(const Location& l) { return l.file + ":" + std::to_string(l.line); }

void Script::Add(Resource resource) {
  // The key holds copies of the type and id, so it stays valid when the resource itself is moved
  // into the map.
  auto key = std::make_pair(resource.type, resource.id);
  auto it = resources_.find(key);
  if (it != resources_.end()) {
    Fail(resource.where, std::string(TypeKeyword(resource.type)) + " " + resource.id.Describe() +
                             " is already defined at " + Where(it->second.where));
  }
  resources_.emplace(key, std::move(resource));
}

void Script::AddString(uint16_t id, std::string text, const Location& where) {
  // The 16-bit string table stores each length in one byte.
  if (text.size() > 255) Fail(where, "string " + std::to_string(id) + " is longer than 255 characters");
  auto it = strings_.find(id);
  if (it != strings_.end()) {
    Fail(where, "string " + std::to_string(id) + " is already defined at " + Where(it->second.where));
  }
  strings_.emplace(id, Text{std::move(text), where});
}

// A type's counter starts at 0 when first looked up and is raised before use, so ids run from 1 to
// 65535. Testing for 0xFFFF first keeps the counter from wrapping to 0.
uint16_t Script::NextImageId(uint16_t type, const Location& where) {
  uint16_t& next = next_image_[type];
  if (next == 0xFFFF) Fail(where, "too many icon or cursor images");
  return ++next;
}

std::vector<Resource> Script::Finish() const {
  std::map<std::pair<uint16_t, ResourceName>, Resource> all = resources_;
  // Strings go in blocks of 16: block n (named n + 1) holds ids 16n to 16n + 15, each
  // as a length byte and its characters, with no terminator; a missing one is length 0.
  for (auto it = strings_.begin(); it != strings_.end();) {
    // Id 35 falls in block 2 (35 >> 4) at place 3, and the block is named 3.
    unsigned block = it->first >> 4;
    ByteWriter w;
    for (unsigned i = 0; i < 16; ++i) {
      auto s = strings_.find(static_cast<uint16_t>(block * 16 + i));
      if (s == strings_.end()) {
        w.Byte(0);
      } else {
        // AddString's limit of 255 makes the length fit its byte.
        w.Byte(static_cast<unsigned>(s->second.bytes.size()));
        w.Bytes(s->second.bytes);
      }
    }
    Resource r{kString, ResourceName{static_cast<uint16_t>(block + 1), {}}, std::move(w.bytes()), it->second.where};
    all.emplace(std::make_pair(r.type, r.id), std::move(r));
    while (it != strings_.end() && (it->first >> 4) == block) ++it;
  }
  std::vector<Resource> out;
  // The map's order puts numbered ids before named ones within a type.
  for (auto& [key, r] : all) out.push_back(r);
  return out;
}

}  // namespace rc
