/*
 * Turns an Op into its spelled-out name through a switch generated from QDV_GDI_CALLS.
 */
#include "win/gdi/Call.h"

namespace win::gdi {

const char* OpName(Op op) {
  switch (op) {
#define QDV_GDI_NAME(name, shape) \
  case Op::name:                  \
    return #name;
    QDV_GDI_CALLS(QDV_GDI_NAME)
#undef QDV_GDI_NAME
  }
  return "?";
}

}  // namespace win::gdi
