// Dialogs from the test templates, run headless over an owner window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/kernel/Resources.h"
#include "win/test/Harness.h"
#include "win/windows.h"

// SetUp registers this table under kModule, which is why tests name a template by passing kModule
// with an integer id.
extern const win::ResourceTable qdv_dialog_test_resources;

namespace dlgtest {

inline const HINSTANCE kModule = HINSTANCE(uint16_t{55});

inline LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static runs the registration once per process. Later tests reuse its result, so a failed
    // registration fails them too.
    static bool registered = win::RegisterResourceTable(kModule, qdv_dialog_test_resources);
    ASSERT_TRUE(registered);
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    WNDCLASS wc;
    // The class outlives the test that registered it, so it is registered only when the lookup
    // finds nothing.
    if (!GetClassInfo(HINSTANCE(), "DlgOwner", &wc)) {
      wc = {};
      wc.lpfnWndProc = OwnerProc;
      // A class brush made from a system colour is the index plus one, which keeps colour 0 apart
      // from a null brush.
      wc.hbrBackground = HBRUSH(COLOR_APPWORKSPACE + 1);
      wc.lpszClassName = "DlgOwner";
      ASSERT_TRUE(RegisterClass(&wc));
    }
    owner_ = win::test::StartWindow("DlgOwner", "Owner", WS_OVERLAPPEDWINDOW, {0, 0, 800, 600});
    ASSERT_TRUE(owner_);
  }
  void TearDown() override { win::script::Clear(); }

  HWND owner_;
};

// The id of the control with the focus.
inline int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }

}  // namespace dlgtest
