// The SDL display: one SDL window is the screen. Input is pumped from SDL at
// most every 10 ms, changed screen areas are presented at most every 16 ms.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "win/base/Clock.h"
#include "win/base/Cp1252.h"
#include "win/display/Display.h"
#include "win/display/DropFiles.h"
#include "win/display/X11Selection.h"
#include "win/gdi/Screen.h"
#include "win/user.h"
#include "win/user/Backend.h"
#include "win/user/Input.h"
#include "win/user/MessageBoxWindow.h"

namespace win::display {

// Defined in Headless.cpp beside the flag it clears, which IsHeadless reads.
void MarkNotHeadless();

namespace {

constexpr uint32_t kPumpEveryMs = 10;
constexpr uint32_t kPresentEveryMs = 16;

// Letters, digits and function keys are contiguous in both numberings, so an offset is enough:
// SDLK_c is 2 past SDLK_a and gives 'C'. A key without a counterpart gives 0, which Handle drops.
UINT VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<UINT>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<UINT>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + static_cast<UINT>(k - SDLK_F1);
  // SDL numbers the keypad 1 to 9 and then 0, so keypad 0 needs its own case below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<UINT>(k - SDLK_KP_1);
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    // Left and right modifiers fold into the one code that stands for both.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    default: return 0;
  }
}

// SDL falls back to drivers that show nothing; only one asked for by name
// (SDL_VIDEODRIVER) is taken.
bool OnADesktop() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // A substring search, because the variable may hold a list: with "x11,dummy" the driver "dummy"
  // still counts as asked for.
  return asked && std::strstr(asked, driver);
}

// Shows the gdi screen in one SDL window. Drawing reports changed areas to Dirty, which gathers
// them until Present copies them to the texture; Pump and Wait pass SDL's events to Handle, which
// injects them into the window system. The object owns the window, renderer, texture and cursors
// from Start until Stop, and Stop must run before it is destroyed.
class SdlBackend : public user::Backend {
 public:
  bool Start(std::string* error) {
    // SIGTERM is the end of the session (win/user), not an SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      *error = std::string("No display: ") + SDL_GetError();
      return false;
    }
    if (!OnADesktop()) {
      *error = kNoDisplay;
      SDL_Quit();
      return false;
    }
    auto s = gdi::Screen();
    // Created hidden; TopLevelShown shows it once the program has a top-level window to display.
    window_ = SDL_CreateWindow("Quorvel Dravimo", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, s.width,
                               s.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      *error = std::string("No display: ") + SDL_GetError();
      SDL_Quit();
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // The error text is taken before Stop shuts SDL down. Stop copes with a half-built set because
    // it skips null pointers.
    if (!renderer_ || !MakeTexture(s.width, s.height)) {
      *error = std::string("No display: ") + SDL_GetError();
      Stop();
      return false;
    }
    SDL_StartTextInput();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // The hook captures `this`, so Stop has to remove it before the object goes away.
    gdi::SetScreenDirtyHook([this](const RECT& r) { Dirty(r); });
    Dirty({0, 0, s.width, s.height});
    return true;
  }

  // Goes from the dependent to what it depends on: cursors and texture, renderer, window, then SDL
  // itself. The texture must go before its renderer, which would otherwise free it first.
  void Stop() {
    gdi::SetScreenDirtyHook(nullptr);
    for (auto& c : cursors_) SDL_FreeCursor(c.second);
    cursors_.clear();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

  void Pump() override {
    uint32_t now = SDL_GetTicks();
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFFE to 3 is 5 ms.
    // pumped_once_ lets the first call through, when last_pump_ is still 0 and could look recent.
    if (now - last_pump_ < kPumpEveryMs && pumped_once_) return;
    last_pump_ = now;
    pumped_once_ = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
  }

  // Sleeps until an event comes or the time is up, then drains the queue. With an area still held
  // back by the throttle, Wait(500) sleeps 16 ms at most, so the caller can come round and present
  // it.
  void Wait(uint32_t ms) override {
    Present(false);
    // What could not be presented yet goes out when the throttle allows.
    if (dirty_.right > dirty_.left && shown_) ms = std::min(ms, kPresentEveryMs);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms))) {
      Handle(e);
      while (SDL_PollEvent(&e)) Handle(e);
    }
    last_pump_ = SDL_GetTicks();
  }

  // Keeps a single bounding rectangle: (0,0)-(10,10) and (90,90)-(100,100) become (0,0)-(100,100).
  // It is empty when right <= left.
  void Dirty(const RECT& r) override {
    if (dirty_.right <= dirty_.left) dirty_ = r;
    else UnionRect(&dirty_, &dirty_, &r);
  }

  void Present(bool force) override {
    // Nothing to show needs no clock: an idle poll stays cheap.
    if (dirty_.right <= dirty_.left || !shown_) return;
    uint32_t now = SDL_GetTicks();
    // Returning here leaves dirty_ as it is, so the area goes out with a later call.
    if (!force && now - last_present_ < kPresentEveryMs) return;
    last_present_ = now;
    auto s = gdi::Screen();
    // The area may reach past the screen, for instance after the screen has shrunk, and must be
    // clipped before it is used to address pixels.
    RECT r{std::max(0, dirty_.left), std::max(0, dirty_.top), std::min(s.width, dirty_.right),
           std::min(s.height, dirty_.bottom)};
    dirty_ = {};
    if (r.right > r.left && r.bottom > r.top) {
      SDL_Rect sr{r.left, r.top, r.right - r.left, r.bottom - r.top};
      const uint8_t* base = reinterpret_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(r.top) * s.stride + r.left * 4;
      SDL_UpdateTexture(texture_, &sr, base, s.stride);
    }
    // The whole texture is drawn even for a small change, because the renderer's back buffer need
    // not keep its contents after a present.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void TopLevelShown(bool any) override {
    if (any == shown_) return;
    // Set before Present, which returns at once while shown_ is false. The forced present skips
    // the throttle so that the window does not appear without its picture.
    shown_ = any;
    if (any) {
      SDL_ShowWindow(window_);
      auto s = gdi::Screen();
      Dirty({0, 0, s.width, s.height});
      Present(true);
    } else {
      SDL_HideWindow(window_);
    }
  }

  void SetMouseCapture(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

  void ShowCursorShape(HCURSOR cursor) override {
    SDL_Cursor* c = CursorFor(cursor);
    // Without an SDL cursor for the shape, the pointer keeps its present look.
    if (c) SDL_SetCursor(c);
  }

  bool SetClipboardText(const std::string& utf8) override { return SDL_SetClipboardText(utf8.c_str()) == 0; }

  bool GetClipboardText(std::string* utf8) override {
    if (!SDL_HasClipboardText()) return false;
    char* t = SDL_GetClipboardText();
    if (!t) return false;
    *utf8 = t;
    // SDL allocated the text and the caller owns it, so it is freed once copied.
    SDL_free(t);
    return true;
  }

  // Asks the X server directly, as SDL's text calls carry no RTF. Answers false when SDL is not
  // running on X11 or when this window itself owns the clipboard.
  bool GetClipboardRtf(std::string* rtf) override { return ReadX11Clipboard(window_, "text/rtf", rtf); }

 private:
  // A new texture has no defined contents, so callers mark the whole screen dirty afterwards.
  bool MakeTexture(int w, int h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    return texture_ != nullptr;
  }

  // Turns a window position into a screen pixel. With an 800-wide window on a 1600-wide screen, x
  // 400 becomes 800. The final clamp matters while the mouse is captured, when positions can lie
  // outside the window: -5 becomes 0.
  POINT Clamp(int x, int y) {
    auto s = gdi::Screen();
    int ww, wh;
    SDL_GetWindowSize(window_, &ww, &wh);
    // The picture may be scaled to the window (high-density screens).
    if (ww > 0 && wh > 0 && (ww != s.width || wh != s.height)) {
      x = x * s.width / ww;
      y = y * s.height / wh;
    }
    return {std::clamp(x, 0, s.width - 1), std::clamp(y, 0, s.height - 1)};
  }

  // The topmost visible window without an owner, so an owned dialog lying above the main window is
  // passed over. Null when there is none, and SDL_QUIT is then ignored.
  HWND Frame() {
    for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT))
      if (IsWindowVisible(h) && !GetWindow(h, GW_OWNER)) return h;
    return HWND();
  }

  // An unchanged size returns early and spares a new texture and a full repaint. Otherwise the
  // screen is resized first, because refitting maximised windows and repainting depend on its new
  // size.
  void Resize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    auto s = gdi::Screen();
    if (w == s.width && h == s.height) return;
    gdi::ResizeScreen(w, h);
    MakeTexture(w, h);
    user::RefitMaximised();
    InvalidateRect(HWND(), nullptr, TRUE);
    Dirty({0, 0, w, h});
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        // Posted as the system menu's Close command, so the program handles it like any other
        // close and can still ask or refuse.
        if (HWND f = Frame()) PostMessage(f, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resize(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          auto s = gdi::Screen();
          Dirty({0, 0, s.width, s.height});
          Present(true);
        }
        break;
      case SDL_MOUSEMOTION: {
        POINT p = Clamp(e.motion.x, e.motion.y);
        user::InjectMouseMove(p.x, p.y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        POINT p = Clamp(e.button.x, e.button.y);
        user::Button b = e.button.button == SDL_BUTTON_RIGHT    ? user::Button::Right
                         : e.button.button == SDL_BUTTON_MIDDLE ? user::Button::Middle
                                                                : user::Button::Left;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Capture lasts until the last button is up: left down 1, right down 2, left up 1, right
        // up 0. The floor at 0 absorbs a release whose press was not seen here.
        buttons_ += down ? 1 : -1;
        buttons_ = std::max(0, buttons_);
        SetMouseCapture(buttons_ > 0);
        user::InjectButton(b, down, p.x, p.y);
        break;
      }
      case SDL_MOUSEWHEEL: {
        POINT pt;
        GetCursorPos(&pt);
        // Notches away from the user (and to the left) are positive,
        // whichever way the desktop turns the wheel's numbers; SDL counts
        // a turn to the right as positive.
        const int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        // A flipped wheel reporting y -1 gives +1, away from the user; an unflipped x of 1, to the
        // right, gives -1.
        if (e.wheel.y) user::InjectWheel(pt.x, pt.y, sign * e.wheel.y, false);
        if (e.wheel.x) user::InjectWheel(pt.x, pt.y, -sign * e.wheel.x, true);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Only the key itself is injected here; the characters it types arrive separately as
        // SDL_TEXTINPUT.
        UINT vk = VirtualKey(e.key.keysym.sym);
        if (vk) user::InjectKey(vk, e.type == SDL_KEYDOWN, true);
        break;
      }
      case SDL_TEXTINPUT: {
        // Left Alt with a letter is a menu key (made into WM_SYSCHAR from the key itself).
        if (SDL_GetModState() & KMOD_LALT) break;
        std::string text = Utf8ToCp1252(e.text.text);
        // The cast stops sign extension: é is 0xE9 in code page 1252 and must arrive as 233, not
        // as a negative number.
        for (char c : text) user::InjectChar(static_cast<BYTE>(c));
        break;
      }
      case SDL_DROPFILE: {
        // The file's event is used without a position, so the pointer's place stands in for it;
        // PushSdlDrop queues a mouse move first for this reason.
        POINT pt;
        GetCursorPos(&pt);
        DeliverDroppedFile(e.drop.file, pt);
        // SDL leaves the path to the receiver of the event to free.
        SDL_free(e.drop.file);
        break;
      }
      default:
        break;
    }
  }

  // Builds each SDL cursor once and keeps it by handle value until Stop. A cursor without a
  // picture is not stored, so it is looked up again next time.
  SDL_Cursor* CursorFor(HCURSOR cursor) {
    auto it = cursors_.find(cursor.value);
    if (it != cursors_.end()) return it->second;
    const user::Picture* p = user::CursorPicture(cursor);
    if (!p || p->argb.empty()) return nullptr;
    // The surface borrows the picture's pixels, and freeing it leaves them alone; the const_cast
    // is there only for SDL's signature.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p->argb.data()), p->width, p->height,
                                                        32, p->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_Cursor* c = SDL_CreateColorCursor(s, p->hot_x, p->hot_y);
    SDL_FreeSurface(s);
    cursors_[cursor.value] = c;
    return c;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  RECT dirty_{};
  uint32_t last_pump_ = 0, last_present_ = 0;
  bool pumped_once_ = false;
  bool shown_ = false;
  int buttons_ = 0;
  std::map<uint16_t, SDL_Cursor*> cursors_;
};

// Set only while the SDL display is open; the PushSdl functions use it to tell whether to take the
// input.
std::unique_ptr<SdlBackend> g_sdl;

}  // namespace

// A second call keeps the open display. The backend is registered only after Start has succeeded,
// and the idle hook is cleared so that a headless snapshot hook does not stay behind.
bool OpenSdl(std::string* error) {
  if (g_sdl) return true;
  clock::UseWall();
  auto b = std::make_unique<SdlBackend>();
  if (!b->Start(error)) return false;
  g_sdl = std::move(b);
  user::InstallMessageBox();
  user::SetBackend(g_sdl.get());
  user::SetIdleHook(nullptr);
  MarkNotHeadless();
  return true;
}

// Only queues the move, press and release; they take effect when Pump or Wait next reads the
// queue, and pass through Clamp like real input.
bool PushSdlClick(POINT p) {
  if (!g_sdl) return false;
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = p.x;
      e.motion.y = p.y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = p.x;
      e.button.y = p.y;
    }
    SDL_PushEvent(&e);
  }
  return true;
}

bool PushSdlResize(int width, int height) {
  if (!g_sdl) return false;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = width;
  e.window.data2 = height;
  SDL_PushEvent(&e);
  return true;
}

bool PushSdlDrop(const std::string& host_path, POINT p) {
  if (!g_sdl) return false;
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = p.x;
  move.motion.y = p.y;
  SDL_PushEvent(&move);
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  // Copied with SDL's allocator because Handle releases it with SDL_free.
  e.drop.file = SDL_strdup(host_path.c_str());
  SDL_PushEvent(&e);
  return true;
}

void CloseSdl() {
  if (!g_sdl) return;
  // Unregistered before Stop, so the window system no longer holds a pointer to the backend when
  // it is taken down and deleted.
  user::SetBackend(nullptr);
  g_sdl->Stop();
  g_sdl.reset();
}

}  // namespace win::display
