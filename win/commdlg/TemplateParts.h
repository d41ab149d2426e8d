// Pieces of the built-in templates of the common dialogs.
#pragma once

#include "win/user.h"
#include "win/user/DialogTemplate.h"

namespace win::commdlg {

// A visible child control of a built-in template, in dialog units.
inline user::DialogItemTemplate Item(const char* cls, const char* text, int id, DWORD style, int x, int y,
                                     int cx, int cy) {
  user::DialogItemTemplate it;
  it.class_name = cls;
  it.text = text;
  it.id = id;
  it.style = style | WS_CHILD | WS_VISIBLE;
  it.x = x, it.y = y, it.cx = cx, it.cy = cy;
  return it;
}

// The frame every common dialog shares: a modal captioned box in 8-point
// "MS Sans Serif".
inline user::DialogTemplate ModalTemplate(const char* caption, int x, int y, int cx, int cy) {
  user::DialogTemplate t;
  t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.x = x, t.y = y, t.cx = cx, t.cy = cy;
  t.caption = caption;
  t.point_size = 8;
  t.face = "MS Sans Serif";
  return t;
}

}  // namespace win::commdlg
