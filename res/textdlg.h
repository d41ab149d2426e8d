// The text format dialogs: paragraph (with and without indents), character
// position and alignment, and their controls.
#pragma once

#define IDD_PARAGRAPH_INDENTS 5513  // with the indents, for an open text editor
#define IDD_PARAGRAPH 5514          // without them, for the selected objects
#define IDD_CHAR_POSITION 5518
#define IDD_ALIGNMENT 5552

#define IDC_PARA_LINE 3501  // line spacing; the position dialog's amount
#define IDC_PARA_BEFORE 3503
#define IDC_PARA_AFTER 3505
#define IDC_PARA_AUTO 3506
#define IDC_PARA_LEFT 3507  // the alignment radios, in alignment order
#define IDC_PARA_RIGHT 3508
#define IDC_PARA_JUSTIFY 3509
#define IDC_PARA_CENTER 3510
#define IDC_ALIGN_GENERAL 3511
#define IDC_POS_NORMAL 3512
#define IDC_POS_SUBSCRIPT 3513
#define IDC_POS_SUPERSCRIPT 3514
#define IDC_POS_BY_LABEL 3515
#define IDC_INDENT_LEFT 3590
#define IDC_INDENT_RIGHT 3591
#define IDC_INDENT_FIRST 3592

// The axis title bar's controls and its divider's status text.
#define IDC_BAR_PREVIEW 100
#define IDC_BAR_STYLE 101
#define IDC_BAR_AT_BEGIN 103  // the title's place on the axis
#define IDC_BAR_AT_CENTRE 104
#define IDC_BAR_AT_END 105
#define IDC_BAR_FONT 106
#define IDC_BAR_GREEK 107
#define IDC_BAR_SUPER 108
#define IDC_BAR_SUB 109
#define IDC_BAR_PARAGRAPH 110
#define IDS_DRAG_DIVIDER 2813

// The text ruler's tab kind buttons.
#define IDC_RULER_TAB_LEFT 824
#define IDC_RULER_TAB_CENTRE 825
#define IDC_RULER_TAB_RIGHT 826
#define IDC_RULER_TAB_DECIMAL 827
