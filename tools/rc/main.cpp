// qdv_rc: compiles a resource script into a C++ source of tables.
//   qdv_rc [-I DIR]... [--table NAME] [--depfile FILE] [--werror] SCRIPT OUTPUT
// The script is UTF-8; its texts are stored in cp1252. Errors are printed as
// "file:line: error: message" and the exit status is 1; OUTPUT is then left alone.
// Warnings are printed as "file:line: warning: message"; with --werror they stop
// the compilation as errors do.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/rc/IdNames.h"
#include "tools/rc/Output.h"
#include "tools/rc/Parser.h"
#include "tools/rc/Preprocessor.h"

namespace {

int Usage() {
  std::cerr << "usage: qdv_rc [-I DIR]... [--table NAME] [--depfile FILE] [--werror] SCRIPT OUTPUT\n";
  return 2;
}

std::string DepfileEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// Writes beside the target and renames over it, so a failed write leaves the old file in place.
// The inner block closes the stream before the rename.
bool WriteFileAtomically(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f || !(f << text) || !f.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> include_dirs, positional;
  std::string table = "qdv_program_resources", depfile;
  bool warnings_are_errors = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that lacks its value matches none of the value branches and falls through to the
    // test for a leading '-', which prints the usage.
    if (a == "-I" && i + 1 < argc) include_dirs.push_back(argv[++i]);
    else if (a.rfind("-I", 0) == 0 && a.size() > 2) include_dirs.push_back(a.substr(2));
    else if (a == "--table" && i + 1 < argc) table = argv[++i];
    else if (a == "--depfile" && i + 1 < argc) depfile = argv[++i];
    else if (a == "--werror") warnings_are_errors = true;
    else if (!a.empty() && a[0] == '-') return Usage();
    else positional.push_back(a);
  }
  if (positional.size() != 2) return Usage();
  const std::string& script_path = positional[0];
  const std::string& output = positional[1];

  std::vector<std::string> inputs;
  std::string source;
  try {
    rc::Preprocessor pre(include_dirs);
    std::vector<rc::Token> tokens = pre.Run(script_path);
    rc::Script script;
    rc::Location end{pre.files_read().front(), 0};
    if (!tokens.empty()) end = tokens.back().where;
    rc::Cursor in(tokens, end);
    rc::Parser(in, script).Run();
    // The check needs the ids noted during parsing as well as the macros from preprocessing, so it
    // follows both.
    std::vector<rc::Warning> warnings = rc::CheckIdNames(script.named_ids(), pre.number_macros());
    for (const auto& w : warnings) std::cerr << w.where.file << ":" << w.where.line << ": warning: " << w.message << "\n";
    // All warnings are printed before this stops the run, and nothing has been written yet.
    if (warnings_are_errors && !warnings.empty()) {
      std::cerr << script_path << ": error: warnings are errors (--werror)\n";
      return 1;
    }
    // The whole source is built in memory inside the try block, so a compile error ends the run
    // before the output is touched.
    source = rc::WriteTableSource(script.Finish(), table, script_path);
    inputs = pre.files_read();
    inputs.insert(inputs.end(), script.files_read.begin(), script.files_read.end());
  } catch (const rc::CompileError& e) {
    std::cerr << e.where().file << ":" << e.where().line << ": error: " << e.what() << "\n";
    return 1;
  }
  if (!WriteFileAtomically(output, source)) {
    std::cerr << output << ": error: cannot write the output\n";
    return 1;
  }
  if (!depfile.empty()) {
    std::string deps = DepfileEscape(output) + ":";
    // The inputs are written as absolute paths, one to a continued line, while the target keeps
    // the spelling given on the command line.
    for (const auto& f : inputs) deps += " \\\n  " + DepfileEscape(std::filesystem::absolute(f).string());
    if (!WriteFileAtomically(depfile, deps + "\n")) {
      std::cerr << depfile << ": error: cannot write the dependency file\n";
      return 1;
    }
  }
  return 0;
}
