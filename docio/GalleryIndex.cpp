/*
 * Keeps the lists of gallery files in the settings file. ReadGalleryIndex and WriteGalleryIndex
 * both walk the file line by line, using SectionOf and IsGraphKey to decide where a section starts
 * and what counts as an entry, so a change to either helper affects both. AddGalleryIndexEntry
 * adds a single line through the profile functions instead. Throughout, a section number is
 * category * 2, plus 1 for 3-D.
 */
#include "docio/GalleryIndex.h"

#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/MessageBox.h"
#include "win/base/Cp1252.h"
#include "win/kernel.h"
#include "win/kernel/HostPath.h"
#include "win/kernel/ReplaceFile.h"

namespace {

// The order is fixed by that numbering: index 5 is category 2 with 3-D, "STATISTICAL,3D". The
// comma is part of the section's name.
constexpr const char* kSections[2 * kGalleryCategories] = {"BUSINESS,2D",  "BUSINESS,3D",    "TECHNICAL,2D",
                                                           "TECHNICAL,3D", "STATISTICAL,2D", "STATISTICAL,3D",
                                                           "CUSTOM,2D",    "CUSTOM,3D"};
constexpr size_t kMaxValue = 255;

// The section a "[name]" line opens: 0-7, -1 for another, -2 for no header.
int SectionOf(const std::string& line) {
  // The bracket must be the line's first character. Callers rely on -2 differing from -1: a plain
  // line stays in the current section, while an unknown header ends it.
  if (line.empty() || line[0] != '[') return -2;
  const size_t end = line.find(']');
  // A header without its closing bracket takes the rest of the line as its name.
  const std::string name = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  for (int i = 0; i < 2 * kGalleryCategories; ++i)
    if (win::Cp1252CompareNoCase(name, kSections[i]) == 0) return i;
  return -1;
}

// What stands between the word and the equals sign is not checked, so "Graph=a" counts just as
// "Graph12=a" does.
bool IsGraphKey(const std::string& line) {
  return line.size() > 5 && win::Cp1252CompareNoCase(std::string_view(line).substr(0, 5), "Graph") == 0 &&
         line.find('=') != std::string::npos;
}

// The file's lines, each without its line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end;
    // CR LF, a lone CR and a lone LF each end one line. Blank lines come out as empty strings, so
    // the writer can keep them: "a\r\n\r\nb" gives "a", "" and "b".
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return out;
}

// Only a regular file counts; a directory of that name does not.
bool FileExists(const std::string& dos) {
  std::optional<std::string> host = win::HostPath::ToHost(dos);
  struct stat st;
  return host && ::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Numbers restart at 1 in each section and follow list order, whatever numbers the file had
// before. A section without entries gives an empty string, which WriteGalleryIndex uses as its
// test; otherwise a blank line closes the entries.
std::string EntryLines(const GalleryList& list, int section) {
  std::string out;
  int n = 0;
  for (const GalleryEntry& e : list)
    if (e.category * 2 + (e.threeD ? 1 : 0) == section)
      out += "Graph" + std::to_string(++n) + "=" + e.path + "," + e.sample + "\r\n";
  return n ? out + "\r\n" : out;
}

}  // namespace

const char* GallerySectionName(int category, int threeD) {
  if (category < 0 || category >= kGalleryCategories) return nullptr;
  return kSections[category * 2 + (threeD ? 1 : 0)];
}

// Entries are appended; what `list` already holds stays.
bool ReadGalleryIndex(const char* settings, GalleryList* list) {
  std::optional<std::string> host = settings ? win::HostPath::ToHost(settings) : std::nullopt;
  std::string text;
  if (!host || !win::kernel::ReadWholeFile(*host, &text)) return false;
  // Lines before the first header belong to no section and are passed over.
  int section = -1;
  for (const std::string& line : Lines(text)) {
    if (const int s = SectionOf(line); s != -2) {
      section = s;
      continue;
    }
    if (section < 0 || !IsGraphKey(line)) continue;
    const std::string value = line.substr(line.find('=') + 1, kMaxValue);
    // The path ends at the first comma, and any later ones belong to the sample. Without a comma
    // the whole value is the path and the sample is empty.
    const size_t comma = value.find(',');
    GalleryEntry e;
    e.category = static_cast<uint8_t>(section / 2);
    e.threeD = static_cast<uint8_t>(section % 2);
    e.path = value.substr(0, comma);
    e.sample = comma == std::string::npos ? std::string() : value.substr(comma + 1);
    // An entry whose file is missing is dropped here, so writing this list back also removes its
    // line from the settings file.
    if (FileExists(e.path)) list->push_back(std::move(e));
  }
  return true;
}

bool WriteGalleryIndex(const char* settings, const GalleryList& list) {
  std::optional<std::string> host = settings ? win::HostPath::ToHost(settings) : std::nullopt;
  std::string text;
  if (host) win::kernel::ReadWholeFile(*host, &text);
  std::string out;
  bool written[2 * kGalleryCategories] = {};
  int section = -1;
  // Called at each header and once after the last line, because only then is it known that the
  // section had no entry lines to replace.
  auto close_section = [&] {
    // A section that had no lines yet gets them at its end.
    if (section >= 0 && !written[section]) out += EntryLines(list, section);
    if (section >= 0) written[section] = true;
  };
  bool skipping = false;
  for (const std::string& line : Lines(text)) {
    if (const int s = SectionOf(line); s != -2) {
      close_section();
      section = s;
      skipping = false;
      out += line + "\r\n";
      continue;
    }
    if (skipping) continue;
    if (section >= 0 && IsGraphKey(line)) {
      // The old lines, from the first key to the section's end, make way.
      out += EntryLines(list, section);
      written[section] = true;
      skipping = true;
      continue;
    }
    // Whatever ended the line before, it is written with CR LF.
    out += line + "\r\n";
  }
  close_section();
  // An entry moved to a category the file has no section for keeps its line.
  for (int s = 0; s < 2 * kGalleryCategories; ++s)
    if (!written[s] && !EntryLines(list, s).empty())
      out += std::string("[") + kSections[s] + "]\r\n" + EntryLines(list, s);
  // A null or unmappable path ends here too, with the same message.
  if (!host || !win::kernel::ReplaceFileContents(*host, out)) {
    WarningIdString(IDS_CANNOT_OPEN, settings ? settings : "");
    return false;
  }
  return true;
}

void AddGalleryIndexEntry(const char* settings, int category, int threeD, const char* path, const char* sample) {
  const char* section = GallerySectionName(category, threeD);
  if (!section || !path) return;
  // Paths keep their case: on this system two spellings are two files.
  const std::string value = std::string(path) + "," + (sample ? sample : "");
  // Tries Graph1, Graph2 and so on, until it meets the same value or a key with no value, so a gap
  // in the numbers is filled first.
  for (int n = 1;; ++n) {
    const std::string key = "Graph" + std::to_string(n);
    char got[kMaxValue + 1] = "";
    GetPrivateProfileString(section, key.c_str(), "", got, sizeof got, settings);
    // The whole value is compared, so the same path with another sample file gets its own line.
    if (value == got) return;
    if (!got[0]) {
      WritePrivateProfileString(section, key.c_str(), value.c_str(), settings);
      return;
    }
  }
}
