/*
 * Implements run-time class checks and the default behaviour of the object base. Each class record
 * points to its base's record, and CObject's ends the chain with null. IsKindOf gets the object's
 * actual class through the virtual GetRuntimeClass and follows that chain.
 */
#include "win/classlib/Object.h"

#include "win/classlib/Exceptions.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr};

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // Starts at the class itself, so a class counts as derived from itself. Records are compared by
  // address, not by name.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return true;
  return false;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }
void CObject::Serialize(CArchive&) {}
void CObject::AssertValid() const {}
void CObject::Dump(CDumpContext&) const {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return cls && GetRuntimeClass()->IsDerivedFrom(cls); }

void* CObject::operator new(size_t bytes) { return win::AllocateOrThrow(bytes); }
void* CObject::operator new[](size_t bytes) { return win::AllocateOrThrow(bytes); }
void CObject::operator delete(void* p) noexcept { win::Deallocate(p); }
void CObject::operator delete[](void* p) noexcept { win::Deallocate(p); }
