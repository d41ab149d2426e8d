// EDIT: single-line and multi-line edits with selection, a limit, one level
// of undo, and EN_CHANGE sent at once after every change.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "win/kernel.h"
#include "win/kernel/DataLock.h"
#include "win/user/DialogInternal.h"
#include "win/user/Draw.h"
#include "win/user/Metrics.h"
#include "win/user/controls/ControlUtil.h"
#include "win/user/controls/Register.h"

namespace win::user::controls {
namespace {

constexpr int kDefaultLimit = 30000;
constexpr int kMargin = 1;

// Lines parted by a break lie two apart, wrapped ones touch: "ab\r\ncd" gives [0,2) and [4,6).
struct Line {
  int start = 0, end = 0;   // [start, end) of the text, without the line break
};

// Positions are byte offsets into text, where line breaks are stored as CR LF. The selection lies
// between anchor, which stays put while it is extended, and caret, which moves; equal values mean
// no selection. lines is derived from text, so run Relayout after a change of text, font or size
// and before LineOf is used again.
struct Edit {
  std::string text;
  int anchor = 0, caret = 0;
  int limit = kDefaultLimit;
  // The whole earlier text rather than a difference, so Undo can simply swap the two.
  std::string undo_text;
  int undo_anchor = 0, undo_caret = 0;
  bool can_undo = false;
  bool typing = false;      // the last change was typed: later keys join its undo
  bool modified = false;
  bool focus = false;
  bool tracking = false;
  HFONT font;
  int scroll_x = 0;         // pixels hidden on the left
  int top_line = 0;         // multi-line: the first line shown
  std::vector<Line> lines;
};

StateTable<Edit> g_edits;

bool Multi(HWND h) { return (StyleOf(h) & ES_MULTILINE) != 0; }
int SelMin(const Edit* e) { return std::min(e->anchor, e->caret); }
int SelMax(const Edit* e) { return std::max(e->anchor, e->caret); }

// One asterisk per byte keeps the length the same, so offsets into the text also fit the shown
// string.
std::string Shown(HWND h, const std::string& s) {
  if ((StyleOf(h) & ES_PASSWORD) && !Multi(h)) return std::string(s.size(), '*');
  return s;
}

// Measuring in the control's font.
class Measure {
 public:
  // Holds an information context with the font selected for the object's lifetime, so text can be
  // measured outside WM_PAINT.
  Measure(HWND h, const Edit* e) {
    dc_ = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    old_ = SelectObject(dc_, FontOrSystem(e->font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    height_ = tm.tmHeight;
    (void)h;
  }
  ~Measure() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  // An empty or reversed range counts as zero, so a caret at its line's start needs no special
  // case.
  int Width(const std::string& s, int from, int to) {
    if (to <= from) return 0;
    SIZE sz;
    GetTextExtentPoint(dc_, s.data() + from, to - from, &sz);
    return sz.cx;
  }
  int height() const { return height_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
  int height_ = 0;
};

// The client area less the margin: a client 100 pixels wide gives text from 1 to 99. The top
// margin is for multi-line edits only, because CaretPoint and Paint centre a single line
// vertically.
RECT TextArea(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  InflateRect(&r, -kMargin, 0);
  if (Multi(h)) r.top += kMargin;
  return r;
}

// Lines: breaks at CR LF, and word wrap when a multi-line edit does not scroll sideways.
void Relayout(HWND h, Edit* e) {
  e->lines.clear();
  const std::string& s = e->text;
  int n = static_cast<int>(s.size());
  if (!Multi(h)) {
    // Even empty text gets one line, because the callers of LineOf index lines without checking
    // for none.
    e->lines.push_back({0, n});
    return;
  }
  bool wrap = !(StyleOf(h) & (ES_AUTOHSCROLL | WS_HSCROLL));
  RECT area = TextArea(h);
  int width = std::max<int>(1, area.right - area.left);
  Measure m(h, e);
  int start = 0;
  for (;;) {
    int brk = start;
    while (brk < n && !(s[static_cast<size_t>(brk)] == '\r' && brk + 1 < n && s[static_cast<size_t>(brk) + 1] == '\n')) ++brk;
    int ls = start;
    // fit starts one past ls, so each wrapped line takes at least one character and the loop ends
    // even when the area is narrower than a character.
    while (wrap && ls < brk && m.Width(s, ls, brk) > width) {
      // The last space that still fits, or as many characters as fit.
      int fit = ls + 1;
      while (fit < brk && m.Width(s, ls, fit + 1) <= width) ++fit;
      // Without a space the cut falls inside the word. Otherwise the space stays on the upper
      // line: in "one two" with fit at 5, i goes down to 4 and the lines become [0,4) and [4,7).
      int cut = fit;
      for (int i = fit; i > ls; --i)
        if (s[static_cast<size_t>(i) - 1] == ' ') {
          cut = i;
          break;
        }
      e->lines.push_back({ls, cut});
      ls = cut;
    }
    e->lines.push_back({ls, brk});
    if (brk >= n) break;
    // Steps over the CR LF. For "ab\r\n" start becomes 4, the text's length, and the next pass
    // adds the empty line [4,4) where the caret can stand.
    start = brk + 2;
  }
}

// With wrapped lines [0,4) and [4,7), position 4 is on the second. With a break between [0,2) and
// [4,6), position 2 stays on the first. A position that no line covers, such as one past the text,
// gives the last line.
int LineOf(const Edit* e, int pos) {
  for (size_t i = 0; i < e->lines.size(); ++i) {
    const Line& l = e->lines[i];
    bool last = i + 1 == e->lines.size();
    if (pos >= l.start && (pos <= l.end) && (last || pos < e->lines[i + 1].start || pos == l.end)) {
      // A position at a wrap point belongs to the next line.
      if (pos == l.end && !last && e->lines[i + 1].start == pos) continue;
      return static_cast<int>(i);
    }
  }
  return static_cast<int>(e->lines.size()) - 1;
}

// Counts whole lines: 50 pixels with a 16 pixel font give 3. The minimum of one matters to
// ScrollToCaret, which with zero would set top_line one past the caret's line.
int VisibleLines(HWND h, const Edit* e) {
  Measure m(h, e);
  RECT a = TextArea(h);
  return std::max(1, (a.bottom - a.top) / std::max(1, m.height()));
}

// Keeps the caret in view.
void ScrollToCaret(HWND h, Edit* e) {
  Measure m(h, e);
  RECT a = TextArea(h);
  int width = a.right - a.left;
  int li = LineOf(e, e->caret);
  const Line& l = e->lines[static_cast<size_t>(li)];
  std::string shown = Shown(h, e->text);
  int x = m.Width(shown, l.start, e->caret);
  // Scrolling goes a third of the width further than needed, so typing at the edge does not scroll
  // at each character. With width 90, scroll_x 0 and x 100, scroll_x becomes 100 - 90 + 1 + 30 =
  // 41 and the caret appears at 59.
  if (!Multi(h) || (StyleOf(h) & (ES_AUTOHSCROLL | WS_HSCROLL))) {
    if (x < e->scroll_x) e->scroll_x = std::max(0, x - width / 3);
    else if (x > e->scroll_x + width - 1) e->scroll_x = x - width + 1 + width / 3;
    if (!Multi(h) && !(StyleOf(h) & ES_AUTOHSCROLL)) e->scroll_x = 0;
  }
  if (Multi(h)) {
    int vis = VisibleLines(h, e);
    if (li < e->top_line) e->top_line = li;
    else if (li >= e->top_line + vis) e->top_line = li - vis + 1;
  }
}

// Where the caret stands, in client coordinates.
POINT CaretPoint(HWND h, Edit* e) {
  Measure m(h, e);
  RECT a = TextArea(h);
  RECT c;
  GetClientRect(h, &c);
  int li = LineOf(e, e->caret);
  const Line& l = e->lines[static_cast<size_t>(li)];
  std::string shown = Shown(h, e->text);
  int full = m.Width(shown, l.start, l.end);
  // Must place lines just as Paint does, or the caret would stand beside the drawn text.
  // Right-aligned and centred lines are placed by their full width and ignore scroll_x.
  int x0 = a.left - e->scroll_x;
  DWORD align = StyleOf(h) & 0x03;
  if (align == ES_RIGHT) x0 = a.right - full;
  else if (align == ES_CENTER) x0 = (a.left + a.right - full) / 2;
  int y = Multi(h) ? a.top + (li - e->top_line) * m.height() : (c.top + c.bottom - m.height()) / 2;
  return {x0 + m.Width(shown, l.start, e->caret), y};
}

// GotFocus creates the system caret and LostFocus destroys it, so without focus there is none of
// ours to move.
void PlaceCaret(HWND h, Edit* e) {
  if (!e->focus) return;
  POINT p = CaretPoint(h, e);
  SetCaretPos(p.x, p.y);
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// Moves the selection and brings the view and the caret along. Clamping comes first because fix
// reads the characters on both sides of a position.
void SetSel(HWND h, Edit* e, int anchor, int caret) {
  int n = static_cast<int>(e->text.size());
  anchor = std::clamp(anchor, 0, n);
  caret = std::clamp(caret, 0, n);
  // Never inside a CR LF pair.
  auto fix = [&](int p) { return (p > 0 && p < n && e->text[static_cast<size_t>(p) - 1] == '\r' && e->text[static_cast<size_t>(p)] == '\n') ? p - 1 : p; };
  // In "ab\r\ncd" position 3 lies between CR and LF and becomes 2, the end of the first line.
  e->anchor = fix(anchor);
  e->caret = fix(caret);
  ScrollToCaret(h, e);
  Redraw(h);
  PlaceCaret(h, e);
}

// Call this before touching the text or the selection, since it stores both as they stand.
void SaveUndo(Edit* e) {
  e->undo_text = e->text;
  e->undo_anchor = e->anchor;
  e->undo_caret = e->caret;
  e->can_undo = true;
}

// The shared last step of ReplaceSel and Undo. Lines are rebuilt first because ScrollToCaret and
// PlaceCaret look the caret up in them. Both notifications are sent, not posted, so the parent can
// read the edit, or send it messages, before this returns; EN_CHANGE comes last, when everything
// is up to date.
void Changed(HWND h, Edit* e) {
  e->modified = true;
  Relayout(h, e);
  ScrollToCaret(h, e);
  Notify(h, EN_UPDATE);
  Redraw(h);
  PlaceCaret(h, e);
  Notify(h, EN_CHANGE);
}

// Replaces the selection with `s`; false (and EN_MAXTEXT) when the limit refuses it.
bool ReplaceSel(HWND h, Edit* e, std::string s, bool typed) {
  DWORD style = StyleOf(h);
  if (!s.empty() && (style & ES_UPPERCASE)) AnsiUpper(s.data());
  if (!s.empty() && (style & ES_LOWERCASE)) AnsiLower(s.data());
  if (!Multi(h)) {
    // A single line keeps no line breaks: the text stops at the first.
    size_t cut = s.find_first_of("\r\n");
    if (cut != std::string::npos) s.resize(cut);
  }
  int lo = SelMin(e), hi = SelMax(e);
  // The selected text is about to go, so its length counts as free: with limit 10 and 8
  // characters, 3 of them selected, there is room for 5.
  int room = e->limit - (static_cast<int>(e->text.size()) - (hi - lo));
  if (static_cast<int>(s.size()) > room) {
    Notify(h, EN_MAXTEXT);
    // Typed input that does not fit is refused whole, while other text is shortened to the room
    // left. The parent has had EN_MAXTEXT in both cases.
    if (typed || room <= 0) return false;
    s.resize(static_cast<size_t>(room));
  }
  // Nothing to insert and nothing to delete counts as success, without an undo snapshot or
  // notifications.
  if (s.empty() && lo == hi) return true;
  // While typing is still set, a further typed change takes no new snapshot, so undo returns to
  // the state before the first of them.
  if (!(typed && e->typing)) SaveUndo(e);
  e->typing = typed;
  e->text.replace(static_cast<size_t>(lo), static_cast<size_t>(hi - lo), s);
  e->anchor = e->caret = lo + static_cast<int>(s.size());
  Changed(h, e);
  return true;
}

void Undo(HWND h, Edit* e) {
  if (!e->can_undo) return;
  // Undoing twice brings the change back.
  std::swap(e->text, e->undo_text);
  std::swap(e->anchor, e->undo_anchor);
  std::swap(e->caret, e->undo_caret);
  // The next change then takes its own snapshot. can_undo stays set, because undo_text now holds
  // the text just undone.
  e->typing = false;
  Changed(h, e);
}

int PosFromPoint(HWND h, Edit* e, POINT p) {
  Measure m(h, e);
  RECT a = TextArea(h);
  int li = 0;
  if (Multi(h)) {
    li = e->top_line + (p.y - a.top) / std::max(1, m.height());
    // A drag above or below the text gives a row that does not exist, so it is held to the first
    // or last line.
    li = std::clamp(li, 0, static_cast<int>(e->lines.size()) - 1);
  }
  const Line& l = e->lines[static_cast<size_t>(li)];
  std::string shown = Shown(h, e->text);
  int x = p.x - a.left + e->scroll_x;
  int best = l.start;
  for (int i = l.start; i <= l.end; ++i) {
    int w = m.Width(shown, l.start, i);
    int prev = i > l.start ? m.Width(shown, l.start, i - 1) : 0;
    if (w >= x) {
      // Picks the nearer edge of the character, the right one on a tie: for a character from 10 to
      // 18, x 13 gives i - 1 and x 14 gives i.
      best = (x - prev < w - x) ? i - 1 : i;
      break;
    }
    best = i;
  }
  // An x left of the line picks l.start - 1 in the first pass, and the clamp brings that back.
  return std::clamp(best, l.start, l.end);
}

void Paint(HWND h, Edit* e, HDC hdc) {
  RECT r;
  GetClientRect(h, &r);
  // The parent sets the text colour on hdc while answering, so this has to come before text_color
  // is read.
  HBRUSH br = ControlColor(h, hdc, CTLCOLOR_EDIT);
  FillRect(hdc, &r, br);
  HGDIOBJ old = SelectObject(hdc, FontOrSystem(e->font));
  RECT a = TextArea(h);
  // Keeps text that is scrolled sideways from being drawn over the margins.
  IntersectClipRect(hdc, a.left, r.top, a.right, r.bottom);
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  std::string shown = Shown(h, e->text);
  COLORREF text_color = IsWindowEnabled(h) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
  // Without focus the selection still exists but is drawn as plain text, unless ES_NOHIDESEL is
  // set.
  bool show_sel = e->focus || (StyleOf(h) & ES_NOHIDESEL);
  int lo = SelMin(e), hi = SelMax(e);
  int first = Multi(h) ? e->top_line : 0;
  int y = Multi(h) ? a.top : (r.top + r.bottom - tm.tmHeight) / 2;
  DWORD align = StyleOf(h) & 0x03;
  for (int li = first; li < static_cast<int>(e->lines.size()) && y < r.bottom; ++li) {
    const Line& l = e->lines[static_cast<size_t>(li)];
    SIZE full;
    GetTextExtentPoint(hdc, shown.data() + l.start, l.end - l.start, &full);
    int x0 = a.left - e->scroll_x;
    if (align == ES_RIGHT) x0 = a.right - full.cx;
    else if (align == ES_CENTER) x0 = (a.left + a.right - full.cx) / 2;
    // Three runs: before, inside and after the selection.
    int cuts[4] = {l.start, std::clamp(lo, l.start, l.end), std::clamp(hi, l.start, l.end), l.end};
    int x = x0;
    // For a line [4,10) and a selection from 7 to 20 the cuts are 4, 7, 10 and 10: two runs are
    // drawn and the empty third is skipped. A line outside the selection comes out as one plain
    // run.
    for (int k = 0; k < 3; ++k) {
      int from = cuts[k], to = cuts[k + 1];
      if (to <= from) continue;
      SIZE sz;
      GetTextExtentPoint(hdc, shown.data() + from, to - from, &sz);
      bool selected = k == 1 && show_sel;
      if (selected) {
        // In opaque mode TextOut fills the highlight behind the characters itself; the other runs
        // let the brush laid down earlier show through.
        SetBkMode(hdc, OPAQUE);
        SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, text_color);
      }
      TextOut(hdc, x, y, shown.data() + from, to - from);
      x += sz.cx;
    }
    y += tm.tmHeight;
  }
  SelectObject(hdc, old);
}

// The selection as CF_TEXT; false when there is none or the clipboard is busy.
bool CopySelection(HWND h, Edit* e) {
  int lo = SelMin(e), hi = SelMax(e);
  if (lo == hi || (StyleOf(h) & ES_PASSWORD)) return false;
  // The extra byte holds the terminator that CF_TEXT requires.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(hi - lo + 1));
  if (!block) return false;
  {
    DataLock<char> p(block);
    std::memcpy(p.get(), e->text.data() + lo, static_cast<size_t>(hi - lo));
    p.get()[hi - lo] = '\0';
  }
  if (!OpenClipboard(h)) {
    // The block is ours until SetClipboardData takes it over, so it has to be freed when the
    // clipboard cannot be opened. After a successful hand-over the system owns it.
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  return true;
}

// Copies the text while the clipboard is open, since the block belongs to the clipboard and must
// not be used after closing. The block's size bounds the read should the terminator be absent. A
// busy clipboard or one without text gives an empty string.
std::string ClipboardText(HWND h) {
  std::string out;
  if (!OpenClipboard(h)) return out;
  if (HGLOBAL block = HGLOBAL(GetClipboardData(CF_TEXT).value)) {
    DWORD size = GlobalSize(block);
    if (DataLock<const char> p(block); p) out.assign(p.get(), strnlen(p.get(), size));
  }
  CloseClipboard();
  return out;
}

// Goes back over spaces, then over the word: in "one two" position 7 gives 4, and position 4 gives
// 0.
int WordStart(const std::string& s, int p) {
  while (p > 0 && s[static_cast<size_t>(p) - 1] == ' ') --p;
  while (p > 0 && !std::isspace(static_cast<unsigned char>(s[static_cast<size_t>(p) - 1]))) --p;
  return p;
}
// Stops after the spaces that follow the word: in "one two" position 0 gives 4. A double click
// therefore selects those spaces too.
int WordEnd(const std::string& s, int p) {
  int n = static_cast<int>(s.size());
  while (p < n && !std::isspace(static_cast<unsigned char>(s[static_cast<size_t>(p)]))) ++p;
  while (p < n && s[static_cast<size_t>(p)] == ' ') ++p;
  return p;
}

// With Shift held the anchor stays and the selection stretches to the new caret; otherwise both
// move and the selection collapses.
void MoveCaret(HWND h, Edit* e, int to) {
  bool extend = GetKeyState(VK_SHIFT) < 0;
  SetSel(h, e, extend ? e->anchor : to, to);
}

// The edit of a combo box leaves the list's keys to the combo.
bool ComboKey(HWND h, UINT msg, WPARAM vk) {
  HWND p = GetParent(h);
  if (!p || !HasClass(p, "ComboBox")) return false;
  bool alt_arrow = msg == WM_SYSKEYDOWN && (vk == VK_UP || vk == VK_DOWN);
  if (!alt_arrow && (msg != WM_KEYDOWN || (vk != VK_UP && vk != VK_DOWN && vk != VK_F4 && vk != VK_RETURN &&
                                            vk != VK_ESCAPE && vk != VK_PRIOR && vk != VK_NEXT)))
    return false;
  // The caller stops on true, so the key does not also move the caret in the edit.
  SendMessage(p, msg, vk, 0);
  return true;
}

void KeyDown(HWND h, Edit* e, WPARAM vk) {
  int n = static_cast<int>(e->text.size());
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  int li = LineOf(e, e->caret);
  // This refers into lines, which Relayout clears and refills, so do not use it after a call to
  // ReplaceSel.
  const Line& l = e->lines[static_cast<size_t>(li)];
  // Treats CR LF as one character: in "ab\r\ncd" a step right from 2 lands on 4, and a step left
  // from 4 lands on 2.
  auto step = [&](int p, int d) {
    p += d;
    if (d < 0 && p > 0 && e->text[static_cast<size_t>(p)] == '\n' && e->text[static_cast<size_t>(p) - 1] == '\r') --p;
    if (d > 0 && p < n && p > 0 && e->text[static_cast<size_t>(p) - 1] == '\r' && e->text[static_cast<size_t>(p)] == '\n') ++p;
    return std::clamp(p, 0, n);
  };
  switch (vk) {
    case VK_LEFT:
      // With a selection, a plain arrow only collapses it to that side and goes no further.
      if (GetKeyState(VK_SHIFT) >= 0 && e->anchor != e->caret) SetSel(h, e, SelMin(e), SelMin(e));
      else MoveCaret(h, e, ctrl ? WordStart(e->text, e->caret) : step(e->caret, -1));
      break;
    case VK_RIGHT:
      if (GetKeyState(VK_SHIFT) >= 0 && e->anchor != e->caret) SetSel(h, e, SelMax(e), SelMax(e));
      else MoveCaret(h, e, ctrl ? WordEnd(e->text, e->caret) : step(e->caret, 1));
      break;
    case VK_HOME: MoveCaret(h, e, ctrl ? 0 : l.start); break;
    case VK_END: MoveCaret(h, e, ctrl ? n : l.end); break;
    case VK_UP:
    case VK_DOWN: {
      if (!Multi(h)) {
        MoveCaret(h, e, step(e->caret, vk == VK_UP ? -1 : 1));
        break;
      }
      int target = li + (vk == VK_UP ? -1 : 1);
      if (target < 0 || target >= static_cast<int>(e->lines.size())) break;
      Measure m(h, e);
      // The column is kept in pixels, not characters: the caret goes to the last position in the
      // target line whose width does not exceed x, or to the line's end if it is shorter.
      int x = m.Width(e->text, l.start, e->caret);
      const Line& t = e->lines[static_cast<size_t>(target)];
      int p = t.start;
      while (p < t.end && m.Width(e->text, t.start, p + 1) <= x) ++p;
      MoveCaret(h, e, p);
      break;
    }
    case VK_INSERT:
      // Sent to the control itself, so the keys pass the same read-only and password checks as
      // these messages do from elsewhere.
      if (ctrl) SendMessage(h, WM_COPY, 0, 0);
      else if (GetKeyState(VK_SHIFT) < 0) SendMessage(h, WM_PASTE, 0, 0);
      break;
    case VK_DELETE:
      if (GetKeyState(VK_SHIFT) < 0) {
        SendMessage(h, WM_CUT, 0, 0);
        break;
      }
      if (StyleOf(h) & ES_READONLY) break;
      e->typing = false;
      if (e->anchor == e->caret) {
        if (e->caret >= n) break;
        // Stretches the selection over the next character, or a whole CR LF, for ReplaceSel to
        // remove. The snapshot is taken after this, so undo brings the character back selected.
        e->anchor = step(e->caret, 1);
      }
      ReplaceSel(h, e, "", false);
      break;
    default:
      break;
  }
}

void Char(HWND h, Edit* e, BYTE ch) {
  // These come before the read-only test because copying is allowed in a read-only edit; the
  // handlers of the other three test the style themselves.
  switch (ch) {
    case 0x03: SendMessage(h, WM_COPY, 0, 0); return;
    case 0x16: SendMessage(h, WM_PASTE, 0, 0); return;
    case 0x18: SendMessage(h, WM_CUT, 0, 0); return;
    case 0x1A: SendMessage(h, WM_UNDO, 0, 0); return;
    default: break;
  }
  if (StyleOf(h) & ES_READONLY) return;
  if (ch == '\b') {
    if (e->anchor == e->caret) {
      if (e->caret == 0) return;
      int p = e->caret - 1;
      if (p > 0 && e->text[static_cast<size_t>(p)] == '\n' && e->text[static_cast<size_t>(p) - 1] == '\r') --p;
      e->anchor = p;
    }
    ReplaceSel(h, e, "", true);
    return;
  }
  if (ch == '\r' || ch == '\n') {
    // Enter goes in as the pair, because Relayout does not break a line at a lone CR or LF.
    if (Multi(h)) ReplaceSel(h, e, "\r\n", true);
    return;
  }
  if (ch == '\t') {
    if (Multi(h)) ReplaceSel(h, e, "\t", true);
    return;
  }
  if (ch < 0x20) return;
  ReplaceSel(h, e, std::string(1, static_cast<char>(ch)), true);
}

// ---- Messages -------------------------------------------------------------------

// A single-line edit keeps its text up to the first line break.
std::string FirstLineIfSingle(HWND h, std::string text) {
  if (!Multi(h)) text = text.substr(0, text.find_first_of("\r\n"));
  return text;
}

LRESULT Create(HWND h, Edit* e, LPARAM lp) {
  auto* cs = LParamToPtr<CREATESTRUCT>(lp);
  e->text = FirstLineIfSingle(h, cs && cs->lpszName ? cs->lpszName : "");
  // Needed even for empty text, since later messages index lines.
  Relayout(h, e);
  return 0;
}

LRESULT Resized(HWND h, Edit* e) {
  // A new width can move the wrap points, so the lines are rebuilt before the caret is looked up
  // in them.
  Relayout(h, e);
  ScrollToCaret(h, e);
  return 0;
}

LRESULT DialogCode(HWND h, WPARAM wp, LPARAM lp) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const MSG* m = LParamToPtr<const MSG>(lp);
  // Enter is claimed only by a multi-line edit with ES_WANTRETURN, and only when lParam carries
  // that key message. Otherwise the dialog can use it for its default button.
  if (Multi(h) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && (StyleOf(h) & ES_WANTRETURN))
    code |= DLGC_WANTALLKEYS;
  if (HWND p = GetParent(h); p && HasClass(p, "ComboBox"))
    code |= SendMessage(p, WM_GETDLGCODE, wp, lp) & DLGC_WANTALLKEYS;
  return code;
}

LRESULT SetFont(HWND h, Edit* e, WPARAM wp, LPARAM lp) {
  e->font = HFONT(static_cast<uint16_t>(wp));
  Relayout(h, e);
  if (LOWORD(lp)) Redraw(h);
  return 0;
}

LRESULT SetText(HWND h, Edit* e, LPARAM lp) {
  const char* s = LParamToPtr<const char>(lp);
  // The limit is not applied here; ReplaceSel is where it is enforced.
  e->text = FirstLineIfSingle(h, s ? s : "");
  e->anchor = e->caret = 0;
  e->scroll_x = 0;
  e->top_line = 0;
  // The snapshot belongs to text that has just been replaced, so it can no longer be undone to.
  e->can_undo = false;
  e->typing = false;
  Relayout(h, e);
  Notify(h, EN_UPDATE);
  Redraw(h);
  // Cleared before EN_CHANGE, so a parent that asks EM_GETMODIFY while handling it sees unmodified
  // text.
  e->modified = false;
  Notify(h, EN_CHANGE);
  return TRUE;
}

LRESULT GetText(const Edit* e, WPARAM wp, LPARAM lp) {
  char* buf = LParamToPtr<char>(lp);
  int size = static_cast<int>(wp);
  if (!buf || size <= 0) return 0;
  // The size includes the terminator: with size 5, "abcdef" is copied as "abcd" and 4 is returned.
  int n = std::min<int>(static_cast<int>(e->text.size()), size - 1);
  std::memcpy(buf, e->text.data(), static_cast<size_t>(n));
  buf[n] = '\0';
  return n;
}

LRESULT Repaint(HWND h) {
  Redraw(h);
  return 0;
}

LRESULT GotFocus(HWND h, Edit* e) {
  // Set first, because PlaceCaret does nothing without it. The caret is created hidden and shown
  // only once it is in place.
  e->focus = true;
  Measure m(h, e);
  CreateCaret(h, HBITMAP(), 1, m.height());
  PlaceCaret(h, e);
  ShowCaret(h);
  Redraw(h);
  Notify(h, EN_SETFOCUS);
  return 0;
}

LRESULT LostFocus(HWND h, Edit* e) {
  e->focus = false;
  DestroyCaret();
  e->typing = false;
  Redraw(h);
  Notify(h, EN_KILLFOCUS);
  return 0;
}

POINT PointOf(LPARAM lp) { return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

LRESULT ButtonDown(HWND h, Edit* e, WPARAM wp, LPARAM lp) {
  if (GetFocus() != h) SetFocus(h);
  int p = PosFromPoint(h, e, PointOf(lp));
  SetSel(h, e, (wp & MK_SHIFT) ? e->anchor : p, p);
  // Capture keeps the mouse moves coming when the drag leaves the window; ButtonUp releases it.
  SetCapture(h);
  e->tracking = true;
  e->typing = false;
  return 0;
}

LRESULT DoubleClick(HWND h, Edit* e, LPARAM lp) {
  int p = PosFromPoint(h, e, PointOf(lp));
  SetSel(h, e, WordStart(e->text, p), WordEnd(e->text, p));
  return 0;
}

LRESULT MouseMove(HWND h, Edit* e, LPARAM lp) {
  if (e->tracking) SetSel(h, e, e->anchor, PosFromPoint(h, e, PointOf(lp)));
  return 0;
}

LRESULT ButtonUp(Edit* e) {
  if (e->tracking) {
    e->tracking = false;
    ReleaseCapture();
  }
  return 0;
}

LRESULT SysKey(HWND h, WPARAM wp, LPARAM lp) {
  if (ComboKey(h, WM_SYSKEYDOWN, wp)) return 0;
  return DefWindowProc(h, WM_SYSKEYDOWN, wp, lp);
}

LRESULT Key(HWND h, Edit* e, WPARAM wp) {
  if (ComboKey(h, WM_KEYDOWN, wp)) return 0;
  if (wp != VK_DELETE) e->typing = false;
  KeyDown(h, e, wp);
  return 0;
}

LRESULT Typed(HWND h, Edit* e, WPARAM wp) {
  Char(h, e, static_cast<BYTE>(wp));
  return 0;
}

// EM_SETSEL's end word when it means the end of the text.
constexpr WORD kToTheEnd = 0xFFFF;

LRESULT SetSelection(HWND h, Edit* e, LPARAM lp) {
  // 16-bit form: lParam holds start and end; a start of -1 removes the selection.
  int start = static_cast<int16_t>(LOWORD(lp)), end = static_cast<int16_t>(HIWORD(lp));
  // A start word of 0 with an end word of 0xFFFF selects everything, since that end reads as -1
  // and becomes n.
  int n = static_cast<int>(e->text.size());
  if (start == -1) {
    SetSel(h, e, e->caret, e->caret);
    return TRUE;
  }
  if (end == -1 || LOWORD(lp) > n) end = n;
  if (HIWORD(lp) == kToTheEnd) end = n;
  e->typing = false;
  SetSel(h, e, start, end);
  return TRUE;
}

LRESULT Replace(HWND h, Edit* e, LPARAM lp) {
  const char* s = LParamToPtr<const char>(lp);
  e->typing = false;
  ReplaceSel(h, e, s ? s : "", false);
  return 0;
}

LRESULT LimitText(Edit* e, WPARAM wp) {
  // Zero brings the default back. A lower limit does not shorten text already present; it only
  // restricts later insertions.
  e->limit = wp ? static_cast<int>(wp) : kDefaultLimit;
  return 0;
}

LRESULT UndoEdit(HWND h, Edit* e) {
  if (StyleOf(h) & ES_READONLY) return FALSE;
  Undo(h, e);
  // Still true after an undo, as the change can be brought back; false means there was nothing to
  // undo.
  return e->can_undo;
}

LRESULT EmptyUndo(Edit* e) {
  e->can_undo = false;
  return 0;
}

LRESULT SetModify(Edit* e, WPARAM wp) {
  e->modified = wp != 0;
  return 0;
}

// The style bit is the only record of this state, and the editing handlers read it afresh each
// time.
LRESULT SetReadOnly(HWND h, WPARAM wp) {
  DWORD s = StyleOf(h);
  SetWindowLong(h, GWL_STYLE, wp ? (s | ES_READONLY) : (s & ~ES_READONLY));
  return TRUE;
}

LRESULT LineIndex(const Edit* e, WPARAM wp) {
  // The cast turns 0xFFFF into -1, which asks for the caret's line. A line that does not exist
  // answers -1.
  int li = static_cast<int16_t>(wp);
  if (li == -1) li = LineOf(e, e->caret);
  if (li < 0 || li >= static_cast<int>(e->lines.size())) return -1;
  return e->lines[static_cast<size_t>(li)].start;
}

LRESULT LineFromChar(const Edit* e, WPARAM wp) {
  int p = static_cast<int16_t>(wp);
  return LineOf(e, p < 0 ? SelMin(e) : p);
}

LRESULT LineLength(const Edit* e, WPARAM wp) {
  int p = static_cast<int16_t>(wp);
  if (p < 0) {
    // The unselected characters on the lines the selection touches.
    const Line& a = e->lines[static_cast<size_t>(LineOf(e, SelMin(e)))];
    const Line& b = e->lines[static_cast<size_t>(LineOf(e, SelMax(e)))];
    // With lines [0,10) and [12,20) and a selection from 4 to 15, this is 4 before plus 5 after,
    // so 9.
    return (SelMin(e) - a.start) + (b.end - SelMax(e));
  }
  const Line& l = e->lines[static_cast<size_t>(LineOf(e, p))];
  return l.end - l.start;
}

LRESULT GetLine(const Edit* e, WPARAM wp, LPARAM lp) {
  int li = static_cast<int>(wp);
  char* buf = LParamToPtr<char>(lp);
  if (!buf || li < 0 || li >= static_cast<int>(e->lines.size())) return 0;
  WORD size;
  // The caller passes the buffer's size in its first word, so it has to be read before the text
  // overwrites it.
  std::memcpy(&size, buf, sizeof size);
  const Line& l = e->lines[static_cast<size_t>(li)];
  int n = std::min<int>(l.end - l.start, size);
  std::memcpy(buf, e->text.data() + l.start, static_cast<size_t>(n));
  return n;  // not terminated, as the platform does
}

LRESULT GetRect(HWND h, LPARAM lp) {
  RECT* r = LParamToPtr<RECT>(lp);
  if (r) *r = TextArea(h);
  return 0;
}

LRESULT LineScroll(HWND h, Edit* e, LPARAM lp) {
  // The low word is a signed line count: from top_line 5, -8 stops at 0. Downwards, the last line
  // can come to the top of the view.
  e->top_line =
      std::clamp(e->top_line + static_cast<int16_t>(LOWORD(lp)), 0, std::max(0, static_cast<int>(e->lines.size()) - 1));
  Redraw(h);
  return TRUE;
}

LRESULT Clear(HWND h, Edit* e) {
  if (StyleOf(h) & ES_READONLY) return 0;
  e->typing = false;
  ReplaceSel(h, e, "", false);
  return 0;
}

LRESULT Copy(HWND h, Edit* e) {
  CopySelection(h, e);
  return 0;
}

LRESULT Cut(HWND h, Edit* e) {
  if (StyleOf(h) & ES_READONLY) return 0;
  // Text is removed only after the copy reports success, so a busy clipboard or a password edit
  // loses nothing.
  if (CopySelection(h, e)) {
    e->typing = false;
    ReplaceSel(h, e, "", false);
  }
  return 0;
}

LRESULT Paste(HWND h, Edit* e) {
  if (StyleOf(h) & ES_READONLY) return 0;
  e->typing = false;
  // Going through ReplaceSel applies the case styles, the single-line cut and the limit to pasted
  // text.
  ReplaceSel(h, e, ClipboardText(h), false);
  return 0;
}

LRESULT Answer(HWND h, Edit* e, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      return Create(h, e, lp);
    case WM_NCDESTROY:
      // This destroys the state e points to, so nothing may use e afterwards.
      return DropState(g_edits, h, wp, lp);
    case WM_SIZE:
      return Resized(h, e);
    case WM_GETDLGCODE:
      return DialogCode(h, wp, lp);
    case WM_PAINT:
      return PaintWith(h, e, Paint);
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so claiming the background as erased avoids a second
      // fill and its flicker.
      return 1;
    case WM_SETFONT:
      return SetFont(h, e, wp, lp);
    case WM_GETFONT:
      return e->font.value;
    case WM_SETTEXT:
      return SetText(h, e, lp);
    case WM_GETTEXT:
      return GetText(e, wp, lp);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(e->text.size());
    case WM_ENABLE:
      return Repaint(h);
    case WM_SETFOCUS:
      return GotFocus(h, e);
    case WM_KILLFOCUS:
      return LostFocus(h, e);
    case WM_LBUTTONDOWN:
      return ButtonDown(h, e, wp, lp);
    case WM_LBUTTONDBLCLK:
      return DoubleClick(h, e, lp);
    case WM_MOUSEMOVE:
      return MouseMove(h, e, lp);
    case WM_LBUTTONUP:
      return ButtonUp(e);
    case WM_SYSKEYDOWN:
      return SysKey(h, wp, lp);
    case WM_KEYDOWN:
      return Key(h, e, wp);
    case WM_CHAR:
      return Typed(h, e, wp);
    case EM_GETSEL:
      return MAKELRESULT(SelMin(e), SelMax(e));
    case EM_SETSEL:
      return SetSelection(h, e, lp);
    case EM_REPLACESEL:
      return Replace(h, e, lp);
    case EM_LIMITTEXT:
      return LimitText(e, wp);
    case EM_CANUNDO:
      return e->can_undo;
    case WM_UNDO:
    case EM_UNDO:
      return UndoEdit(h, e);
    case EM_EMPTYUNDOBUFFER:
      return EmptyUndo(e);
    case EM_GETMODIFY:
      return e->modified;
    case EM_SETMODIFY:
      return SetModify(e, wp);
    case EM_SETREADONLY:
      return SetReadOnly(h, wp);
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(e->lines.size());
    case EM_GETFIRSTVISIBLELINE:
      return e->top_line;
    case EM_LINEINDEX:
      return LineIndex(e, wp);
    case EM_LINEFROMCHAR:
      return LineFromChar(e, wp);
    case EM_LINELENGTH:
      return LineLength(e, wp);
    case EM_GETLINE:
      return GetLine(e, wp, lp);
    case EM_GETRECT:
      return GetRect(h, lp);
    case EM_LINESCROLL:
      return LineScroll(h, e, lp);
    case WM_CLEAR:
      return Clear(h, e);
    case WM_COPY:
      return Copy(h, e);
    case WM_CUT:
      return Cut(h, e);
    case WM_PASTE:
      return Paste(h, e);
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

LRESULT EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Edit* e = g_edits.Get(h);
  // WM_NCCREATE still goes on to Answer and from there to DefWindowProc. Messages that come before
  // it or after WM_NCDESTROY find no state and get default handling.
  if (msg == WM_NCCREATE) e = g_edits.Make(h);
  if (!e) return DefWindowProc(h, msg, wp, lp);
  return Answer(h, e, msg, wp, lp);
}

}  // namespace

// Without CS_DBLCLKS the system sends no WM_LBUTTONDBLCLK, and DoubleClick would not be reached.
void RegisterEdit() { RegisterControlClass("Edit", EditProc, CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_IBEAM)); }

}  // namespace win::user::controls
