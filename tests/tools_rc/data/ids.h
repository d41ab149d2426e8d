// Ids for all.rc; also reached twice to show #pragma once.
#pragma once
#include "../../../res/rcstyles.h"

#define IDD_ALL   100
#define IDM_MAIN  200
#define CMD_NEW   101
#define IDOK      1
#define IDS_BASE  32
#define IDS_EXPR  (IDS_BASE + 3)
#define IDC_STATIC -1

STRINGTABLE
BEGIN
  40, "from a header, once"
END
