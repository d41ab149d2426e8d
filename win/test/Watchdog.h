// Ends a test program that is stuck, so that a wait that never returns fails
// the test instead of holding up the run.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace win::test {

class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) {
    struct sigaction sa {};
    sa.sa_handler = [](int) {
      static const char kText[] = "watchdog: the test is stuck\n";
      (void)!::write(2, kText, sizeof kText - 1);
      ::_exit(124);
    };
    ::sigaction(SIGALRM, &sa, &old_);
    ::alarm(seconds);
  }
  ~Watchdog() {
    ::alarm(0);
    ::sigaction(SIGALRM, &old_, nullptr);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  struct sigaction old_ {};
};

}  // namespace win::test
