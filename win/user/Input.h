// Keyboard and mouse: virtual keys, key state, the cursor position, and the
// calls a display or a test uses to inject input.
#pragma once

#include "win/base.h"

constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_CANCEL = 0x03;
constexpr UINT VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_CLEAR = 0x0C;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_SELECT = 0x29;
constexpr UINT VK_PRINT = 0x2A;
constexpr UINT VK_EXECUTE = 0x2B;
constexpr UINT VK_SNAPSHOT = 0x2C;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
constexpr UINT VK_NUMPAD0 = 0x60;
constexpr UINT VK_NUMPAD9 = 0x69;
constexpr UINT VK_MULTIPLY = 0x6A;
constexpr UINT VK_ADD = 0x6B;
constexpr UINT VK_SEPARATOR = 0x6C;
constexpr UINT VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E;
constexpr UINT VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_F9 = 0x78;
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_F11 = 0x7A;
constexpr UINT VK_F12 = 0x7B;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_OEM_1 = 0xBA;        // ;
constexpr UINT VK_OEM_PLUS = 0xBB;     // =
constexpr UINT VK_OEM_COMMA = 0xBC;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE;
constexpr UINT VK_OEM_2 = 0xBF;        // /
constexpr UINT VK_OEM_3 = 0xC0;        // `
constexpr UINT VK_OEM_4 = 0xDB;        // [
constexpr UINT VK_OEM_5 = 0xDC;        // backslash
constexpr UINT VK_OEM_6 = 0xDD;        // ]
constexpr UINT VK_OEM_7 = 0xDE;        // '

// High bit set while down, low bit toggled at each press (as the queue
// has seen it).
int GetKeyState(int vk);
// High bit set while down now; low bit: pressed since the last call.
int GetAsyncKeyState(int vk);
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
UINT GetDoubleClickTime();

namespace win::user {

// Input as a display delivers it. Positions are in screen pixels.
enum class Button { Left, Right, Middle };
void InjectMouseMove(int x, int y);
void InjectButton(Button button, bool down, int x, int y);
// A wheel turn at a screen point; positive away from the user.
void InjectWheel(int x, int y, int clicks, bool horizontal);
// A key going down or up. `text_follows` says the display sends the
// printable text separately (as InjectChar), so TranslateMessage makes
// characters only for the control codes.
void InjectKey(UINT vk, bool down, bool text_follows = false);
// A typed character (cp1252), delivered as WM_CHAR to the focus.
void InjectChar(BYTE ch);
// Forgets pending input and key state (between tests).
void ResetInput();
// Whether raw input is waiting.
bool InputPending();

}  // namespace win::user
