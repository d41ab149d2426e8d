// TranslateMessage: characters from key downs, on a US keyboard layout.
#include "win/user/Input.h"
#include "win/user/Queue.h"

namespace {

// Marks a key down whose text arrives separately. TranslateMessage clears the bit in the character
// message it makes.
constexpr LPARAM kTextFollows = 1 << 25;

// The character a key makes, 0 for none.
int CharOf(UINT vk, bool shift, bool ctrl, bool caps) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl wins over Shift and Caps Lock: Ctrl+C is 67 - 65 + 1 = 3.
    if (ctrl) return static_cast<int>(vk - 'A' + 1);
    // Shift and Caps Lock together cancel out and give a small letter.
    bool upper = shift != caps;
    return static_cast<int>(upper ? vk : vk - 'A' + 'a');
  }
  if (ctrl) {
    // Only these keys have a control code of their own; others go on to the tests below.
    switch (vk) {
      case VK_OEM_4: return 27;
      case VK_OEM_5: return 28;
      case VK_OEM_6: return 29;
      case VK_RETURN: return 10;
      case VK_BACK: return 127;
      default: break;
    }
  }
  if (vk >= '0' && vk <= '9') {
    if (ctrl) return 0;
    static const char shifted[] = ")!@#$%^&*(";
    return shift ? shifted[vk - '0'] : static_cast<int>(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<int>('0' + (vk - VK_NUMPAD0));
  struct Pair { UINT vk; char plain, shifted; };
  static const Pair table[] = {
      {VK_SPACE, ' ', ' '},      {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'},
      {VK_OEM_COMMA, ',', '<'},  {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'},
      {VK_OEM_2, '/', '?'},      {VK_OEM_3, '`', '~'},      {VK_OEM_4, '[', '{'},
      {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'},
      {VK_MULTIPLY, '*', '*'},   {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},
      {VK_DECIMAL, '.', '.'},    {VK_DIVIDE, '/', '/'},
  };
  // Ctrl silences every key of the table except the space bar.
  for (const Pair& p : table)
    if (p.vk == vk) return ctrl && vk != VK_SPACE ? 0 : (shift ? p.shifted : p.plain);
  switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // A negative state means the key is held; the lowest bit, read for Caps Lock, means it is
  // switched on.
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
  int ch = CharOf(msg->wParam, shift, ctrl, caps);
  // Control codes such as 13 for Enter are below 32 and pass the next test, so they are made here
  // even when the text bit is set.
  if (ch == 0) return FALSE;
  // The display sends printable text on its own.
  if (msg->message == WM_KEYDOWN && (msg->lParam & kTextFollows) && ch >= 32 && ch != 127) return FALSE;
  MSG c = *msg;
  c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  c.wParam = static_cast<WPARAM>(ch);
  c.lParam = msg->lParam & ~kTextFollows;
  // The character has to be read before any key already waiting, or fast typing would get out of
  // order.
  win::user::PostAtFront(c);
  return TRUE;
}
