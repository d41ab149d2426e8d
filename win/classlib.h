// The class library: the object base with run-time classes, strings, arrays
// and lists of pointers, exceptions and the throwing allocator.
#pragma once

#include "win/classlib/Exceptions.h"
#include "win/classlib/ObList.h"
#include "win/classlib/Object.h"
#include "win/classlib/PtrArray.h"
#include "win/classlib/String.h"
