#include "ui/InterfaceObjects.h"

namespace {
InterfaceObjects g_objects;
}  // namespace

const InterfaceObjects& AppInterfaceObjects() { return g_objects; }
void SetInterfaceObjects(const InterfaceObjects& objects) { g_objects = objects; }
