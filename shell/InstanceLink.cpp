/*
 * Holds this copy's single registration, joined once and then used to publish whether the frame
 * exists and the active child's title, and to serve raise requests; while it is null, publishing
 * and serving do nothing.
 */
#include "shell/InstanceLink.h"

#include <memory>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "shell/FrameProcs.h"

namespace {
std::unique_ptr<win::instances::Registration> g_registration;
}  // namespace

win::instances::Registration* AppInstanceRegistration() { return g_registration.get(); }

void JoinInstanceRegistry(HWND) {
  if (!g_registration) g_registration = win::instances::Join(kInstanceRegistryName);
  PublishActiveDocument();
}

void PublishActiveDocument() {
  if (!g_registration) return;
  char title[256] = "";
  if (HWND child = ActiveMdiChild()) GetWindowText(child, title, sizeof title);
  g_registration->Publish(AppFrame() != 0, title);
}

void ServeRaiseRequest() {
  if (!g_registration || !g_registration->TakeRaiseRequest() || !AppFrame()) return;
  HWND frame = AppFrame();
  if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
  // An open dialog comes forward rather than the frame it blocks.
  HWND popup = GetLastActivePopup(frame);
  BringWindowToTop(popup ? popup : frame);
}

void LeaveInstanceRegistry() { g_registration.reset(); }
