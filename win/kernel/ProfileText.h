// Reading and editing the text of a profile (INI) file. Sections and keys
// compare without regard to case (cp1252); the first of duplicate sections or
// keys is the one read and written. Lines that are neither a section, a key
// nor blank (comments among them) are kept as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace win::kernel {

// A profile's text read once: its sections by name, and each section's keys
// by name the first time the section is asked for. The text must outlive it.
class ProfileIndex {
 public:
  explicit ProfileIndex(std::string_view text);
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The keys of a section in file order; empty when the section is missing.
  std::vector<std::string> Keys(std::string_view section) const;

 private:
  struct Section {
    size_t begin = 0, end = 0;  // the body's bytes, after the header line
    mutable bool indexed = false;
    mutable std::unordered_map<std::string, std::string_view> values;  // by upper-cased key
  };
  const Section* Lookup(std::string_view section) const;

  std::string_view text_;
  std::unordered_map<std::string, Section> sections_;  // the first of each name, by upper-cased name
};

std::optional<std::string> ProfileFind(std::string_view text, std::string_view section,
                                       std::string_view key);
std::vector<std::string> ProfileKeys(std::string_view text, std::string_view section);
// The text with key set to value; a null value removes the key, a null key
// removes the whole section. New sections go at the end, new keys after the
// last key of their section. Lines end as the file's first line does (CR LF
// for a new file).
std::string ProfileSet(std::string_view text, std::string_view section, const char* key,
                       const char* value);

}  // namespace win::kernel
