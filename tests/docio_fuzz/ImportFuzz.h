// Every truncation and fixed-seed mutants (cut, inflated, scrambled) of a
// fixture through a reader: it answers, shows the system's own message on a
// failure and never reads past its bytes (the sanitizers watch that).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "chart/ChartDoc.h"
#include "chart/PageObject.h"
#include "tests/docio/DocioTest.h"
#include "tests/docio/DocumentImage.h"
#include "win/base/Census.h"

inline std::string Mutate(const std::string& bytes, std::mt19937* rng) {
  std::string m = bytes;
  std::uniform_int_distribution<int> byte(0, 255);
  switch ((*rng)() % 3) {
    case 0:  // scrambled bytes
      for (int k = 1 + int((*rng)() % 8); k > 0 && !m.empty(); --k) m[(*rng)() % m.size()] = char(byte(*rng));
      break;
    case 1:  // inflated: a run of 0xFF or random bytes inserted
      m.insert((*rng)() % (m.size() + 1), std::string(1 + (*rng)() % 64, (*rng)() % 2 ? '\xFF' : char(byte(*rng))));
      break;
    default:  // a cut from the middle
      if (!m.empty()) {
        size_t at = (*rng)() % m.size();
        m.erase(at, 1 + (*rng)() % (m.size() - at));
      }
  }
  return m;
}

// `read` imports the DOS path into the worksheet. A failure's boxes must all
// be among `messages`' prefixes. An open document keeps its image byte for
// byte and every handle made is given back.
// `put` writes the bytes to a file and answers its DOS path.
inline void FuzzReader(const std::function<std::string(const std::string&)>& put, const std::string& fixture,
                       const std::function<int(const char*, Worksheet*)>& read,
                       const std::vector<std::string>& messages) {
  const auto census = win::CensusSnapshot();
  ChartDoc* open = NewChartDoc(nullptr, 0);
  DocNewObject(open, OBJ_FRAME, 0, 0, 0);
  WorksheetSetNumber(DocFindOrAddWorksheet(nullptr, open), 0, 0, 0, 1.5);
  const std::string openImage = DocumentImage(open);
  std::mt19937 rng(20261227);
  auto run = [&](const std::string& bytes) {
    std::string path = put(bytes);
    Worksheet* sheet = WorksheetCreate("", kNoDataFile, 1);
    BoxLog boxes;
    int result = read(path.c_str(), sheet);
    std::vector<std::string> texts = boxes.Texts();
    if (result == 0) {
      EXPECT_FALSE(texts.empty()) << "a failure without a message, " << bytes.size() << " bytes";
    }
    for (const std::string& text : texts) {
      bool known = false;
      for (const std::string& m : messages) known = known || text.rfind(m, 0) == 0;
      EXPECT_TRUE(known) << text;
    }
    WorksheetDelete(sheet);
  };
  for (size_t n = 0; n < fixture.size(); ++n) run(fixture.substr(0, n));
  for (int i = 0; i < 2000; ++i) run(Mutate(fixture, &rng));
  EXPECT_TRUE(DocumentImage(open) == openImage);
  DocDeleteContents(open);
  delete open;
  auto after = win::CensusSnapshot();
  for (const char* kind : {"global", "gdi", "window"})
    EXPECT_EQ(after[kind], census.count(kind) ? census.at(kind) : 0) << kind;
}
