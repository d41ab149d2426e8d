// The form of the tables that tools/rc generates from a resource script. Each entry
// names a range of the table's bytes, which hold the resource in the 16-bit
// platform's binary format (see win/kernel/Resources.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace win {

struct ResourceEntry {
  uint16_t type;       // RT_* number
  uint16_t id;         // the number, 0 for a named resource
  const char* name;    // the upper-case name, or nullptr
  uint32_t offset;     // into ResourceTable::bytes
  uint32_t size;
};

struct ResourceTable {
  const ResourceEntry* entries;
  size_t count;
  const unsigned char* bytes;
};

}  // namespace win

// The program's own table, compiled from res/qdravimo.rc.
extern const win::ResourceTable qdv_program_resources;
