// The end of the session as the system asks for it: a SIGTERM from the host
// is the shutdown of Windows. Whatever loop runs, the next message call asks
// every top-level window with WM_QUERYENDSESSION, tells them the outcome with
// WM_ENDSESSION and, when all agreed, posts the quit that ends every loop.
#pragma once

namespace win::user {

// From now on SIGTERM asks for the end of the session.
void EndSessionOnSigterm();
// The same request, as the signal makes it (async-signal-safe).
void RequestEndSession();
// Runs a pending request; the message calls call it before they look at
// the queue.
void ServeEndSession();

}  // namespace win::user
