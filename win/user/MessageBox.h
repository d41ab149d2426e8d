// Message boxes and beeps. Until the window system draws a box (it installs
// its handler with win::SetMessageBoxHandler), and always while a test's
// recorder is active, a box is recorded and answered from the test's script.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "win/base.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_NOFOCUS = 0x8000;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_MODEMASK = 0x3000;
constexpr UINT MB_MISCMASK = 0xC000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The id of the button pressed.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
void MessageBeep(UINT type);

namespace win {
using MessageBoxHandler = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
using MessageBeepHandler = void (*)(UINT type);
// The window system's own box and beep, used when no recorder is active.
void SetMessageBoxHandler(MessageBoxHandler handler);
void SetMessageBeepHandler(MessageBeepHandler handler);
// Whether `answer` is one of the buttons of a box of this style.
bool IsMessageBoxAnswer(UINT style, int answer);
}  // namespace win

namespace win::test {

struct RecordedBox {
  HWND owner;
  std::string text, caption;
  UINT style;
};

// While one lives, every box is recorded and answered with the next scripted
// answer. A box with no answer left (or an answer that is none of its
// buttons) is a failure of the test: the box is printed and the process
// aborts, unless the test set its own handler with OnUnscripted. Recorders
// nest; the innermost records.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  // Queues the answer of the next box.
  void Answer(int id) { answers_.push_back(id); }
  // Called for a box nobody scripted (with why); its answer is the box's.
  void OnUnscripted(std::function<int(const RecordedBox&, const std::string& why)> handler) {
    unscripted_ = std::move(handler);
  }

  const std::vector<RecordedBox>& Boxes() const { return boxes_; }
  const std::vector<UINT>& Beeps() const { return beeps_; }
  size_t UnusedAnswers() const { return answers_.size(); }

  // Used by MessageBox and MessageBeep.
  int Record(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
  void RecordBeep(UINT type) { beeps_.push_back(type); }
  static MessageBoxRecorder* Active();

 private:
  std::vector<RecordedBox> boxes_;
  std::vector<UINT> beeps_;
  std::deque<int> answers_;
  std::function<int(const RecordedBox&, const std::string&)> unscripted_;
  MessageBoxRecorder* outer_;
};

}  // namespace win::test
