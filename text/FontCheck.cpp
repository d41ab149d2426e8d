/*
 * Copies a font record, then terminates and validates the copy's face.
 */
#include "text/FontCheck.h"

#include "text/FontCache.h"

void CopyLogFontChecked(FontRecord* out, const FontRecord& in) {
  *out = in;
  out->lfFaceName[LF_FACESIZE - 1] = 0;
  ValidateFontFace(out);
}
