/*
 * Keeps one process-wide dialog error that each setting overwrites and reading leaves in place.
 */
#include "win/commdlg/CommDlgError.h"

#include "win/commdlg.h"

namespace {
DWORD g_error = 0;
}

namespace win::commdlg {
void SetCommDlgError(DWORD error) { g_error = error; }
}  // namespace win::commdlg

DWORD CommDlgExtendedError() { return g_error; }
