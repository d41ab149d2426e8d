// The RTF reader: groups carry the character and paragraph properties in
// force; at each stretch of text the properties changed since the last one
// are written as tagged records at its position.
#include "text/RtfReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/FontRecord.h"
#include "base/MessageBox.h"
#include "text/RtfWords.h"
#include "text/StoredText.h"

namespace {

// Tabs() reads past stops beyond this number without keeping them; of those kept, ApplyPara stores
// the first kStoredTabs.
constexpr int kMaxTabs = 55;
constexpr int kStoredTabs = 16;
constexpr uint8_t kProofQuality = 2;

// Saturates instead of wrapping, so an outsized number in the input keeps its sign: 40000 becomes
// 32767.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

// Character properties, each with its "set" bit.
struct CharProps {
  // A set bit separates a value the text gave from a default, so a run leaves its style's value
  // alone where it sets nothing itself.
  enum : uint16_t { kFont = 1, kColor = 2, kSize = 4, kBold = 8, kItalic = 16, kStrike = 32, kUnder = 64, kRise = 128 };
  uint16_t set = 0;
  // Tells WriteRun to reset weight, italic, underline and strikeout, which the style layer may
  // have set; clearing the set bits alone would let them through.
  bool plain = false;
  int font = 0, color = -1;  // color: index into the colour table, -1 none
  int16_t size = 0, rise = 0;
  bool bold = false, italic = false, strike = false;
  uint8_t underline = 0;  // 0 none, 1 single, 2 dotted, 3 double
};

struct TabStopIn {
  int16_t position;
  uint8_t kind, leader;
};

struct ParaProps {
  // One bit can cover several fields: a word that sets the left indent makes ApplyPara write the
  // first and right indents as well, from this struct.
  enum : uint16_t { kStyle = 1, kAlign = 2, kIndents = 4, kSpacing = 8, kTabs = 16 };
  uint16_t set = 0;
  bool reset = false;
  int style = 0;
  uint8_t align = 0;
  int16_t first = 0, left = 0, right = 0, before = 0, after = 0, line = 0;
  int tabCount = 0;
  TabStopIn tabs[kMaxTabs] = {};
};

struct FontEntry {
  int number;
  uint8_t family;
  char face[32];
};

struct Style {
  int number = 0;
  CharProps chars;
  ParaProps para;
};

// Copied when a group opens and dropped when it closes, which is how a closing brace brings back
// the properties in force before it.
struct GroupState {
  CharProps chars;
  ParaProps para;
};

// Read() goes first and fills text_ and records_ from the tokens; Build() then copies both into
// global memory blocks. Property words merely change the top of groups_ and raise a pending flag,
// and Mark() turns that state into records when text arrives. Fonts, colours and styles are looked
// up at that moment, so a table has to come before the text that uses it.
class Reader {
 public:
  Reader(const char* bytes, uint32_t count, const std::vector<RtfWord>& words) : in_(bytes, count, words) {}
  bool Read();
  bool Build(TextData* out);

 private:
  bool Header();
  bool Word(const RtfToken& t, GroupState& g);
  void Mark();
  void CharWord(const RtfToken& t, CharProps* c);
  void ParaWord(const RtfToken& t, ParaProps* p);
  bool Tabs(RtfToken t, ParaProps* p);
  bool FontTable();
  bool FontEntryRead(int* entries);
  bool ColorTable();
  bool StyleSheet();
  bool StyleEntry();
  void WriteParagraph(uint32_t at);
  void WriteRun(uint32_t at);
  const FontEntry* FindFont(int number) const;

  RtfTokens in_;
  std::vector<GroupState> groups_;
  std::vector<FontEntry> fonts_;
  std::vector<uint32_t> colors_;
  std::vector<Style> styles_;
  // No entry matches -1, since font numbers are masked to 0 to 255.
  int defaultFont_ = -1;
  std::string text_;
  std::vector<uint8_t> records_;
  // Both start true so that the first character gets paragraph and run records even when no
  // property word precedes it.
  bool paraPending_ = true, runPending_ = true;
};

bool IsCharWord(int code) {
  return code == rtf::kFont || code == rtf::kColor || (code >= rtf::kPlain && code <= rtf::kHidden);
}
bool IsParaWord(int code) {
  return code == rtf::kStyle || code == rtf::kPard || (code >= rtf::kAlignFirst && code <= rtf::kLineSpacing) ||
         (code >= rtf::kShading && code <= rtf::kPatternLast);
}
bool IsTabWord(int code) { return code >= rtf::kTabPos && code <= rtf::kLeaderLast; }

bool Reader::Header() {
  in_.SkipBlanks();
  if (in_.Next().kind != RtfToken::kOpen) return false;
  RtfToken t = in_.Next();
  if (t.kind != RtfToken::kWord || t.code != rtf::kRtf || t.param != 1) return false;
  t = in_.Next();
  return t.kind == RtfToken::kWord && t.code >= rtf::kAnsi && t.code <= rtf::kPca;
}

// The top group to its closing brace; groups deeper than the limit, a table
// that does not read and the end of the data inside a group fail the read.
bool Reader::Read() {
  if (!Header()) return false;
  groups_.push_back(GroupState{});
  for (;;) {
    RtfToken t = in_.Next();
    switch (t.kind) {
      case RtfToken::kEnd: return false;
      case RtfToken::kOpen:
        if (groups_.size() >= static_cast<size_t>(kRtfMaxDepth)) return false;
        groups_.push_back(groups_.back());
        break;
      case RtfToken::kClose:
        groups_.pop_back();
        // The next text falls back to the outer group's characters, so it needs its own run
        // records.
        runPending_ = true;
        if (groups_.empty()) return true;
        break;
      case RtfToken::kSemicolon: t.text = ";"; [[fallthrough]];
      case RtfToken::kText:
        Mark();
        text_ += t.text;
        break;
      case RtfToken::kSymbol:
        // {\* ...} holds what a reader may skip when it does not know the word.
        if (t.symbol == '*') {
          // Peeking leaves a known word to the next turn of the loop. For an unknown one the skip
          // stops before the closing brace, so the kClose case still pops the group.
          RtfToken next = in_.Peek();
          if (next.kind == RtfToken::kWord && next.code == 0 && !in_.SkipToGroupEnd()) return false;
        }
        break;
      case RtfToken::kWord:
        if (!Word(t, groups_.back())) return false;
        break;
    }
  }
}

// Returns false when a table, a tab run or a skipped group fails to read. A word that fits no
// branch, code 0 included, changes nothing. The tables and skips stop before their group's closing
// brace, which Read() needs to pop the state pushed for it.
bool Reader::Word(const RtfToken& t, GroupState& g) {
  const int code = t.code;
  if (code == rtf::kDeff) {
    defaultFont_ = t.param & 0xFF;
  } else if (code == rtf::kFontTable) {
    return FontTable();
  } else if (code == rtf::kColorTable) {
    return ColorTable();
  } else if (code == rtf::kStyleSheet) {
    return StyleSheet();
  } else if (IsCharWord(code)) {
    CharWord(t, &g.chars);
    runPending_ = true;
  } else if (IsParaWord(code) || (code >= rtf::kSectionFirst && code <= rtf::kSectionLast)) {
    ParaWord(t, &g.para);
    // The run is renewed as well, because WriteRun takes characters from the paragraph's style.
    paraPending_ = runPending_ = true;
  } else if (IsTabWord(code)) {
    paraPending_ = runPending_ = true;
    return Tabs(t, &g.para);
  } else if (code >= rtf::kSkipFirst && code <= rtf::kSkipLast) {
    return in_.SkipToGroupEnd();
  } else if (code == rtf::kPar || code == rtf::kTab) {
    // Marking first puts pending records at the position of the mark or tab itself; after a
    // paragraph mark both kinds are due again at the next character.
    Mark();
    text_ += code == rtf::kPar ? kCR : kTab;
    if (code == rtf::kPar) paraPending_ = runPending_ = true;
  }
  return true;
}

// Writes what is pending at the offset where the next character will go. For ab\b c the first
// call, at 0, writes all four records; the second, at 2, writes the font and character records.
void Reader::Mark() {
  const auto at = static_cast<uint32_t>(text_.size());
  if (paraPending_) WriteParagraph(at);
  if (runPending_) WriteRun(at);
  paraPending_ = runPending_ = false;
}

void Reader::CharWord(const RtfToken& t, CharProps* c) {
  const int32_t p = t.param;
  const bool on = (p & 1) != 0;
  switch (t.code) {
    case rtf::kPlain: *c = CharProps{}, c->plain = true; return;
    case rtf::kBold: c->bold = on, c->set |= CharProps::kBold; return;
    case rtf::kItalic: c->italic = on, c->set |= CharProps::kItalic; return;
    case rtf::kStrike: c->strike = on, c->set |= CharProps::kStrike; return;
    case rtf::kFont: c->font = p & 0xFF, c->set |= CharProps::kFont; return;
    // \cf1 is index 0, as the colour table's leading empty entry is not stored; \cf0 gives -1, and
    // the mask wraps \cf33 round to index 0.
    case rtf::kColor: c->color = p >= 1 ? (p - 1) & 31 : -1, c->set |= CharProps::kColor; return;
    // Half-points become twentieths of a point: \fs24 gives 240. The 64-bit product keeps a
    // nine-digit number from overflowing before the clamp.
    case rtf::kSize: c->size = Clamp16(int64_t{p} * 10), c->set |= CharProps::kSize; return;
    case rtf::kUp: c->rise = Clamp16(int64_t{p} * 10), c->set |= CharProps::kRise; return;
    case rtf::kDown: c->rise = Clamp16(-int64_t{p} * 10), c->set |= CharProps::kRise; return;
    case rtf::kUnderline: c->underline = p != 0 ? 1 : 0, c->set |= CharProps::kUnder; return;
    case rtf::kUnderlineDotted: c->underline = 2, c->set |= CharProps::kUnder; return;
    case rtf::kUnderlineDouble: c->underline = 3, c->set |= CharProps::kUnder; return;
    case rtf::kUnderlineNone: c->underline = 0, c->set |= CharProps::kUnder; return;
    case rtf::kUnderlineWord:
      // Keeps a dotted or double underline already in force; otherwise the word underline is
      // stored as a single one.
      if (!(c->set & CharProps::kUnder) || c->underline == 0) c->underline = 1;
      c->set |= CharProps::kUnder;
      return;
    default: return;  // caps, small caps, outline, shadow, hidden: not stored
  }
}

void Reader::ParaWord(const RtfToken& t, ParaProps* p) {
  const int16_t v = Clamp16(t.param);
  switch (t.code) {
    case rtf::kPard: *p = ParaProps{}, p->reset = true; return;
    case rtf::kStyle: p->style = t.param & 0xFF, p->set |= ParaProps::kStyle; return;
    case rtf::kFirstIndent: p->first = v, p->set |= ParaProps::kIndents; return;
    case rtf::kLeftIndent: p->left = v, p->set |= ParaProps::kIndents; return;
    case rtf::kRightIndent: p->right = v, p->set |= ParaProps::kIndents; return;
    case rtf::kSpaceBefore: p->before = v, p->set |= ParaProps::kSpacing; return;
    case rtf::kSpaceAfter: p->after = v, p->set |= ParaProps::kSpacing; return;
    case rtf::kLineSpacing: p->line = v, p->set |= ParaProps::kSpacing; return;
    default:
      if (t.code >= rtf::kAlignFirst && t.code <= rtf::kAlignLast) {
        static constexpr uint8_t kAlign[] = {0, 1, 2, 3};  // ql, qr, qj, qc
        p->align = kAlign[t.code - rtf::kAlignFirst];
        p->set |= ParaProps::kAlign;
      }
      return;  // shading and section words: read, not stored
  }
}

// A run of tab words: stops each ended by \tx, their kind and leader before
// it. The token after the run is left to the caller.
bool Reader::Tabs(RtfToken t, ParaProps* p) {
  // Stops are gathered locally and replace the list from the outer group or an earlier run rather
  // than adding to it. A right-tab word followed by \tx1440 yields position 1440, kind 1, leader
  // 0.
  int count = 0;
  TabStopIn stops[kMaxTabs] = {};
  uint8_t kind = 0, leader = 0;
  for (;;) {
    if (t.code == rtf::kTabPos) {
      if (count < kMaxTabs) stops[count++] = {Clamp16(t.param), kind, leader};
      kind = leader = 0;
    } else if (t.code >= rtf::kTabRight && t.code <= rtf::kTabDecimal) {
      kind = static_cast<uint8_t>(t.code - rtf::kTabPos);
    } else if (t.code >= rtf::kLeaderFirst && t.code <= rtf::kLeaderLast) {
      leader = static_cast<uint8_t>(t.code - rtf::kLeaderFirst + 1);
    }
    RtfToken next = in_.Peek();
    if (next.kind != RtfToken::kWord || !IsTabWord(next.code)) break;
    t = in_.Next();
  }
  // A run without a \tx has no position to store and fails the whole read.
  if (count == 0) return false;
  std::copy(stops, stops + count, p->tabs);
  p->tabCount = count;
  p->set |= ParaProps::kTabs;
  return true;
}

// ---- Tables ----------------------------------------------------------------------------------

bool Reader::FontTable() {
  // Takes entries in both forms, {\f0 ...;} and \f0 ...; without braces, until a token that starts
  // neither. That token, normally the table's closing brace, is only peeked at and stays for
  // Read().
  int entries = 0;
  for (;;) {
    RtfToken t = in_.Peek();
    const bool braced = t.kind == RtfToken::kOpen;
    if (braced) {
      in_.Next();
      t = in_.Peek();
    }
    if (t.kind != RtfToken::kWord || t.code != rtf::kFont) {
      // Not an entry: a braced group here is something else and is passed over.
      if (braced && !in_.SkipToGroupEnd()) return false;
      if (braced) in_.Next();
      if (braced && entries > 0) continue;
      return entries > 0;
    }
    if (!FontEntryRead(&entries)) return false;
    if (braced && in_.Next().kind != RtfToken::kClose) return false;
  }
}

// \f n, a family word, the face name and ";"; words the reader does not
// know (a character set, a pitch) and {\*...} groups are passed over.
bool Reader::FontEntryRead(int* entries) {
  FontEntry e{};
  e.number = in_.Next().param & 0xFF;
  bool family = false;
  std::string name;
  for (;;) {
    RtfToken t = in_.Next();
    if (t.kind == RtfToken::kEnd || t.kind == RtfToken::kClose) return false;
    if (t.kind == RtfToken::kSemicolon) break;
    if (t.kind == RtfToken::kOpen) {
      if (!in_.SkipToGroupEnd()) return false;
      in_.Next();
      continue;
    }
    if (t.kind == RtfToken::kWord && t.code >= rtf::kFamilyFirst && t.code <= rtf::kFamilyLast) {
      static constexpr uint8_t kFamily[] = {0, 0x10, 0x20, 0x30, 0x40, 0x50, 0};
      e.family = kFamily[t.code - rtf::kFamilyFirst];
      family = true;
    } else if (t.kind == RtfToken::kText) {
      // Name and semicolon can arrive as one text, Arial; for instance, of which Arial is kept. A
      // name split over several tokens is joined.
      const size_t semi = t.text.find(';');
      name += t.text.substr(0, semi);
      if (semi != std::string::npos) break;
    }
  }
  if (!family || name.empty()) return false;
  // The entry starts zeroed, so copying at most 31 characters leaves the terminator in place.
  std::strncpy(e.face, name.c_str(), sizeof e.face - 1);
  if (!FindFont(e.number)) fonts_.push_back(e);
  ++*entries;
  return true;
}

// Entries of \red, \green and \blue ended by ";", the leading empty entry
// taken with the word.
bool Reader::ColorTable() {
  if (in_.Peek().kind == RtfToken::kSemicolon) in_.Next();
  uint32_t color = 0;
  bool open = false;
  for (;;) {
    RtfToken t = in_.Peek();
    if (t.kind == RtfToken::kWord && t.code >= rtf::kRed && t.code <= rtf::kBlue) {
      in_.Next();
      // Red goes to the low byte, then green and blue: 255, 128, 0 gives 0x0080FF. Clamping keeps
      // a component out of its neighbour's bits.
      color |= static_cast<uint32_t>(std::clamp(t.param, 0, 255)) << (8 * (t.code - rtf::kRed));
      open = true;
    } else if (t.kind == RtfToken::kSemicolon) {
      in_.Next();
      // An entry without components is stored as 0, which keeps the later indexes right.
      colors_.push_back(color);
      color = 0;
      open = false;
    } else {
      return !open;
    }
  }
}

bool Reader::StyleSheet() {
  while (in_.Peek().kind == RtfToken::kOpen) {
    in_.Next();
    if (!StyleEntry()) return false;
  }
  return true;
}

// One style: its number, what it is based on, its properties and its name.
bool Reader::StyleEntry() {
  Style s;
  for (;;) {
    RtfToken t = in_.Next();
    switch (t.kind) {
      case RtfToken::kEnd: return false;
      case RtfToken::kClose: styles_.push_back(s); return true;
      case RtfToken::kOpen:
        if (!in_.SkipToGroupEnd()) return false;
        in_.Next();
        break;
      case RtfToken::kSymbol:
        if (t.symbol == '*') {  // a character style or another kind the reader does not keep
          if (!in_.SkipToGroupEnd()) return false;
          in_.Next();
          return true;
        }
        break;
      case RtfToken::kWord:
        if (t.code == rtf::kBasedOn) {
          for (const Style& b : styles_)
            if (b.number == (t.param & 0xFF)) {
              // The base must stand earlier in the sheet to be found. Copying it would bring its
              // number along, so the entry's own is put back.
              const int number = s.number;
              s = b;
              s.number = number;
            }
        } else if (t.code == rtf::kStyle) {
          s.number = t.param & 0xFF;
        } else if (IsCharWord(t.code)) {
          CharWord(t, &s.chars);
        } else if (IsParaWord(t.code)) {
          ParaWord(t, &s.para);
        } else if (IsTabWord(t.code) && !Tabs(t, &s.para)) {
          return false;
        }
        break;
      default: break;  // the name and its ";"
    }
  }
}

// Null for a number not in the table. The pointer goes into fonts_ and holds until an entry is
// added.
const FontEntry* Reader::FindFont(int number) const {
  for (const FontEntry& f : fonts_)
    if (f.number == number) return &f;
  return nullptr;
}

// ---- Records ----------------------------------------------------------------------------------

void AppendRecord(std::vector<uint8_t>& out, uint16_t type, uint32_t at, const void* data, size_t n) {
  const size_t end = out.size();
  out.resize(end + kTaggedHeaderSize + n);
  PackTaggedRecord(out.data() + end, static_cast<BYTE>(type), static_cast<int32_t>(at), data, n);
}

// Writes just the groups of fields whose bit is set, so WriteParagraph can lay the paragraph's own
// values over its style's.
void ApplyPara(const ParaProps& p, ParagraphLayout* layout, ParagraphFormat* format) {
  if (p.set & ParaProps::kSpacing) {
    // The sign selects the mode: -240 stores 240 with autoFlag 0, 240 stores 240 with autoFlag 1.
    // Widening first lets -32768 be negated, and the clamp makes it 32767.
    layout->lineSpacing = Clamp16(std::abs(int32_t{p.line}));
    layout->autoFlag = p.line >= 0 ? 1 : 0;
    layout->spaceBefore = p.before;
    layout->spaceAfter = p.after;
  }
  if (p.set & ParaProps::kAlign) layout->alignment = p.align;
  if (p.set & ParaProps::kIndents) {
    format->firstIndent = p.first;
    format->leftIndent = p.left;
    format->rightIndent = p.right;
  }
  if (p.set & ParaProps::kTabs) {
    format->tabCount = static_cast<uint8_t>(std::min(p.tabCount, kStoredTabs));
    for (int i = 0; i < format->tabCount; ++i) {
      format->tabKind[i] = p.tabs[i].kind;
      format->tabLeader[i] = p.tabs[i].leader;
      format->tabPos[i] = p.tabs[i].position;
    }
  }
}

// Builds the layout and format records in layers: defaults, then the paragraph's style, then what
// the text set directly. An unknown style number leaves the defaults.
void Reader::WriteParagraph(uint32_t at) {
  const ParaProps& p = groups_.back().para;
  ParagraphLayout layout;
  ParagraphFormat format;
  InitParagraphLayout(&layout);
  InitParagraphFormat(&format);
  format.defaultFlag = 0;
  if (p.set & ParaProps::kStyle)
    for (const Style& s : styles_)
      if (s.number == p.style) ApplyPara(s.para, &layout, &format);
  ApplyPara(p, &layout, &format);
  AppendRecord(records_, kRecordLayout, at, &layout, sizeof layout);
  AppendRecord(records_, kRecordFormat, at, &format, sizeof format);
}

void ApplyFace(const FontEntry& f, LOGFONT* font) {
  std::memcpy(font->lfFaceName, f.face, sizeof font->lfFaceName);
  font->lfFaceName[sizeof font->lfFaceName - 1] = 0;
  font->lfPitchAndFamily = f.family;
  font->lfCharSet = 0;
  font->lfQuality = kProofQuality;
}

void Reader::WriteRun(uint32_t at) {
  const ParaProps& para = groups_.back().para;
  // The style's characters come first and the group's second, so a value set in the text overrides
  // the style's. The first layer stays null without a known style.
  const CharProps* layers[2] = {nullptr, &groups_.back().chars};
  if (para.set & ParaProps::kStyle)
    for (const Style& s : styles_)
      if (s.number == para.style) layers[0] = &s.chars;
  LOGFONT font;
  CharFormat format;
  InitDefaultFont(&font);
  InitTextColorRecord(&format);
  for (const CharProps* c : layers) {
    if (!c) continue;
    if (c->plain) {
      if (const FontEntry* f = FindFont(defaultFont_)) ApplyFace(*f, &font);
      font.lfWeight = FW_NORMAL;
      font.lfItalic = font.lfUnderline = font.lfStrikeOut = 0;
    }
    // A number missing from the font table keeps the face chosen so far.
    if (c->set & CharProps::kFont)
      if (const FontEntry* f = FindFont(c->font)) ApplyFace(*f, &font);
    if (c->set & CharProps::kBold) font.lfWeight = c->bold ? FW_BOLD : FW_NORMAL;
    if (c->set & CharProps::kItalic) font.lfItalic = c->italic;
    if (c->set & CharProps::kSize) font.lfHeight = c->size;
    if (c->set & CharProps::kStrike) font.lfStrikeOut = c->strike;
    if (c->set & CharProps::kUnder) font.lfUnderline = c->underline;
    if (c->set & CharProps::kRise) format.verticalOffset = c->rise;
    // An index outside the table (and \cf0) leaves the default colour.
    if ((c->set & CharProps::kColor) && c->color >= 0 && static_cast<size_t>(c->color) < colors_.size())
      format.color = colors_[c->color];
  }
  // Both records are written whole even if a single property changed, so a run needs nothing from
  // the one before.
  AppendRecord(records_, kRecordFont, at, &font, sizeof font);
  AppendRecord(records_, kRecordChar, at, &format, sizeof format);
}

HGLOBAL BlockOf(const void* bytes, size_t n) {
  // GHND gives a movable, zeroed block; the caller owns the handle and gets null when memory is
  // short.
  HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(n));
  if (!h) return h;
  std::memcpy(GlobalLock(h), bytes, n);
  GlobalUnlock(h);
  return h;
}

bool Reader::Build(TextData* out) {
  if (text_.empty()) return false;
  HGLOBAL text = BlockOf(text_.data(), text_.size());
  if (!text) return false;
  out->text = text.Word();
  out->length = static_cast<uint32_t>(text_.size());
  // Records that find no memory are dropped; the text stays.
  if (!records_.empty())
    if (HGLOBAL runs = BlockOf(records_.data(), records_.size())) {
      out->runs = runs.Word();
      // A size in bytes, not a number of records.
      out->count2 = static_cast<uint32_t>(records_.size());
    }
  return true;
}

}  // namespace

int ReadRtf(TextData* out, uint32_t count, const char* bytes) {
  *out = TextData{};
  // Has to outlive the reader, whose tokens keep a reference to it.
  std::vector<RtfWord> words;
  try {
    if (!LoadRtfWords(&words)) {
      NoMemoryMessage();
      return 0;
    }
    if (!bytes) return 0;
    Reader reader(bytes, count, words);
    // Build() runs only after the whole top group has read, so broken input leaves out empty.
    return reader.Read() && reader.Build(out) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    FreeTextData(out);
    NoMemoryMessage();
    return 0;
  }
}

int CopyPlainText(const char* bytes, int32_t count, TextData* out) {
  *out = TextData{};
  // The signed count is checked before it is turned into size_t, where a negative one would become
  // huge.
  if (!bytes || count <= 0) return 0;
  HGLOBAL text = BlockOf(bytes, static_cast<size_t>(count));
  if (!text) {
    NoMemoryMessage();
    return 0;
  }
  out->text = text.Word();
  out->length = static_cast<uint32_t>(count);
  return 1;
}
