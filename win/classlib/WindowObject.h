// The window-object base: an object of the class library that stands behind
// one window. The window's procedure finds it through the window and hands
// the messages to the object's own virtual operations.
#pragma once

#include "win/classlib/Object.h"
#include "win/user.h"

class CWindowObject : public CObject {
  DECLARE_DYNAMIC(CWindowObject)

 public:
  HWND window;
};
