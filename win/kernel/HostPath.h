// DOS-form paths, as the program builds and splits them, and the host's.
// C:\ is the user's home and Z:\ the root of the file system; components are
// cp1252 on the DOS side and UTF-8 on the host. A component that does not
// exist in the case given is found without regard to case, so names the
// program upper-cases still reach the files. A host name with no cp1252 form
// shows '?' for the characters it lacks; such names are remembered so the DOS
// form leads back to the same file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

class HostPath {
 public:
  // The host path for a DOS path (absolute, drive-relative or relative to the
  // current directory), or nothing for a drive other than C: and Z: or an
  // empty path.
  static std::optional<std::string> ToHost(std::string_view dos);
  // The DOS form of a host path (absolute or relative to the current directory).
  static std::string ToDos(std::string_view host);
  // The user's home directory, which C:\ stands for (no trailing slash unless it is "/").
  static std::string Home();
  // Copies a text with its NUL into a caller's buffer of `size` bytes; a text
  // that does not fit is refused (the buffer gets "") instead of being cut.
  static bool CopyOut(const std::string& text, char* buffer, size_t size);
};

}  // namespace win
