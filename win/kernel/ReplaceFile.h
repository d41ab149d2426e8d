// Writing a file so that the old one survives any failure: the bytes go to a
// temporary file in the same folder, are flushed to disk, and the temporary is
// renamed over the old file.
#pragma once

#include <string>
#include <string_view>

namespace win::kernel {

// Answers false, leaving the old file (if any) as it was, when any step fails
// (a write past the file-size limit too). A symbolic link's target is
// replaced and the link kept.
bool ReplaceFileContents(const std::string& host_path, std::string_view bytes);
// Removes from a folder the temporaries that saves killed before their
// rename left there, of any file: only ours by their name, and only those no
// live writer holds.
void RemoveStaleTemporariesIn(const std::string& host_folder);
// Whether a file can be written there: a regular file or none, in an
// existing folder, either of them writable.
bool CanWriteFileAt(const std::string& host_path);
// Opens a regular file without waiting (O_NONBLOCK, then cleared); -1 with
// errno EACCES for a FIFO, device, socket or folder. `flags` are open(2)'s;
// O_CREAT makes the file with mode 0666 less the umask.
int OpenRegularFile(const std::string& host_path, int flags);
// Reads a whole regular file; false when it cannot be read.
bool ReadWholeFile(const std::string& host_path, std::string* bytes);

}  // namespace win::kernel
