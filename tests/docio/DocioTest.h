// A temporary folder (with its own Windows directory) per test, files in it
// by DOS path, and a worksheet to read into.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/Worksheet.h"
#include "tests/shell/TempConfig.h"
#include "win/base/Faults.h"
#include "win/kernel/HostPath.h"
#include "win/user/MessageBox.h"

// Records every box; warnings nobody scripted are answered OK.
class BoxLog : public win::test::MessageBoxRecorder {
 public:
  BoxLog() {
    OnUnscripted([](const win::test::RecordedBox&, const std::string&) { return IDOK; });
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& b : Boxes()) texts.push_back(b.text);
    return texts;
  }
};

class DocioTest : public TempConfig {
 protected:
  void TearDown() override {
    if (ws) WorksheetDelete(ws);
    win::faults::Reset();
    TempConfig::TearDown();
  }
  std::string Host(const std::string& name) const { return StartDir() + "/" + name; }
  std::string Dos(const std::string& name) const { return win::HostPath::ToDos(Host(name)); }
  // Writes bytes (binary) and answers the DOS path.
  std::string Put(const std::string& name, const std::string& bytes) {
    Write(Host(name), bytes);
    return Dos(name);
  }
  Worksheet* Sheet() {
    if (!ws) ws = WorksheetCreate("", kNoDataFile, 1);
    return ws;
  }
  std::string Text(int t, int32_t r, int c) const {
    char buf[1024] = "";
    WorksheetGetText(ws, t, r, c, buf, sizeof buf - 1);
    return buf;
  }

  Worksheet* ws = nullptr;
};
