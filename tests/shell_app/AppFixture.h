// A headless run of the whole program: fresh settings, start-up directory
// and instance registry per test; WinMain runs with scripted steps.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/AppState.h"
#include "base/MessageWindows.h"
#include "shell/Application.h"
#include "tests/shell/TempConfig.h"
#include "win/test/Harness.h"
#include "win/user/MessageBox.h"

class AppTest : public TempConfig {
 protected:
  void SetUp() override {
    TempConfig::SetUp();
    std::string run = root_ + "/run";
    ::mkdir(run.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    std::filesystem::current_path(StartDir());
    win::test::StartHeadless([](const std::string& report) { ADD_FAILURE() << report; });
    shell::testing::ResetApplication();
  }
  void TearDown() override {
    shell::testing::ResetApplication();
    TempConfig::TearDown();
  }
  // Settings that start the program without QuickStart, and without the
  // drawing-tools palette over the windows unless the lines ask for it.
  void WriteSettings(const std::string& settings_lines) {
    std::string palette = settings_lines.find("drawingtools") == std::string::npos ? "drawingtools=0\n" : "";
    Write(StartDir() + "/qdravimo.ini", "[Settings]\nQuickStart=0\n" + palette + settings_lines);
  }
  // Runs the program; `while_running` sees it idle after start-up and the
  // frame is then closed (unless the step closed it), with No to the
  // questions about unsaved changes that closing asks.
  int Run(const std::string& command_line, int show, std::function<void()> while_running) {
    win::test::ScriptStep([while_running] {
      if (while_running) while_running();
      if (AppFrame()) {
        win::test::MessageBoxRecorder closing;
        closing.OnUnscripted([](const win::test::RecordedBox& box, const std::string&) {
          return win::IsMessageBoxAnswer(box.style, IDNO) ? IDNO : IDOK;
        });
        SendMessage(AppFrame(), WM_CLOSE, 0, 0);
      }
      if (AppFrame()) DestroyWindow(AppFrame());
    }, "look at the running program");
    std::string line = command_line;
    return WinMain(kProgramInstance, HINSTANCE(), line.data(), show);
  }
};
