// Writing a file so that the old one survives any failure: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary is
// renamed over the old file.
#pragma once

#include <string>
#include <string_view>

namespace win::kernel {

// Answers false, leaving the old file (if any) as it was, when any step fails.
bool ReplaceFileContents(const std::string& host_path, std::string_view bytes);
// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& host_path, std::string* bytes);

}  // namespace win::kernel
