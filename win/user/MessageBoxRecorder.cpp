/*
 * Sends MessageBox and MessageBeep calls to the innermost live test recorder, or else to the
 * handler installed for them. A recorder logs the box and takes the next scripted answer, which
 * must be one of the box's buttons. A box that nothing can answer prints its contents to stderr
 * and aborts, while a beep without a taker is dropped.
 */
#include <cstdio>
#include <cstdlib>

#include "win/user/MessageBox.h"

namespace {

win::MessageBoxHandler g_box_handler;
win::MessageBeepHandler g_beep_handler;
win::test::MessageBoxRecorder* g_active;

[[noreturn]] void FailLoudly(const char* why, HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  std::fprintf(stderr,
               "\n*** %s\n    caption: \"%s\"\n    text:    \"%s\"\n    style:   0x%04X  owner: %u\n"
               "    Script the answer with win::test::MessageBoxRecorder::Answer.\n",
               why, caption ? caption : "(null)", text ? text : "(null)", style, owner.Word());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  if (auto* r = win::test::MessageBoxRecorder::Active()) return r->Record(owner, text, caption, style);
  if (g_box_handler) return g_box_handler(owner, text, caption, style);
  FailLoudly("A message box came up with no window system and no recorder to answer it.", owner, text, caption,
             style);
}

void MessageBeep(UINT type) {
  if (auto* r = win::test::MessageBoxRecorder::Active())
    r->RecordBeep(type);
  else if (g_beep_handler)
    g_beep_handler(type);
}

namespace win {

void SetMessageBoxHandler(MessageBoxHandler handler) { g_box_handler = handler; }
void SetMessageBeepHandler(MessageBeepHandler handler) { g_beep_handler = handler; }

// Compares the type bits alone, so icon and default-button flags make no difference; an unknown
// type accepts no answer.
bool IsMessageBoxAnswer(UINT style, int answer) {
  switch (style & MB_TYPEMASK) {
    case MB_OK: return answer == IDOK;
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL: return answer == IDRETRY || answer == IDCANCEL;
    default: return false;
  }
}

}  // namespace win

namespace win::test {

// Recorders nest through outer_, so they must be destroyed in reverse order of construction: the
// destructor restores outer_ without checking g_active.
MessageBoxRecorder::MessageBoxRecorder() : outer_(g_active) { g_active = this; }
MessageBoxRecorder::~MessageBoxRecorder() { g_active = outer_; }
MessageBoxRecorder* MessageBoxRecorder::Active() { return g_active; }

int MessageBoxRecorder::Record(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  // Logged before the answer is looked up, so a failing box is recorded too and boxes_.back()
  // below exists.
  boxes_.push_back({owner, text ? text : "", caption ? caption : "", style});
  const char* why = nullptr;
  int answer = 0;
  if (answers_.empty()) {
    why = "A message box came up that the test scripted no answer for.";
  } else {
    answer = answers_.front();
    // Consumed even when it fits no button, so the next box gets the following answer.
    answers_.pop_front();
    if (!IsMessageBoxAnswer(style, answer)) why = "The scripted answer is none of the box's buttons.";
  }
  if (!why) return answer;
  // The callback's result goes back to the caller without a button check.
  if (unscripted_) return unscripted_(boxes_.back(), why);
  FailLoudly(why, owner, text, caption, style);
}

}  // namespace win::test
