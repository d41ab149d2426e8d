// Ids of the tabbed-dialog and dialog-look fixtures: #defines only, shared by
// dialogs.rc and the tests.
#pragma once

// ---- the tabbed dialog: a host with its three areas and nine pages
#define IDD_TABS_HOST      9100
#define IDC_TABS_STRIP     9101
#define IDC_TABS_AREA      9102  // also each page's own area
#define IDC_TABS_THIRD     9103
#define IDD_TABS_PAGE_1    9110
#define IDD_TABS_PAGE_2    9111
#define IDD_TABS_PAGE_3    9112
#define IDD_TABS_PAGE_4    9113
#define IDD_TABS_PAGE_5    9114
#define IDD_TABS_PAGE_6    9115
#define IDD_TABS_PAGE_7    9116
#define IDD_TABS_PAGE_8    9117
#define IDD_TABS_PAGE_9    9118
#define IDC_TABS_EDIT      9120
#define IDC_TABS_CHECK     9121
#define IDC_TABS_LABEL     9122
#define IDS_TABS_PAGE_1    9130
#define IDS_TABS_PAGE_2    9131
#define IDS_TABS_PAGE_3    9132
#define IDS_TABS_PAGE_4    9133
#define IDS_TABS_PAGE_5    9134
#define IDS_TABS_PAGE_6    9135
#define IDS_TABS_PAGE_7    9136
#define IDS_TABS_PAGE_8    9137
#define IDS_TABS_PAGE_9    9138

// ---- the dialog look: a check box, a disabled one, a radio button, a group box
#define IDD_LOOK           9200
#define IDC_LOOK_ENABLED   9201
#define IDC_LOOK_DISABLED  9202
#define IDC_LOOK_RADIO     9203
#define IDC_LOOK_GROUP     9204
#define IDC_LOOK_EDIT      9205
