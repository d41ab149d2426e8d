// Other programs that check what the program writes (pdfinfo, pdftocairo,
// gs, identify): run with their output read back, and whether one is there,
// so that a test that needs one can skip with a message without it.
#pragma once

#include <string>

namespace win::test {

// The standard output of a shell command line.
std::string ToolOutput(const std::string& command);
bool HaveTool(const char* name);
// A field of pdfinfo's answer ("Pages", "Page size"), its blanks trimmed.
std::string PdfInfoField(const std::string& info, const std::string& name);

}  // namespace win::test
