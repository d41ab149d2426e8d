// DIF files written from the format's public description.
#pragma once

#include <string>

namespace dif_fixtures {

// An item of the header: keyword, numbers line, string line.
inline std::string Item(const std::string& key, const std::string& numbers, const std::string& text) {
  return key + "\n" + numbers + "\n" + text + "\n";
}

inline std::string Header(const std::string& title, int vectors, int tuples) {
  return Item("TABLE", "0,1", title) + Item("VECTORS", "0," + std::to_string(vectors), "\"\"") +
         Item("TUPLES", "0," + std::to_string(tuples), "\"\"") + Item("DATA", "0,0", "\"\"");
}

inline const std::string kBot = "-1,0\nBOT\n";
inline const std::string kEod = "-1,0\nEOD\n";
inline std::string Num(const std::string& n) { return "0," + n + "\nV\n"; }
inline std::string Str(const std::string& s) { return "1,0\n" + s + "\n"; }

// Three columns of two rows, written as another program writes them.
inline std::string Fixture() {
  return Header("\"\"", 3, 4) + kBot + Num("1") + Str("\"abc\"") + Num("1.5E+10") + kBot + Str("x") +
         Num("-2.25") + Str("\"\"") + kEod;
}

}  // namespace dif_fixtures
