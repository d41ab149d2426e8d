/*
 * Publishes the picture filters as built-in modules, so that code looking up a filter by file name
 * and ordinal reaches ordinary functions of this program. RegisterFilterKit gives each module its
 * own table of entries, pairing an initialise and a convert function. The functions have different
 * signatures, so each passes through Entry to become the one pointer type a table holds. A caller
 * must cast it back to the signature belonging to that ordinal.
 */
#include "filters/FilterKit.h"

#include "filters/FilterFiles.h"
#include "win/kernel.h"

namespace filters {
namespace {

// The step through void* lets one template take functions of any signature.
template <class F>
FARPROC Entry(F f) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(f));
}

int EscapeSetup() { return 0; }

}  // namespace

void RegisterFilterKit() {
  // Set before the first registration, so a nested call would also return at once.
  static bool done = false;
  if (done) return;
  done = true;
  win::RegisterModule("gmgdi9.dll", {});
  static const win::ModuleExport bmp[] = {
      {kInitOrdinal, nullptr, Entry(InitBmpExport)},
      {kConvertOrdinal, nullptr, Entry(ConvertBmp)},
      {kPreferencesOrdinal, nullptr, Entry(BmpPreferences)},
      {4, "EscapeSetup", Entry(EscapeSetup)},
  };
  win::RegisterModule("ebbmp9.flt", bmp);
  static const win::ModuleExport wmf[] = {
      {kInitOrdinal, nullptr, Entry(InitWmfExport)},
      {kConvertOrdinal, nullptr, Entry(ConvertWmf)},
      {4, "EscapeSetup", Entry(EscapeSetup)},
  };
  win::RegisterModule("emwmf9.flt", wmf);
  // The import modules share InitPictureImport, because its answer does not depend on the format;
  // only their convert entries differ.
  static const win::ModuleExport bmpIn[] = {
      {kInitOrdinal, nullptr, Entry(InitPictureImport)},
      {kConvertOrdinal, nullptr, Entry(ConvertBmpImport)},
      {4, "EscapeSetup", Entry(EscapeSetup)},
  };
  win::RegisterModule("irbmp9.flt", bmpIn);
  static const win::ModuleExport wmfIn[] = {
      {kInitOrdinal, nullptr, Entry(InitPictureImport)},
      {kConvertOrdinal, nullptr, Entry(ConvertWmfImport)},
      {4, "EscapeSetup", Entry(EscapeSetup)},
  };
  win::RegisterModule("imwmf9.flt", wmfIn);
  static const win::ModuleExport tif[] = {
      {kInitOrdinal, nullptr, Entry(InitTiffExport)},
      {kConvertOrdinal, nullptr, Entry(ConvertTiff)},
      {4, "EscapeSetup", Entry(EscapeSetup)},
  };
  win::RegisterModule("ebtif9.flt", tif);
  static const win::ModuleExport tifIn[] = {
      {kInitOrdinal, nullptr, Entry(InitPictureImport)},
      {kConvertOrdinal, nullptr, Entry(ConvertTiffImport)},
      {4, "EscapeSetup", Entry(EscapeSetup)},
  };
  win::RegisterModule("irtif9.flt", tifIn);
  static const win::ModuleExport pcxIn[] = {
      {kInitOrdinal, nullptr, Entry(InitPictureImport)},
      {kConvertOrdinal, nullptr, Entry(ConvertPcxImport)},
      {4, "EscapeSetup", Entry(EscapeSetup)},
  };
  win::RegisterModule("irpcx9.flt", pcxIn);
}

}  // namespace filters
