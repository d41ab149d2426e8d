// The layer's own table of device drivers: CreateDC and CreateIC look a
// driver up here by name; nothing is ever loaded from a name a caller gives.
#pragma once

#include <functional>
#include <string>

#include "win/gdi.h"

namespace win::gdi {

// Makes a DC for the device and port named (devmode may be null); 0 on failure.
using DeviceFactory = std::function<HDC(LPCSTR device, LPCSTR port, const void* devmode)>;

void RegisterDriver(const std::string& name, DeviceFactory factory);
void UnregisterDriver(const std::string& name);
// The factory for a driver name (compared without regard to case), or null.
const DeviceFactory* FindDriver(LPCSTR name);

}  // namespace win::gdi
