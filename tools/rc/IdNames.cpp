/*
 * Finds number macros that share both prefix and value with an id the script uses, by indexing
 * those ids on that pair and then looking up each macro that is not itself used as an id.
 */
#include "tools/rc/IdNames.h"

#include <map>
#include <set>

namespace rc {

namespace {

// The underscore is kept: IDS_OPEN gives IDS_, and a name without one gives an empty prefix.
std::string Prefix(const std::string& name) {
  size_t underscore = name.find('_');
  return underscore == std::string::npos ? std::string() : name.substr(0, underscore + 1);
}

std::string KindName(uint16_t type) { return type == kString ? "string" : TypeKeyword(type); }

}  // namespace

std::vector<Warning> CheckIdNames(const std::vector<Script::NamedId>& ids,
                                  const std::vector<Preprocessor::NumberMacro>& macros) {
  std::set<std::string> used;
  // (prefix, number) -> the first id written with that prefix and number.
  std::map<std::pair<std::string, uint32_t>, const Script::NamedId*> named;
  for (const Script::NamedId& id : ids) {
    used.insert(id.macro);
    std::string prefix = Prefix(id.macro);
    // Ids without a prefix stay out, so macros without one find nothing below. emplace leaves an
    // existing entry alone, which keeps the first id.
    if (!prefix.empty()) named.emplace(std::make_pair(prefix, id.number), &id);
  }
  std::vector<Warning> out;
  for (const auto& m : macros) {
    if (used.count(m.name)) continue;
    auto it = named.find({Prefix(m.name), m.value});
    if (it == named.end()) continue;
    const Script::NamedId& id = *it->second;
    out.push_back({m.where, "'" + m.name + "' is a second name for " + KindName(id.type) + " " +
                                std::to_string(id.number) + ", named '" + id.macro + "' at " + id.where.file +
                                ":" + std::to_string(id.where.line)});
  }
  return out;
}

}  // namespace rc
