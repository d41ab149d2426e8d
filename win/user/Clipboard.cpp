// The clipboard holds handles by format, in the order they were offered. The
// data belongs to the clipboard once set: emptying it frees the blocks,
// bitmaps, palettes and metafile pictures; private formats are the owner's
// to free on WM_DESTROYCLIPBOARD.
#include "win/user/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "win/base/Cp1252.h"
#include "win/gdi.h"
#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"
#include "win/user/Backend.h"
#include "win/user/Messages.h"
#include "win/user/Window.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;

struct Entry {
  UINT format;
  HANDLE data;  // 0 while rendering is delayed
};

// What the desktop's clipboard held: its text (UTF-8) and its RTF.
struct DesktopCopy {
  std::string text, rtf;
  bool operator==(const DesktopCopy&) const = default;
};

struct Clipboard {
  bool open = false;
  HWND opener;           // may be 0: opened by the task
  HWND owner;
  std::vector<Entry> entries;
  std::vector<std::string> names;  // registered formats from 0xC000
  UINT rendering = 0;              // the format being rendered now
  bool rendering_all = false;      // the owner renders all it offered
  bool text_changed = false;       // CF_TEXT set while open
  std::optional<DesktopCopy> desktop;  // last seen or given
};

Clipboard& Board() {
  static auto* c = new Clipboard;
  return *c;
}

Entry* Find(UINT format) {
  for (Entry& e : Board().entries)
    if (e.format == format) return &e;
  return nullptr;
}

void FreeData(UINT format, HANDLE h) {
  if (!h) return;
  if (format == CF_BITMAP || format == CF_DSPBITMAP || format == CF_PALETTE ||
      (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST)) {
    DeleteObject(HGDIOBJ(h.value));
    return;
  }
  if (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) return;
  HGLOBAL block(h.value);
  if (format == CF_METAFILEPICT || format == CF_DSPMETAFILEPICT) {
    if (GlobalSize(block) >= sizeof(METAFILEPICT)) {
      METAFILEPICT mp;
      std::memcpy(&mp, DataLock<const METAFILEPICT>(block).get(), sizeof mp);
      DeleteMetaFile(mp.hMF);
    }
  }
  GlobalFree(block);
}

void Clear() {
  Clipboard& c = Board();
  std::vector<Entry> old = std::move(c.entries);
  c.entries.clear();
  for (const Entry& e : old) FreeData(e.format, e.data);
}

// The owner hears first that its data goes.
void Empty() {
  Clipboard& c = Board();
  if (c.owner && IsWindow(c.owner)) SendMessage(c.owner, WM_DESTROYCLIPBOARD, 0, 0);
  Clear();
  c.owner = HWND();
}

HGLOBAL TextBlock(const std::string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (DataLock<char> p(h); p) std::memcpy(p.get(), text.c_str(), text.size() + 1);
  return h;
}

std::string BlockText(HGLOBAL h) {
  DWORD size = GlobalSize(h);
  DataLock<const char> p(h);
  if (!p) return {};
  return std::string(p.get(), strnlen(p.get(), size));
}

// The RTF bytes as they came, without a terminating NUL: the block's size bounds them.
HGLOBAL BytesBlock(const std::string& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(bytes.size()));
  if (DataLock<char> p(h); p) std::memcpy(p.get(), bytes.data(), bytes.size());
  return h;
}

// What another desktop program copied, its rich text first when it offers
// some, replaces what the clipboard holds.
void TakeDesktopText() {
  win::user::Backend* b = win::user::CurrentBackend();
  Clipboard& c = Board();
  if (!b) return;
  DesktopCopy seen;
  const bool text = b->GetClipboardText(&seen.text);
  const bool rich = b->GetClipboardRtf(&seen.rtf) && !seen.rtf.empty();
  if ((!text && !rich) || seen == c.desktop) return;
  c.desktop = seen;
  Empty();
  if (rich) c.entries.push_back({RegisterClipboardFormat("Rich Text Format"), HANDLE(BytesBlock(seen.rtf))});
  if (text) c.entries.push_back({CF_TEXT, HANDLE(TextBlock(win::Utf8ToCp1252(seen.text)))});
}

void GiveDesktopText() {
  win::user::Backend* b = win::user::CurrentBackend();
  Clipboard& c = Board();
  if (!b) return;
  HANDLE h = GetClipboardData(CF_TEXT);
  if (!h) return;
  std::string utf8 = win::Cp1252ToUtf8(BlockText(HGLOBAL(h.value)));
  if (b->SetClipboardText(utf8)) c.desktop = DesktopCopy{utf8, {}};
}

HANDLE Render(Entry* e) {
  Clipboard& c = Board();
  if (e->data || !c.owner || !IsWindow(c.owner) || c.rendering) return e->data;
  UINT format = e->format;
  c.rendering = format;
  SendMessage(c.owner, WM_RENDERFORMAT, format, 0);
  c.rendering = 0;
  Entry* again = Find(format);
  return again ? again->data : HANDLE();
}

}  // namespace

BOOL OpenClipboard(HWND hwnd) {
  Clipboard& c = Board();
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  if (c.open) return c.opener == hwnd ? TRUE : FALSE;
  c.open = true;
  c.opener = hwnd;
  c.text_changed = false;
  TakeDesktopText();
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = Board();
  if (!c.open) return FALSE;
  if (c.text_changed) GiveDesktopText();
  c.open = false;
  c.opener = HWND();
  c.text_changed = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = Board();
  if (!c.open) return FALSE;
  Empty();
  c.owner = c.opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = Board();
  // The owner may answer WM_RENDERFORMAT without opening the clipboard.
  bool answering = format != 0 && (c.rendering == format || (c.rendering_all && Find(format)));
  if (!format || (!c.open && !answering)) return HANDLE();
  if (!data && !c.owner) return HANDLE();  // delayed rendering needs an owner to ask
  if (Entry* e = Find(format)) {
    if (e->data != data) FreeData(format, e->data);
    e->data = data;
  } else {
    c.entries.push_back({format, data});
  }
  if (format == CF_TEXT && c.open) c.text_changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = Board();
  if (!c.open) return HANDLE();
  Entry* e = Find(format);
  return e ? Render(e) : HANDLE();
}

// Closed, the clipboard first takes what another desktop program copied, so
// that Paste offers it before anyone opens the clipboard.
BOOL IsClipboardFormatAvailable(UINT format) {
  if (!Board().open) TakeDesktopText();
  return Find(format) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
  Clipboard& c = Board();
  if (!c.open) return 0;
  auto& v = c.entries;
  if (format == 0) return v.empty() ? 0 : v.front().format;
  for (size_t i = 0; i + 1 < v.size(); ++i)
    if (v[i].format == format) return v[i + 1].format;
  return 0;
}

int CountClipboardFormats() { return static_cast<int>(Board().entries.size()); }

UINT RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) return 0;
  auto& names = Board().names;
  for (size_t i = 0; i < names.size(); ++i)
    if (win::Cp1252CompareNoCase(names[i], name) == 0) return kFirstRegistered + static_cast<UINT>(i);
  if (names.size() >= 0x10000 - kFirstRegistered) return 0;
  names.emplace_back(name);
  return kFirstRegistered + static_cast<UINT>(names.size() - 1);
}

int GetClipboardFormatName(UINT format, LPSTR buffer, int size) {
  auto& names = Board().names;
  if (format < kFirstRegistered || format - kFirstRegistered >= names.size() || !buffer || size <= 0) return 0;
  const std::string& n = names[format - kFirstRegistered];
  size_t len = std::min(n.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, n.data(), len);
  buffer[len] = '\0';
  return static_cast<int>(len);
}

HWND GetClipboardOwner() {
  Clipboard& c = Board();
  return c.owner && IsWindow(c.owner) ? c.owner : HWND();
}

HWND GetOpenClipboardWindow() { return Board().open ? Board().opener : HWND(); }

namespace win::user {

void ClipboardOwnerDestroying(HWND hwnd) {
  Clipboard& c = Board();
  if (!hwnd || c.owner != hwnd) return;
  bool delayed = std::any_of(c.entries.begin(), c.entries.end(), [](const Entry& e) { return !e.data; });
  if (delayed) {
    // The owner renders everything it offered, opening the clipboard itself.
    c.rendering_all = true;
    SendMessage(hwnd, WM_RENDERALLFORMATS, 0, 0);
    c.rendering_all = false;
    std::erase_if(c.entries, [](const Entry& e) { return !e.data; });
  }
  c.owner = HWND();
  if (c.open && c.opener == hwnd) {
    c.open = false;
    c.opener = HWND();
  }
}

}  // namespace win::user
