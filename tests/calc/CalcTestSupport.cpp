#include "tests/calc/CalcTestSupport.h"

#include <memory>

#include "shell/Messages.h"
#include "win/kernel.h"
#include "win/user/MessageBox.h"

namespace {

struct Shown {
  std::unique_ptr<win::test::MessageBoxRecorder> boxes;
  size_t firstBox = 0;
  int answer = IDOK;
  std::vector<unsigned> status;
  int abortAt = 0;
};

Shown& State() {
  static Shown* s = [] {
    auto* shown = new Shown;
    shown->boxes = std::make_unique<win::test::MessageBoxRecorder>();
    shown->boxes->OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return State().answer; });
    return shown;
  }();
  return *s;
}

}  // namespace

// Until the shell's message bar and abort poll are linked in, these record the
// message-bar texts and count the polls. The shell's own definitions take
// their place once they exist.
__attribute__((weak)) int ShowStatusId(UINT id) {
  State().status.push_back(id);
  return 1;
}
__attribute__((weak)) int CheckUserAbort() {
  Shown& s = State();
  if (s.abortAt > 0 && --s.abortAt == 0) g_abortFlag = 1;
  return g_abortFlag;
}
namespace shell::testing {
__attribute__((weak)) void InjectAbortAtPoll(int nth) { State().abortAt = nth; }
}  // namespace shell::testing

std::string StringText(unsigned id) {
  char buf[256] = {};
  LoadString(HINSTANCE(), id, buf, sizeof buf);
  return buf;
}

std::vector<std::string> ShownBoxes() {
  std::vector<std::string> out;
  const auto& boxes = State().boxes->Boxes();
  for (size_t i = State().firstBox; i < boxes.size(); ++i) out.push_back(boxes[i].text);
  return out;
}

std::vector<std::string> ShownStatus() {
  std::vector<std::string> out;
  for (unsigned id : State().status) out.push_back(StringText(id));
  return out;
}

void ClearShown() {
  State().firstBox = State().boxes->Boxes().size();
  State().status.clear();
}

void AnswerBoxesWith(int answer) { State().answer = answer; }
