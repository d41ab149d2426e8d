// The resource statements: STRINGTABLE, DIALOG, MENU, ACCELERATORS, RCDATA, and BITMAP,
// CURSOR and ICON from files.
#pragma once

#include <cstdint>
#include <string>

#include "tools/rc/Cursor.h"
#include "tools/rc/Script.h"

namespace rc {

class Parser {
 public:
  Parser(Cursor& in, Script& script) : in_(in), script_(script) {}
  void Run();

 private:
  void Statement();
  void StringTable();
  void RcData(const ResourceName& id, const Location& where);
  void FileResource(uint16_t type, const ResourceName& id, const Location& where);
  void Dialog(const ResourceName& id, const Location& where);
  void Control(ByteWriter& items);
  void Menu(const ResourceName& id, const Location& where);
  void MenuItems(ByteWriter& out, bool top);
  void Accelerators(const ResourceName& id, const Location& where);

  // Shared pieces.
  ResourceName Name();                 // a number, or a name (identifier or string)
  int64_t Number(int64_t min, int64_t max, const char* what);
  int16_t Coordinate();                // a signed 16-bit dialog-unit value
  void SkipMemoryOptions();            // PRELOAD, DISCARDABLE ...: no meaning here
  void Open();                         // BEGIN or {
  bool AcceptClose();                  // END or }

  Cursor& in_;
  Script& script_;
};

// Turns the bytes of a .bmp file into a DIB (the file header left out).
std::vector<uint8_t> BitmapFileToDib(const std::vector<uint8_t>& file, const Location& where);
// Adds the images of a .ico or .cur file and their directory as `id`.
void AddIconFile(Script& script, uint16_t group_type, const ResourceName& id,
                 const std::vector<uint8_t>& file, const Location& where);

}  // namespace rc
