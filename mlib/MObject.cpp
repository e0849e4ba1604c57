/*
 * Supplies the root's default answers and the reference counting that derived objects share.
 */
#include "mlib/MObject.h"

#include "platform/fw/AfxExceptions.h"

// The root has no creation function: a bare MObject is never made by class.
const MRuntimeClass MObject::s_runtimeClass{"MObject", sizeof(MObject), 0xFFFF, nullptr, nullptr};

const MRuntimeClass* MObject::ClassOf() const {
    return &s_runtimeClass;
}

bool MObject::IsEqual(const MObject* other) const {
    // Classes are compared by record address, so Compare only ever receives an object of the same
    // class here.
    return other && other->ClassOf() == ClassOf() && Compare(other) == 0;
}

int MObject::Compare(const MObject*) const {
    AfxThrowNotSupportedException();
}

MObject* MObject::New() const {
    AfxThrowNotSupportedException();
}

MObject* MObject::Clone(int) {
    return AddRef();
}

MObject* MObject::AddRef() {
    // Raising a count of 0 to 1 would let the next Release delete an uncounted object.
    if (m_refCount > 0) {
        ++m_refCount;
    }
    return this;
}

void MObject::Release() {
    if (m_refCount <= 0) {
        return;
    }
    if (--m_refCount == 0) {
        delete this;
    }
}
