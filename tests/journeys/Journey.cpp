/*
 * Runs the whole program under a test, with the journey's body on a second thread and a baton in
 * `g` that lets just one side run at a time. An input helper injects its events and calls Turn,
 * which queues ResumeJourney and blocks; when the program's loop next runs dry it calls
 * ResumeJourney, which blocks the program and wakes the body. The finders and pixel readers
 * therefore look at a program that stands still. Time is the virtual clock, moved on by Wait and
 * the click helpers, and only the stuck alarm counts real seconds. Run makes one warm-up pass per
 * process, then RunOnce runs the body beside WinMain and compares handle counts.
 */
#include "tests/journeys/Journey.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/Application.h"
#include "win/base/Census.h"
#include "win/base/Clock.h"
#include "win/base/ScriptPump.h"
#include "win/gdi/Screen.h"
#include "win/test/Harness.h"
#include "win/test/Png.h"
#include "win/user/Input.h"
#include "win/user/Internal.h"
#include "win/user/MenuPopup.h"
#include "win/user/MenuStore.h"
#include "win/user/MessageBoxWindow.h"
#include "win/user/Queue.h"

#ifndef QDV_JOURNEY_PNG_DEFAULT
#define QDV_JOURNEY_PNG_DEFAULT "journeys"
#endif

namespace journey {
namespace {

constexpr uint64_t kClickSpacingMs = 600;  // past the double-click time
constexpr int kDragDelayMs = 300;          // past any press-and-hold delay
constexpr unsigned kStuckSeconds = 90;     // wall time before a stuck journey is stopped
// WaitFor tests its condition once per slice: with the default 3000 ms it looks at 0, 10, 20 and
// so on up to 3000 before it fails.
constexpr int kWaitSliceMs = 10;

// The baton between the program (the test's main thread, inside WinMain)
// and the journey's thread: exactly one of them runs at any time.
struct Runner {
  // Guards the hand-over flags. The click time and shot count need no lock of their own, because
  // the two sides never run together.
  std::mutex m;
  std::condition_variable cv;
  // True while the journey's thread may run. Each side sleeps until this takes the value that
  // means its own turn.
  bool journeyTurn = false;
  bool bodyDone = false;
  // Once set, Turn returns at once, so whatever is left of the body runs through without waiting
  // for a program that is gone.
  bool programEnded = false;
  bool reportedLeftRunning = false;
  // Virtual time of the last button release, 0 when there has been no click yet.
  uint64_t lastClick = 0;
  int shots = 0;
  std::string pngDir;
};
Runner g;

// Formatted ahead of time, because a signal handler may not safely format or allocate; it only
// writes out what is here.
char g_stuck_note[256] = "";

// Cuts a long step to fit the buffer: past 255 characters the end of the text and its newline are
// lost.
void NoteStep(const std::string& what) {
  std::snprintf(g_stuck_note, sizeof g_stuck_note, "journey stuck at: %s\n", what.c_str());
}

// Run by the program's loop whenever its queue is empty: the journey goes on
// until its next turn.
void ResumeJourney() {
  // A paint that polls for input (the page's abort poll) comes here with its
  // window half drawn: the journey waits until the paint is over.
  if (win::user::PaintsInProgress()) {
    // Queues itself again before returning; otherwise the journey would sleep on with no step left
    // to wake it.
    win::script::Push(ResumeJourney, "the journey's next step");
    return;
  }
  std::unique_lock lock(g.m);
  g.journeyTurn = true;
  g.cv.notify_all();
  // The program's thread stops here, inside whichever loop called it, so a modal dialog or an open
  // menu stays up while the journey looks at it. The wait releases the mutex, which lets the
  // journey's thread take it.
  g.cv.wait(lock, [] { return !g.journeyTurn; });
}

// The journey's side: hands the program its turn and waits for the next idle moment.
void Turn() {
  if (g.programEnded) return;
  // Queued before the baton is given up, while the program is still blocked: two threads never
  // touch the queue at once, and the step is there when the program next runs dry.
  win::script::Push(ResumeJourney, "the journey's next step");
  std::unique_lock lock(g.m);
  g.journeyTurn = false;
  g.cv.notify_all();
  g.cv.wait(lock, [] { return g.journeyTurn; });
}

// Moves the virtual clock on so that two separate clicks are not taken for a double click: with
// the last release at 1000 and the time now 1200, the clock goes to 1600. After a longer gap it
// leaves the clock alone.
void SpaceClick() {
  uint64_t now = win::clock::Now64();
  if (g.lastClick && now < g.lastClick + kClickSpacingMs) win::clock::AdvanceTo(g.lastClick + kClickSpacingMs);
}

// Only queues the events and does not give up the turn, so DoubleClick can queue two of these
// before the program sees either.
void InjectClick(POINT p, win::user::Button b) {
  win::user::InjectMouseMove(p.x, p.y);
  win::user::InjectButton(b, true, p.x, p.y);
  win::user::InjectButton(b, false, p.x, p.y);
}

// Drops the shortcut shown after a tab, so "Save\tCtrl+S" is found as "Save".
std::string Label(const std::string& text) {
  std::string label = win::user::ItemLabel(text);
  size_t tab = label.find('\t');
  return tab == std::string::npos ? label : label.substr(0, tab);
}

// Walks the windows from the top down, so with submenus open the innermost one, lying on top, is
// found first.
HWND TopPopup() {
  for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT)) {
    char name[32];
    GetClassName(h, name, sizeof name);
    if (IsWindowVisible(h) && std::string(name) == win::user::kPopupClass) return h;
  }
  return HWND();
}

// Item rectangles are kept in window coordinates in a menu bar and in client
// coordinates in a pop-up; `origin` is where they start on the screen.
POINT ItemCentre(POINT origin, HMENU menu, const std::string& text) {
  win::user::Menu* m = win::user::GetMenuObj(menu);
  if (!m) return {-1, -1};
  // The first item with the label wins. With the origin at (100,50) and an item rectangle from
  // (10,0) to (50,20), the result is (130,60).
  for (const win::user::MenuItem& item : m->items)
    if (Label(item.text) == text)
      return {origin.x + (item.rect.left + item.rect.right) / 2, origin.y + (item.rect.top + item.rect.bottom) / 2};
  return {-1, -1};
}

POINT PopupItemCentre(const std::string& text) {
  HWND popup = TopPopup();
  if (!popup) return {-1, -1};
  POINT origin{0, 0};
  ClientToScreen(popup, &origin);
  return ItemCentre(origin, HMENU(GetWindowWord(popup, win::user::kPopupMenuSlot)), text);
}

// A missing item is given as {-1,-1}, so the sign of x alone decides.
bool Found(POINT p) { return p.x >= 0; }

// Uses only write and _exit, which are allowed in a signal handler. The process ends on the spot,
// with no destructors run and no later tests.
void StuckHandler(int) {
  (void)!::write(2, g_stuck_note, std::strlen(g_stuck_note));
  ::_exit(124);
}

// Turns "file menu" into "file-menu". The cast matters because isalnum is undefined for negative
// char values.
std::string FileNamePart(const std::string& name) {
  std::string out;
  for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  return out;
}

}  // namespace

// Modifiers go down before the key and come up after it in reverse order. The whole chord is
// queued before Turn, so the program never goes idle with a modifier half handled.
void Key(UINT vk, unsigned modifiers) {
  using win::user::InjectKey;
  NoteStep("key " + std::to_string(vk));
  if (modifiers & kCtrl) InjectKey(VK_CONTROL, true);
  if (modifiers & kShift) InjectKey(VK_SHIFT, true);
  if (modifiers & kAlt) InjectKey(VK_MENU, true);
  InjectKey(vk, true);
  InjectKey(vk, false);
  if (modifiers & kAlt) InjectKey(VK_MENU, false);
  if (modifiers & kShift) InjectKey(VK_SHIFT, false);
  if (modifiers & kCtrl) InjectKey(VK_CONTROL, false);
  Turn();
}

void Type(const std::string& text) {
  NoteStep("typing \"" + text + "\"");
  // The cast keeps characters above 127 from being sign-extended into negative codes.
  for (char c : text) win::user::InjectChar(static_cast<BYTE>(c));
  Turn();
}

void MoveMouse(POINT screen) {
  win::user::InjectMouseMove(screen.x, screen.y);
  Turn();
}

void Click(POINT screen) {
  NoteStep("click at " + std::to_string(screen.x) + "," + std::to_string(screen.y));
  SpaceClick();
  InjectClick(screen, win::user::Button::Left);
  g.lastClick = win::clock::Now64();
  Turn();
}

void RightClick(POINT screen) {
  SpaceClick();
  InjectClick(screen, win::user::Button::Right);
  g.lastClick = win::clock::Now64();
  Turn();
}

// The presses are 50 ms apart in virtual time, well inside the double-click time, while SpaceClick
// keeps the first from pairing with an earlier click.
void DoubleClick(POINT screen) {
  SpaceClick();
  InjectClick(screen, win::user::Button::Left);
  win::clock::Advance(50);
  InjectClick(screen, win::user::Button::Left);
  g.lastClick = win::clock::Now64();
  Turn();
}

// Leaves the last click time alone; MouseUp sets it, so the spacing of the next click counts from
// the release.
void MouseDown(POINT screen) {
  SpaceClick();
  win::user::InjectMouseMove(screen.x, screen.y);
  win::user::InjectButton(win::user::Button::Left, true, screen.x, screen.y);
  Turn();
}

void MouseUp(POINT screen) {
  win::user::InjectMouseMove(screen.x, screen.y);
  win::user::InjectButton(win::user::Button::Left, false, screen.x, screen.y);
  g.lastClick = win::clock::Now64();
  Turn();
}

void Drag(POINT from, POINT to, int steps) {
  NoteStep("drag");
  MouseDown(from);
  Wait(kDragDelayMs);
  // Each move takes its own turn, so the program handles every position separately. Multiplying
  // before dividing keeps rounding from adding up: from x 10 to 50 in 8 steps gives 15, 20 and so
  // on to exactly 50.
  for (int i = 1; i <= steps; ++i)
    MoveMouse({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  MouseUp(to);
}

void Wheel(POINT screen, int notches) {
  win::user::InjectMouseMove(screen.x, screen.y);
  win::user::InjectWheel(screen.x, screen.y, notches, false);
  Turn();
}

void Settle() { Turn(); }

void Wait(int ms) {
  const uint64_t target = win::clock::Now64() + static_cast<uint64_t>(ms);
  Turn();
  // Goes from timer to timer instead of jumping to the target, so timers run in order at their own
  // times. For a wait of 300 with a timer due at 120, the clock stops at 120, the program runs,
  // and the next due time is looked up.
  while (!g.programEnded && win::clock::Now64() < target) {
    uint64_t due;
    bool timer = win::user::NextTimerDue(&due) && due <= target;
    // A timer may already be overdue; the max keeps the clock from being asked to go backwards.
    win::clock::AdvanceTo(timer ? std::max(due, win::clock::Now64()) : target);
    Turn();
    // Steps past the timer's moment. A timer that stayed due would otherwise hold the clock at the
    // same instant and the loop would never end.
    if (timer && due <= win::clock::Now64() && win::clock::Now64() < target) win::clock::Advance(1);
  }
}

bool WaitFor(const std::string& what, const std::function<bool()>& condition, int ms) {
  NoteStep("waiting for " + what);
  Turn();
  // The condition is tested after the first turn and again after each slice, always with the
  // program paused, so it may read windows and also store what it found in the caller's variables.
  for (int waited = 0; !condition(); waited += kWaitSliceMs) {
    if (waited >= ms || g.programEnded) {
      ADD_FAILURE() << "waited for " << what << (g.programEnded ? " until the program ended" : "") << " (" << waited
                    << " ms)";
      if (!g.programEnded) Shot("waited for " + what);
      return false;
    }
    Wait(kWaitSliceMs);
  }
  return true;
}

bool ProgramEnded() { return g.programEnded; }

HWND Frame() {
  for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && GetMenu(h) && win::test::TextOf(h).rfind("Quorvel Dravimo", 0) == 0) return h;
  return HWND();
}

// Lists them whether or not they overlap the frame. With no frame, every visible top-level window
// is in the list.
std::vector<RECT> WindowsOverFrame() {
  const HWND frame = Frame();
  std::vector<RECT> over;
  for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h == frame || !IsWindowVisible(h)) continue;
    RECT w;
    GetWindowRect(h, &w);
    over.push_back(w);
  }
  return over;
}

// PtInRect leaves out the right and bottom edges, so a point on either of those does not count as
// covered.
bool InAnyRect(const std::vector<RECT>& rects, POINT p) {
  for (const RECT& r : rects)
    if (PtInRect(&r, p)) return true;
  return false;
}

HWND Window(const std::string& caption) {
  for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && win::test::TextOf(h) == caption) return h;
  return HWND();
}

HWND WaitForWindow(const std::string& caption, const std::string& what) {
  HWND found;
  // The condition stores the window as it tests for it, so after a timeout the result is null.
  WaitFor(what + " (a window \"" + caption + "\")", [&] { return static_cast<bool>(found = Window(caption)); });
  return found;
}

HWND WindowShowing(const std::string& control_text) {
  for (HWND h = GetTopWindow(HWND()); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h) && ChildByText(h, control_text)) return h;
  return HWND();
}

// Searches depth first and returns the first match. A hidden child is passed over together with
// everything inside it.
HWND ChildByText(HWND parent, const std::string& text) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    if (Label(win::test::TextOf(c)) == text) return c;
    if (HWND inner = ChildByText(c, text)) return inner;
  }
  return HWND();
}

POINT Centre(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT MenuBarItem(const std::string& text) {
  HWND frame = Frame();
  if (!frame) return {-1, -1};
  RECT wr;
  GetWindowRect(frame, &wr);
  return ItemCentre(POINT{wr.left, wr.top}, GetMenu(frame), text);
}

POINT MenuItem(const std::string& text) { return PopupItemCentre(text); }

bool MenuShown(const std::string& item_text) { return Found(PopupItemCentre(item_text)); }

bool Menu(std::initializer_list<const char*> path) {
  bool first = true;
  for (const char* text : path) {
    // Filled in by the finder, for later items from inside WaitFor's condition. If the item never
    // shows it stays {-1,-1} and the path stops there, with the failure already recorded.
    POINT p{-1, -1};
    if (first) {
      p = MenuBarItem(text);
      if (!Found(p)) ADD_FAILURE() << "no menu bar item \"" << text << "\"";
    } else if (WaitFor(std::string("the menu item \"") + text + "\"", [&] { return Found(p = MenuItem(text)); })) {
    }
    if (!Found(p)) return false;
    Click(p);
    first = false;
  }
  return true;
}

HWND ShownBox() { return win::user::ShownMessageBox(); }

std::string BoxText(HWND box) { return win::user::MessageBoxText(box); }

bool AnswerBox(const std::string& label) {
  HWND box = ShownBox();
  POINT p;
  if (!box || !win::user::MessageBoxButtonCentre(box, label, &p)) {
    ADD_FAILURE() << (box ? "the message box has no button \"" + label + "\"" : "no message box to answer");
    return false;
  }
  Click(p);
  return true;
}

COLORREF ScreenPixel(POINT screen) {
  win::gdi::ScreenBits bits = win::gdi::Screen();
  if (screen.x < 0 || screen.y < 0 || screen.x >= bits.width || screen.y >= bits.height) return CLR_INVALID;
  // The stride is in bytes and a pixel is four of them, hence the division.
  uint32_t xrgb = bits.pixels[screen.y * (bits.stride / 4) + screen.x];
  // Screen pixels hold red in the high byte and a COLORREF holds it in the low one: 0x00FF8000
  // becomes 0x000080FF.
  return RGB((xrgb >> 16) & 0xFF, (xrgb >> 8) & 0xFF, xrgb & 0xFF);
}

bool ShowsText(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  // Inside any frame or inset the control draws around its text; a few
  // pixels make a character.
  constexpr int kFrame = 4, kGlyphPixels = 5;
  int inked = 0;
  // Reads the screen and not the control, so whatever lies over the window at the moment is what
  // gets counted.
  for (int y = r.top + kFrame; y < r.bottom - kFrame; ++y)
    for (int x = r.left + kFrame; x < r.right - kFrame; ++x) inked += ScreenPixel({x, y}) == ink;
  return inked >= kGlyphPixels;
}

bool CaptionActive(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
  int hits = 0;
  // Samples seven columns, at eighths of the width, from the window's top to its client area, so
  // caption text in some columns does not hide the colour. One row can give at most seven hits, so
  // the eight required need at least two rows.
  for (int i = 1; i < 8; ++i) {
    int x = r.left + (r.right - r.left) * i / 8;
    for (int y = r.top; y < client.y; ++y) hits += ScreenPixel({x, y}) == active;
  }
  return hits >= 8;
}

// Each call uses up a number, even if no picture is then written. After two shots, "file menu"
// becomes 03-file-menu.png.
std::string NextShotPath(const std::string& name) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d-", ++g.shots);
  return g.pngDir + "/" + number + FileNamePart(name) + ".png";
}

void Shot(const std::string& name) {
  const std::string path = NextShotPath(name);
  if (!win::test::ScreenPng(path)) ADD_FAILURE() << "could not write " << path;
}

int PixelsUnlikeAFreshPaint(const std::string& name) {
  NoteStep("comparing the screen with a fresh paint: " + name);
  Settle();
  auto copy = [] {
    win::gdi::ScreenBits bits = win::gdi::Screen();
    // Copied, because the screen's own pixels are about to be painted over.
    return std::vector<uint32_t>(bits.pixels, bits.pixels + bits.height * (bits.stride / 4));
  };
  const std::vector<uint32_t> left = copy();
  Shot(name);
  // Queued, not called here, so that the repaint is asked for on the program's thread during its
  // turn.
  win::script::Push([] { win::user::ExposeScreen(RECT{0, 0, 32767, 32767}); }, "every window painted again");
  Turn();
  const std::vector<uint32_t> fresh = copy();
  const int row = win::gdi::Screen().stride / 4;
  int differing = 0;
  // Starts inside out, so the first differing pixel sets all four sides. Right and bottom are
  // exclusive: a single pixel at (5,7) gives (5,7)-(6,8).
  RECT box{row, static_cast<LONG>(left.size()), -1, -1};
  for (size_t i = 0; i < left.size() && i < fresh.size(); ++i) {
    if (left[i] == fresh[i]) continue;
    ++differing;
    const LONG x = static_cast<LONG>(i % row), y = static_cast<LONG>(i / row);
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  }
  if (differing) {
    Shot(name + " painted afresh");
    std::fprintf(stderr, "%s: %d pixels differ from a fresh paint within (%ld,%ld)-(%ld,%ld)\n", name.c_str(),
                 differing, static_cast<long>(box.left), static_cast<long>(box.top), static_cast<long>(box.right),
                 static_cast<long>(box.bottom));
  }
  return differing;
}

void CloseQuickStart() {
  if (WaitFor("QuickStart", [] { return static_cast<bool>(WindowShowing("Create a new graph...")); })) Key(VK_ESCAPE);
}

void ShotOf(HDC dc, const std::string& name) {
  const std::string path = NextShotPath(name);
  if (!win::test::SaveDcPng(dc, path)) ADD_FAILURE() << "could not write " << path;
}

void ExitProgram() {
  if (g.programEnded) return;
  Menu({"File", "Exit"});
  for (int questions = 0; questions < 8; ++questions) {
    // The program may end during the click on Exit or after any answer, so both outcomes are
    // awaited together. After eight questions it gives up with a failure.
    if (!WaitFor("the program to end or ask", [] { return g.programEnded || ShownBox(); })) return;
    if (g.programEnded) return;
    AnswerBox("No");
  }
  ADD_FAILURE() << "the program kept asking at Exit";
}

}  // namespace journey

using namespace journey;

namespace {

// A starved run is a failure, unless the journey had ended (and then once).
void InstallStarvedHandler() {
  // While the body is unfinished, each report is a failure. Once it has finished, the program was
  // left running: that is reported once, and not at all if the test has already failed, since an
  // earlier failure may be why the body never reached Exit.
  win::script::SetStarvedHandler([](const std::string& report) {
    if (g.bodyDone && !g.reportedLeftRunning && !::testing::Test::HasFailure())
      ADD_FAILURE() << "the journey ended with the program still running (" << report << ")";
    else if (!g.bodyDone)
      ADD_FAILURE() << report;
    g.reportedLeftRunning = g.bodyDone;
  });
}

}  // namespace

void Journey::SetUp() {
  AppTest::SetUp();
  InstallStarvedHandler();
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const char* root = std::getenv("QDV_JOURNEY_PNG");
  std::filesystem::path dir = std::filesystem::path(root && *root ? root : QDV_JOURNEY_PNG_DEFAULT) / info->name();
  // Clears pictures of an earlier run, so the folder holds only this journey's.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  g.pngDir = dir.string();
  g.shots = 0;
  g.lastClick = 0;
  struct sigaction sa {};
  // The alarm is set once per test, so its real-time limit covers the warm-up pass and the body's
  // run together.
  sa.sa_handler = StuckHandler;
  ::sigaction(SIGALRM, &sa, nullptr);
  ::alarm(kStuckSeconds);
}

void Journey::TearDown() {
  ::alarm(0);
  AppTest::TearDown();
}

void Journey::Run(std::function<void()> body, const std::string& command_line) {
  // A first run in the process loads what stays for it (cursors, icons,
  // accelerator tables, the message boxes' icons), so the census is taken
  // from a second one. The first opens a worksheet window, makes a graph of
  // it, maximises and closes it and answers the save question on the way
  // out. The system's stock icons and cursors stay once loaded, as on the
  // platform.
  static bool warmed = false;
  if (!warmed) {
    // Set before the pass runs, so a warm-up that fails is not tried again by later journeys in
    // the process.
    warmed = true;
    for (LPCSTR icon : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK})
      LoadIcon(HINSTANCE(), icon);
    for (LPCSTR cursor : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZE, IDC_ICON, IDC_SIZENWSE,
                          IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS})
      LoadCursor(HINSTANCE(), cursor);
    RunOnce(
        [] {
          CloseQuickStart();
          // A spreadsheet window's first showing loads its icons, and the
          // first graph the display context that text is measured on.
          Key('N', kCtrl);
          if (HWND dialog = WaitForWindow("New File", "the New File dialog")) {
            Click(Centre(ChildByText(dialog, "Spreadsheet")));
            Click(Centre(ChildByText(dialog, "OK")));
            Type("1"), Key(VK_RETURN);
            Menu({"Graph", "Add Graph..."});
            if (WaitForWindow("Graph Selection", "Graph Selection")) Key(VK_RETURN);
            // The hints window may or may not come, so it is looked for once and not waited for.
            if (HWND hints = Window("Helpful Hints")) Click(Centre(ChildByText(hints, "Close")));
            if (HWND sheet = ChildByText(Frame(), "Spreadsheet1")) {
              ShowWindow(sheet, SW_MAXIMIZE);
              Click(Centre(ChildByText(sheet, "Ok")));
            }
          }
          ExitProgram();
        },
        "", false);
    // Puts the application and its temporary settings back to a fresh start, so the body does not
    // see what the warm-up pass left. Only the base SetUp is called, which leaves the picture
    // folder and the alarm as they are.
    shell::testing::ResetApplication();
    TempConfig::TearDown();
    AppTest::SetUp();
    InstallStarvedHandler();
    // Warm-up shots do not count: the body's first picture is number 01.
    g.shots = 0;
  }
  RunOnce(std::move(body), command_line, true);
}

void Journey::RunOnce(std::function<void()> body, const std::string& command_line, bool census_check) {
  // The flags are reset before the thread exists, so no lock is needed here.
  g.journeyTurn = false;
  g.bodyDone = false;
  g.programEnded = false;
  g.reportedLeftRunning = false;
  const auto census = win::CensusSnapshot();
  std::thread journey([&body] {
    {
      std::unique_lock lock(g.m);
      // The body must not begin until the program's loop first runs dry and hands over the turn.
      g.cv.wait(lock, [] { return g.journeyTurn; });
    }
    // Called without the lock, because Turn takes the same mutex and would deadlock.
    body();
    std::unique_lock lock(g.m);
    // Gives the turn back for good: ResumeJourney returns and the program goes on alone, to its
    // end or until it starves.
    g.bodyDone = true;
    g.journeyTurn = false;
    g.cv.notify_all();
  });
  // Must be queued before WinMain, which does not return until the program ends; nothing else
  // would start the body.
  win::script::Push(ResumeJourney, "the journey's first step");
  // WinMain takes a writable string, so it gets a copy.
  std::string line = command_line;
  WinMain(kProgramInstance, HINSTANCE(), line.data(), SW_SHOWNORMAL);
  {
    // The program has ended: the journey runs what is left of it alone.
    std::unique_lock lock(g.m);
    g.programEnded = true;
    // The body is usually still inside the Turn that ended the program; this wakes it to finish.
    // If it had already finished, the wait below passes straight through.
    g.journeyTurn = !g.bodyDone;
    g.cv.notify_all();
    g.cv.wait(lock, [] { return g.bodyDone; });
  }
  journey.join();
  // Drops steps that never ran, such as the ResumeJourney queued by the last Turn, which would
  // otherwise carry over into the next run.
  win::script::Clear();
  // Done before the second census, so what the application object still holds is not counted as
  // left over.
  shell::testing::ResetApplication();
  if (!census_check) return;
  auto after = win::CensusSnapshot();
  // A kind missing from the first snapshot is expected to stand at zero.
  for (const auto& [kind, count] : after)
    EXPECT_EQ(count, census.count(kind) ? census.at(kind) : 0)
        << "live " << kind << " handles after Exit" << (command_line.empty() ? "" : " (run with " + command_line + ")");
}
