// MObject: the root of the in-house class library, a reference-counted object that knows its
// run-time class.
//
// The reference count is 1 after construction. `AddRef` adds one and `Release` takes one away,
// destroying the object (with delete) when the count goes from 1 to 0; so an object handed to
// `Release` for the last time must have been made with new. A count of 0 or below marks an
// object that is not reference-counted (for example one that lives on the stack or inside
// another object): `AddRef` and `Release` then leave it alone.
#pragma once

#include <cstdint>

#include "mlib/MRuntimeClass.h"

class MObject {
public:
    MObject() = default;
    // A copy is a new object: it starts with its own count of 1 whatever the source's count.
    MObject(const MObject&) {}
    MObject& operator=(const MObject&) { return *this; }
    virtual ~MObject() = default;

    // The object's run-time class record.
    virtual const MRuntimeClass* ClassOf() const;
    // True when `other` is non-null, of the same class, and `Compare(other)` is 0.
    virtual bool IsEqual(const MObject* other) const;
    // Negative, 0 or positive as this object orders before, with or after `other`. A bare
    // MObject has no order: raises CNotSupportedException.
    virtual int Compare(const MObject* other) const;
    // A new empty object of the same class, owned by the caller. A bare MObject raises
    // CNotSupportedException.
    virtual MObject* New() const;
    // A copy owned by the caller. MObject's own answer is itself, with one more reference.
    virtual MObject* Clone(int depth);
    // Adds a reference when the object is reference-counted. Returns the object.
    virtual MObject* AddRef();

    // Drops a reference when the object is reference-counted; the last one destroys it.
    void Release();

    int32_t GetRefCount() const { return m_refCount; }
    // Takes the object out of reference counting (count 0): AddRef and Release do nothing.
    void SetNotCounted() { m_refCount = 0; }

    static const MRuntimeClass s_runtimeClass;

private:
    int32_t m_refCount{1};
};
