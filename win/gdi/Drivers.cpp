/*
 * Maps driver names to device factories in one process-wide table and makes DCs from them.
 * CreateDC and CreateIC answer "DISPLAY" themselves before any lookup; another name goes through
 * FindDriver, and the factory found makes the DC. A null or unregistered name gives an empty
 * handle.
 */
#include "win/gdi/Drivers.h"

#include <strings.h>

#include <map>

#include "win/gdi/Dc.h"
#include "win/gdi/Printers.h"
#include "win/gdi/Screen.h"

namespace win::gdi {
namespace {

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::map<std::string, DeviceFactory, NoCase>& Table() {
  // Allocated once and never deleted, so it can still be used while other statics are being
  // destroyed at exit.
  static auto* table = new std::map<std::string, DeviceFactory, NoCase>();
  return *table;
}

}  // namespace

void RegisterDriver(const std::string& name, DeviceFactory factory) { Table()[name] = std::move(factory); }
void UnregisterDriver(const std::string& name) { Table().erase(name); }

const DeviceFactory* FindDriver(LPCSTR name) {
  if (!name) return nullptr;
  // Comes before the search, so that anything it registers can be found by this same call. The
  // pointer returned below refers into the map and holds until that name is unregistered.
  RegisterPrinterDrivers();
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

}  // namespace win::gdi

using namespace win::gdi;

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devmode) {
  if (!driver) return HDC();
  if (strcasecmp(driver, "DISPLAY") == 0) {
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Info;
    dc->caps = DisplayCaps();
    return NewDc(std::move(dc));
  }
  // A printer's information context answers like its DC.
  const DeviceFactory* f = FindDriver(driver);
  return f ? (*f)(device, port, devmode) : HDC();
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devmode) {
  if (!driver) return HDC();
  if (strcasecmp(driver, "DISPLAY") == 0) {
    ScreenBits s = Screen();
    return CreateScreenDC(POINT{0, 0}, Region(0, 0, s.width, s.height));
  }
  const DeviceFactory* f = FindDriver(driver);
  return f ? (*f)(device, port, devmode) : HDC();
}
