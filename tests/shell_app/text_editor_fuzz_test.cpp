// Random input into an open editor, fixed seeds: characters, keys with
// Shift and Ctrl, clicks and drags, scrolling, every editing and format
// command with random records, export requests with random ranges and
// rooms, and random and mutated text and RTF on the clipboard. Nothing may
// crash or leak: closed at the end, the census of memory blocks, GDI objects
// and DCs is back where it started.
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "base/HandleList.h"
#include "chart/ChartDoc.h"
#include "chart/ObjectList.h"
#include "res/misc.h"
#include "tests/shell_app/TextEditorFixture.h"
#include "text/StoryTransfer.h"
#include "win/gdi.h"
#include "win/kernel/Memory.h"

namespace {

using namespace text_editor_test;

constexpr int kActions = 5000;
constexpr auto kTimeLimit = std::chrono::seconds(20);

const char* const kRtf[] = {
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Sales {\\b 1993}\\par Q1}",
    "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\qc\\up6 red\\par\\tqr\\tldot\\tx2880 tab\\tab x}",
    "{\\rtf1 {\\*\\generator x;}caf\\'e9\\line{\\b\\i\\ul deep {{{{nested}}}}}}",
};

void EmptyTheClipboard() {
  if (!OpenClipboard(AppFrame())) return;
  EmptyClipboard();
  CloseClipboard();
}

struct Fuzzer {
  HWND chart;
  std::mt19937 rng;
  HWND editor{};

  int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
  template <class T>
  void Randomize(T* record) {
    auto* b = reinterpret_cast<uint8_t*>(record);
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(rng());
  }
  // Mostly-empty masks, now and then a whole one.
  template <class T>
  void RandomMask(T* mask) {
    auto* b = reinterpret_cast<uint8_t*>(mask);
    const int mode = Pick(3);
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = mode == 2 ? 0xFF : (mode == 1 && Pick(8) == 0 ? 0xFF : 0);
  }

  void Open() {
    editor = OpenCaption(chart, {100 + Pick(200), 100 + Pick(200)});
    if (editor) win::test::Type("Start text");
  }

  void Clipboard() {
    std::string bytes;
    UINT format = CF_TEXT;
    if (Pick(2)) {
      bytes = kRtf[Pick(3)];
      format = RegisterClipboardFormat("Rich Text Format");
      for (int n = Pick(6); n > 0; --n) {
        const size_t at = static_cast<size_t>(Pick(static_cast<int>(bytes.size())));
        switch (Pick(3)) {
          case 0: bytes[at] = static_cast<char>(rng()); break;
          case 1: bytes.erase(at, 1); break;
          default: bytes.insert(at, 1, "{}\\9'"[Pick(5)]); break;
        }
      }
    } else {
      for (int n = Pick(40); n > 0; --n) bytes += "ab \r\n\t\x01\xe9"[Pick(8)];
    }
    if (!OpenClipboard(AppFrame())) return;
    EmptyClipboard();
    PutOnClipboard(format, bytes);
    CloseClipboard();
  }

  void Command() {
    static const UINT kPlain[] = {IDM_UNDO,         IDM_COPY,          IDM_PASTE,
                                  IDM_CLEAR,        IDM_ALIGN_LEFT,    IDM_ALIGN_RIGHT,
                                  IDM_ALIGN_CENTRE, IDM_ALIGN_JUSTIFY, IDM_EDITOR_TAKE_FORMATS};
    switch (Pick(5)) {
      case 0: SendMessage(editor, WM_COMMAND, kPlain[Pick(9)], Pick(2)); break;
      case 1: {
        ParagraphFormat f;
        Randomize(&f);
        static const UINT kRuler[] = {IDM_EDITOR_LEFT_INDENT, IDM_EDITOR_RIGHT_INDENT, IDM_EDITOR_FIRST_INDENT,
                                      IDM_EDITOR_TABS};
        SendMessage(editor, WM_COMMAND, kRuler[Pick(4)], PtrToLParam(&f));
        break;
      }
      case 2: {
        union {
          LOGFONT font;
          ParagraphFormat format;
        } record, mask;
        Randomize(&record);
        RandomMask(&mask);
        const EditorFormatRequest request{&record, &mask};
        SendMessage(editor, WM_COMMAND, IDM_EDITOR_APPLY_LAYOUT + Pick(4), PtrToLParam(&request));
        break;
      }
      case 3: SendMessage(editor, WM_COMMAND, IDM_EDITOR_SYMBOL, Pick(256)); break;
      default:
        if (HGLOBAL text{static_cast<uint16_t>(SendMessage(editor, WM_COMMAND, IDM_EDITOR_SELECTED_TEXT, 0))})
          GlobalFree(text);
        break;
    }
  }

  void Control() {
    char text[64];
    uint8_t records[600];
    TextExportRequest r{Pick(80) - 10,
                        Pick(90) - 5,
                        Pick(4) ? text : nullptr,
                        Pick(4) ? records : nullptr,
                        Pick(static_cast<int>(sizeof text) + 1),
                        Pick(static_cast<int>(sizeof records) + 1),
                        7,
                        7,
                        Pick(100),
                        static_cast<uint16_t>(Pick(2))};
    SendMessage(editor, kEditControl, kControlExport, PtrToLParam(&r));
    EXPECT_LE(r.textWritten, r.textRoom);
    EXPECT_LE(r.recordWritten, r.recordRoom);
    int32_t sizes[2];
    TextFormatQuery q;
    StorySelection sel;
    const WPARAM code = static_cast<WPARAM>(Pick(17));
    LPARAM lp = 0;
    if (code == kControlMeasure || code == kControlMeasureSelection) lp = PtrToLParam(sizes);
    if (code == kControlFormats) lp = PtrToLParam(&q);
    if (code == kControlSelection) lp = PtrToLParam(&sel);
    if (code == kControlSnapshot || code == kControlCaretIntoView || code == kControlEmpty || lp || Pick(4) == 0)
      SendMessage(editor, kEditControl, code, lp);
  }

  void Step() {
    if (!IsWindow(editor)) {
      Open();
      if (!editor) return;
    }
    RECT c;
    GetClientRect(editor, &c);
    switch (Pick(10)) {
      case 0:
      case 1: {
        const int r = Pick(20);
        const unsigned char code = r < 14 ? static_cast<unsigned char>('a' + r) : "\b\t\r\n \x1b"[r - 14];
        if (code == 0x1b && Pick(10)) break;  // closing now and then
        SendMessage(editor, WM_CHAR, code, 1 + Pick(2));
        break;
      }
      case 2:
      case 3: {
        static const UINT kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_DELETE};
        Key(kKeys[Pick(9)], static_cast<unsigned>(Pick(2) ? kShift : 0) | (Pick(3) == 0 ? kCtrl : 0));
        break;
      }
      case 4: {
        Mouse m{editor, Pick(4) == 0 ? UINT{MK_SHIFT} : 0u};
        // Pressed inside the editor (the scroll bar beside it would track
        // the button in a loop of its own), dragged anywhere.
        const POINT a{Pick(std::max<int>(1, c.right)), Pick(std::max<int>(1, c.bottom))};
        m.Down(a);
        if (Pick(2)) m.Move({Pick(c.right + 20) - 10, Pick(c.bottom + 80) - 40});
        SendMessage(editor, WM_TIMER, 1, 0);
        m.Up(a);
        break;
      }
      case 5: SendMessage(editor, WM_VSCROLL, static_cast<WPARAM>(Pick(9)), MAKELPARAM(Pick(600), 0)); break;
      case 6:
      case 7: Command(); break;
      case 8: Control(); break;
      default: Clipboard(); break;
    }
    if (IsWindow(editor)) UpdateWindow(editor);
    win::test::PumpUntilIdle();
  }
};

TEST_F(TextEditorTest, RandomInputLeavesNothingBehind) {
  OnChart([](HWND chart, ChartDoc* doc) {
    // A first caption makes what text keeps for the program's life (the
    // screen's information context the layout measures on).
    ASSERT_TRUE(OpenCaption(chart, {150, 150}));
    win::test::Type("first");
    Key(VK_ESCAPE);
    EmptyTheClipboard();
    const size_t blocks = win::GlobalBlockCount(), objects = win::GdiObjectCount(), dcs = win::DcCount();
    const int total = DocObjectTotal(doc), fonts = HandleListCount(doc->fonts);
    for (unsigned seed : {1u, 2u}) {
      SCOPED_TRACE(seed);
      Fuzzer f{chart, std::mt19937(seed)};
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kActions / 2 && std::chrono::steady_clock::now() - start < kTimeLimit / 2; ++i) f.Step();
      if (IsWindow(f.editor)) SendMessage(f.editor, WM_CLOSE, 0, 0);
    }
    EmptyTheClipboard();
    // The captions it left are taken away again, with their undo copies.
    while (DocObjectTotal(doc) > total) DocDeleteObjectAt(doc, DocObjectTotal(doc) - 1);
    EXPECT_EQ(win::GdiObjectCount(), objects);
    EXPECT_EQ(win::DcCount(), dcs);
    // The fonts the captions added stay with the document: an entry and its
    // list node each.
    EXPECT_EQ(win::GlobalBlockCount(), blocks + 2 * (HandleListCount(doc->fonts) - fonts));
  });
}

}  // namespace
