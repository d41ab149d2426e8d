/*
 * Converts a dropped host path to DOS form and passes it on as a one-file drop at the given screen
 * point, ignoring a null path.
 */
#include "win/display/DropFiles.h"

#include "win/kernel/HostPath.h"
#include "win/user/DropFiles.h"

namespace win::display {

void DeliverDroppedFile(const char* host_path, POINT screen_pt) {
  if (!host_path) return;
  user::DropFiles({HostPath::ToDos(host_path)}, screen_pt);
}

}  // namespace win::display
