// Where a token came from, and the one error that stops a compilation.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct Location {
  std::string file;  // as it will be printed: relative to the working directory when given so
  int line = 0;
};

// Compilation stops at the first error; main prints "file:line: error: message".
class CompileError : public std::runtime_error {
 public:
  CompileError(Location where, const std::string& message)
      : std::runtime_error(message), where_(std::move(where)) {}
  const Location& where() const { return where_; }

 private:
  Location where_;
};

[[noreturn]] inline void Fail(const Location& where, const std::string& message) {
  throw CompileError(where, message);
}

}  // namespace rc
