/*
 * Turns the preprocessed tokens into resources, one statement at a time, until the cursor reaches
 * the end. Statement reads a resource's name and type and hands over to the method for that type,
 * which consumes the rest and adds the result to the script. The methods share one cursor, so each
 * must stop right after its own statement for the next to start correctly. Macro names behind
 * numeric ids are passed to the script as well.
 */
#include "tools/rc/Parser.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rc {

namespace fs = std::filesystem;

void Parser::Run() {
  while (!in_.AtEnd()) Statement();
}

void Parser::Statement() {
  Location where = in_.Where();
  // STRINGTABLE has no name in front of it, so it is tested before Name could take the keyword for
  // one.
  if (in_.AcceptKeyword("STRINGTABLE")) return StringTable();
  size_t start = in_.Position();
  // Copied now, because Name moves the cursor past this token. The macro stands for the id only if
  // the id was that single number: in FOO + 1 three tokens are consumed and the name is dropped.
  std::string macro = in_.Peek().macro;
  ResourceName id = Name();
  if (in_.Position() != start + 1 || id.IsName()) macro.clear();
  const Token& type = in_.Peek();
  if (type.kind == TokenKind::Identifier) {
    static constexpr struct {
      const char* keyword;
      uint16_t type;
    } kTypes[] = {{"DIALOG", kDialog}, {"MENU", kMenu}, {"ACCELERATORS", kAccelerator}, {"RCDATA", kRcData},
                  {"BITMAP", kBitmap}, {"CURSOR", kGroupCursor}, {"ICON", kGroupIcon}};
    for (const auto& t : kTypes) {
      if (!type.IsKeyword(t.keyword)) continue;
      in_.Next();
      if (!macro.empty()) script_.NoteIdName(t.type, id.number, macro, where);
      switch (t.type) {
        case kDialog: return Dialog(id, where);
        case kMenu: return Menu(id, where);
        case kAccelerator: return Accelerators(id, where);
        case kRcData: return RcData(id, where);
        // BITMAP, CURSOR and ICON end up here, as their data comes from a file.
        default: return FileResource(t.type, id, where);
      }
    }
  }
  Fail(type.where, "unknown resource type " + Describe(type));
}

ResourceName Parser::Name() {
  const Token& t = in_.Peek();
  if (t.kind == TokenKind::Identifier || t.kind == TokenKind::String) {
    // Names compare without regard to case; they are kept in upper case.
    std::string name = in_.Next().text;
    if (name.empty()) Fail(t.where, "empty resource name");
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ResourceName{0, name};
  }
  // Numeric ids start at 1, so the 0 stored with a textual name is never a numeric id.
  return ResourceName{static_cast<uint16_t>(Number(1, 65535, "a resource id")), {}};
}

// Evaluates a whole expression in 64 bits and checks the range before callers narrow the result,
// so a value too large for 16 bits is reported and not cut off.
int64_t Parser::Number(int64_t min, int64_t max, const char* what) {
  Location where = in_.Where();
  int64_t v = ParseExpression(in_);
  if (v < min || v > max) {
    Fail(where, std::string(what) + " must be from " + std::to_string(min) + " to " + std::to_string(max) +
                    ", not " + std::to_string(v));
  }
  return v;
}

int16_t Parser::Coordinate() { return static_cast<int16_t>(Number(-32768, 32767, "a dialog coordinate")); }

void Parser::SkipMemoryOptions() {
  static constexpr const char* kOptions[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE",
                                             "DISCARDABLE", "PURE", "IMPURE"};
  // A pass accepts at most one option, and the loop ends with the first pass that finds none;
  // options can thus come in any order and be repeated.
  for (bool again = true; again;) {
    again = false;
    for (const char* o : kOptions) again = again || in_.AcceptKeyword(o);
  }
}

void Parser::Open() {
  if (in_.AcceptKeyword("BEGIN") || in_.Accept("{")) return;
  Fail(in_.Where(), "expected BEGIN, found " + Describe(in_.Peek()));
}

bool Parser::AcceptClose() { return in_.AcceptKeyword("END") || in_.Accept("}"); }

void Parser::StringTable() {
  SkipMemoryOptions();
  Open();
  while (!AcceptClose()) {
    Location where = in_.Where();
    size_t start = in_.Position();
    std::string macro = in_.Peek().macro;
    auto id = static_cast<uint16_t>(Number(0, 65535, "a string id"));
    if (!macro.empty() && in_.Position() == start + 1) script_.NoteIdName(kString, id, macro, where);
    // The comma between id and text is optional.
    in_.Accept(",");
    std::string text = in_.ExpectString("the text of the string").text;
    script_.AddString(id, std::move(text), where);
  }
}

// Words are 16-bit little-endian; strings are their bytes, with no terminator unless
// the script writes one ("\0").
void Parser::RcData(const ResourceName& id, const Location& where) {
  SkipMemoryOptions();
  Open();
  ByteWriter w;
  while (!AcceptClose()) {
    if (in_.Peek().kind == TokenKind::String) {
      w.Bytes(in_.Next().text);
    } else {
      // The range covers signed and unsigned words: -1 and 65535 both become 0xFFFF.
      w.Word(static_cast<uint16_t>(Number(-32768, 65535, "an RCDATA word")));
    }
    // A comma is required between items and allowed after the last, since the loop looks for the
    // close again after it.
    if (!in_.PeekKeyword("END") && !in_.PeekIs("}")) in_.Expect(",");
  }
  script_.Add(Resource{kRcData, id, std::move(w.bytes()), where});
}

void Parser::FileResource(uint16_t type, const ResourceName& id, const Location& where) {
  SkipMemoryOptions();
  // The token's own location gives the folder to search and the place for file errors. An absolute
  // name replaces that folder when the paths are joined.
  const Token& name = in_.ExpectString("a file name");
  // Paths are relative to the script that names them.
  fs::path path = (fs::path(name.where.file).parent_path() / name.text).lexically_normal();
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail(name.where, "cannot open \"" + path.string() + "\"");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  script_.files_read.push_back(path.string());
  if (type == kBitmap) {
    script_.Add(Resource{kBitmap, id, BitmapFileToDib(bytes, name.where), where});
  } else {
    // One icon or cursor file yields several resources, so AddIconFile adds them to the script
    // itself.
    AddIconFile(script_, type, id, bytes, name.where);
  }
}

}  // namespace rc
