/*
 * Defines the run-time class record that places CWindowObject directly under CObject.
 */
#include "win/classlib/WindowObject.h"

IMPLEMENT_DYNAMIC(CWindowObject, CObject)
