/*
 * Runs shell commands through a pipe and picks single fields out of the text they print.
 */
#include "win/test/ExternalTools.h"

#include <cstdio>

namespace win::test {

std::string ToolOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

bool HaveTool(const char* name) { return !ToolOutput(std::string("command -v ") + name).empty(); }

std::string PdfInfoField(const std::string& info, const std::string& name) {
  size_t at = info.find(name + ":");
  if (at == std::string::npos) return "";
  at = info.find_first_not_of(' ', at + name.size() + 1);
  // From "Pages:   3" and a newline this cuts "3"; a last line without a newline is taken to its
  // end.
  return at == std::string::npos ? "" : info.substr(at, info.find('\n', at) - at);
}

}  // namespace win::test
