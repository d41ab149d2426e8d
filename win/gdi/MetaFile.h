// Metafiles: a DC that records the GDI calls made on it as standard Windows
// metafile records, and the player that draws those records on any DC. A
// memory metafile's handle is the global block of its bytes.
#pragma once

#include "win/base.h"

HDC CreateMetaFile(LPCSTR file);  // null: in memory
HMETAFILE CloseMetaFile(HDC hdc);
// Draws every valid record; stops at the first one that does not fit its
// bytes, answering FALSE.
BOOL PlayMetaFile(HDC hdc, HMETAFILE mf);
BOOL DeleteMetaFile(HMETAFILE mf);
HMETAFILE CopyMetaFile(HMETAFILE mf, LPCSTR file);  // null: a new memory block
HGLOBAL GetMetaFileBits(HMETAFILE mf);              // the same block
HMETAFILE SetMetaFileBits(HGLOBAL bits);            // the same block

#pragma pack(push, 1)
// The clipboard's picture: mapping mode, extents and the metafile.
struct METAFILEPICT {
  int16_t mm;
  int16_t xExt;
  int16_t yExt;
  HMETAFILE hMF;
};
#pragma pack(pop)
static_assert(sizeof(METAFILEPICT) == 8);
