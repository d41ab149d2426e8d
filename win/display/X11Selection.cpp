// The X selection protocol for one request: ask the clipboard's owner to
// convert into a property on SDL's window, wait for its answer, read the
// property and delete it.
#include "win/display/X11Selection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>
#include <vector>

namespace win::display {

namespace {

constexpr auto kAnswerWithin = std::chrono::milliseconds(250);

// The owner's SelectionNotify for our request; other events stay queued for SDL.
bool AwaitAnswer(Display* d, Window w, Atom selection, Atom target, XEvent* answer) {
  const auto until = std::chrono::steady_clock::now() + kAnswerWithin;
  std::vector<XEvent> others;  // SDL's own, put back afterwards
  bool found = false;
  while (!found && std::chrono::steady_clock::now() < until) {
    XEvent e;
    while (!found && XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) {
      if (e.xselection.selection == selection && e.xselection.target == target) {
        *answer = e;
        found = true;
      } else {
        others.push_back(e);
      }
    }
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (auto it = others.rbegin(); it != others.rend(); ++it) XPutBackEvent(d, &*it);
  return found;
}

// The property's bytes, read in pieces; a transfer in parts (INCR) is refused.
bool ReadProperty(Display* d, Window w, Atom property, std::string* bytes) {
  const Atom incr = XInternAtom(d, "INCR", False);
  std::string out;
  long offset = 0;  // in 32-bit units, as the protocol counts
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, offset, 1 << 16, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
      return false;
    const bool usable = type != None && type != incr && format == 8;
    if (usable) out.append(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (!usable) return false;
    if (after == 0) break;
    offset += static_cast<long>(count / 4);
  }
  *bytes = std::move(out);
  return true;
}

}  // namespace

bool ReadX11Clipboard(SDL_Window* window, const char* target, std::string* bytes) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* d = info.info.x11.display;
  const Window w = info.info.x11.window;
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const Window owner = XGetSelectionOwner(d, clipboard);
  if (owner == None || owner == w) return false;
  const Atom property = XInternAtom(d, "QDV_CLIPBOARD", False);
  const Atom form = XInternAtom(d, target, False);
  XConvertSelection(d, clipboard, form, property, w, CurrentTime);
  XFlush(d);
  XEvent answer;
  if (!AwaitAnswer(d, w, clipboard, form, &answer) || answer.xselection.property == None) return false;
  const bool read = ReadProperty(d, w, answer.xselection.property, bytes);
  XDeleteProperty(d, w, answer.xselection.property);
  return read;
}

}  // namespace win::display
