// The script that drives a headless run. Whenever the program's queue is
// empty the message loop feeds the next step (a click, a key, typed text, an
// answer); when there is no step left and nothing else can happen, the run
// is starved and reported as a failure instead of hanging.
#pragma once

#include <functional>
#include <string>

namespace win::script {

using Step = std::function<void()>;

// Appends a step; `what` names it in failure reports.
void Push(Step step, std::string what = {});
// Runs the next step, if any. Answers whether one ran.
bool FeedNext();
bool Empty();
size_t Pending();
// Drops every pending step.
void Clear();

// Starvation: nothing queued, no step left, no timer to wait for.
// The handler reports it (tests turn it into a failure); the default one
// prints the report and aborts the process.
using StarvedHandler = std::function<void(const std::string& report)>;
void SetStarvedHandler(StarvedHandler handler);
void Starved(const std::string& where);
// What the program is waiting for (a box, a dialog), named in starvation
// reports; empty when nothing in particular.
void SetWaitingFor(std::string what);

// How many times the run starved since the last Clear.
int StarvedCount();

}  // namespace win::script
