// The stages of the message queue, for the parts of win/user that feed them.
#pragma once

#include <cstdint>

#include "win/user/Messages.h"

namespace win::user {

// Every stage calls this when it gains something (a message, input, a window
// to paint, a timer): a queue found idle is known idle until the next one.
void NoteArrival();

// Timers (Timers.cpp)
bool TimerMessage(HWND filter, bool remove, MSG* out);
bool NextTimerDue(uint64_t* due);
bool AnyTimer();
void ResetTimers();

// Input (Input.cpp): the next input message matching the filter.
bool InputMessage(HWND filter, UINT first, UINT last, bool remove, MSG* out);
void DropInputFor(HWND hwnd);

// Painting (Paint.cpp): a window that needs WM_PAINT.
bool PaintMessage(HWND filter, MSG* out);
// Whether a window may need painting; false means PaintMessage finds none.
bool PaintPending();

// Places a message at the head of the posted messages (TranslateMessage).
void PostAtFront(const MSG& msg);

// The next queued message, without feeding the script or moving the clock.
bool TakeQueued(MSG* out);

// Clears the queue, the timers and the starvation state (between tests).
void ResetQueue();

}  // namespace win::user
