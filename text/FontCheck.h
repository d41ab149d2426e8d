// Font records read from documents and older files: the face name is cut to
// 31 characters and a face the output cannot use is replaced.
#pragma once

#include "base/FontRecord.h"

void CopyLogFontChecked(FontRecord* out, const FontRecord& in);
