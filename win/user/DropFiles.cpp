/*
 * Packs dropped paths into one global memory block and posts its handle to an accepting window,
 * then lets the receiver read names and drop point back. DropFiles writes the layout given below,
 * and the two query functions lock the block on each call and keep no state between calls.
 * DragFinish frees the block, so it has to come after the last query.
 */
#include "win/user/DropFiles.h"

#include <cstring>

#include "win/kernel/DataLock.h"
#include "win/kernel/Memory.h"
#include "win/user/Internal.h"
#include "win/user/Rect.h"

// The block: int32 x, int32 y (client), int32 in-client flag, then the names,
// each NUL-terminated, and an empty name at the end.
namespace {

constexpr size_t kHeader = 12;

}  // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  win::user::Wnd* w = win::user::GetWnd(hwnd);
  if (!w) return;
  if (accept) w->ex_style |= WS_EX_ACCEPTFILES;
  else w->ex_style &= ~WS_EX_ACCEPTFILES;
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  DWORD bytes = GlobalSize(drop);
  DataLock<const char> lock(drop);
  const char* p = lock.get();
  if (!p || bytes < kHeader + 1) return 0;
  UINT n = 0, result = 0;
  size_t at = kHeader;
  while (at < bytes && p[at]) {
    // The search stops at the end of the block, so a name without its NUL is not read past it.
    size_t len = strnlen(p + at, bytes - at);
    if (n == index) {
      result = static_cast<UINT>(len);
      if (buffer && size > 0) {
        // One byte is kept for the NUL: with size 5, "C:\A.TXT" is cut to "C:\A" and the answer is
        // 4.
        size_t c = std::min<size_t>(len, size - 1);
        std::memcpy(buffer, p + at, c);
        buffer[c] = '\0';
        result = static_cast<UINT>(c);
      }
      break;
    }
    ++n;
    at += len + 1;
  }
  // For 0xFFFF the loop normally matches no name and runs to the empty one, so n is the count.
  // Another index past the end answers 0.
  return index == 0xFFFF ? n : result;
}

BOOL DragQueryPoint(HDROP drop, POINT* pt) {
  DataLock<const int32_t> p(drop);
  if (!p || GlobalSize(drop) < kHeader) return FALSE;
  if (pt) *pt = {p.get()[0], p.get()[1]};
  return p.get()[2];
}

void DragFinish(HDROP drop) { GlobalFree(drop); }

namespace win::user {

bool DropFiles(const std::vector<std::string>& dos_paths, POINT screen_pt) {
  Wnd* w = GetWnd(WindowFromPoint(screen_pt));
  while (w && !(w->ex_style & WS_EX_ACCEPTFILES)) w = (w->style & WS_CHILD) ? GetWnd(w->parent) : nullptr;
  if (!w || dos_paths.empty()) return false;
  // The extra byte is the empty name that ends the list: one path of 8 characters needs 12 + 1 + 9
  // = 22 bytes. Only the zero-filled allocation writes that byte.
  size_t bytes = kHeader + 1;
  for (const std::string& p : dos_paths) bytes += p.size() + 1;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, static_cast<DWORD>(bytes));
  {
    DataLock<char> lock(h);
    char* p = lock.get();
    if (!p) return false;
    POINT c = screen_pt;
    ScreenToClient(w->self, &c);
    RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    int32_t head[3] = {c.x, c.y, PtInRect(&client, c) ? 1 : 0};
    std::memcpy(p, head, sizeof head);
    size_t at = kHeader;
    for (const std::string& s : dos_paths) {
      std::memcpy(p + at, s.c_str(), s.size() + 1);
      at += s.size() + 1;
    }
  }
  return PostMessage(w->self, WM_DROPFILES, h.value, 0) != 0;
}

}  // namespace win::user
