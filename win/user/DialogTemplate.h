// A compiled dialog template read into its parts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/base.h"

namespace win::user {

struct DialogItemTemplate {
  int x = 0, y = 0, cx = 0, cy = 0;
  int id = 0;
  DWORD style = 0;
  std::string class_name;
  std::string text;
  bool text_is_id = false;   // a resource number (an icon) rather than text
  WORD text_id = 0;
};

struct DialogTemplate {
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string menu_name;
  WORD menu_id = 0;
  std::string class_name;
  std::string caption;
  int point_size = 0;   // with DS_SETFONT
  std::string face;
  std::vector<DialogItemTemplate> items;
};

// Empty when the bytes end early or are not a template.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes);

// Runs a modal dialog from a template the platform builds itself (the common
// dialogs), as DialogBoxParam does from a resource.
int DialogBoxFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner,
                          BOOL (*proc)(HWND, UINT, unsigned, LPARAM), LPARAM param);

}  // namespace win::user
