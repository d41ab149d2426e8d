// ACCELERATORS in the 16-bit form: entries of BYTE flags, WORD key, WORD command id;
// the last entry carries 0x80.
#include <cctype>

#include "tools/rc/Parser.h"

namespace rc {

namespace {

constexpr unsigned FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10,
                   kLastEntry = 0x80;

}  // namespace

// Each entry is checked as a whole once its options are read, then appended to one buffer; the end
// mark goes in after the loop, because no entry knows it is the last one.
void Parser::Accelerators(const ResourceName& id, const Location& where) {
  SkipMemoryOptions();
  Open();
  ByteWriter w;
  size_t last = 0;
  while (!AcceptClose()) {
    // The key: a string of one character, "^X" for Ctrl+X as a character, or a number.
    Location key_where = in_.Where();
    // The text is kept beside the key because VIRTKEY, which changes how a character is read,
    // comes only after the key and the command.
    std::string key_text;
    bool from_string = in_.Peek().kind == TokenKind::String;
    bool caret = false;
    uint16_t key = 0;
    if (from_string) {
      key_text = in_.Next().text;
      if (key_text.size() == 2 && key_text[0] == '^' &&
          std::isalpha(static_cast<unsigned char>(key_text[1]))) {
        caret = true;
        // Control characters count from A as 1, so "^C" and "^c" both give 3.
        key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(key_text[1])) - 'A' + 1);
      } else if (key_text.size() == 1) {
        key = static_cast<unsigned char>(key_text[0]);
      } else {
        Fail(key_where, "an accelerator key is one character or ^ and a letter");
      }
    } else {
      key = static_cast<uint16_t>(Number(0, 65535, "an accelerator key"));
    }
    in_.Expect(",");
    auto command = static_cast<uint16_t>(Number(0, 65535, "a command id"));

    unsigned flags = 0;
    bool ascii = false;
    // Commas between options may be left out, but a comma that no option follows reaches the Fail
    // below.
    while (in_.Accept(",") || in_.PeekKeyword("VIRTKEY") || in_.PeekKeyword("ASCII") ||
           in_.PeekKeyword("NOINVERT") || in_.PeekKeyword("ALT") || in_.PeekKeyword("SHIFT") ||
           in_.PeekKeyword("CONTROL")) {
      if (in_.AcceptKeyword("VIRTKEY")) flags |= FVIRTKEY;
      else if (in_.AcceptKeyword("ASCII")) ascii = true;
      else if (in_.AcceptKeyword("NOINVERT")) flags |= FNOINVERT;
      else if (in_.AcceptKeyword("ALT")) flags |= FALT;
      else if (in_.AcceptKeyword("SHIFT")) flags |= FSHIFT;
      else if (in_.AcceptKeyword("CONTROL")) flags |= FCONTROL;
      else Fail(in_.Where(), "expected an accelerator option, found " + Describe(in_.Peek()));
    }
    // Options come in any order, so conflicts can be judged only after the loop.
    if (ascii && (flags & FVIRTKEY)) Fail(key_where, "an accelerator cannot be both ASCII and VIRTKEY");
    if (flags & FVIRTKEY) {
      if (caret) Fail(key_where, "the ^ form is for ASCII keys, not VIRTKEY");
      if (from_string) {
        // A virtual key named by a character is its upper-case letter or digit.
        if (!std::isalnum(static_cast<unsigned char>(key_text[0]))) {
          Fail(key_where, "a VIRTKEY given as a string must be a letter or a digit");
        }
        // With VIRTKEY "a" is stored as 65, the code of A; without it the key stays 97.
        key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(key_text[0])));
      }
    } else if (flags & (FSHIFT | FCONTROL)) {
      // ALT is not part of this test, so a character key may carry it.
      Fail(key_where, "SHIFT and CONTROL need VIRTKEY");
    }
    // Taken before the entry is written, this is the offset of its flags byte. Entries are five
    // bytes, so with three of them it ends at 10.
    last = w.size();
    w.Byte(flags), w.Word(key), w.Word(command);
  }
  // This has to come before the write below, which needs a byte at `last`.
  if (w.size() == 0) Fail(where, "an accelerator table needs at least one entry");
  w.bytes()[last] |= kLastEntry;
  script_.Add(Resource{kAccelerator, id, std::move(w.bytes()), where});
}

}  // namespace rc
