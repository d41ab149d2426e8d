// Style bits, dialog answers and virtual-key codes for the resource scripts, with the platform's
// values. Only res/qdravimo.rc includes this file: C++ code gets the same names from
// win/user.h.
#pragma once

// ---- Dialog answers, as the platform numbers them
#define IDOK     1
// The dialog manager sends this id when Esc is pressed, so a Cancel button must carry it for key
// and click to arrive as the same command.
#define IDCANCEL 2

// ---- Window styles
#define WS_OVERLAPPED    0x00000000L
#define WS_POPUP         0x80000000L
#define WS_CHILD         0x40000000L
#define WS_MINIMIZE      0x20000000L
#define WS_VISIBLE       0x10000000L
#define WS_DISABLED      0x08000000L
#define WS_CLIPSIBLINGS  0x04000000L
#define WS_CLIPCHILDREN  0x02000000L
#define WS_MAXIMIZE      0x01000000L
// Both WS_BORDER and WS_DLGFRAME: 0x00800000 | 0x00400000. A test for a caption must compare both
// bits, since either alone gives a nonzero result.
#define WS_CAPTION       0x00C00000L
#define WS_BORDER        0x00800000L
#define WS_DLGFRAME      0x00400000L
#define WS_VSCROLL       0x00200000L
#define WS_HSCROLL       0x00100000L
#define WS_SYSMENU       0x00080000L
#define WS_THICKFRAME    0x00040000L
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. Controls read the
// pair as group and tab stop, top-level windows as caption boxes.
#define WS_GROUP         0x00020000L
#define WS_TABSTOP       0x00010000L
#define WS_MINIMIZEBOX   0x00020000L
#define WS_MAXIMIZEBOX   0x00010000L
// Comes to 0x00CF0000; WS_OVERLAPPED adds nothing because it is zero.
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW   (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW   WS_CHILD

// ---- Dialog styles
#define DS_ABSALIGN      0x01L
#define DS_SYSMODAL      0x02L
#define DS_LOCALEDIT     0x20L
#define DS_SETFONT       0x40L
#define DS_MODALFRAME    0x80L
#define DS_NOIDLEMSG     0x100L

// ---- Edit controls
#define ES_LEFT          0x0000L
#define ES_CENTER        0x0001L
#define ES_RIGHT         0x0002L
#define ES_MULTILINE     0x0004L
#define ES_UPPERCASE     0x0008L
#define ES_LOWERCASE     0x0010L
#define ES_PASSWORD      0x0020L
#define ES_AUTOVSCROLL   0x0040L
#define ES_AUTOHSCROLL   0x0080L
#define ES_NOHIDESEL     0x0100L
#define ES_OEMCONVERT    0x0400L
#define ES_READONLY      0x0800L
#define ES_WANTRETURN    0x1000L

// ---- Buttons
#define BS_PUSHBUTTON    0x00L
// The button kinds up to BS_OWNERDRAW are numbers, not flags, so a control takes just one:
// BS_DEFPUSHBUTTON | BS_CHECKBOX would give 0x03, which is BS_AUTOCHECKBOX.
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX      0x02L
#define BS_AUTOCHECKBOX  0x03L
#define BS_RADIOBUTTON   0x04L
#define BS_3STATE        0x05L
#define BS_AUTO3STATE    0x06L
#define BS_GROUPBOX      0x07L
#define BS_USERBUTTON    0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW     0x0BL
// A true flag, to be combined with a kind: with BS_AUTOCHECKBOX it gives 0x23.
#define BS_LEFTTEXT      0x20L

// ---- Static controls
#define SS_LEFT          0x00L
// Static kinds are also numbers: SS_CENTER | SS_RIGHT would give 0x03, an icon.
#define SS_CENTER        0x01L
#define SS_RIGHT         0x02L
#define SS_ICON          0x03L
#define SS_BLACKRECT     0x04L
#define SS_GRAYRECT      0x05L
#define SS_WHITERECT     0x06L
#define SS_BLACKFRAME    0x07L
#define SS_GRAYFRAME     0x08L
#define SS_WHITEFRAME    0x09L
#define SS_SIMPLE        0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
// A flag added to a kind; it shows an ampersand as itself instead of underlining the next
// character.
#define SS_NOPREFIX      0x80L

// ---- List boxes
#define LBS_NOTIFY            0x0001L
#define LBS_SORT              0x0002L
#define LBS_NOREDRAW          0x0004L
#define LBS_MULTIPLESEL       0x0008L
#define LBS_OWNERDRAWFIXED    0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS        0x0040L
#define LBS_USETABSTOPS       0x0080L
#define LBS_NOINTEGRALHEIGHT  0x0100L
#define LBS_MULTICOLUMN       0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL       0x0800L
#define LBS_DISABLENOSCROLL   0x1000L
// Comes to 0x00A00003. It includes sorting, so a list whose order matters has to name its styles
// singly.
#define LBS_STANDARD          (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

// ---- Combo boxes
#define CBS_SIMPLE            0x0001L
#define CBS_DROPDOWN          0x0002L
#define CBS_DROPDOWNLIST      0x0003L
#define CBS_OWNERDRAWFIXED    0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL       0x0040L
#define CBS_OEMCONVERT        0x0080L
#define CBS_SORT              0x0100L
// List and combo box bits are not interchangeable: LBS_HASSTRINGS is 0x0040, which a combo box
// reads as CBS_AUTOHSCROLL.
#define CBS_HASSTRINGS        0x0200L
#define CBS_NOINTEGRALHEIGHT  0x0400L
#define CBS_DISABLENOSCROLL   0x0800L

// ---- Scroll bars
#define SBS_HORZ                    0x0000L
#define SBS_VERT                    0x0001L
// The alignment values repeat because the scroll bar's direction decides the meaning: 0x0002 is
// top for a horizontal bar and left for a vertical one.
#define SBS_TOPALIGN                0x0002L
#define SBS_LEFTALIGN               0x0002L
#define SBS_BOTTOMALIGN             0x0004L
#define SBS_RIGHTALIGN              0x0004L
#define SBS_SIZEBOXTOPLEFTALIGN     0x0002L
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#define SBS_SIZEBOX                 0x0008L

// ---- Virtual keys, for accelerator tables
#define VK_BACK    0x08
// Accelerator entries using these codes need the VIRTKEY option; without it the number is taken as
// a character, so VK_PRIOR, 0x21, would mean an exclamation mark.
#define VK_TAB     0x09
#define VK_RETURN  0x0D
#define VK_SHIFT   0x10
#define VK_CONTROL 0x11
#define VK_ESCAPE  0x1B
#define VK_SPACE   0x20
#define VK_PRIOR   0x21
#define VK_NEXT    0x22
#define VK_END     0x23
#define VK_HOME    0x24
#define VK_LEFT    0x25
#define VK_UP      0x26
#define VK_RIGHT   0x27
#define VK_DOWN    0x28
#define VK_INSERT  0x2D
#define VK_DELETE  0x2E
#define VK_F1      0x70
#define VK_F2      0x71
#define VK_F3      0x72
#define VK_F4      0x73
#define VK_F5      0x74
#define VK_F6      0x75
#define VK_F7      0x76
#define VK_F8      0x77
#define VK_F9      0x78
#define VK_F10     0x79
#define VK_F11     0x7A
// Function keys run without gaps from VK_F1: 0x70 + 11 = 0x7B.
#define VK_F12     0x7B
