/*
 * Reads a script and its includes into one flat token list with directives carried out and macros
 * replaced. ProcessFile splits a file into logical lines, gives those starting with # to Directive
 * and sends the other active lines through Expand into out_. An #include calls ProcessFile again,
 * so the included tokens land at that point and its macros hold for the lines after it. The
 * conditional stack decides which lines count, and tokens keep locations and macro names for later
 * error messages and id names.
 */
#include "tools/rc/Preprocessor.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/rc/Cursor.h"

namespace rc {

namespace fs = std::filesystem;

namespace {

// The starting script has depth 0 and an include is refused at depth 32, which ends a file that
// keeps including itself.
constexpr int kMaxIncludeDepth = 32;

struct Line {
  std::string text;
  int number;  // the line it starts on
};

// Removes // and /* */ comments (outside strings) and joins lines ending in a backslash.
std::vector<Line> LogicalLines(const std::string& text, const std::string& path) {
  std::vector<Line> lines;
  std::string current;
  // `line` counts physical lines, while `start` stays at the first line of the text being
  // gathered, so joined lines report where they began.
  int line = 1, start = 1;
  bool in_string = false, in_block = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\n') {
      // A string cannot run over a line end, even after a backslash.
      if (in_string) Fail({path, line}, "unterminated string");
      ++line;
      if (!in_block && !current.empty() && current.back() == '\\') {
        current.pop_back();
        continue;
      }
      // A line break inside a block comment does not end the logical line: text before and after
      // the comment forms one line.
      if (!in_block) {
        lines.push_back({current, start});
        current.clear();
        start = line;
      }
      continue;
    }
    if (in_block) {
      if (c == '*' && next == '/') {
        in_block = false;
        ++i;
        current += ' ';
      }
      continue;
    }
    if (in_string) {
      current += c;
      // An escaped character is copied along with its backslash, so \" does not end the string.
      if (c == '\\' && next != '\n' && next != '\0') current += text[++i];
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    // The skip stops just before the newline, which the next round then handles as the end of the
    // line.
    if (c == '/' && next == '/') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '/' && next == '*') {
      in_block = true;
      ++i;
      continue;
    }
    current += c;
  }
  if (in_block) Fail({path, line}, "unterminated comment");
  if (in_string) Fail({path, line}, "unterminated string");
  // Keeps a last line that has no newline.
  if (!current.empty()) lines.push_back({current, start});
  return lines;
}

}  // namespace

std::vector<Token> Preprocessor::Run(const std::string& path) {
  out_.clear();
  ProcessFile(path, 0);
  if (!conditionals_.empty()) Fail(conditionals_.back().where, "#if without #endif");
  return std::move(out_);
}

// A relative name is looked up beside the including file first, then in the include directories in
// their order, so a neighbouring file wins over one of the same name elsewhere.
std::string Preprocessor::ResolveInclude(const std::string& name, const std::string& from,
                                         const Location& where) const {
  fs::path p(name);
  if (p.is_absolute()) {
    if (fs::exists(p)) return name;
  } else {
    fs::path beside = (fs::path(from).parent_path() / p).lexically_normal();
    if (fs::exists(beside)) return beside.string();
    for (const auto& dir : include_dirs_) {
      fs::path candidate = (fs::path(dir) / p).lexically_normal();
      if (fs::exists(candidate)) return candidate.string();
    }
  }
  Fail(where, "cannot find include file \"" + name + "\"");
}

void Preprocessor::ProcessFile(const std::string& path, int depth) {
  std::ifstream file(path, std::ios::binary);
  if (!file) Fail({path, 0}, "cannot open the file");
  std::stringstream buffer;
  buffer << file.rdbuf();
  // Added on each reading, so a file included twice is listed twice.
  files_read_.push_back(path);
  size_t depth_at_start = conditionals_.size();

  std::string text = buffer.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a UTF-8 byte-order mark
  for (const Line& line : LogicalLines(text, path)) {
    Location where{path, line.number};
    size_t first = line.text.find_first_not_of(" \t\r");
    if (first != std::string::npos && line.text[first] == '#') {
      std::vector<Token> tokens = TokenizeLine(std::string_view(line.text).substr(first + 1), where);
      if (tokens.empty()) continue;  // a lone '#' is a null directive
      Directive(tokens, path, depth);
      continue;
    }
    // Skipped text is never tokenized, though LogicalLines has already checked its strings and
    // comments. Directives are handled above this test because they can end the skipping.
    if (!Active()) continue;
    Expand(TokenizeLine(line.text, where), out_, nullptr);
  }
  if (conditionals_.size() != depth_at_start) Fail(conditionals_.back().where, "#if without #endif");
}

void Preprocessor::Directive(const std::vector<Token>& tokens, const std::string& path, int depth) {
  const Token& name = tokens[0];
  const Location& where = name.where;
  if (name.kind != TokenKind::Identifier) Fail(where, "bad preprocessor directive");
  const std::string& d = name.text;
  std::vector<Token> rest(tokens.begin() + 1, tokens.end());

  // The conditionals call this only when the enclosing block is active, so a skipped #ifdef
  // without a name is no error.
  auto macro_name = [&]() -> const std::string& {
    if (rest.empty() || rest[0].kind != TokenKind::Identifier) Fail(where, "#" + d + " needs a macro name");
    return rest[0].text;
  };
  auto condition = [&]() -> bool {
    // defined X and defined(X) first, then the macros, then the arithmetic.
    std::vector<Token> resolved;
    // `defined` is settled before expansion, which would otherwise replace the name it asks about.
    // With X defined as 5, defined(X) && X > 4 becomes 1 && X > 4 here and 1 && 5 > 4 after
    // Expand.
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i].kind == TokenKind::Identifier && rest[i].text == "defined") {
        bool paren = i + 1 < rest.size() && rest[i + 1].Is("(");
        size_t n = i + (paren ? 2 : 1);
        if (n >= rest.size() || rest[n].kind != TokenKind::Identifier) Fail(where, "defined needs a macro name");
        if (paren && (n + 1 >= rest.size() || !rest[n + 1].Is(")"))) Fail(where, "expected ')' after defined(");
        resolved.push_back(Token{TokenKind::Number, "", macros_.count(rest[n].text) ? 1u : 0u, where});
        // Stops on the last token used; the loop's ++i steps past it.
        i = n + (paren ? 1 : 0);
        continue;
      }
      resolved.push_back(rest[i]);
    }
    std::vector<Token> expanded;
    Expand(resolved, expanded, &where);
    if (expanded.empty()) Fail(where, "#" + d + " needs an expression");
    Cursor in(expanded, where);
    int64_t v = ParsePreprocessorExpression(in);
    if (!in.AtEnd()) Fail(where, "unexpected " + Describe(in.Peek()) + " in #" + d);
    return v != 0;
  };

  // Conditionals are tracked even inside skipped lines.
  if (d == "ifdef" || d == "ifndef" || d == "if") {
    bool outer = Active();
    bool v = false;
    // The expression is evaluated only in an active block. For #ifdef the name must be defined,
    // for #ifndef the comparison with false turns that round.
    if (outer) v = d == "if" ? condition() : (macros_.count(macro_name()) != 0) == (d == "ifdef");
    // Within a skipped block the entry counts as already taken, so none of its #elif or #else
    // branches can become active.
    conditionals_.push_back({outer && v, !outer || v, false, where});
    return;
  }
  if (d == "elif" || d == "else" || d == "endif") {
    if (conditionals_.empty()) Fail(where, "#" + d + " without #if");
    Conditional& c = conditionals_.back();
    // The last entry is this conditional itself, so the enclosing state is in the one before it.
    bool outer = conditionals_.size() < 2 || conditionals_[conditionals_.size() - 2].active;
    if (d == "endif") {
      conditionals_.pop_back();
    } else if (c.seen_else) {
      Fail(where, "#" + d + " after #else");
    } else if (d == "else") {
      c.seen_else = true;
      c.active = outer && !c.taken;
      c.taken = true;
    } else {
      // Once a branch is taken the condition is not even evaluated. For #if 0, #elif 1, #else, the
      // second branch sets `taken` and the #else stays inactive.
      c.active = outer && !c.taken && condition();
      c.taken = c.taken || c.active;
    }
    return;
  }
  // From here on a skipped directive has no effect, not even an unknown one.
  if (!Active()) return;

  if (d == "define") {
    const std::string& m = macro_name();
    // The space decides: F(1) would be a macro with parameters, F (1) is a plain value in
    // parentheses.
    if (rest.size() > 1 && rest[1].Is("(") && !rest[1].space_before) {
      Fail(where, "macros with parameters are not supported");
    }
    std::vector<Token> body(rest.begin() + 1, rest.end());
    auto it = macros_.find(m);
    if (it != macros_.end()) {
      // Repeating a definition is allowed if the token texts match; spacing does not matter.
      bool same = it->second.size() == body.size();
      for (size_t i = 0; same && i < body.size(); ++i) same = it->second[i].text == body[i].text;
      if (!same) Fail(where, "'" + m + "' redefined with a different value");
    } else if (body.size() == 1 && body[0].kind == TokenKind::Number) {
      // Records macros whose value is a single number token, so (5) is left out. An identical
      // repeat is not recorded again.
      number_macros_.push_back({m, body[0].number, where});
    }
    macros_[m] = std::move(body);
  } else if (d == "undef") {
    macros_.erase(macro_name());
  } else if (d == "include") {
    if (rest.size() != 1 || rest[0].kind != TokenKind::String) Fail(where, "#include needs a file name in quotes");
    if (depth >= kMaxIncludeDepth) Fail(where, "#include nested too deeply");
    std::string file = ResolveInclude(rest[0].text, path, where);
    // Both sides use the canonical path, so different spellings of one file match.
    if (once_.count(fs::weakly_canonical(file).string())) return;
    ProcessFile(file, depth + 1);
  } else if (d == "pragma") {
    if (!rest.empty() && rest[0].text == "once") once_.insert(fs::weakly_canonical(path).string());
  } else {
    Fail(where, "unknown directive #" + d);
  }
}

void Preprocessor::Expand(const std::vector<Token>& in, std::vector<Token>& out, const Location* use_site) {
  for (const Token& t : in) {
    auto it = t.kind == TokenKind::Identifier ? macros_.find(t.text) : macros_.end();
    // A name already being expanded is passed through unchanged, which ends cycles: with A defined
    // as B and B as A, A yields the token A.
    if (it == macros_.end() || expanding_.count(t.text)) {
      out.push_back(t);
      if (use_site) out.back().where = *use_site;
      continue;
    }
    // Errors in a macro's value point at the line that used it.
    const Location& site = use_site ? *use_site : t.where;
    expanding_.insert(t.text);
    std::vector<Token> body = it->second;
    // Remembered to tell whether the macro produced exactly one token. With A as B and B as 7, the
    // 7 is first labelled B, then A by the outer call.
    size_t first = out.size();
    Expand(body, out, &site);
    // The outermost name is the one the script wrote.
    if (out.size() == first + 1) out.back().macro = t.text;
    // Released so that a later use of the same name expands again.
    expanding_.erase(t.text);
  }
}

}  // namespace rc
