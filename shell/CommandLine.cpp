// The command line: an optional switch word after "-" or "/", then the file.
#include <cctype>
#include <cstring>

#include "shell/Application.h"

void NextCommandToken(const char** cursor, char* buffer, int size) {
  const char* p = *cursor;
  int n = 0;
  while (*p && *p != ' ' && *p != '\t') {
    if (n < size - 1) buffer[n++] = *p;
    ++p;
  }
  if (size > 0) buffer[n] = '\0';
  *cursor = p;
}

namespace {
const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// A switch is a word of letters and digits; "-notes.qdx" or "/home/a.qdx"
// name files.
bool IsSwitchWord(const char* p) {
  const char* start = p;
  while (*p && *p != ' ' && *p != '\t') {
    if (!std::isalnum(static_cast<unsigned char>(*p))) return false;
    ++p;
  }
  return p > start;
}
}  // namespace

CommandLine ParseCommandLine(const char* text) {
  CommandLine result;
  const char* p = SkipBlanks(text ? text : "");
  if ((*p == '-' || *p == '/') && IsSwitchWord(p + 1)) {
    ++p;
    char word[256];
    NextCommandToken(&p, word, sizeof word);
    result.embedding = std::strcmp(word, "Embedding") == 0;
    p = SkipBlanks(p);
  }
  // The whole rest names the file, so that a name with blanks stays whole;
  // trailing blanks are not part of it.
  size_t len = std::strlen(p);
  while (len > 0 && (p[len - 1] == ' ' || p[len - 1] == '\t')) --len;
  result.file.assign(p, len);
  return result;
}
