// USER: window classes and windows, the message queue, painting, input,
// focus, timers, the frame, scroll bars, menus, accelerators, cursors, the
// clipboard and dropped files.
#pragma once

#include "win/base.h"
#include "win/user/Caret.h"
#include "win/user/Clipboard.h"
#include "win/user/Controls.h"
#include "win/user/Cursor.h"
#include "win/user/Dialog.h"
#include "win/user/MessageBox.h"
#include "win/user/DropFiles.h"
#include "win/user/Focus.h"
#include "win/user/Help.h"
#include "win/user/Mdi.h"
#include "win/user/Input.h"
#include "win/user/Menu.h"
#include "win/user/Messages.h"
#include "win/user/Metrics.h"
#include "win/user/Paint.h"
#include "win/user/Rect.h"
#include "win/user/ScrollBar.h"
#include "win/user/Timer.h"
#include "win/user/Window.h"
