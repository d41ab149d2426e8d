// The in-place editor over a long story: a character typed and painted, and
// a page scrolled and painted, in a 2,000-paragraph editor with its scroll
// bar (each should stay well under a frame, 16 ms: only the visible lines
// are laid out and drawn).
#include <benchmark/benchmark.h>

#include <string>

#include "Headless.h"
#include "text/StoredText.h"
#include "text/StoryEdit.h"
#include "text/TextStory.h"
#include "text/editor/TextEditor.h"
#include "win/windows.h"

namespace {

LRESULT CALLBACK Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// 2,000 paragraphs of about 100 characters, wrapped at the editor's width.
CTextStory* LongStory() {
  auto* s = new CTextStory;
  InitTextStory(s);
  ResetStoryForEditor(s);
  std::string text;
  const std::string line = "The editor lays out and draws only what shows of a story this long, line by line. ";
  for (int i = 0; i < 2000; ++i) text += line + std::to_string(i) + "\r";
  StoredTextDefaults d{&s->defaultFont, &s->defaultChar, &s->defaultLayout, &s->defaultFormat, 2, 0};
  InsertStoredText(text.data(), static_cast<uint32_t>(text.size()), nullptr, 0, d, 0, nullptr, s);
  return s;
}

struct Editor {
  HWND frame, draw, editor;
  Editor() {
    StartHeadlessOnce();
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = Plain;
      wc.lpszClassName = "BenchPage";
      wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
      RegisterClass(&wc);
      wc.lpfnWndProc = EditRectWndProc;
      wc.lpszClassName = "ZCEditRect";
      wc.cbWndExtra = 6;
      RegisterClass(&wc);
      return true;
    }();
    (void)registered;
    frame = win::test::StartWindow("BenchPage", "Bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, {0, 0, 1000, 700});
    draw = CreateWindow("BenchPage", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 600, frame,
                        HMENU(uint16_t{929}), HINSTANCE(), nullptr);
    editor = CreateWindow("ZCEditRect", "", WS_CHILD | WS_VISIBLE, 20, 20, 2, 2, draw, HMENU(uint16_t{918}),
                          HINSTANCE(), LongStory());
    MoveWindow(editor, 20, 20, 600, 300, FALSE);
    SetFocus(editor);
    UpdateWindow(editor);
    UpdateWindow(editor);  // the scroll bar came with the first paint
    win::test::PumpUntilIdle();
  }
  ~Editor() { DestroyWindow(frame); }
};

void BM_EditorTypeAndPaint(benchmark::State& state) {
  Editor e;
  SendMessage(e.editor, WM_KEYDOWN, VK_DOWN, 0);
  int k = 0;
  for (auto _ : state) {
    // A character, then a Backspace, so that the story stays as long.
    SendMessage(e.editor, WM_CHAR, (++k & 1) ? 'x' : 8, 1);
    UpdateWindow(e.editor);
  }
}
BENCHMARK(BM_EditorTypeAndPaint)->Unit(benchmark::kMillisecond);

void BM_EditorPageScroll(benchmark::State& state) {
  Editor e;
  int k = 0;
  for (auto _ : state) {
    // Down through the story and back up to the top.
    const int step = k++ % 200;
    SendMessage(e.editor, WM_VSCROLL, step < 100 ? SB_PAGEDOWN : SB_PAGEUP, 0);
    UpdateWindow(e.editor);
  }
}
BENCHMARK(BM_EditorPageScroll)->Unit(benchmark::kMillisecond);

}  // namespace
