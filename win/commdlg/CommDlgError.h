// The error the last common dialog left for CommDlgExtendedError.
#pragma once

#include "win/base.h"

namespace win::commdlg {
void SetCommDlgError(DWORD error);
}  // namespace win::commdlg
