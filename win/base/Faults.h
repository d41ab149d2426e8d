// Fault injection for tests: the Nth allocation of a kind from now fails once.
#pragma once

namespace win::faults {

enum class Kind {
  Handle,     // any handle-table allocation (windows, GDI objects, global blocks ...)
  Global,     // GlobalAlloc / GlobalReAlloc
  New,        // the class library's throwing allocator
  Region,     // region creation
  Replace,    // replacing a file through a temporary: fails after the temporary is written, before the rename
  FileWrite,  // a write to a file by handle writes nothing, as on a full disk
  Count
};

// The nth call (1 = the next one) that asks ShouldFail(kind) answers true.
void FailNth(Kind kind, int nth);
// Asked at every allocation site of that kind.
bool ShouldFail(Kind kind);
// Clears every pending fault.
void Reset();

}  // namespace win::faults
