// The preprocessing of the script: #include, #define, #undef, #ifdef, #ifndef, #if,
// #elif, #else, #endif and #pragma once. Macros are object-like (no parameters).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/rc/Token.h"

namespace rc {

class Preprocessor {
 public:
  explicit Preprocessor(std::vector<std::string> include_dirs) : include_dirs_(std::move(include_dirs)) {}

  // The tokens of the script at `path` with every macro expanded.
  std::vector<Token> Run(const std::string& path);

  // Every file read, for the build's dependency list.
  const std::vector<std::string>& files_read() const { return files_read_; }

  // The macros whose value is one number, in the order they were defined.
  struct NumberMacro {
    std::string name;
    uint32_t value;
    Location where;
  };
  const std::vector<NumberMacro>& number_macros() const { return number_macros_; }

 private:
  struct Conditional {
    bool active;      // lines are kept
    bool taken;       // a branch of this group was already kept
    bool seen_else;
    Location where;
  };

  void ProcessFile(const std::string& path, int depth);
  void Directive(const std::vector<Token>& tokens, const std::string& path, int depth);
  void Expand(const std::vector<Token>& in, std::vector<Token>& out, const Location* use_site);
  bool Active() const { return conditionals_.empty() || conditionals_.back().active; }
  std::string ResolveInclude(const std::string& name, const std::string& from, const Location& where) const;

  std::vector<std::string> include_dirs_;
  std::map<std::string, std::vector<Token>> macros_;
  std::set<std::string> expanding_;
  std::set<std::string> once_;
  std::vector<Conditional> conditionals_;
  std::vector<std::string> files_read_;
  std::vector<Token> out_;
  std::vector<NumberMacro> number_macros_;
};

}  // namespace rc
