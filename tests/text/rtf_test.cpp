// Reading RTF: the formats it maps, the tables, what makes a read fail, and
// input that is cut short, deeply nested or out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "text/RtfReader.h"
#include "text/StoredText.h"
#include "win/kernel.h"

namespace {

// The last record of each type written at or before the text position.
struct Read {
  bool ok = false;
  std::string text;
  LOGFONT font{};
  CharFormat chars{};
  ParagraphLayout layout{};
  ParagraphFormat format{};
};

Read ReadAt(const std::string& rtf, uint32_t position = 0, uint32_t count = UINT32_MAX) {
  Read r;
  TextData td{};
  r.ok = ReadRtf(&td, count == UINT32_MAX ? static_cast<uint32_t>(rtf.size()) : count, rtf.data()) == 1;
  if (!r.ok) {
    EXPECT_EQ(td.text, 0);
    return r;
  }
  HGLOBAL text = HGLOBAL::FromWord(td.text), runs = HGLOBAL::FromWord(td.runs);
  r.text.assign(static_cast<const char*>(GlobalLock(text)), td.length);
  GlobalUnlock(text);
  if (runs) {
    ForEachStoredRecord(static_cast<const uint8_t*>(GlobalLock(runs)), td.count2,
                        [&](uint16_t type, int32_t at, const uint8_t* data) {
                          if (static_cast<uint32_t>(at) > position) return;
                          if (type == kRecordFont) std::memcpy(&r.font, data, sizeof r.font);
                          if (type == kRecordChar) std::memcpy(&r.chars, data, sizeof r.chars);
                          if (type == kRecordLayout) std::memcpy(&r.layout, data, sizeof r.layout);
                          if (type == kRecordFormat) std::memcpy(&r.format, data, sizeof r.format);
                        });
    GlobalUnlock(runs);
  }
  FreeTextData(&td);
  return r;
}

std::string Doc(const std::string& body) { return "{\\rtf1\\ansi " + body + "}"; }

TEST(RtfRead, MapsTheFormatWords) {
  EXPECT_EQ(ReadAt(Doc("\\fs24 x")).font.lfHeight + 0, 240);
  EXPECT_EQ(ReadAt(Doc("x")).font.lfWeight + 0, 700);  // the default font is bold
  EXPECT_EQ(ReadAt(Doc("\\plain\\B x")).font.lfWeight + 0, 700);
  EXPECT_EQ(ReadAt(Doc("\\b0 x")).font.lfWeight + 0, 400);
  EXPECT_EQ(ReadAt(Doc("\\ul x")).font.lfUnderline, 1);
  EXPECT_EQ(ReadAt(Doc("\\ul\\ul0 x")).font.lfUnderline, 0);
  EXPECT_EQ(ReadAt(Doc("\\i\\strike x")).font.lfItalic, 1);
  EXPECT_EQ(ReadAt(Doc("\\up6 x")).chars.verticalOffset + 0, 60);
  EXPECT_EQ(ReadAt(Doc("\\dn4 x")).chars.verticalOffset + 0, -40);
  EXPECT_EQ(ReadAt(Doc("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf1 x")).chars.color + 0u,
            0x0000FFu);
  EXPECT_EQ(ReadAt(Doc("{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf2 x")).chars.color + 0u,
            0xFF0000u);
  EXPECT_EQ(ReadAt(Doc("\\qc x")).layout.alignment, 3);
  EXPECT_EQ(ReadAt(Doc("\\qj x")).layout.alignment, 2);
  const Read spaced = ReadAt(Doc("\\sl-240\\sb120 x"));
  EXPECT_EQ(spaced.layout.lineSpacing + 0, 240);
  EXPECT_EQ(spaced.layout.autoFlag, 0);
  EXPECT_EQ(spaced.layout.spaceBefore + 0, 120);
  const Read indented = ReadAt(Doc("\\fi-360\\li720\\ri144 x"));
  EXPECT_EQ(indented.format.firstIndent + 0, -360);
  EXPECT_EQ(indented.format.leftIndent + 0, 720);
  EXPECT_EQ(indented.format.rightIndent + 0, 144);
  const Read tab = ReadAt(Doc("\\tqr\\tldot\\tx2880 x"));
  EXPECT_EQ(tab.format.tabCount, 1);
  EXPECT_EQ(tab.format.tabKind[0], 1);
  EXPECT_EQ(tab.format.tabLeader[0], 1);
  EXPECT_EQ(tab.format.tabPos[0] + 0, 2880);
  std::string stops;
  for (int i = 1; i <= 17; ++i) stops += "\\tx" + std::to_string(i * 100);
  const Read many = ReadAt(Doc(stops + " x"));
  EXPECT_EQ(many.format.tabCount, 16);
  EXPECT_EQ(many.format.tabPos[15] + 0, 1600);
}

TEST(RtfRead, TextParagraphsAndGroups) {
  EXPECT_EQ(ReadAt(Doc("a\\par b\\tab c")).text, "a\rb\tc");
  EXPECT_EQ(ReadAt(Doc("\\snext12 x")).text, "x");  // a word not in the table, with its number
  EXPECT_EQ(ReadAt(Doc("a\\{b\\}\\\\")).text, "a{b}\\");
  EXPECT_EQ(ReadAt(Doc("caf\\'e9")).text, "caf\xE9");
  EXPECT_EQ(ReadAt(Doc("{\\*\\generator Writer 1.0;}x")).text, "x");
  EXPECT_EQ(ReadAt(Doc("{\\info{\\title T}}x")).text, "x");
  // A group's formats end with it.
  const std::string grouped = Doc("{\\fs20 a}b");
  EXPECT_EQ(ReadAt(grouped, 0).font.lfHeight + 0, 200);
  EXPECT_EQ(ReadAt(grouped, 1).font.lfHeight + 0, 480);
  // Fonts by number, with the words current writers put in each entry.
  const Read face =
      ReadAt(Doc("{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}{\\f1\\froman\\fprq2 Times New Roman;}}\\f1 x"));
  EXPECT_STREQ(face.font.lfFaceName, "Times New Roman");
  EXPECT_EQ(face.font.lfPitchAndFamily, 0x10);
  // A style's paragraph and character properties.
  const Read styled = ReadAt(Doc("{\\stylesheet{\\s1\\qr\\fs40 Big;}}\\s1 x"));
  EXPECT_EQ(styled.layout.alignment, 1);
  EXPECT_EQ(styled.font.lfHeight + 0, 400);
}

// Bad input fails the read without reading past its bytes.
TEST(RtfRead, RefusesWhatIsNotRtf) {
  const char* bad[] = {
      "{\\rtf0 x}",                  // not version 1
      "{\\rtf1 x}",                  // no character set
      "{\\rtf1\\ansi{\\fonttbl}x}",  // an empty font table
      "{\\rtf1\\ansi x",             // the last brace missing
      "plain text",
      "{\\rtf1\\ansi \\tqr x}",  // a tab kind without its stop
  };
  for (const char* b : bad) EXPECT_FALSE(ReadAt(b).ok) << b;
  // The count ends the data, whatever follows it.
  const std::string doc = Doc("abc");
  EXPECT_FALSE(ReadAt(doc, 0, static_cast<uint32_t>(doc.size()) - 1).ok);
  // Nesting past the limit fails instead of overflowing the stack.
  std::string deep = "{\\rtf1\\ansi " + std::string(100000, '{') + "x" + std::string(100001, '}');
  EXPECT_FALSE(ReadAt(deep).ok);
  std::string fine = "{\\rtf1\\ansi " + std::string(kRtfMaxDepth - 2, '{') + "x" + std::string(kRtfMaxDepth - 1, '}');
  EXPECT_TRUE(ReadAt(fine).ok);
}

// Numbers out of range are held to their fields; colour indexes outside the
// table leave the default colour; formats past 256 changes keep their own.
TEST(RtfRead, OutOfRangeValues) {
  EXPECT_EQ(ReadAt(Doc("\\fs99999999999999999 x")).font.lfHeight + 0, 32767);
  EXPECT_EQ(ReadAt(Doc("\\li-99999999 x")).format.leftIndent + 0, -32768);
  const std::string table = "{\\colortbl;\\red255\\green0\\blue0;}";
  EXPECT_EQ(ReadAt(Doc(table + "\\cf0 x")).chars.color + 0u, 0u);
  EXPECT_EQ(ReadAt(Doc(table + "\\cf5 x")).chars.color + 0u, 0u);
  std::string runs;
  for (int i = 0; i < 300; ++i) runs += "{\\fs" + std::to_string(10 + i) + " x}";
  for (uint32_t at : {0u, 255u, 256u, 299u}) EXPECT_EQ(ReadAt(Doc(runs), at).font.lfHeight + 0, (10 + at) * 10) << at;
}

TEST(RtfRead, PlainTextCopy) {
  TextData td{};
  EXPECT_EQ(CopyPlainText("ab", 0, &td), 0);
  ASSERT_EQ(CopyPlainText("a\r\nb", 4, &td), 1);
  EXPECT_EQ(td.length, 4u);
  EXPECT_EQ(td.runs, 0);
  FreeTextData(&td);
}

// Random and mutated input, each in a block of exactly its size so that a
// read past it is caught: no crash, no over-read, and a read that succeeds
// gives records that all lie within the text.
TEST(RtfRead, SurvivesMutatedInput) {
  const std::string seeds[] = {
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
      "{\\stylesheet{\\s1\\qc\\fs30 H;}}\\s1\\tqr\\tldot\\tx2880 a\\par\\pard\\b\\i\\ul\\up6 b\\'e9{\\*\\x y}\\tab c}",
      "{\\rtf1\\pc{\\info{\\title t}}\\plain\\f0\\cf1\\fs-5 x\\par}",
  };
  std::mt19937 random(37);
  const char alphabet[] = "{}\\;'0123456789-abcdefrtxqlsp \r\n*";
  for (int round = 0; round < 20000; ++round) {
    std::string s = seeds[round % 2];
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !s.empty(); ++e) {
      const size_t at = random() % s.size();
      switch (random() % 4) {
        case 0: s[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
        case 1: s.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
        case 2: s.erase(at, 1); break;
        default: s.resize(at); break;
      }
    }
    std::vector<char> exact(s.begin(), s.end());
    TextData td{};
    if (ReadRtf(&td, static_cast<uint32_t>(exact.size()), exact.data())) {
      ASSERT_GT(td.length, 0u);
      HGLOBAL runs = HGLOBAL::FromWord(td.runs);
      if (runs) {
        ForEachStoredRecord(
            static_cast<const uint8_t*>(GlobalLock(runs)), td.count2,
            [&](uint16_t, int32_t at, const uint8_t*) { EXPECT_LE(static_cast<uint32_t>(at), td.length); });
        GlobalUnlock(runs);
      }
      FreeTextData(&td);
    }
  }
}

}  // namespace
