// Reading and editing the text of a profile (INI) file. Sections and keys
// compare without regard to case (cp1252); the first of duplicate sections or
// keys is the one read and written. Lines that are neither a section, a key
// nor blank (comments among them) are kept as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win::kernel {

std::optional<std::string> ProfileFind(std::string_view text, std::string_view section,
                                       std::string_view key);
// The keys of a section in file order; empty when the section is missing.
std::vector<std::string> ProfileKeys(std::string_view text, std::string_view section);
// The text with key set to value; a null value removes the key, a null key
// removes the whole section. New sections go at the end, new keys after the
// last key of their section. Lines end as the file's first line does (CR LF
// for a new file).
std::string ProfileSet(std::string_view text, std::string_view section, const char* key,
                       const char* value);

}  // namespace win::kernel
