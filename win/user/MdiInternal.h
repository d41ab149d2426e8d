// The MDI client's record, shared by the parts of MDI.
#pragma once

#include <string>
#include <vector>

#include "win/base.h"

namespace win::user::mdi {

struct Client {
  HWND self;
  HMENU window_menu;
  UINT first_id = 0;
  std::vector<HWND> children;   // in the order of their ids
  HWND active;
  HWND maximized;               // the maximised child, if any
  HMENU merged_menu;            // the frame menu holding its system menu and restore box
  HMENU listed_in;              // the menu that holds the window list now
  bool separator_added = false; // with a separator of ours before it
  std::string frame_title;      // the frame's own title while a child is maximised
  bool title_saved = false;
  int cascade_slot = 0;         // where the next default-placed child goes
};

Client* ClientOf(HWND client);
Client* ClientOfChild(HWND child);
HWND FrameOf(Client* c);

void Activate(Client* c, HWND child);
void Maximize(Client* c, HWND child);
void Restore(Client* c, HWND child);

// The window list in the window menu, the active child checked.
void RefreshWindowMenu(Client* c);
// The maximised child's system menu and restore box in the frame's menu bar.
void MergeMaximized(Client* c);
void UnmergeMaximized(Client* c);
// The frame's caption: its own title, and the maximised child's after it.
void RefreshFrameTitle(Client* c);

void Tile(Client* c, WPARAM how);
void Cascade(Client* c, WPARAM how);

}  // namespace win::user::mdi
