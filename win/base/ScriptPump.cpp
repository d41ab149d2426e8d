/*
 * Runs queued steps one at a time in the order pushed, remembering the label of the latest. When a
 * caller reports that it has run dry, that label and the waiting text go into a message for the
 * handler; with no handler set, the message is printed and the process aborts.
 */
#include "win/base/ScriptPump.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

namespace win::script {
namespace {

struct Entry {
  Step step;
  std::string what;
};

std::deque<Entry>& Steps() {
  static std::deque<Entry> steps;
  return steps;
}

StarvedHandler& Handler() {
  static StarvedHandler handler;
  return handler;
}

int g_starved = 0;
std::string g_last_step;
std::string g_waiting_for;

}  // namespace

void Push(Step step, std::string what) { Steps().push_back({std::move(step), std::move(what)}); }

bool FeedNext() {
  if (Steps().empty()) return false;
  // Taken off the queue before it runs, so a step may itself push, clear or feed.
  Entry e = std::move(Steps().front());
  Steps().pop_front();
  g_last_step = e.what;
  if (e.step) e.step();
  return true;
}

bool Empty() { return Steps().empty(); }
size_t Pending() { return Steps().size(); }

// The waiting text and the handler survive this.
void Clear() {
  Steps().clear();
  g_starved = 0;
  g_last_step.clear();
}

void SetWaitingFor(std::string what) { g_waiting_for = std::move(what); }

void SetStarvedHandler(StarvedHandler handler) { Handler() = std::move(handler); }

void Starved(const std::string& where) {
  ++g_starved;
  std::string report = "the script has nothing left to feed (" + where + ")";
  if (!g_waiting_for.empty()) report += " while " + g_waiting_for + " waits for an answer";
  if (!g_last_step.empty()) report += "; last step: " + g_last_step;
  if (Handler()) {
    Handler()(report);
    return;
  }
  std::fprintf(stderr, "%s\n", report.c_str());
  std::abort();
}

int StarvedCount() { return g_starved; }

}  // namespace win::script
