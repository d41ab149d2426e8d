/*
 * Reads and edits profile text, made of bracketed section lines with key=value lines below them.
 * For reading, ProfileIndex notes in one pass where each section's body lies, and parses the keys
 * of a body when Find first asks for that section. For editing, ProfileSet splits the text into
 * lines and answers a new text, copying the bytes around the edit as they were. Both sides use
 * SectionOf and KeyOf, so they agree on what a header and a key are, and both take the first
 * section of a name, ignoring case.
 */
#include "win/kernel/ProfileText.h"

#include "win/base/Cp1252.h"

namespace win::kernel {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

struct Line {
  size_t begin = 0, end = 0;  // of the line's bytes, without its line end
  size_t next = 0;            // where the following line starts
};

// "a\r\nb" gives {0, 1, 3} and {3, 4, 4}: next equals end only for a last line without a line end.
// A final newline adds no empty line after it, and empty text gives no lines.
std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t nl = text.find('\n', i);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
    if (end > i && text[end - 1] == '\r') --end;
    lines.push_back({i, end, next});
    i = next;
  }
  return lines;
}

// The section a line opens, if it is a section line.
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  size_t close = line.find(']');
  // An unclosed header runs to the end of its line, so "[Fonts" still opens Fonts.
  if (close == std::string_view::npos) close = line.size();
  return Trim(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key, value;
};

std::optional<KeyLine> KeyOf(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  // The first '=' splits, so "a=b=c" has the value "b=c". A ';' after the value stays part of it.
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

bool Same(std::string_view a, std::string_view b) { return Cp1252CompareNoCase(a, b) == 0; }

// Index range [first, last) of the body lines of the first section named so;
// first is npos when there is none.
std::pair<size_t, size_t> FindSection(const std::vector<Line>& lines, std::string_view text,
                                      std::string_view section) {
  size_t first = std::string_view::npos;
  for (size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionOf(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (!name) continue;
    // Any following header ends the body, even one that repeats the name. The header itself is
    // line first - 1, which ProfileSet relies on.
    if (first != std::string_view::npos) return {first, i};
    if (Same(*name, Trim(section))) first = i + 1;
  }
  return {first, lines.size()};
}

std::string_view LineText(std::string_view text, const Line& l) { return text.substr(l.begin, l.end - l.begin); }

// Makes the map keys, so that lookups ignore case; the caller trims first.
std::string Folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(Cp1252Upper(static_cast<uint8_t>(c)));
  return out;
}

// Calls `f` for each key line of a section's body, in order.
template <typename F>
void EachKey(std::string_view body, F f) {
  for (size_t i = 0; i < body.size();) {
    size_t nl = body.find('\n', i);
    size_t end = nl == std::string_view::npos ? body.size() : nl;
    if (auto kl = KeyOf(body.substr(i, end - i))) f(*kl);
    i = nl == std::string_view::npos ? body.size() : nl + 1;
  }
}

}  // namespace

ProfileIndex::ProfileIndex(std::string_view text) : text_(text) {
  Section* open = nullptr;
  bool opened_here = false;
  for (size_t i = 0; i < text.size();) {
    size_t nl = text.find('\n', i);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
    if (auto name = SectionOf(text.substr(i, end - i))) {
      // In "[a]\nx=1\n[b]\n[A]\ny=2\n" section a gets bytes [4, 8). The later [A] finds that entry
      // and leaves its range alone, so y is not found.
      if (open && opened_here) open->end = i;
      auto [it, fresh] = sections_.try_emplace(Folded(*name));
      open = &it->second;
      opened_here = fresh;  // a later duplicate is never read
      if (fresh) open->begin = open->end = next;
    }
    i = next;
  }
  if (open && opened_here) open->end = text.size();
}

const ProfileIndex::Section* ProfileIndex::Lookup(std::string_view section) const {
  auto it = sections_.find(Folded(Trim(section)));
  if (it == sections_.end()) return nullptr;
  const Section& s = it->second;
  if (!s.indexed) {
    s.indexed = true;
    // try_emplace keeps the first of several equal keys, the same one that ProfileSet edits.
    EachKey(text_.substr(s.begin, s.end - s.begin), [&](const KeyLine& kl) { s.values.try_emplace(Folded(kl.key), kl.value); });
  }
  return &s;
}

std::optional<std::string> ProfileIndex::Find(std::string_view section, std::string_view key) const {
  const Section* s = Lookup(section);
  if (!s) return std::nullopt;
  auto it = s->values.find(Folded(Trim(key)));
  if (it == s->values.end()) return std::nullopt;
  return std::string(it->second);
}

// Walks the body instead of the parsed values, so keys come in file order, in their own spelling
// and with repeats.
std::vector<std::string> ProfileIndex::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  auto it = sections_.find(Folded(Trim(section)));
  if (it == sections_.end()) return keys;
  const Section& s = it->second;
  EachKey(text_.substr(s.begin, s.end - s.begin), [&](const KeyLine& kl) { keys.emplace_back(kl.key); });
  return keys;
}

std::optional<std::string> ProfileFind(std::string_view text, std::string_view section,
                                       std::string_view key) {
  return ProfileIndex(text).Find(section, key);
}

std::vector<std::string> ProfileKeys(std::string_view text, std::string_view section) {
  return ProfileIndex(text).Keys(section);
}

std::string ProfileSet(std::string_view text, std::string_view section, const char* key,
                       const char* value) {
  auto lines = Lines(text);
  std::string eol = "\r\n";
  // Line ends follow the first line. Its end stops before a '\r', so a '\n' right there means bare
  // newlines; empty text or a lone unended line gets "\r\n".
  if (!lines.empty() && lines[0].next > lines[0].end && text[lines[0].end] == '\n') eol = "\n";
  auto [first, last] = FindSection(lines, text, section);
  std::string out;
  if (first == std::string_view::npos) {
    // Nothing to delete. The unchanged text lets ProfileFile::Set see that an existing file needs
    // no write.
    if (!key || !value) return std::string(text);
    out = text;
    // Finish an unended last line first, then leave a blank line before the new header:
    // "[a]\r\nx=1" continues with "\r\n\r\n[b]".
    if (!out.empty() && out.back() != '\n') out += eol;
    if (!lines.empty() && !Trim(LineText(text, lines.back())).empty()) out += eol;
    out += "[" + std::string(Trim(section)) + "]" + eol + key + "=" + value + eol;
    return out;
  }
  if (!key) {
    // The header line, the body and the blank line that separated it go.
    size_t from = lines[first - 1].begin;
    size_t to = last < lines.size() ? lines[last].begin : text.size();
    return std::string(text.substr(0, from)) + std::string(text.substr(to));
  }
  size_t after = first;  // the line a new key goes before
  for (size_t i = first; i < last; ++i) {
    std::string_view lt = LineText(text, lines[i]);
    auto kl = KeyOf(lt);
    if (kl && Same(kl->key, Trim(key))) {
      out = text.substr(0, lines[i].begin);
      if (value) {
        // The key keeps the file's spelling, while spaces around it and the '=' go. Copying on
        // from the line's end keeps its own line end.
        out += std::string(kl->key) + "=" + value;
        out += text.substr(lines[i].end);
      } else {
        // Copying from the next line drops the deleted line together with its line end.
        out += text.substr(lines[i].next);
      }
      return out;
    }
    // Comments count as well as keys, so a new key lands after the last line with text and before
    // the blank lines that separate the next section.
    if (!Trim(lt).empty()) after = i + 1;
  }
  if (!value) return std::string(text);
  size_t at = after < lines.size() ? lines[after].begin : text.size();
  out = text.substr(0, at);
  // Needed when the section's last line ends the text without a newline; otherwise the new key
  // would join that line.
  if (!out.empty() && out.back() != '\n') out += eol;
  out += std::string(key) + "=" + value + eol;
  out += text.substr(at);
  return out;
}

}  // namespace win::kernel
